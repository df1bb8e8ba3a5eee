/*
 * Asks QGuiApplication for the clipboard at each call; where there is none, reading gives an empty
 * text and writing does nothing.
 */
#include "ui/base/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/text.h"

namespace ui {

std::string QtClipboard::text() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? platform::from_qstring(c->text()) : std::string();
}

void QtClipboard::set_text(const std::string& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(platform::to_qstring(text));
}

} // namespace ui
