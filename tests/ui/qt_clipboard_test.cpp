// The Qt clipboard offscreen: Windows-1252 texts go out as Unicode and come back unchanged.
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "model/clipboard.h"
#include "platform/clipboard.h"
#include "ui/base/qt_clipboard.h"

namespace {

TEST(QtClipboard, CodePageTextsRoundTripThroughTheSystemClipboard) {
    ui::QtClipboard c;
    const std::string text = "Gr\xFC\xDF" "e \x80 5\xB0\tx\r\n";
    c.set_text(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Grüße € 5°\tx\r\n"));
    EXPECT_EQ(c.text(), text);

    // Text put there by another program arrives in the code page.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Zürich"));
    EXPECT_EQ(c.text(), "Z\xFCrich");
}

TEST(QtClipboard, ChecksumOfAClipboardTextSurvivesTheSystemClipboard) {
    auto previous = platform::set_clipboard(std::make_unique<ui::QtClipboard>());
    const std::string body = "M\xFChle\t\t1\t2\t0\t0\t-32768\t18\r\n";
    platform::clipboard().set_text(model::clip_text(model::clip_kopf_wp, body));
    EXPECT_EQ(model::clip_check(0), body);
    platform::set_clipboard(std::move(previous));
}

} // namespace
