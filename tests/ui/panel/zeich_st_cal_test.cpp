// Calibrating a scan through the control panel and the drawing window: the map chosen in the
// file dialog, the drawing pass reading it, the positions typed into the panel (degrees and
// UTM) or taken from a waypoint, the preview, the saved calibration file, an OziExplorer file
// as the start, a calibration taken over from the last map, and cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_eingabe.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_ok.h"
#include "draw/calp3.h"
#include "draw/cal_punkt.h"
#include "draw/karte_bilder.h"
#include "draw/karte_cal.h"
#include "draw/karten_wahl.h"
#include "draw/projektion_fixture.h"
#include "draw/track_marken.h"
#include "engine/karten_fixture.h"
#include "engine/zeichnen.h"
#include "geo/pos_text.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/base/translation.h"
#include "ui/dialogs/cal3_accept.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_cal.h"
#include "ui/panel/zeich_st_karte.h"

namespace {

using drawtest::pos;

std::string q(const QString& s) { return platform::from_qstring(s); }

std::string lesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The file dialog answers with the path set by the test (empty: cancelled) and notes its
// captions.
class FesteWahl : public app::SelfilImpl {
public:
    std::string show(const app::SelfilAuftrag& a) override {
        titel.push_back(a.caption);
        modi.push_back(a.akt);
        start.push_back(app::state().job_datei);
        app::state().job_datei = pfad;
        return a.akt;
    }
    std::string pfad;
    std::vector<std::string> titel, modi, start;
};

class ZeichStCalTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        engine::reset_state();
        model::reset_save_state();
        model::reset_route_standins();
        model::standin().datei_job_aktiv = 0;
        kalibrierung_zuruecksetzen();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        app::state().zeich_einst.zeich_st.zeigen_w.value = 1;
        auto wahl = std::make_unique<FesteWahl>();
        wahl_ = wahl.get();
        vorher_wahl_ = app::set_selfil_impl(std::move(wahl));
        // The pauses of the sliders and of the map drawing end at once.
        zeit_ = platform::set_zeit_hooks({[this] { return uhr_ += 1; }, [] {}, [](int) {}});
        engine::zei_registrieren();
        // A fresh drawing window, loaded onto this test's drawing state.
        if (ui::zeich_vorhanden()) delete &ui::zeich_fenster();
        scope_ = std::make_unique<ui::ZeichStScope>();
        p().show();
        draw::feinjust().warten_bis = [](double) {};
    }
    void TearDown() override {
        scope_.reset();
        if (ui::zeich_vorhanden()) delete &ui::zeich_fenster();
        app::set_selfil_impl(std::move(vorher_wahl_));
        platform::set_zeit_hooks(zeit_);
        app::state().zeich_einst.cal_modus = 0;
        kalibrierung_zuruecksetzen();
        engine::reset_state();
        app::reset_jobs();
        model::reset_route_standins();
        model::reset_save_state();
        DrawTest::TearDown();
    }
    // The calibration, the map pictures, the markers and the windows' neighbours as new.
    static void kalibrierung_zuruecksetzen() {
        draw::reset_kalibrierung();
        draw::reset_feinjust();
        draw::reset_cal_ok();
        draw::reset_calp3();
        draw::reset_karten_bilder();
        draw::karten_cache_leeren();
        draw::reset_mark_controls();
        ui::zeich_nachbarn() = ui::ZeichNachbarn{};
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
    }
    ui::zeich_st& p() { return scope_->window(); }
    ui::ZeichStCal& c() { return *p().cal_; }
    static draw::CalPanel& tafel() { return draw::kalibrierung().panel; }
    static draw::karte_rec& karte() { return draw::ansicht().karten.at(0); }
    static int16_t cal_modus() { return app::state().zeich_einst.cal_modus; }
    template <class W>
    W* kind(const char* name) {
        for (W* w : p().findChildren<W*>())
            if (w->objectName() == QLatin1String(name)) return w;
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    // Types into a box as the user does, key by key, after emptying it.
    void tippen(QLineEdit* e, const std::string& text) {
        QApplication::setActiveWindow(&p());
        e->setFocus();
        ASSERT_TRUE(p().eingabe_fokus);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, platform::to_qstring(text));
    }
    // Positions for both points typed as the user does, in degrees.
    void zwei_punkte_tippen() {
        tippen(c().lat[0], "N47.1");
        tippen(c().lon[0], "E11.05");
        tippen(c().lat[1], "N47.2");
        tippen(c().lon[1], "E11.25");
    }
    // The two points typed and previewed: the map is calibrated.
    void zwei_punkte_vorschau() {
        zwei_punkte_tippen();
        QTest::mouseClick(c().cal_ok[1], Qt::LeftButton);
        ASSERT_EQ(draw::state().zeichnung.karte_status, 3);
    }
    // The calibration command for the picture given.
    void kalibrieren(const std::string& bild) {
        wahl_->pfad = bild;
        p().karte_kalibrieren->trigger();
    }
    // The text-form calibration file of a scan, with the given stored size.
    std::string cal_datei(const std::string& name, int w, int h, geo::pos_rec p1, geo::pos_rec p2) {
        char t[400];
        std::snprintf(t, sizeof t,
                      "PELmoro cal\r\n201\r\nAlte Karte\r\n%d %d\r\n%d %d %d %d Kirche\r\n%d %d %d %d <Gipfel>\r\n"
                      "0 0\r\n0\r\n",
                      w, h, w / 10, h / 10, p1.lat, p1.lon, 9 * w / 10, 9 * h / 10, p2.lat, p2.lon);
        return dir.write(name, t);
    }

    testsupport::ScriptedBoxesScope boxes;
    testsupport::TempDir dir;
    std::unique_ptr<ui::ZeichStScope> scope_;
    FesteWahl* wahl_ = nullptr;
    std::unique_ptr<app::SelfilImpl> vorher_wahl_;
    platform::ZeitHooks zeit_;
    double uhr_ = 0;
};

