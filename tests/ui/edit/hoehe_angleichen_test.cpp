// The altitude alignment asked in the Alt_Align dialog: the present altitudes shown, the new
// ones typed, OK and Cancel.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/track_loeschen.h"
#include "draw/trackpoints.h"
#include "geo/pos_fixture.h"
#include "platform/events.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/zbe_aufzeichnung.h"
#include "ui/dialogs/alt_align.h"
#include "ui/edit/track_edit_dialoge.h"

namespace {

// Runs the altitude alignment on a three-point track and works its modal dialog from inside. SetUp
// builds the track with the altitudes 300, 301 and 302 and marks all of it. A test first queues
// the user's actions with dann, then calls track_loeschen, whose dialog runs them in its event
// loop; afterwards hoehe reads the results. The program and drawing states are global, so they are
// reset before and after each test.
class HoeheAngleichen : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_state();
        draw::reset_auswert();
        postest::nur_wgs84();
        testsupport::load_shipped_texts();
        ui::track_edit_dialoge_installieren();
        app::AppState& a = app::state();
        a.zeich_einst.track_edit_aktiv = true;
        draw::DrawState& d = draw::state();
        d.trackp.assign(3, draw::trackp_rec{});
        for (int i = 0; i < 3; ++i) {
            // Positions and times both advance in equal steps, so point 1 lies exactly halfway
            // between the ends.
            d.trackp[static_cast<size_t>(i)].lon = i * 107173;
            d.trackp[static_cast<size_t>(i)].time = 5000 + 10 * i;
            d.trackp[static_cast<size_t>(i)].alt = static_cast<int16_t>(300 + i);
        }
        // The last index, not the count: three points give 2, and the single track name below
        // gives 0.
        d.trackp_max = 2;
        d.track_namen = {"T"};
        d.track_max = 0;
        a.mark_von = 0;
        a.mark_bis = 2;
    }
    void TearDown() override {
        draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
        draw::reset_auswert();
        draw::reset_state();
        app::reset_state();
    }
    static void dann(std::function<void(ui::Alt_Align&)> f) {
        // The timer fires after dann has returned, so the lambda holds its own copy of f.
        QTimer::singleShot(0, [f] {
            ui::Alt_Align* w = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* s = dynamic_cast<ui::Alt_Align*>(t); s && s->isVisible()) w = s;
            ASSERT_NE(w, nullptr);
            f(*w);
        });
    }
    static int16_t hoehe(int i) { return draw::state().trackp[static_cast<size_t>(i)].alt; }
    testsupport::ScriptedBoxesScope boxes;
    testsupport::ZbeAufzeichnung zbe;
    platform::ScriptedTime zeit;
};

} // namespace

TEST_F(HoeheAngleichen, TypedAltitudesAreSpreadOverTheRange) {
    dann([](ui::Alt_Align& d) {
        EXPECT_EQ(d.neu[0]->text(), QStringLiteral("300 "));
        EXPECT_EQ(d.neu[1]->text(), QStringLiteral("302 "));
        EXPECT_EQ(d.alt[1]->text().toStdString(), app::res_txt(4402, "302 m"));
        EXPECT_EQ(d.unit[0]->text(), QStringLiteral("m"));
        // The field opens filled, and typed keys are added to its text, so it is emptied first.
        d.neu[0]->clear();
        QTest::keyClicks(d.neu[0], "310");
        d.neu[1]->clear();
        QTest::keyClicks(d.neu[1], "322");
        QTest::mouseClick(d.OK, Qt::LeftButton);
    });
    draw::track_loeschen(draw::tl_hoehe);
    EXPECT_EQ(hoehe(0), 310);
    // The ends rise by 310 - 300 = 10 and 322 - 302 = 20; the middle point takes the mean, 15.
    EXPECT_EQ(hoehe(1), 316);  // 301 + 10 + 5
    EXPECT_EQ(hoehe(2), 322);
}

TEST_F(HoeheAngleichen, CancelChangesNothingButTheUndoIsOffered) {
    dann([](ui::Alt_Align& d) {
        // Something is typed before Cancel so that the unchanged altitudes prove the input was
        // dropped.
        QTest::keyClicks(d.neu[0], "9");
        QTest::mouseClick(d.Abbr, Qt::LeftButton);
    });
    draw::track_loeschen(draw::tl_hoehe);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hoehe(i), 300 + i);
    EXPECT_TRUE(draw::state().rueckgaengig_an);
    EXPECT_EQ(boxes->beeps, 0);
}
