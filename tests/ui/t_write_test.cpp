// The window of the track upload used by mouse: T_write (active log or saved track, and the
// choices for a track that is too long).
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/restxt.h"
#include "app/state.h"
#include "gps/trk_transfer.h"
#include "gps/trk_write.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "ui/gps/t_write.h"

namespace {

class TrackDialoge : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::AppState& a = app::state();
        a.gps_max_trackp = 10000;
        a.gps_max_trackp_gesp = 500;
        a.gps_max_tracks = 20;
        gps::reset_t_write();
        ui::trk_dialoge_installieren();
    }
    void TearDown() override {
        gps::trk_nachbarn() = gps::TrkNachbarn{};
        gps::reset_t_write();
        app::reset_state();
    }
    template <class W>
    static void dann(std::function<void(W&)> f) {
        QTimer::singleShot(0, [f] {
            W* w = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* s = dynamic_cast<W*>(t); s && s->isVisible()) w = s;
            ASSERT_NE(w, nullptr);
            f(*w);
        });
    }
    testsupport::ScriptedBoxesScope boxes_;
};

// Clicks an option button on its indicator (a stretched button takes clicks only there).
void waehlen(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

} // namespace

TEST_F(TrackDialoge, ASavedTrackSplitByMouse) {
    gps::TWrite& t = gps::t_write();
    t.com = " 1200 0 0";
    t.Tracknam = "HIKE";
    t.has = app::res_txt(2862, 1, 1200);
    t.Form_Activate();
    dann<ui::T_write>([](ui::T_write& w) {
        EXPECT_FALSE(w.toolong->isVisible()); // fits the active log
        waehlen(w.saved);
        EXPECT_TRUE(w.toolong->isVisible());
        EXPECT_TRUE(w.Tracknam->isVisible());
        EXPECT_EQ(w.toolong_do[2]->text().toStdString(), app::res_txt(2853, 3));
        w.Tracknam->clear();
        QTest::keyClicks(w.Tracknam, "LAKE");
        waehlen(w.toolong_do[2]);
        QTest::mouseClick(w.OKButton, Qt::LeftButton);
    });
    gps::trk_nachbarn().t_write_zeigen();
    EXPECT_EQ(t.com, "S");
    EXPECT_TRUE(t.saved);
    EXPECT_EQ(t.Tracknam, "LAKE");

    // Skip deselects both targets; the choices stay for the next track.
    t.com = " 10 0 0";
    dann<ui::T_write>([](ui::T_write& w) {
        EXPECT_TRUE(w.saved->isChecked());
        QTest::mouseClick(w.CancelButton, Qt::LeftButton);
    });
    gps::trk_nachbarn().t_write_zeigen();
    EXPECT_FALSE(t.act);
    EXPECT_FALSE(t.saved);
    EXPECT_EQ(t.com, "");
}