TEST_F(ZeichStCalTest, AScanWithoutCalibrationStartsFromItsCorners) {
    const std::string bild = kartentest::scan(dir, "neu.bmp", 10, 10, 20, 20);
    app::ini_write("Standard", "Scan", "5 150 0.5");
    kalibrieren(bild);
    EXPECT_EQ(wahl_->titel, std::vector<std::string>{app::res_txt(6360)});
    EXPECT_EQ(wahl_->modi, std::vector<std::string>{"K_O"});
    EXPECT_EQ(cal_modus(), 1);
    EXPECT_TRUE(p().zeich_cal->isVisible());
    EXPECT_TRUE(ui::zeich_fenster().isVisible());
    EXPECT_EQ(draw::state().zeichnung.karte_status, 2);
    EXPECT_EQ(draw::kalibrierung().cal_datei, dir.file("neu.cal"));
    // Point 1 at the lower-left corner, point 2 at the upper-right one, positions empty.
    EXPECT_EQ(q(c().x[0]->text()), "0 / 2000");
    EXPECT_EQ(q(c().x[1]->text()), "2000 / 2000");
    EXPECT_EQ(q(c().y[0]->text()), "0 / 1500");
    EXPECT_EQ(q(c().y[1]->text()), "1500 / 1500");
    EXPECT_TRUE(c().lat[0]->text().isEmpty());
    // The check's hint follows the command's own one for a map without calibration.
    EXPECT_FALSE(c().Tip[1]->text().isEmpty());
    EXPECT_EQ(q(c().Tip[0]->text()), "neu.bmp");
    EXPECT_FALSE(c().cal_ok[0]->isEnabled());
    // The defaults of the profile key Scan.
    EXPECT_EQ(c().dehn_w->value(), 50);
    EXPECT_EQ(c().Scher_w->value(), 10);
    EXPECT_EQ(q(c().scanres->currentText()), "150 dpi");
    EXPECT_EQ(draw::kalibrierung().scan_dpi, 150);
    // Degrees: latitude above longitude, no zone; the projection may be chosen.
    EXPECT_LT(c().lat[0]->y(), c().lon[0]->y());
    EXPECT_LT(c().T_lat->y(), c().T_lon->y());
    EXPECT_EQ(q(c().T_lat->text()), app::res_txt(940));
    EXPECT_FALSE(c().zone[0]->isVisible());
    EXPECT_TRUE(c().Proj->isEnabled());
    EXPECT_EQ(q(c().Proj->currentText()), app::res_txt(6350));
    // The drawing options for calibrating.
    const auto& st = app::state().zeich_einst.zeich_st;
    EXPECT_EQ(st.zeigen_k.value, 1);
    EXPECT_EQ(st.gesamt_k.value, 1);
    EXPECT_EQ(st.zeigen_r.value, 0);
    EXPECT_EQ(st.zeigen_k_best.value, 0);
    EXPECT_TRUE(st.Massstab_akt[0]);
    EXPECT_EQ(draw::mark_controls().blink_phase, 1);
    // A second start only beeps.
    const int beeps = boxes->beeps;
    wahl_->titel.clear();
    p().karte_kalibrieren->trigger();
    EXPECT_EQ(boxes->beeps, beeps + 1);
    EXPECT_TRUE(wahl_->titel.empty());
}

TEST_F(ZeichStCalTest, TwoTypedPointsInDegreesArePreviewedAndSavedByteForByte) {
    const std::string bild = kartentest::scan(dir, "ecke.bmp", 10, 10, 20, 20);
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    // Typed with blanks and commas: the key filter turns them into the format's separators.
    tippen(c().lat[0], "n47,1");
    tippen(c().lon[0], "e11 05");
    tippen(c().lat[1], "N47.2");
    tippen(c().lon[1], "E11.25");
    EXPECT_EQ(q(c().lat[0]->text()), "N47.1");
    EXPECT_EQ(q(c().lon[0]->text()), "E11.05");
    EXPECT_EQ(tafel().lat[1], "N47.2");
    EXPECT_EQ(q(c().wayp[0]->currentText()), app::res_txt(6370));
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 1);
    // A longitude letter in the latitude box is refused.
    const int beeps = boxes->beeps;
    QTest::keyClick(c().lat[1], Qt::Key_E);
    EXPECT_EQ(boxes->beeps, beeps + 1);
    EXPECT_EQ(q(c().lat[1]->text()), "N47.2");
    tippen(c().karte_titel, "Ecke");
    c().scanres->setEditText("254 dpi");
    EXPECT_EQ(draw::kalibrierung().scan_dpi, 254);

    QTest::mouseClick(c().cal_ok[1], Qt::LeftButton);
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 2);
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    EXPECT_TRUE(c().cal_ok[0]->isEnabled());
    EXPECT_EQ(cal_modus(), 1);
    QTest::mouseClick(c().cal_ok[0], Qt::LeftButton);
    EXPECT_EQ(cal_modus(), 0);
    EXPECT_FALSE(p().zeich_cal->isVisible());
    const std::string geschrieben = lesen(dir.file("ecke.cal"));
    EXPECT_EQ(geschrieben, lesen(std::string(PELMORO_TEST_DATA) + "/cal/ecke.cal"));
    EXPECT_EQ(app::ini_read("Standard", "Scan"), "0.0 254 0.0");
    // Read back: the same two points.
    const draw::calp_rec vorher[2] = {draw::kalibrierung().cal_punkt[0], draw::kalibrierung().cal_punkt[1]};
    draw::karte_cal_lesen(dir.file("ecke.cal"), 0);
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(draw::kalibrierung().cal_punkt[i].x, vorher[i].x);
        EXPECT_EQ(draw::kalibrierung().cal_punkt[i].y, vorher[i].y);
        EXPECT_EQ(draw::kalibrierung().cal_punkt[i].pos.lat, vorher[i].pos.lat);
        EXPECT_EQ(draw::kalibrierung().cal_punkt[i].pos.lon, vorher[i].pos.lon);
    }
    EXPECT_NEAR(geotest::deg(vorher[0].pos.lat), 47.1, 1e-6);
    EXPECT_NEAR(geotest::deg(vorher[1].pos.lon), 11.25, 1e-6);
    EXPECT_EQ(karte().width, kartentest::W);
}

