// The receiver properties dialog opened from the started main window: OK fits the name
// column to the receiver's name length.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/ini.h"
#include "form1_fixture.h"
#include "platform/text.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"
#include "ui/gps/garmin_prop.h"
#include "ui/base/twips.h"

namespace {

// Runs the receiver properties dialog from a started main window, with COM1 on a device that does
// not exist, then compares the stored name length and the first waypoint column's width.
class GarminPropForm1Test : public form1test::Form1Test {};

TEST_F(GarminPropForm1Test, OkFitsTheNameColumnToTheNameLength) {
    ini("[Main]\r\nLang3=0\r\nPr_act=Standard\r\nPr_0=Standard\r\nCOM1=" + dir_.file("kein") +
        "\r\n[Standard]\r\nStart=2\r\nPort= 1\r\n");
    form1test::TestForm1& f = starten();
    ui::garmin_prop_installieren();
    bool gesehen = false;
    // Queued before the command, since the dialog's modal loop has to run it while gar_ident_Click
    // is still waiting.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ui::Garmin_prop*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        gesehen = true;
        w->mnaml->setText("12");
        w->Command1->click();
    });
    ui::gar_ident_Click();
    ui::form1_nachbarn().garmin_prop_zeigen = nullptr;
    // A failed ASSERT in the lambda leaves only the lambda; the unset flag ends the test here.
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(app::state().gps_name_len, 12);
    // One letter more than the name length: 12 gives 13 times O.
    const int px = QFontMetrics(f.font()).horizontalAdvance(QString(13, QLatin1Char('O')));
    EXPECT_NEAR(model::state().Waypl2.header(1).width, ui::twips_from_px(&f, px), 1.0);
    EXPECT_NEAR(f.Waypl2->columnWidth(0), px, 1.0);
}

} // namespace
