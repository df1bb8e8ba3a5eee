// The transfer and print selection: its chained boxes, the receiver route numbers, cancel,
// the route mask it writes, and the choice deciding what the writing job puts into a
// receiver's GPX folder.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/jobs.h"
#include "platform/text.h"
#include "routen_fixture.h"
#include "ui/base/translation.h"

namespace {

using routentest::RoutenFensterTest;

class Selwp : public RoutenFensterTest {
protected:
    ui::selwp& dlg() { return ui::selwp::instanz(); }
    // Shows the dialog with a caption; fn works on it, then presses the button.
    ui::SelwpWahl zeigen(const std::string& caption, std::function<void(ui::selwp&)> fn, bool ok = true) {
        beim_dialog([fn, ok](QWidget* d) {
            auto* s = static_cast<ui::selwp*>(d);
            fn(*s);
            QTest::mouseClick(ok ? s->OK : s->Abbr, Qt::LeftButton);
        });
        ui::SelwpWahl w;
        ui::form1_nachbarn().selwp_zeigen(caption, w);
        return w;
    }
    std::string senden() { return app::res_txt(1340, "GPS"); }
};

TEST_F(Selwp, BoxesChainTheirRules) {
    ui::selwp& s = dlg();
    s.setWindowTitle(QStringLiteral("x"));
    const int klein = s.height();
    s.ausw_rm->setChecked(true);
    EXPECT_TRUE(s.ausw_r->isChecked());
    EXPECT_GT(s.height(), klein); // the route list shows
    s.ausw_r->setChecked(false);
    EXPECT_FALSE(s.ausw_rm->isChecked());
    EXPECT_LE(s.height(), klein + ui::px_from_twips(&s, 100));
    s.ausw_wm->setChecked(true);
    EXPECT_TRUE(s.ausw_w->isChecked());
    s.ausw_w->setChecked(false);
    EXPECT_FALSE(s.ausw_wm->isChecked());
}

TEST_F(Selwp, PurposeDecidesTheControlsShown) {
    ui::selwp& s = dlg();
    s.setWindowTitle(platform::to_qstring(app::res_txt(970)));
    s.show();
    s.ausw_r->setChecked(true);
    EXPECT_TRUE(s.r_b->isVisible());
    EXPECT_TRUE(s.r_k->isVisible());
    EXPECT_FALSE(s.gar_v->isVisible());
    s.ausw_r->setChecked(false);
    EXPECT_FALSE(s.r_b->isVisible());

    s.setWindowTitle(platform::to_qstring(senden()));
    s.ausw_r->setChecked(true);
    EXPECT_TRUE(s.gar_v->isVisible());
    EXPECT_TRUE(s.gar_t->isVisible());
    EXPECT_FALSE(s.r_k->isVisible());
    // Only the substring decides.
    s.setWindowTitle(QStringLiteral("Print to a GPS printer"));
    s.ausw_r->setChecked(false);
    s.ausw_r->setChecked(true);
    EXPECT_TRUE(s.gar_v->isVisible());
    s.hide();
}

TEST_F(Selwp, ReceiverRouteNumbers) {
    punkte(2);
    for (int i = 0; i < 4; ++i) route("R" + std::to_string(i), keys(2));
    model::state().route_auswahl = "0110";
    app::state().gps_max_routen = 10;
    zeigen(senden(), [](ui::selwp& s) {
        s.ausw_rm->setChecked(true);
        EXPECT_EQ(s.routen_anz, 2);
        EXPECT_EQ(s.gar_v_max, 8);
        s.gar_v->setValue(4);
        EXPECT_EQ(s.gar_t->text(), platform::to_qstring(app::res_txt(3870, app::res_txt(3860, "GPS", "04"), "05")));
        // A third route lowers the maximum; a first number that still fits stays.
        s.routen_m->item(3)->setSelected(true);
        EXPECT_EQ(s.gar_v_max, 7);
        EXPECT_EQ(s.gar_v->value(), 4);
        EXPECT_EQ(s.gar_t->text(), platform::to_qstring(app::res_txt(3870, app::res_txt(3860, "GPS", "04"), "06")));
        // One route: a single number.
        s.routen_m->item(1)->setSelected(false);
        s.routen_m->item(3)->setSelected(false);
        EXPECT_EQ(s.gar_t->text(), platform::to_qstring(app::res_txt(3860, "GPS", "04")));
    });
    // Too many routes for the receiver: the maximum in the label on yellow.
    app::state().gps_max_routen = 3;
    zeigen(senden(), [](ui::selwp& s) {
        s.ausw_rm->setChecked(false);
        s.ausw_r->setChecked(true);
        EXPECT_EQ(s.routen_anz, 4);
        EXPECT_EQ(s.gar_t->text(), platform::to_qstring(app::res_txt(3880, 3)));
        EXPECT_EQ(ui::back_color(s.gar_t), 65535u);
        EXPECT_FALSE(s.gar_v->isEnabled());
        EXPECT_EQ(s.gar_v->value(), 1);
    });
}

TEST_F(Selwp, NoRoutes) {
    app::state().gps_max_routen = 12;
    model::state().route_auswahl = "1";
    const ui::SelwpWahl w = zeigen(senden(), [](ui::selwp& s) {
        s.ausw_r->setChecked(true);
        EXPECT_EQ(s.routen_m->count(), 0);
        EXPECT_EQ(s.routen_anz, 0);
        EXPECT_EQ(s.gar_v_max, 12);
        EXPECT_EQ(s.gar_t->text(), platform::to_qstring(app::res_txt(3860, "GPS", "01")));
    });
    EXPECT_EQ(model::state().route_auswahl, "");
    EXPECT_TRUE(w.ausw_r);
}

TEST_F(Selwp, OkWritesTheRouteMaskAndCancelChoosesNothing) {
    punkte(2);
    for (int i = 0; i < 3; ++i) route("R" + std::to_string(i), keys(2));
    model::state().route_auswahl = "1"; // shorter than the list: the others start unselected
    ui::SelwpWahl w = zeigen(app::res_txt(970), [](ui::selwp& s) {
        EXPECT_TRUE(s.routen_m->item(0)->isSelected());
        EXPECT_FALSE(s.routen_m->item(2)->isSelected());
        s.routen_m->item(2)->setSelected(true);
        s.ausw_r->setChecked(true);
        s.r_k->setChecked(true);
    });
    EXPECT_EQ(model::state().route_auswahl, "101");
    EXPECT_TRUE(w.ausw_w);
    EXPECT_TRUE(w.ausw_r);
    EXPECT_TRUE(w.r_k);
    EXPECT_EQ(w.routen_m, (std::vector<bool>{true, false, true}));

    w = zeigen(app::res_txt(970), [](ui::selwp& s) { s.ausw_rm->setChecked(true); }, false);
    EXPECT_FALSE(w.ausw_w);
    EXPECT_FALSE(w.ausw_r);
    EXPECT_FALSE(w.ausw_rm);
    EXPECT_EQ(model::state().route_auswahl, "101");
    // It opens again with waypoints chosen and the route list hidden.
    zeigen(app::res_txt(970), [](ui::selwp& s) {
        EXPECT_TRUE(s.ausw_w->isChecked());
        EXPECT_FALSE(s.ausw_r->isChecked());
        EXPECT_FALSE(s.ausw_rm->isChecked());
        EXPECT_FALSE(s.r_b->isVisible());
    });
    // Escape counts as cancel.
    beim_dialog([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    ui::form1_nachbarn().selwp_zeigen(app::res_txt(970), w);
    EXPECT_FALSE(w.ausw_w);
}

TEST_F(Selwp, LettersOfTheWritingJob) {
    struct Fall {
        bool w, wm, r, rm;
        const char* buchst;
    };
    for (const Fall& f : {Fall{true, false, false, false, "W"}, Fall{true, true, true, false, "WMR"},
                          Fall{false, false, true, true, "RM"}, Fall{true, true, true, true, "WMRM"},
                          Fall{false, false, false, false, ""}}) {
        ui::SelwpWahl w;
        w.ausw_w = f.w;
        w.ausw_wm = f.wm;
        w.ausw_r = f.r;
        w.ausw_rm = f.rm;
        EXPECT_EQ(ui::selwp_buchst(w), f.buchst);
    }
}

// The receiver's GPX folder is written by the waypoint writing job with the dialog's letters
// and route list: only what the user chose arrives in the file.
TEST_F(Selwp, ChoiceDecidesWhatTheGpxFolderReceives) {
    formats::reset_state();
    punkte(4);
    route("Alpha", "P0$P1$");
    route("Beta", "P2$P3$");
    model::state().Waypl2.set_selected(2, true); // P1 marked in the main list
    const ui::SelwpWahl w = zeigen(senden(), [](ui::selwp& s) {
        s.ausw_wm->setChecked(true);
        s.ausw_rm->setChecked(true);
        s.routen_m->clearSelection();
        s.routen_m->item(1)->setSelected(true);
    });
    ASSERT_EQ(ui::selwp_buchst(w), "WMRM");
    formats::state().selwp.routen_m = w.routen_m;

    testsupport::TempDir gps;
    app::AppState& a = app::state();
    a.job_datei = gps.file("Current.gpx");
    model::state().wayp_format = "GPS";
    formats::D_W_Schreiben(ui::selwp_buchst(w), true);
    std::ifstream in(a.job_datei, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string gpx = ss.str();
    EXPECT_NE(gpx.find("<name>Beta</name>"), std::string::npos);
    EXPECT_EQ(gpx.find("<name>Alpha</name>"), std::string::npos);
    EXPECT_NE(gpx.find("<name>P1</name>"), std::string::npos);
    // The waypoints of the chosen route go along; P0 is neither marked nor on it.
    EXPECT_NE(gpx.find("<name>P2</name>"), std::string::npos);
    EXPECT_EQ(gpx.find("<name>P0</name>"), std::string::npos);
}

} // namespace