TEST_F(ZeichStCalTest, UtmPointsShowTheZoneRowAndTheEastingAbove) {
    geo::state().posform = 3;
    const std::string bild = kartentest::scan(dir, "utm.bmp", 10, 10, 20, 20);
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    EXPECT_TRUE(c().zone[0]->isVisible());
    EXPECT_TRUE(c().T_zone->isVisible());
    EXPECT_LT(c().lon[0]->y(), c().lat[0]->y());
    EXPECT_EQ(q(c().T_lon->text()), app::res_txt(2300));
    EXPECT_FALSE(c().Proj->isEnabled());
    const geo::pos_rec p1 = pos(47.1, 11.05), p2 = pos(47.2, 11.25);
    for (int i = 0; i < 2; ++i) {
        std::string zone, x, y;
        geo::pos_text(i == 0 ? p1 : p2, zone, x, y, 0, 3);
        tippen(c().zone[i], platform::LCase(zone));
        tippen(c().lon[i], x);
        tippen(c().lat[i], y);
        EXPECT_EQ(q(c().zone[i]->text()), zone);
    }
    QTest::mouseClick(c().cal_ok[1], Qt::LeftButton);
    ASSERT_TRUE(c().cal_ok[0]->isEnabled()) << q(c().Tip[1]->text());
    QTest::mouseClick(c().cal_ok[0], Qt::LeftButton);
    ASSERT_EQ(cal_modus(), 0);
    draw::karte_cal_lesen(dir.file("utm.cal"), 0);
    ASSERT_EQ(draw::state().zeichnung.karte_status, 3);
    // A metre of UTM is about 1e-5 degrees.
    EXPECT_NEAR(geotest::deg(draw::kalibrierung().cal_punkt[0].pos.lat), 47.1, 2e-5);
    EXPECT_NEAR(geotest::deg(draw::kalibrierung().cal_punkt[0].pos.lon), 11.05, 2e-5);
    EXPECT_NEAR(geotest::deg(draw::kalibrierung().cal_punkt[1].pos.lat), 47.2, 2e-5);
    EXPECT_NEAR(geotest::deg(draw::kalibrierung().cal_punkt[1].pos.lon), 11.25, 2e-5);
}

TEST_F(ZeichStCalTest, APointTakenFromAWaypoint) {
    wegpunkt(47.1, 11.05);
    wegpunkt(47.3, 11.3);
    model::state().wayp[0].comment = "Kirche & Turm";
    const std::string bild = kartentest::scan(dir, "wp.bmp", 10, 10, 20, 20);
    kalibrieren(bild);
    ASSERT_EQ(c().wayp[0]->count(), 2);
    EXPECT_EQ(q(c().wayp[0]->itemText(0)), "W0");
    c().wayp[0]->setCurrentIndex(0);
    emit c().wayp[0]->activated(0);
    EXPECT_EQ(q(c().lat[0]->text()), tafel().lat[0]);
    EXPECT_FALSE(c().lat[0]->text().isEmpty());
    EXPECT_EQ(q(c().wayp[0]->toolTip()), "kirche && turm");
    EXPECT_EQ(tafel().cal_pos[0].lat, model::state().wayp[0].lat);
    EXPECT_EQ(tafel().cal_pos[0].lon, model::state().wayp[0].lon);
    // The copy is not typing: the list keeps the waypoint's name.
    EXPECT_EQ(q(c().wayp[0]->currentText()), "W0");
    tippen(c().lat[1], "N47.2");
    tippen(c().lon[1], "E11.25");
    // OK waits for a preview.
    EXPECT_FALSE(c().cal_ok[0]->isEnabled());
    QTest::mouseClick(c().cal_ok[1], Qt::LeftButton);
    ASSERT_TRUE(c().cal_ok[0]->isEnabled()) << q(c().Tip[1]->text());
    QTest::mouseClick(c().cal_ok[0], Qt::LeftButton);
    EXPECT_EQ(cal_modus(), 0);
    draw::karte_cal_lesen(dir.file("wp.cal"), 0);
    EXPECT_EQ(draw::kalibrierung().cal_punkt[0].pos.lat, model::state().wayp[0].lat);
    EXPECT_EQ(draw::kalibrierung().cal_punkt[0].text, "W0");
}

TEST_F(ZeichStCalTest, ACalibratedMapShowsItsPointsAndWaypointNames) {
    wegpunkt(47.1, 11.05);
    const std::string bild = kartentest::scan(dir, "alt.bmp", 10, 10, 20, 20);
    cal_datei("alt.cal", kartentest::W, kartentest::H, pos(47.1, 11.05), pos(47.2, 11.25));
    model::state().wayp[0].name = "Kirche";
    kalibrieren(bild);
    ASSERT_EQ(draw::state().zeichnung.karte_status, 3);
    EXPECT_EQ(q(c().x[0]->text()), "200/2000");
    EXPECT_EQ(q(c().y[1]->text()), "1350/1500");
    EXPECT_FALSE(c().lat[0]->text().isEmpty());
    EXPECT_NE(ui::back_color(c().Tip[1]), 65535u) << q(c().Tip[1]->text());
    // Point 1 names the waypoint at its place; point 2's name matches none and keeps its
    // brackets once.
    EXPECT_EQ(q(c().wayp[0]->currentText()), "Kirche");
    EXPECT_EQ(c().wayp[0]->currentIndex(), 0);
    EXPECT_EQ(q(c().wayp[1]->currentText()), "<Gipfel>");
    EXPECT_EQ(q(c().karte_titel->text()), "Alte Karte");
    // Nothing changed yet: the panel waits for the user.
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 0);
    EXPECT_FALSE(draw::kalibrierung().cal_neu);
}

