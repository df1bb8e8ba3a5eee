// The main window's shell: created and shown offscreen with the program's title.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/error.h"
#include "ui/main/form1.h"

TEST(Form1Shell, ShowsWithTheProgramTitle) {
    platform::set_app_title("PELmoro");
    ui::Form1 f;
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QString("PELmoro"));
}
