/*
 * Turns the numeric flags of a message box into a Qt message box and the clicked button back into
 * the result number the caller expects; text input and the beep are thin wrappers over Qt. msg_box
 * reads buttons, icon and default button from separate bit groups of flags, and the list from
 * buttons_for serves both directions.
 */
#include "ui/main/qt_boxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/error.h"
#include "platform/text.h"

namespace ui {

namespace {

struct ButtonDef {
    QMessageBox::StandardButton button;
    int result;
};

// The low three bits choose the button set. The order within a list matters, as msg_box finds the
// default button by its position. Values without a case give a lone OK.
std::vector<ButtonDef> buttons_for(int flags) {
    switch (flags & 7) {
    case platform::vbOKCancel:
        return {{QMessageBox::Ok, platform::vbOK}, {QMessageBox::Cancel, platform::vbCancel}};
    case platform::vbAbortRetryIgnore:
        return {{QMessageBox::Abort, platform::vbAbort},
                {QMessageBox::Retry, platform::vbRetry},
                {QMessageBox::Ignore, platform::vbIgnore}};
    case platform::vbYesNoCancel:
        return {{QMessageBox::Yes, platform::vbYes},
                {QMessageBox::No, platform::vbNo},
                {QMessageBox::Cancel, platform::vbCancel}};
    case platform::vbYesNo:
        return {{QMessageBox::Yes, platform::vbYes}, {QMessageBox::No, platform::vbNo}};
    case platform::vbRetryCancel:
        return {{QMessageBox::Retry, platform::vbRetry}, {QMessageBox::Cancel, platform::vbCancel}};
    default:
        return {{QMessageBox::Ok, platform::vbOK}};
    }
}

} // namespace

int QtBoxes::msg_box(const std::string& text, int flags, const std::string& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // outside texts are never read as rich text
    box.setText(platform::to_qstring(text));
    box.setWindowTitle(platform::to_qstring(title.empty() ? platform::app_title() : title));
    switch (flags & 0x70) {
    case platform::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case platform::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case platform::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case platform::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    auto defs = buttons_for(flags);
    QMessageBox::StandardButtons set;
    for (auto& d : defs) set |= d.button;
    box.setStandardButtons(set);
    // Bits 8 and 9 hold the default button's position, counted from 0: vbYesNo + 256 gives 1, so
    // No. Position 3 lies past the longest list, and the choice is then left to Qt.
    size_t def_index = static_cast<size_t>((flags >> 8) & 3);
    if (def_index < defs.size()) box.setDefaultButton(defs[def_index].button);
    int close_result = platform::default_close_result(flags);
    // Escape and the window's close button then act as the button whose result is close_result.
    for (auto& d : defs)
        if (d.result == close_result) box.setEscapeButton(d.button);
    box.exec();
    auto* clicked = box.clickedButton();
    for (auto& d : defs)
        if (clicked == box.button(d.button)) return d.result;
    return close_result;
}

std::string QtBoxes::input_box(const std::string& prompt, const std::string& title,
                               const std::string& default_text) {
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(platform::to_qstring(title.empty() ? platform::app_title() : title));
    dlg.setLabelText(platform::to_qstring(prompt));
    dlg.setTextValue(platform::to_qstring(default_text));
    // Cancel and an emptied field both give an empty string, so the caller cannot tell them apart.
    if (dlg.exec() != QDialog::Accepted) return "";
    return platform::from_qstring(dlg.textValue());
}

void QtBoxes::beep() { QApplication::beep(); }

} // namespace ui