TEST_F(ZeichStCalTest, CancelAfterAPreviewRestoresTheMapFromItsFile) {
    const std::string bild = kartentest::scan(dir, "alt.bmp", 10, 10, 20, 20);
    const std::string datei = cal_datei("alt.cal", kartentest::W, kartentest::H, pos(47.1, 11.05), pos(47.2, 11.25));
    const std::string inhalt = lesen(datei);
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    const geo::pos_rec ecke = karte().pos00;
    const float dehnung = karte().stretch;
    c().dehn_w->setValue(200);
    EXPECT_EQ(q(c().dehn_t->text()), app::res_txt(5640, "+20.0%"));
    EXPECT_TRUE(c().dehn_0->isVisible());
    QTest::mouseClick(c().cal_ok[1], Qt::LeftButton);
    EXPECT_EQ(draw::kalibrierung().cal_dehnung, 20.0f);
    EXPECT_NE(karte().stretch, dehnung);
    boxes->answer(1);
    QTest::mouseClick(c().cal_ok[2], Qt::LeftButton);
    ASSERT_FALSE(boxes->asked.empty());
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(1220));
    // The same message ends a calibration for a changed position format, a web map and
    // closing: it blames none of them, in either language.
    EXPECT_EQ(app::res_txt(1220).find("position format"), std::string::npos) << app::res_txt(1220);
    app::state().sprache = 1;
    testsupport::load_shipped_texts();
    EXPECT_EQ(app::res_txt(1220).find("Positionsformat"), std::string::npos) << app::res_txt(1220);
    app::state().sprache = 0;
    testsupport::load_shipped_texts();
    EXPECT_EQ(cal_modus(), 0);
    EXPECT_FALSE(p().zeich_cal->isVisible());
    // The redraw read the file again: the old stretch and corners, the file untouched.
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    EXPECT_EQ(draw::kalibrierung().cal_dehnung, 0.0f);
    EXPECT_EQ(karte().pos00.lat, ecke.lat);
    EXPECT_EQ(karte().pos00.lon, ecke.lon);
    EXPECT_EQ(karte().stretch, dehnung);
    EXPECT_EQ(lesen(datei), inhalt);
}

TEST_F(ZeichStCalTest, AnOziExplorerFileOfAnotherSizeIsRescaledAndPreviewed) {
    const std::string bild = kartentest::scan(dir, "ozi.bmp", 10, 10, 20, 20);
    dir.write("ozi.map",
              "OziExplorer Map Data File Version 2.2\r\nOzi Karte\r\nC:\\Karten\\OZI.BMP\r\n1 ,Map Code,\r\n"
              "WGS 84,WGS 84,   0.0000,   0.0000,WGS 84\r\nReserved 1\r\nReserved 2\r\nMagnetic Variation,,,E\r\n"
              "Map Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n"
              "Point01,xy,  400,  300,in, deg,  47, 12.0000,N,  11,  3.0000,E, grid,   ,           ,           ,N\r\n"
              "Point02,xy, 3600, 2700,in, deg,  47,  6.0000,N,  11, 15.0000,E, grid,   ,           ,           ,N\r\n"
              "Projection Setup,,,,,,,,,,\r\nMMPNUM,4\r\nIWH,Map Image Width/Height,4000,3000\r\n");
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    EXPECT_EQ(karte().width, 2000);
    EXPECT_EQ(karte().height, 1500);
    // Rows from the top become rows from the bottom, and the picture is half the size.
    EXPECT_EQ(draw::kalibrierung().cal_punkt[0].x, 200);
    EXPECT_EQ(draw::kalibrierung().cal_punkt[0].y, 1350);
    EXPECT_EQ(draw::kalibrierung().cal_punkt[1].x, 1800);
    EXPECT_EQ(draw::kalibrierung().cal_punkt[1].y, 150);
    EXPECT_EQ(q(c().x[1]->text()), "1800/2000");
    // The changed import is shown at once; saving writes the map's own ".cal" file.
    EXPECT_FALSE(draw::kalibrierung().cal_neu);
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 2);
    EXPECT_EQ(draw::kalibrierung().cal_datei, dir.file("ozi.cal"));
    QTest::mouseClick(c().cal_ok[0], Qt::LeftButton);
    EXPECT_EQ(cal_modus(), 0);
    EXPECT_TRUE(platform::file_exists(dir.file("ozi.cal")));
    EXPECT_NE(lesen(dir.file("ozi.cal")).find("\r\n2000 1500\r\n"), std::string::npos);
}

TEST_F(ZeichStCalTest, ACalibrationWithoutSizeKeepsItsPoints) {
    const std::string bild = kartentest::scan(dir, "null.bmp", 10, 10, 20, 20);
    dir.write("null.cal", "PELmoro cal\r\n201\r\nOhne Groesse\r\n0 0\r\n200 150 " +
                              std::to_string(pos(47.1, 11.05).lat) + " " + std::to_string(pos(47.1, 11.05).lon) +
                              " a\r\n1800 1350 " + std::to_string(pos(47.2, 11.25).lat) + " " +
                              std::to_string(pos(47.2, 11.25).lon) + " b\r\n0 0\r\n0\r\n");
    boxes->on_unexpected = [](const std::string&) {};
    kalibrieren(bild);
    EXPECT_EQ(draw::kalibrierung().cal_punkt[0].x, 200);
    EXPECT_EQ(draw::kalibrierung().cal_punkt[1].y, 1350);
    EXPECT_EQ(karte().width, 2000);
    EXPECT_EQ(cal_modus(), 1);
}

TEST_F(ZeichStCalTest, TheLastCalibrationIsOfferedForAMapWithoutOne) {
    const std::string a = kartentest::scan(dir, "a.bmp", 10, 10, 20, 20);
    cal_datei("a.cal", kartentest::W, kartentest::H, pos(47.1, 11.05), pos(47.2, 11.25));
    kalibrieren(a);
    QTest::mouseClick(c().cal_ok[1], Qt::LeftButton);
    boxes->answer(1);
    QTest::mouseClick(c().cal_ok[2], Qt::LeftButton);
    EXPECT_EQ(draw::kalibrierung().cal_datei_neu, dir.file("a.cal"));
    const size_t gefragt = boxes->asked.size();
    const std::string b = kartentest::scan(dir, "b.bmp", 10, 10, 20, 20);
    boxes->answer(platform::vbYes);
    kalibrieren(b);
    ASSERT_GT(boxes->asked.size(), gefragt);
    EXPECT_EQ(boxes->asked[gefragt].text, app::res_txt(6340, "a"));
    ASSERT_EQ(cal_modus(), 1);
    // B starts from A's points with point 2 coupled; saving writes B's own file.
    EXPECT_EQ(q(c().x[0]->text()), "200/2000");
    EXPECT_TRUE(c().fest->isChecked());
    EXPECT_EQ(draw::kalibrierung().cal_datei, dir.file("b.cal"));
    QTest::mouseClick(c().cal_ok[0], Qt::LeftButton);
    EXPECT_TRUE(platform::file_exists(dir.file("b.cal")));
    // B has its own file now: no offer.
    boxes->asked.clear();
    kalibrieren(b);
    for (const auto& f : boxes->asked) EXPECT_NE(f.text, app::res_txt(6340, "a"));
}

TEST_F(ZeichStCalTest, ACancelledCalibrationIsNotOfferedForTheNextMap) {
    const std::string a = kartentest::scan(dir, "a.bmp", 10, 10, 20, 20);
    kalibrieren(a);
    ASSERT_EQ(cal_modus(), 1);
    QTest::mouseClick(c().cal_ok[2], Qt::LeftButton);
    ASSERT_EQ(cal_modus(), 0);
    EXPECT_EQ(draw::kalibrierung().cal_datei_neu, dir.file("a.cal"));
    ASSERT_FALSE(platform::file_exists(dir.file("a.cal")));
    // Nothing of A was saved: B starts from its own corners without a question.
    const std::string b = kartentest::scan(dir, "b.bmp", 10, 10, 20, 20);
    kalibrieren(b);
    ASSERT_EQ(cal_modus(), 1);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_FALSE(c().fest->isChecked());
    EXPECT_EQ(q(c().x[1]->text()), "2000 / 2000");
}

// The drawing of a picture not calibrated yet clears waypoints, routes, tracks and grid. A
// calibration that ends without saving gives them back as they were when it began; OK keeps
// them as they are then.
TEST_F(ZeichStCalTest, AnEndWithoutSavingGivesTheDisplayOptionsBack) {
    enum class Ende { abbrechen, vorschau_abbrechen, andere_karte, schliessen, ok };
    const struct {
        const char* was;
        Ende ende;
        std::array<int16_t, 4> danach;  // waypoints, routes, tracks, grid
    } faelle[] = {
        {"cancel", Ende::abbrechen, {1, 1, 1, 1}},
        {"preview, cancel", Ende::vorschau_abbrechen, {1, 1, 1, 1}},
        {"another map", Ende::andere_karte, {1, 1, 1, 1}},
        {"panel closed", Ende::schliessen, {1, 1, 1, 1}},
        {"preview, tracks ticked, OK", Ende::ok, {0, 0, 1, 0}},
        {"cancel, no track loaded", Ende::abbrechen, {1, 1, 1, 1}},
    };
    for (int i = 0; i < 5; ++i) trackpunkt(47.12 + 0.01 * i, 11.1 + 0.02 * i);
    static const char* const namen[] = {"zeigen_w", "zeigen_r", "zeigen_t", "zeigen_g"};
    auto& st = app::state().zeich_einst.zeich_st;
    auto werte = [&] {
        return std::array<int16_t, 4>{st.zeigen_w.value, st.zeigen_r.value, st.zeigen_t.value, st.zeigen_g.value};
    };
    int n = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        for (const char* name : namen) p().option_setzen(name, 1);
        if (std::string(f.was).find("no track") != std::string::npos) {
            draw::state().trackp.clear();
            draw::state().trackp_max = -1;
            boxes->answer(platform::vbNo);  // not from the calibration saved before
        }
        const std::string bild = kartentest::scan(dir, "roh" + std::to_string(n++) + ".bmp", 10, 10, 20, 20);
        kalibrieren(bild);
        ASSERT_EQ(cal_modus(), 1);
        ASSERT_EQ(werte(), (std::array<int16_t, 4>{0, 0, 0, 0}));
        boxes->asked.clear();
        const size_t dialoge = wahl_->titel.size();
        if (f.ende == Ende::vorschau_abbrechen || f.ende == Ende::ok) {
            zwei_punkte_vorschau();
            if (HasFatalFailure()) return;
        }
        switch (f.ende) {
        case Ende::abbrechen:
            QTest::mouseClick(c().cal_ok[2], Qt::LeftButton);
            break;
        case Ende::vorschau_abbrechen:
            boxes->answer(1);  // the calibration was ended, its changes not saved
            QTest::mouseClick(c().cal_ok[2], Qt::LeftButton);
            break;
        case Ende::andere_karte:
            boxes->answer(1);
            wahl_->pfad.clear();  // and that choice cancelled
            p().karte_oeffnen_Click(1);
            break;
        case Ende::schliessen:
            boxes->answer(1);
            p().schliess_Click();
            break;
        case Ende::ok:
            QTest::mouseClick(c().zeigen_cal_t, Qt::LeftButton);
            QTest::mouseClick(c().cal_ok[0], Qt::LeftButton);
            break;
        }
        EXPECT_EQ(cal_modus(), 0);
        EXPECT_EQ(werte(), f.danach);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(kind<QCheckBox>(namen[k])->isChecked(), f.danach[k] == 1) << namen[k];
        // The settings keep them too (the grid is the eighth value of Chart3).
        if (f.ende == Ende::schliessen) {
            std::istringstream chart3(app::ini_read("Standard", "Chart3"));
            std::vector<std::string> t{std::istream_iterator<std::string>(chart3), {}};
            ASSERT_GE(t.size(), 8u);
            EXPECT_EQ(t[7], "1");
        }
        // Giving them back asks nothing (Tracks ticked offers no track to read).
        EXPECT_EQ(wahl_->titel.size(), dialoge + (f.ende == Ende::andere_karte ? 1 : 0));
        for (const auto& a : boxes->asked) EXPECT_TRUE(a.text == app::res_txt(1220) || a.text == app::res_txt(9567)) << a.text;
        if (f.ende == Ende::schliessen) p().zeigen();
    }
}

TEST_F(ZeichStCalTest, AScanNotCalibratedYetDrawsAloneUntilThePreview) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.zeigen_t.value = 1;
    st.zeigen_g.value = 1;
    for (int i = 0; i < 5; ++i) trackpunkt(47.12 + 0.01 * i, 11.1 + 0.02 * i);
    const std::string bild = kartentest::scan(dir, "roh.bmp", 10, 10, 20, 20);
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    // The pass that opened the panel said that only the picture is drawn.
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(4920));
    EXPECT_EQ(st.zeigen_t.value, 0);
    // The boxes the drawing would clear wait for the preview.
    for (QCheckBox* b : {c().zeigen_cal_w, c().zeigen_cal_t, c().zeigen_cal_g}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(c().zeigen_cal_blink->isEnabled());
    // A projection chosen draws again, without the note again.
    app::job_windows().set_op2_anz("");
    const int gezeichnet = engine::state().durchgaenge;
    QApplication::setActiveWindow(&p());
    c().Proj->setFocus();
    QTest::keyClick(c().Proj, Qt::Key_Down);
    EXPECT_EQ(karte().proj, "Conic");
    EXPECT_GT(engine::state().durchgaenge, gezeichnet);
    EXPECT_EQ(app::job_windows().op2_anz_text(), "");
    // After the preview the map is calibrated and tracks can be shown.
    zwei_punkte_vorschau();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(c().zeigen_cal_t->isEnabled());
    QTest::mouseClick(c().zeigen_cal_t, Qt::LeftButton);
    EXPECT_EQ(st.zeigen_t.value, 1);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ZeichStCalTest, TwoPointsOnOnePlaceSayWhyOkStaysOff) {
    const std::string bild = kartentest::scan(dir, "eins.bmp", 10, 10, 20, 20);
    cal_datei("eins.cal", kartentest::W, kartentest::H, pos(47.1, 11.05), pos(47.2, 11.25));
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    tippen(c().lat[1], q(c().lat[0]->text()));
    tippen(c().lon[1], q(c().lon[0]->text()));
    EXPECT_EQ(q(c().Tip[1]->text()), app::res_txt(9975));
    EXPECT_FALSE(c().cal_ok[0]->isEnabled());
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ZeichStCalTest, ACancelledChoiceLeavesCalibrationOff) {
    app::state().zeich_einst.zeich_st.zeigen_diag.value = 1;
    kalibrieren("");
    EXPECT_EQ(cal_modus(), 0);
    EXPECT_FALSE(p().zeich_cal->isVisible());
    EXPECT_EQ(app::state().zeich_einst.web_modus, 0);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_diag.value, 0);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_k_best.value, 0);
}

TEST_F(ZeichStCalTest, PointTwoFollowsPointOneWhenCoupled) {
    const std::string bild = kartentest::scan(dir, "fest.bmp", 10, 10, 20, 20);
    kalibrieren(bild);
    zwei_punkte_tippen();
    c().fest->click();
    EXPECT_TRUE(draw::feinjust().fest);
    // Point 1 moves north by 0.05 degrees: point 2 keeps its distance and bearing.
    tippen(c().lat[0], "N47.15");
    const std::string lat2 = q(c().lat[1]->text());
    EXPECT_EQ(lat2, tafel().lat[1]);
    EXPECT_NE(lat2, "N47.2");
    EXPECT_NEAR(geotest::deg(tafel().cal_pos[1].lat), 47.25, 1e-3) << lat2;
    EXPECT_NEAR(geotest::deg(tafel().cal_pos[1].lon), 11.25, 2e-3);
    // The waypoint lists take no typing.
    QTest::keyClicks(c().wayp[1]->lineEdit(), "xyz");
    EXPECT_EQ(q(c().wayp[1]->currentText()), app::res_txt(6370));
}

TEST_F(ZeichStCalTest, TheProjectionScanResolutionAndMirrorsOfThePanel) {
    const std::string bild = kartentest::scan(dir, "opt.bmp", 10, 10, 20, 20);
    cal_datei("opt.cal", kartentest::W, kartentest::H, pos(47.1, 11.05), pos(47.2, 11.25));
    kalibrieren(bild);
    const int gezeichnet = engine::state().durchgaenge;
    // Choosing "Mercator" sets the map's projection and draws; typing a list sets it whole
    // without a drawing.
    c().Proj->setCurrentIndex(2);
    emit c().Proj->activated(2);
    EXPECT_EQ(karte().proj, "Mercator");
    EXPECT_GT(engine::state().durchgaenge, gezeichnet);
    const int danach = engine::state().durchgaenge;
    c().Proj->setEditText("Conic,47,48");
    EXPECT_EQ(karte().proj, "Conic,47,48");
    EXPECT_EQ(engine::state().durchgaenge, danach);
    c().Proj->setCurrentIndex(0);
    emit c().Proj->activated(0);
    EXPECT_EQ(karte().proj, "");
    // A typed resolution.
    c().scanres->setEditText("400");
    EXPECT_EQ(draw::kalibrierung().scan_dpi, 400);
    // The mirrors set the panel's own options.
    auto& st = app::state().zeich_einst.zeich_st;
    c().zeigen_cal_g->setChecked(true);
    EXPECT_EQ(st.zeigen_g.value, 1);
    EXPECT_TRUE(c().zeigen_cal_g->isChecked());
    c().zeigen_cal_blink->setChecked(true);
    EXPECT_EQ(st.zeigen_k_b.value, 1);
    c().zeigen_cal_blink->setChecked(false);
    EXPECT_EQ(st.zeigen_k_b.value, 0);
}

TEST_F(ZeichStCalTest, TheFirstClickIntoTheTitleSelectsItsPlaceholder) {
    const std::string bild = kartentest::scan(dir, "titel.bmp", 10, 10, 20, 20);
    kalibrieren(bild);
    c().karte_titel->setText("<Title?> of the map");
    QApplication::setActiveWindow(&p());
    c().fest->setFocus();
    c().karte_titel->setFocus();
    EXPECT_TRUE(p().eingabe_fokus);
    QTest::mouseClick(c().karte_titel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(q(c().karte_titel->selectedText()), "<Title?>");
    // A second click behaves as usual.
    QTest::mouseClick(c().karte_titel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(c().karte_titel->selectedText().isEmpty());
    QTest::keyClicks(c().karte_titel, "X");
    EXPECT_EQ(app::state().zeich_einst.zeich_st.karte_titel, q(c().karte_titel->text()));
}

// --- Opening maps and the map options --------------------------------------------------

TEST_F(ZeichStCalTest, OpeningAFolderOrOneMapSetsPathsAndTitles) {
    const std::string bild = dir.write("north.jpg", "jpg");
    wahl_->pfad = bild;
    p().karte_oeffnen[0]->trigger();
    auto& kal = draw::kalibrierung();
    const auto& st = app::state().zeich_einst.zeich_st;
    EXPECT_EQ(wahl_->titel.back(), app::res_txt(6361));
    EXPECT_EQ(kal.karte_datei, bild);
    EXPECT_EQ(kal.cal_datei, dir.file("north.cal"));
    EXPECT_EQ(st.zeigen_k_best.value, 1);
    EXPECT_EQ(q(p().karte_->karte_titel2->text()), app::file_dir(bild));
    EXPECT_TRUE(p().karte_->karte_titel3->text().isEmpty());
    EXPECT_EQ(st.zeigen_k.value, 1);
    EXPECT_EQ(draw::state().zeichnung.karte_status, 0);
    EXPECT_EQ(q(kind<QCheckBox>("gesamt_k")->text()), app::res_txt(5821));
    p().karte_oeffnen[1]->trigger();
    EXPECT_EQ(wahl_->titel.back(), app::res_txt(6360));
    EXPECT_EQ(st.zeigen_k_best.value, 0);
    EXPECT_EQ(q(p().karte_->karte_titel2->text()), "north.jpg");
    EXPECT_EQ(q(kind<QCheckBox>("gesamt_k")->text()), app::res_txt(5820));
    // The dialog starts from the current map; a name with several dots.
    wahl_->pfad = dir.file("a.b.gif");
    p().karte_oeffnen[1]->trigger();
    EXPECT_EQ(wahl_->start.back(), bild);
    EXPECT_EQ(kal.cal_datei, dir.file("a.b.cal"));
    // The title boxes are read only.
    QTest::keyClicks(p().karte_->karte_titel2, "x");
    EXPECT_EQ(q(p().karte_->karte_titel2->text()), "a.b.gif");
}

TEST_F(ZeichStCalTest, WithoutAMapTheDialogStartsFromTheLastOne) {
    app::ini_write("Main", "Last_K0", "sample.cal|maps");
    wahl_->pfad.clear();
    p().karte_oeffnen[1]->trigger();
    EXPECT_EQ(wahl_->start.back(), "sample.cal");
    EXPECT_EQ(draw::kalibrierung().karte_datei, "sample.cal");
    // Cancelled: nothing else changes.
    EXPECT_TRUE(draw::kalibrierung().cal_datei.empty());
    app::state().zeich_einst.zeich_st.zeigen_k.value = 0;
    draw::kalibrierung().karte_datei.clear();
    p().option_Click("zeigen_k");
    EXPECT_EQ(app::state().zeich_einst.zeich_st.karte_titel2, "sample");
    EXPECT_TRUE(p().rahmen_k->isVisibleTo(&p()));
}

TEST_F(ZeichStCalTest, OpeningAMapEndsARunningCalibration) {
    const std::string bild = kartentest::scan(dir, "lauf.bmp", 10, 10, 20, 20);
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    boxes->answer(1);
    wahl_->pfad.clear();
    p().karte_oeffnen[1]->trigger();
    EXPECT_EQ(cal_modus(), 0);
    EXPECT_FALSE(p().zeich_cal->isVisible());
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(1220));
}

TEST_F(ZeichStCalTest, BrightnessSmoothScalingAndSeveralMaps) {
    QScrollBar* h = p().karte_->Hell;
    EXPECT_EQ(h->minimum(), -2);
    EXPECT_EQ(h->maximum(), 9);
    for (auto [v, t] : {std::pair{9, "+9"}, {0, "0"}, {-2, "-2"}}) {
        h->setValue(v);
        EXPECT_EQ(q(p().karte_->Hell_anz->text()), app::res_txt(5920, t));
        EXPECT_EQ(app::state().zeich_einst.zeich_st.Hell.value, v);
    }
    // Two quick clicks leave "weich" greyed and empty the picture cache.
    const std::string bild = kartentest::scan(dir, "w.bmp", 10, 10, 20, 20);
    ASSERT_GE(draw::karte_lesen(bild, 0), 0);
    const uint64_t gelesen = draw::karten_gelesen();
    QCheckBox* weich = kind<QCheckBox>("weich");
    weich->click();
    uhr_ -= 0.95;  // the clock moves on by 0.05 s
    weich->click();
    EXPECT_EQ(app::state().zeich_einst.zeich_st.weich.value, 2);
    EXPECT_EQ(weich->checkState(), Qt::PartiallyChecked);
    draw::karte_lesen(bild, 0);
    EXPECT_EQ(draw::karten_gelesen(), gelesen + 1);
    // Unticking "several at once" empties the cache, ticking it does not.
    app::state().zeich_einst.zeich_st.zeigen_k_best.value = 1;
    QCheckBox* b4 = kind<QCheckBox>("zeigen_k_best4");
    b4->click();
    draw::karte_lesen(bild, 0);
    EXPECT_EQ(draw::karten_gelesen(), gelesen + 1);
    b4->click();
    draw::karte_lesen(bild, 0);
    EXPECT_EQ(draw::karten_gelesen(), gelesen + 2);
}

TEST_F(ZeichStCalTest, BlinkingNeedsTheMap) {
    auto& z = app::state().zeich_einst;
    z.zeich_st.zeigen_k.value = 0;
    z.zeich_status = 2;
    draw::state().zeichnung.blink_objekte = -1;
    p().option_Click("zeigen_k_b");
    EXPECT_EQ(z.zeich.blink_takt, 0);
    EXPECT_FALSE(z.zeich.karte_b_visible);
    z.zeich_st.zeigen_k.value = 1;
    p().option_Click("zeigen_k_b");
    p().option_Click("zeigen_k_b");
    EXPECT_EQ(z.zeich.blink_takt, 1);
    EXPECT_TRUE(z.zeich.karte_b_visible);
}


// --- Three points ------------------------------------------------------------------------

// Answers the fine-adjustment dialog with its button n as soon as it shows; notes its text.
struct Cal3Antwort {
    explicit Cal3Antwort(int n) : knopf(n) { planen(); }
    void planen() {
        // Tied to ziel, so that a pending try ends with the test.
        QTimer::singleShot(0, &ziel, [this] {
            auto* d = qobject_cast<ui::Cal3_accept*>(QApplication::activeModalWidget());
            if (!d) {
                if (++versuche < 200) planen();
                return;
            }
            text = q(d->res->text());
            ++gezeigt;
            d->OKButton[static_cast<size_t>(knopf)]->click();
        });
    }
    QObject ziel;
    int knopf;
    int versuche = 0;
    int gezeigt = 0;
    std::string text;
};

TEST_F(ZeichStCalTest, TheFineAdjustmentDialogGivesEachAnswer) {
    // The panel installs the dialog for the three-point search: its text, and the answer of
    // each button (10 OK, 11 direction, 12 cancel, 13 reset).
    ASSERT_TRUE(draw::calp3_state().frage);
    for (int knopf = 0; knopf < 4; ++knopf) {
        Cal3Antwort antwort(knopf);
        const int16_t r = draw::calp3_state().frage("Moved correctly ?\nbefore: 1\nnow: 2", 10, 10);
        EXPECT_EQ(r, 10 + knopf);
        EXPECT_EQ(antwort.gezeigt, 1);
        EXPECT_EQ(antwort.text, "Moved correctly ?\nbefore: 1\nnow: 2");
    }
}

TEST_F(ZeichStCalTest, AThirdPointOnTheDrawingRunsTheSearchAndThePanelFollows) {
    const std::string bild = kartentest::scan(dir, "drei.bmp", 10, 10, 20, 20);
    cal_datei("drei.cal", kartentest::W, kartentest::H, pos(47.1, 11.05), pos(47.2, 11.25));
    ui::zeich_fenster().show();
    ui::zeich_fenster().resize(560, 800);
    kalibrieren(bild);
    ASSERT_EQ(cal_modus(), 1);
    // The point-3 item of the drawing's popup is there once the panel is.
    ASSERT_TRUE(ui::zeich_nachbarn().calp3);
    ui::zeich_nachbarn().calp3(0, 650, 1000);
    ASSERT_EQ(cal_modus(), 2);
    EXPECT_EQ(ui::zeich_fenster().cursor().shape(), Qt::SizeAllCursor);
    float sx = 0, sy = 0;
    draw::calpunkt2_xy(650, 1000, sx, sy);
    const QPoint klick(qRound(ui::zeich_masse::px_x(sx)) + 12, qRound(ui::zeich_masse::px_y(sy)) + 6);
    // Whether the search ends in the dialog or in one of its two messages depends on the
    // drawing; either way the calibration goes on with two points and the panel shows
    // the sliders the search left.
    boxes->on_unexpected = [](const std::string&) {};
    Cal3Antwort antwort(0);
    QTest::mousePress(&ui::zeich_fenster(), Qt::LeftButton, {}, klick);
    EXPECT_EQ(antwort.gezeigt + static_cast<int>(boxes->asked.size()), 1);
    EXPECT_EQ(cal_modus(), 1);
    EXPECT_EQ(ui::zeich_fenster().cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(c().dehn_w->value(), tafel().dehn_w);
    EXPECT_EQ(c().Scher_w->value(), tafel().Scher_w);
    EXPECT_EQ(draw::kalibrierung().cal_dehnung, tafel().dehn_w / 10.0f);
}

} // namespace
