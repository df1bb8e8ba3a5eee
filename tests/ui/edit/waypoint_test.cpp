// The waypoint editor offscreen on a started main window: typing positions in the formats'
// key filters, a new waypoint in UTM on another datum, editing and renaming the key in the
// routes, cancel, the commit's checks and questions, relative entry against a preset,
// bearing and distance (also in map millimetres), and the nearest waypoints.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/symbols.h"
#include "app/state.h"
#include "geo/koord_parse.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/route_standins.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "ui/edit/edit_windows.h"
#include "ui/edit/routen.h"
#include "ui/edit/waypoint.h"
#include "ui/main/form1_neu.h"
#include "ui/main/form1.h"
#include "ui/main/form1_list.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"
#include "ui/main/op.h"
#include "ui/dialogs/selfil.h"
#include "support/eigene_schirme.h"
#include "support/platz_faelle.h"
#include "ui/base/translation.h"
#include "ui/form1_fixture.h"

namespace {

using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

constexpr double semi = 2147483648.0 / 180.0;

int32_t semis(double deg) { return static_cast<int32_t>(std::lround(deg * semi)); }
double grad(int32_t s) { return s / semi; }

// Metres between two positions given in semicircles (short distances).
double meter(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2) {
    const double r = 6378137.0, d2r = 3.14159265358979 / 180;
    const double dn = (grad(lat2) - grad(lat1)) * d2r * r;
    const double de = (grad(lon2) - grad(lon1)) * d2r * r * std::cos(grad(lat1) * d2r);
    return std::hypot(dn, de);
}

QString q(const std::string& s) { return platform::to_qstring(s); }

// Runs f on the editor once it shows modally.
void wenn_gezeigt(std::function<void(ui::WAYPOINT*)> f) {
    QTimer::singleShot(5, [f] {
        auto* w = qobject_cast<ui::WAYPOINT*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            wenn_gezeigt(f);
            return;
        }
        f(w);
    });
}
std::string s8(const QString& s) { return platform::from_qstring(s); }

class WaypointTest : public form1test::Form1Test {
protected:
    int editor_auf_drei_schirmen();
    WaypointTest() {
        ui::reset_form1_befehle();
        ui::reset_form1_ansicht();
        ini("[Main]\r\nLang3=0\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\nStart=2\r\n");
        platform::set_current_folder(dir_.path());
        jobs_ = std::make_unique<ui::JobWindowsScope>();
        selfil_ = std::make_unique<ui::SelfilScope>();
        previous_q_ = model::set_einfueg_q(std::unique_ptr<model::EinfuegQ>(einfueg_ = new model::ScriptedEinfuegQ));
        einfueg_->on_unexpected = [](const model::EinfuegQForm& f) {
            ADD_FAILURE() << "duplicate question: " << f.caption;
        };
        boxes_->on_unexpected = [](const std::string& t) { ADD_FAILURE() << "unexpected box: " << t; };
    }
    ~WaypointTest() override {
        ui::waypoint_entladen();
        fenster_.reset();
        model::set_einfueg_q(std::move(previous_q_));
        selfil_.reset();
        jobs_.reset();
        ui::reset_form1_befehle();
        ui::reset_form1_ansicht();
    }

    ui::Form1& starten() {
        fenster_ = std::make_unique<ui::Form1>();
        ui::Form1& f = *fenster_;
        f.programm_ende = [] { ADD_FAILURE() << "the program ended"; };
        f.sellang_zeigen = [] {};
        f.about_zeigen = [] {};
        f.zweite_instanz = [] { return true; };
        f.Form_Load();
        ui::install_edit_windows();
        QApplication::processEvents();
        return f;
    }
    // Chooses a position format and a datum in the main window as the user does.
    void format_datum(int16_t format, const std::string& datum = "") {
        fenster_->posform->setCurrentIndex(format);
        if (!datum.empty()) {
            const int d = fenster_->Datum->findText(q(datum));
            ASSERT_GE(d, 0) << datum;
            fenster_->Datum->setCurrentIndex(d);
        }
        ASSERT_EQ(geo::state().posform, format);
    }
    // Adds a waypoint to the list (with its row).
    int32_t wp(const std::string& name, double lat, double lon, const std::string& komm = "") {
        model::wayp_io_rec r;
        r.name = name;
        r.comment = komm;
        r.lat = semis(lat);
        r.lon = semis(lon);
        model::wayp_import(r, -1);
        model::wayp_io_rec ende;
        model::wayp_import(ende, 1);
        return model::state().wayp_max;
    }
    ui::WAYPOINT& editor() { return ui::waypoint_fenster(); }
    // Opens the editor for a new waypoint (index 1) or the current one (0), not modally.
    ui::WAYPOINT& oeffnen(int16_t index) {
        EXPECT_TRUE(ui::Edit_w_fuellen(index));
        ui::WAYPOINT& w = editor();
        w.show();
        aktivieren(&w);
        return w;
    }
    ui::WAYPOINT& bearbeiten(int32_t i) {
        model::state().wayp_akt = i;
        return oeffnen(0);
    }
    static void aktivieren(QWidget* w) {
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    // The user clicks into a field and types.
    static void tippen(QLineEdit* f, const QString& text) {
        if (QApplication::activeWindow() != f->window()) aktivieren(f->window());
        f->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(f, text);
    }
    static void ersetzen(QLineEdit* f, const QString& text) {
        if (QApplication::activeWindow() != f->window()) aktivieren(f->window());
        f->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        QTest::keyClicks(f, text);
    }
    void fokus_weg() {
        editor().nam->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    std::string texte(const ui::WAYPOINT& w) {
        return s8(w.zone->text()) + "|" + s8(w.lon->text()) + "|" + s8(w.lat->text());
    }

    std::unique_ptr<ui::JobWindowsScope> jobs_;
    std::unique_ptr<ui::SelfilScope> selfil_;
    std::unique_ptr<ui::Form1> fenster_;
    model::ScriptedEinfuegQ* einfueg_ = nullptr;
    std::unique_ptr<model::EinfuegQ> previous_q_;
};

// --- Key filters ---

TEST_F(WaypointTest, PositionKeysBecomeTheSignsOfTheFormat) {
    starten();
    struct Fall {
        int16_t format;
        bool in_lat;
        const char* getippt;
        std::string ergebnis;
        int beeps;
    };
    const std::vector<Fall> faelle = {
        {1, true, "n48 12 345 ", "N48\xB0" "12.345'", 0},
        {0, true, "12 5 ", "12.5\xB0", 0},
        {2, true, "48 12 30 5 ", "48\xB0" "12'30.5\"", 0},
        {2, true, "4 ", "4 ", 0},             // a blank as second character stays
        {1, true, "N 4", "N 4", 0},           // a blank after a letter stays
        {3, false, "32 5,1", "32.5.1", 0},    // grids: every sign is a point
        {1, false, "o8", "E8", 0},
        {1, true, "o8", "8", 1},              // "o" is east: refused in the latitude
        {1, true, "w", "", 1},
        {1, false, "s", "", 1},
        {1, false, "xq", "XQ", 0},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.getippt);
        format_datum(c.format);
        ui::WAYPOINT& w = oeffnen(1);
        QLineEdit* f = c.in_lat ? static_cast<QLineEdit*>(w.lat) : static_cast<QLineEdit*>(w.lon);
        const int beeps = boxes_->beeps;
        ersetzen(f, QString::fromLatin1(c.getippt));
        EXPECT_EQ(s8(f->text()), c.ergebnis);
        EXPECT_EQ(boxes_->beeps - beeps, c.beeps);
        w.Abbr_Click();
    }
    format_datum(3);
    ui::WAYPOINT& w = oeffnen(1);
    ersetzen(w.zone, "32 u");
    EXPECT_EQ(s8(w.zone->text()), "32U");
    EXPECT_EQ(s8(w.zone_halt->text()), app::res_txt(4240) + " 32 : 9\xB0 \xB1" "3\xB0");
    ersetzen(w.zone, "1");
    EXPECT_EQ(s8(w.zone_halt->text()), app::res_txt(4240) + " 1 : -177\xB0 \xB1" "3\xB0");
}

TEST_F(WaypointTest, EnterInAFieldCancels) {
    starten();
    wp("ALPHA", 47.0, 8.0);
    ui::WAYPOINT& w = bearbeiten(0);
    tippen(w.kom, "new text");
    QTest::keyClick(w.kom, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model::state().wayp[0].comment, "");
}

// --- New waypoint, edit, cancel ---

TEST_F(WaypointTest, ANewWaypointTypedInUtmOnEuropean1950LandsAtItsPosition) {
    starten();
    format_datum(3, "European 1950");
    ui::WAYPOINT& w = oeffnen(1);
    EXPECT_FALSE(w.zone->isHidden());
    EXPECT_FALSE(w.OK->isEnabled());
    ersetzen(w.nam, "HUT");
    tippen(w.zone, "32U");
    tippen(w.lon, "500000");
    tippen(w.lat, "5300000");
    EXPECT_TRUE(w.OK->isEnabled());
    EXPECT_EQ(w.pos_status, 2);
    QTest::mouseClick(w.OK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 0);
    const model::wayp_rec& r = m.wayp[0];
    EXPECT_EQ(r.name, "HUT");
    // cs2cs +proj=utm +zone=32 +ellps=intl +towgs84=-87,-98,-121 to WGS 84
    EXPECT_LT(meter(r.lat, r.lon, semis(47.8515399), semis(8.9988885)), 3.0);
    EXPECT_NE(r.time, 0);
    EXPECT_TRUE(m.wayp_geaendert);
    EXPECT_EQ(m.Waypl2.Count(), 1);
    EXPECT_TRUE(m.Waypl2.Selected(1));
}

TEST_F(WaypointTest, TheNewButtonOfTheMainWindowOpensTheEditorModally) {
    ui::Form1& f = starten();
    format_datum(0);
    bool gesehen = false;
    wenn_gezeigt([&](ui::WAYPOINT* w) {
        gesehen = true;
        EXPECT_FALSE(w->wnaechst->isHidden());
        EXPECT_EQ(s8(w->nam->text()), "NEW-01");
        tippen(w->lat, "N47.5");
        tippen(w->lon, "E8.25");
        QTest::mouseClick(w->OK, Qt::LeftButton);
        if (w->isVisible()) {
            ADD_FAILURE() << "OK did not close the editor";
            w->Abbr_Click();
        }
    });
    QTest::mouseClick(f.Edit_w[1], Qt::LeftButton);
    EXPECT_TRUE(gesehen);
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 0);
    EXPECT_EQ(m.wayp[0].name, "NEW-01");
    EXPECT_LT(meter(m.wayp[0].lat, m.wayp[0].lon, semis(47.5), semis(8.25)), 1.0);
    EXPECT_EQ(m.wayp_neu_name, "NEW-01");
    // A double click on the row opens it again, for editing.
    model::state().wayp_akt = 0;
    wenn_gezeigt([&](ui::WAYPOINT* w) {
        EXPECT_TRUE(w->wnaechst->isHidden());
        EXPECT_FALSE(w->OK->isEnabled());
        w->Abbr_Click();
    });
    f.Waypl2_DblClick();
}

TEST_F(WaypointTest, TheMeanOfTheMarkedWaypointsOpensTheEditorAndKeepsItsCount) {
    starten();
    format_datum(0);
    wp("A", 47.0, 8.0);
    wp("B", 47.002, 8.002);
    platform::ListView& lv = model::state().Waypl2;
    for (long p = 1; p <= lv.Count(); ++p) lv.set_selected(p, true);
    std::string name, lat;
    wenn_gezeigt([&](ui::WAYPOINT* w) {
        name = s8(w->nam->text());
        lat = s8(w->lat->text());
        EXPECT_TRUE(w->OK->isEnabled());
        QTest::mouseClick(w->OK, Qt::LeftButton);
        if (w->isVisible()) {
            ADD_FAILURE() << "OK did not close the editor";
            w->Abbr_Click();
        }
    });
    ui::neu_mitt_Click();
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 2);
    EXPECT_EQ(m.wayp[2].name, name);
    EXPECT_EQ(name, "NEW-01");
    EXPECT_EQ(lat.substr(0, 1), "N");
    EXPECT_LT(meter(m.wayp[2].lat, m.wayp[2].lon, semis(47.001), semis(8.001)), 2.0);
    // The time carries the count of positions: two, for a mean taken at the proposed place.
    EXPECT_EQ(m.wayp[2].time, -2);
    EXPECT_TRUE(model::wp_lv_selected(2));
}

TEST_F(WaypointTest, EnterOnARowOfTheListOpensItsWaypoint) {
    ui::Form1& f = starten();
    wp("ALPHA", 47.0, 8.0);
    wp("BETA", 47.1, 8.1);
    QApplication::processEvents();
    f.Waypl2->setFocus();
    f.Waypl2->setCurrentIndex(f.Waypl2->model()->index(1, 0));
    std::string gezeigt;
    wenn_gezeigt([&](ui::WAYPOINT* w) {
        gezeigt = s8(w->nam->text());
        w->Abbr_Click();
    });
    QTest::keyClick(f.Waypl2, Qt::Key_Return);
    EXPECT_EQ(gezeigt, "BETA");
    EXPECT_EQ(model::state().wayp_akt, 1);
}

TEST_F(WaypointTest, TheRoutesWindowOpensALegsWaypointInTheEditor) {
    starten();
    wp("ALPHA", 47.0, 8.0);
    wp("BETA", 47.1, 8.1);
    ui::install_edit_windows();
    model::state().wayp_akt = 1; // what the routes window sets for the chosen leg
    std::string gezeigt;
    wenn_gezeigt([&](ui::WAYPOINT* w) {
        gezeigt = s8(w->nam->text());
        w->Abbr_Click();
    });
    ASSERT_TRUE(ui::wp_editor_oeffnen());
    ui::wp_editor_oeffnen()();
    EXPECT_EQ(gezeigt, "BETA");
    ui::wp_editor_oeffnen() = nullptr;
}

TEST_F(WaypointTest, RenamingReplacesTheKeyInEveryRoute) {
    starten();
    wp("ALPHA", 47.0, 8.0);
    wp("BETA", 47.1, 8.1);
    model::ModelState& m = model::state();
    m.route.resize(3);
    m.route[0].keys = "ALPHA$BETA$ALPHA$";
    m.route[1].keys = "BETA$ALPHAX$";
    m.route[2].keys = "ALPHA$";
    m.route_max = 2;
    ui::WAYPOINT& w = bearbeiten(0);
    const int32_t lat_vorher = m.wayp[0].lat, time_vorher = m.wayp[0].time;
    ersetzen(w.nam, "GAMMA");
    boxes_->answer(vbOK);
    w.OK_Click();
    ASSERT_FALSE(boxes_->asked.empty());
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(4320, "ALPHA", "1,3", "GAMMA"));
    EXPECT_EQ(m.route[0].keys, "GAMMA$BETA$GAMMA$");
    EXPECT_EQ(m.route[1].keys, "BETA$ALPHAX$");
    EXPECT_EQ(m.route[2].keys, "GAMMA$");
    EXPECT_EQ(m.wayp[0].name, "GAMMA");
    // The position was not touched: it, its time and the list stay.
    EXPECT_EQ(m.wayp[0].lat, lat_vorher);
    EXPECT_EQ(m.wayp[0].time, time_vorher);
    EXPECT_EQ(m.wayp_max, 1);
}

TEST_F(WaypointTest, CancelChangesNothing) {
    starten();
    format_datum(0);
    wp("ALPHA", 47.0, 8.0, "first");
    model::ModelState& m = model::state();
    m.wayp_geaendert = false;
    const model::wayp_rec vorher = m.wayp[0];
    ui::WAYPOINT& w = bearbeiten(0);
    ersetzen(w.nam, "OTHER");
    ersetzen(w.lat, "N10");
    ersetzen(w.alt_feld, "500");
    QTest::mouseClick(w.Abbr, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(m.wayp[0].name, vorher.name);
    EXPECT_EQ(m.wayp[0].lat, vorher.lat);
    EXPECT_EQ(m.wayp[0].alt, vorher.alt);
    EXPECT_FALSE(m.wayp_geaendert);
    EXPECT_EQ(w.pos_status, 0);
    // A new waypoint cancelled leaves no current waypoint and the list as it was.
    oeffnen(1);
    EXPECT_EQ(m.wayp_akt, 1);
    w.Abbr_Click();
    EXPECT_EQ(m.wayp_akt, -1);
    EXPECT_EQ(m.wayp_max, 0);
}

// --- The commit's checks ---

TEST_F(WaypointTest, AltitudeAndProximityAreStoredByTheirRules) {
    starten();
    app::state().gps_max_prox = 10;
    wp("ALPHA", 47.0, 8.0);
    struct Fall {
        const char* hoehe;
        int16_t gespeichert;
    };
    for (const Fall& c : std::vector<Fall>{{"40000", 0}, {"", -32768}, {"12.5", 12}, {"13.5", 14}, {"-20", -20}}) {
        SCOPED_TRACE(c.hoehe);
        ui::WAYPOINT& w = bearbeiten(0);
        ersetzen(w.alt_feld, c.hoehe);
        w.OK_Click();
        EXPECT_EQ(model::state().wayp[0].alt, c.gespeichert);
    }
    struct Prox {
        bool an;
        const char* feld;
        int16_t gespeichert;
        uint32_t farbe;
    };
    for (const Prox& c : std::vector<Prox>{{true, "0.5", 5, 0xFFFFFF},
                                           {false, "0.5", -5, 0xFFFFFF},
                                           {true, "0", 0, 0xFFFFFF},
                                           {false, "0", 0, 0xFFFFFF},
                                           {true, "99.9", 999, 0xFFFFFF},
                                           {true, "1000", 999, 0xFF}}) {
        SCOPED_TRACE(c.feld);
        ui::WAYPOINT& w = bearbeiten(0);
        w.Prox_akt->setChecked(true);
        ersetzen(w.Prox_feld, c.feld);
        EXPECT_EQ(ui::back_color(w.Prox_feld), c.farbe);
        w.Prox_akt->setChecked(c.an);
        w.OK_Click();
        EXPECT_EQ(model::state().wayp[0].prox, c.gespeichert);
    }
    // 5000 km is 50000 units of 100 m: more than the field's number holds.
    ui::WAYPOINT& w = bearbeiten(0);
    w.Prox_akt->setChecked(true);
    ersetzen(w.Prox_feld, "500");
    const int16_t vorher = w.prox_wert;
    boxes_->answer(vbOK);
    QTest::keyClick(w.Prox_feld, Qt::Key_0);
    ASSERT_FALSE(boxes_->asked.empty());
    EXPECT_NE(boxes_->asked.back().text.find(" in prox_feld_change"), std::string::npos);
    EXPECT_EQ(w.prox_wert, vorher);
    w.Abbr_Click();
}

TEST_F(WaypointTest, ProximityIsShownInTheUnitOrInMapMillimetres) {
    starten();
    app::state().gps_max_prox = 10;
    wp("ALPHA", 47.0, 8.0);
    model::state().wayp[0].prox = 5;
    ui::WAYPOINT& w = bearbeiten(0);
    EXPECT_EQ(w.prox_wert, 5);
    EXPECT_EQ(s8(w.Prox_feld->text()), platform::Format(0.5, "0.0"));
    w.Massstab_akt->setChecked(true);
    EXPECT_EQ(s8(w.Prox_feld->text()), "10"); // 500 m at 1 : 50 000
    EXPECT_EQ(s8(w.prox_km->text()), "mm");
    w.Abbr_Click();
    app::state().gps_max_prox = 0;
    bearbeiten(0);
    EXPECT_TRUE(w.prox->isHidden());
}

TEST_F(WaypointTest, CommitChecksNameBandAndHemisphere) {
    starten();
    format_datum(3);
    ui::WAYPOINT& w = oeffnen(1);
    // No name.
    ersetzen(w.nam, "");
    tippen(w.zone, "32");
    tippen(w.lon, "500000");
    tippen(w.lat, "5300000");
    boxes_->answer(vbOK);
    w.OK_Click();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(1650) + "?");
    EXPECT_TRUE(w.isVisible());
    // A zone without band letter asks once per run: Yes means north, band X.
    ersetzen(w.nam, "ONE");
    boxes_->answer(vbYes);
    w.OK_Click();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(4316));
    EXPECT_FALSE(w.isVisible());
    const size_t gefragt = boxes_->asked.size();
    oeffnen(1);
    ersetzen(w.nam, "TWO");
    tippen(w.zone, "33");
    tippen(w.lon, "500000");
    tippen(w.lat, "5300000");
    w.OK_Click();
    EXPECT_EQ(boxes_->asked.size(), gefragt);
    EXPECT_EQ(s8(w.zone->text()), "33X");
    ASSERT_EQ(model::state().wayp_max, 1);
    EXPECT_GT(model::state().wayp[1].lat, 0);

    // Degrees without hemisphere: Cancel keeps the window, OK stores and is not asked again.
    format_datum(0);
    oeffnen(1);
    ersetzen(w.nam, "THREE");
    tippen(w.lat, "47.5");
    tippen(w.lon, "E8");
    boxes_->answer(vbCancel);
    w.OK_Click();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(4315));
    EXPECT_TRUE(w.isVisible());
    boxes_->answer(vbOK);
    w.OK_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model::state().wayp_max, 2);
    oeffnen(1);
    ersetzen(w.nam, "FOUR");
    tippen(w.lat, "46");
    tippen(w.lon, "7");
    const size_t n = boxes_->asked.size();
    w.OK_Click();
    EXPECT_EQ(boxes_->asked.size(), n);
    EXPECT_EQ(model::state().wayp_max, 3);

    // An incomplete position, and a new waypoint without one, are refused; with an "@" tag
    // it is stored without.
    oeffnen(1);
    ersetzen(w.nam, "FIVE");
    tippen(w.lat, "N46");
    boxes_->answer(vbOK);
    w.OK_Click();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(4310));
    EXPECT_TRUE(w.isVisible());
    w.Abbr_Click();
    oeffnen(1);
    ersetzen(w.nam, "SIX");
    boxes_->answer(vbOK);
    w.OK_Click();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(4310));
    tippen(w.kom, "@ABCnote");
    w.OK_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model::state().wayp_max, 4);
    EXPECT_EQ(model::wayp_key(4), "SIX@ABC");
}

TEST_F(WaypointTest, ANameTooLongMovesIntoAnEmptyComment) {
    starten();
    app::state().gps_name_len = 6;
    ui::WAYPOINT& w = oeffnen(1);
    ersetzen(w.nam, "ABCDEFG");
    EXPECT_EQ(s8(w.nam->text()), "ABCDEF");
    EXPECT_EQ(s8(w.kom->text()), "ABCDEFG");
    EXPECT_TRUE(w.kom->hasFocus());
    // With a comment the extra key only beeps.
    ersetzen(w.nam, "ABCDEF");
    const int beeps = boxes_->beeps;
    tippen(w.nam, "X");
    EXPECT_EQ(boxes_->beeps, beeps + 1);
    EXPECT_EQ(s8(w.kom->text()), "ABCDEFG");
    // The comment counter: "@" tags do not count.
    struct Fall {
        const char* komm;
        int text;
        const char* zaehler;
    };
    for (const Fall& c : std::vector<Fall>{{"@ABCDEFG", 182, "...4"}, {"x", 180, "...1"}, {"   ", 180, ""}}) {
        ersetzen(w.kom, c.komm);
        EXPECT_EQ(s8(w.kom_b->text()), app::res_txt(c.text));
        if (*c.zaehler) EXPECT_EQ(s8(w.komlen->text()), c.zaehler);
        EXPECT_EQ(w.komlen->isHidden(), !*c.zaehler);
    }
    w.Abbr_Click();
}

TEST_F(WaypointTest, ADuplicateKeyAsksAndAnswerKeepOldChangesNothing) {
    starten();
    format_datum(0);
    wp("ALPHA", 47.0, 8.0);
    ui::WAYPOINT& w = oeffnen(1);
    ersetzen(w.nam, "alpha");
    tippen(w.lat, "N46");
    tippen(w.lon, "E7");
    model::ScriptedEinfuegQ::Answer a;
    a.wp_sel = model::wahl_alt;
    einfueg_->answer(a);
    w.OK_Click();
    ASSERT_EQ(einfueg_->shown.size(), 1u);
    EXPECT_FALSE(w.isVisible());
    const model::ModelState& m = model::state();
    EXPECT_EQ(m.wayp_max, 0);
    EXPECT_EQ(m.wayp[0].name, "ALPHA");
    EXPECT_EQ(m.wayp_akt, 0); // the existing one becomes the current waypoint
}

TEST_F(WaypointTest, AChangedSymbolIsOfferedToTheOtherMarkedWaypoints) {
    starten();
    app::state().gps_symbolsatz = 1;
    for (int i = 0; i < 6; ++i) wp("W" + std::to_string(i), 47.0 + i * 0.01, 8.0);
    model::ModelState& m = model::state();
    for (long r = 1; r <= m.Waypl2.Count(); ++r) m.Waypl2.set_selected(r, true);
    ui::WAYPOINT& w = bearbeiten(0);
    ASSERT_GT(w.symb->count(), 3);
    w.symb->setCurrentIndex(3);
    const int16_t code = static_cast<int16_t>(w.symb->itemData(3).toInt());
    boxes_->answer(vbYes);
    w.OK_Click();
    size_t fragen = 0;
    for (const auto& a : boxes_->asked)
        if (a.text == app::res_txt(4340, app::symb_ext(code, 1).text)) {
            ++fragen;
            EXPECT_NE(a.flags & platform::vbDefaultButton2, 0);
        }
    EXPECT_EQ(fragen, 1u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.wayp[static_cast<size_t>(i)].symbol, code) << i;
}

// --- Relative entry ---

TEST_F(WaypointTest, PresetAndMapMillimetreOffsetsGiveThePosition) {
    starten();
    format_datum(5); // Gauss-Krueger: seven-digit easting and northing
    ui::WAYPOINT& w = oeffnen(1);
    ersetzen(w.nam, "REL");
    tippen(w.lon, "3512345");
    tippen(w.lat, "5301234");
    // The caret after the fourth digit: the kilometre lines are the preset.
    w.lat->setCursorPosition(5);
    QTest::keyClick(w.lat, Qt::Key_Left);
    EXPECT_EQ(w.cursor_pos, 4);
    QTest::mouseClick(w.Vorgabe, Qt::LeftButton);
    const geo::GeoState& g = geo::state();
    EXPECT_EQ(g.vorgabe_lon, "3512");
    EXPECT_EQ(g.vorgabe_lat, "5301");
    EXPECT_TRUE(w.relativ->isChecked());
    EXPECT_FALSE(w.lat_rel->isHidden());
    EXPECT_FALSE(w.Vorgabe->isEnabled());
    EXPECT_EQ(s8(w.relativ->text()), app::res_txt(4280));
    EXPECT_EQ(s8(w.lon->text()), "3512");
    EXPECT_EQ(s8(w.lat->text()), "5301");
    // The program's own offsets carry a sign: 345 m and 234 m are 7 and 5 mm at 1 : 50 000.
    EXPECT_EQ(s8(w.lon_rel->text()), "+7");
    EXPECT_EQ(s8(w.lat_rel->text()), "+5");
    // Typing offsets: 20 mm north and 10 mm west at 1 : 50 000 are 1000 m and -500 m.
    ersetzen(w.lat_rel, "20");
    EXPECT_EQ(s8(w.lat_rel->text()), "+20");
    ersetzen(w.lon_rel, "-10");
    EXPECT_EQ(s8(w.lon_rel->text()), "-10");
    EXPECT_EQ(w.pos_status, 3);
    w.OK_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.relativ->isChecked());
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 0);
    geo::pos_rec erwartet;
    geo::koord_parse("", "3511500", "5302000", erwartet, 5, -1);
    EXPECT_LT(meter(m.wayp[0].lat, m.wayp[0].lon, erwartet.lat, erwartet.lon), 1.0);
    // The relative display comes back at the next opening.
    oeffnen(1);
    EXPECT_TRUE(w.relativ->isChecked());
    w.Abbr_Click();
}

TEST_F(WaypointTest, ThePresetOfDegreeTextsEndsAtTheNextUnitSign) {
    starten();
    format_datum(1);
    struct Fall {
        const char* lat;
        const char* lon;
        int16_t caret;
        std::string v_lat, v_lon;
    };
    const std::vector<Fall> faelle = {
        // The caret inside the minutes: the rest of them up to the point become zeros.
        {"N47\xB0" "30.500'", "E08\xB0" "15.250'", 5, "N47\xB0" "30.", "E08\xB0" "10."},
        // Right after a unit sign nothing is added.
        {"N47\xB0" "30.500'", "E08\xB0" "15.250'", 4, "N47\xB0", "E08\xB0"},
        // No caret seen: the whole texts.
        {"N47\xB0" "30.500'", "E08\xB0" "15.250'", 0, "N47\xB0" "30.500'", "E08\xB0" "15.250'"},
        // Texts of different length: the whole texts, whatever the caret.
        {"N47\xB0" "30.5'", "E008\xB0" "15.25'", 3, "N47\xB0" "30.5'", "E008\xB0" "15.25'"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.caret);
        ui::WAYPOINT& w = oeffnen(1);
        ui::WAYPOINT::set_text(w.lat, c.lat);
        ui::WAYPOINT::set_text(w.lon, c.lon);
        w.cursor_pos = c.caret;
        w.Vorgabe_Click();
        EXPECT_EQ(geo::state().vorgabe_lat, c.v_lat);
        EXPECT_EQ(geo::state().vorgabe_lon, c.v_lon);
        EXPECT_EQ(w.cursor_pos, 0);
        EXPECT_TRUE(w.relativ->isChecked());
        w.Abbr_Click();
        w.vorgabe_relativ = false;
    }
}

TEST_F(WaypointTest, SwitchingTheRelativeDisplayOffGivesTheTextsBack) {
    starten();
    format_datum(1);
    geo::GeoState& g = geo::state();
    g.vorgabe_lat = "N47\xB0";
    g.vorgabe_lon = "E008\xB0";
    wp("ALPHA", 47.5, 8.25);
    ui::WAYPOINT& w = bearbeiten(0);
    ASSERT_FALSE(w.relativ->isHidden());
    ui::WAYPOINT::set_text(w.lat, "N47\xB0" "30.0000'");
    const std::string vorher = texte(w);
    w.relativ->setChecked(true);
    EXPECT_EQ(s8(w.lat->text()), g.vorgabe_lat);
    EXPECT_EQ(s8(w.lat_rel->text()).substr(0, 1), "+");
    w.relativ->setChecked(false);
    EXPECT_EQ(texte(w), vorher);
    EXPECT_TRUE(w.lat_rel->text().isEmpty());
    // After a typed offset the full position of the new point is shown.
    w.relativ->setChecked(true);
    ersetzen(w.lat_rel, "-20"); // 1 km south of the preset's 47 degrees
    w.relativ->setChecked(false);
    EXPECT_EQ(w.pos_status, 2);
    geo::pos_rec p;
    geo::koord_parse("", s8(w.lon->text()), s8(w.lat->text()), p, -1, -1);
    EXPECT_NEAR(meter(p.lat, p.lon, semis(47.0), semis(8.25)), 1000.0, 5.0);
    EXPECT_LT(grad(p.lat), 47.0);
    w.Abbr_Click();
}

// --- Bearing and distance ---

TEST_F(WaypointTest, BearingAndDistanceFromTheReferencePointPlaceTheWaypoint) {
    starten();
    format_datum(0);
    wp("REF", 47.0, 8.0);
    model::ModelState& m = model::state();
    m.ref_point = model::refp_rec{"REF", semis(47.0), semis(8.0)};
    ui::WAYPOINT& w = oeffnen(1);
    EXPECT_EQ(s8(w.refp->title()), app::res_txt(2610, "REF"));
    ersetzen(w.nam, "EAST");
    tippen(w.bear, "90,5");
    EXPECT_EQ(s8(w.bear->text()), "90.5");
    ersetzen(w.bear, "90");
    tippen(w.dist, "2");
    EXPECT_EQ(w.pos_status, 2);
    EXPECT_FALSE(w.lat->text().isEmpty());
    geo::pos_rec p;
    geo::koord_parse("", s8(w.lon->text()), s8(w.lat->text()), p, -1, -1);
    EXPECT_NEAR(meter(p.lat, p.lon, semis(47.0), semis(8.0)), 2000.0, 5.0);
    EXPECT_GT(grad(p.lon), 8.0);
    // In map-scale mode at 1 : 50 000 the same 2 km read 40 mm, and typing 40 gives 2 km.
    w.Massstab_akt->setChecked(true);
    EXPECT_EQ(s8(w.dist->text()), "40");
    EXPECT_EQ(s8(w.dist_km->text()), "mm");
    ersetzen(w.dist, "80");
    geo::koord_parse("", s8(w.lon->text()), s8(w.lat->text()), p, -1, -1);
    EXPECT_NEAR(meter(p.lat, p.lon, semis(47.0), semis(8.0)), 4000.0, 8.0);
    // The distance colours: yellow from 100 km, red from 1000 km.
    w.Massstab_akt->setChecked(false);
    struct Farbe {
        const char* d;
        uint32_t farbe;
    };
    for (const Farbe& c : std::vector<Farbe>{{"99", 0xFFFFFF}, {"100", 0xFFFF}, {"1000", 0xFF}}) {
        ui::WAYPOINT::set_text(w.dist, c.d);
        EXPECT_EQ(ui::back_color(w.dist), c.farbe) << c.d;
    }
    w.Abbr_Click();
}

TEST_F(WaypointTest, TheScaleFieldReformatsAndSwitchesTheRelativeDisplayOff) {
    starten();
    format_datum(5);
    geo::state().vorgabe_lat = "5301";
    geo::state().vorgabe_lon = "3512";
    ui::WAYPOINT& w = oeffnen(1);
    w.Massstab_akt->setChecked(true);
    w.relativ->setChecked(true);
    for (const char* falsch : {"1 : 0", "abc"}) {
        ui::WAYPOINT::set_text(w.Massstab_feld, falsch);
        EXPECT_TRUE(w.relativ->isChecked()) << falsch;
        EXPECT_EQ(app::state().massstab_vorgabe, 50000);
    }
    ui::WAYPOINT::set_text(w.Massstab_feld, "1:25000");
    EXPECT_FALSE(w.relativ->isChecked());
    EXPECT_EQ(app::state().massstab_vorgabe, 25000);
    w.Massstab_feld->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    fokus_weg();
    EXPECT_EQ(s8(w.Massstab_feld->text()), "1 : 25 000");
    // Entering the field selects the leading group of the number.
    w.Massstab_feld->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(s8(w.Massstab_feld->selectedText()), "25");
    w.Abbr_Click();
}

// --- Nearest waypoints ---

TEST_F(WaypointTest, TheNearestWaypointsAreListedWithTheirWarnings) {
    starten();
    format_datum(0);
    wp("FAR", 47.0, 30.0);     // about 1700 km: not listed
    wp("EDGE", 47.0, 9.35);    // about 102 km: yellow
    wp("NEAR", 47.0, 8.05);    // about 3.8 km
    wp("SAME", 47.00005, 8.0); // about 5.6 m: a probable duplicate, red
    ui::WAYPOINT& w = oeffnen(1);
    for (QLabel* l : w.naechst) EXPECT_TRUE(l->isHidden());
    tippen(w.lat, "N47");
    tippen(w.lon, "E8");
    EXPECT_EQ(s8(w.naechst[0]->text()), "SAME");
    EXPECT_EQ(s8(w.naechst[1]->text()), "NEAR");
    EXPECT_EQ(s8(w.naechst[2]->text()), "EDGE");
    EXPECT_EQ(ui::back_color(w.naechst[0]), 0xFFu);
    EXPECT_EQ(ui::back_color(w.naechst[3]), 0xFFu);
    EXPECT_EQ(ui::back_color(w.naechst[1]), app::state().liste_farbe);
    EXPECT_EQ(ui::back_color(w.naechst[2]), 0xFFFFu);
    EXPECT_EQ(s8(w.naechst[4]->text()), app::format_sig3(w.naechst_stand.abst[1], false) + " km");
    EXPECT_EQ(w.naechst_key[0], "SAME");
    // A click on a distance label takes that waypoint as the reference point.
    QTest::mouseClick(w.naechst[4], Qt::LeftButton);
    EXPECT_EQ(w.wp_form_ref.name, "NEAR");
    EXPECT_EQ(s8(w.refp->title()), app::res_txt(2610, "NEAR"));
    // With "like nearest" ticked the name follows the nearest one, made unique.
    w.wnaechst->setChecked(true);
    EXPECT_EQ(s8(w.nam->text()), "SAME1");
    // Two at the same distance are listed in index order.
    w.Abbr_Click();
    model::reset_state();
    wp("B", 47.0, 8.1);
    wp("A", 47.0, 7.9);
    oeffnen(1);
    tippen(w.lat, "N47");
    tippen(w.lon, "E8");
    EXPECT_EQ(s8(w.naechst[0]->text()), "B");
    EXPECT_EQ(s8(w.naechst[1]->text()), "A");
    EXPECT_TRUE(w.naechst[2]->isHidden());
    w.Abbr_Click();
}

namespace {

// A double click as the window system delivers it: press, release, double click, release.
void doppelklick(QWidget* w) {
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const QPointF g = w->mapToGlobal(p);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons gedrueckt = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, p, g, Qt::LeftButton, gedrueckt, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace

TEST_F(WaypointTest, ADoubleClickOnANeighbourRunsOnlyTheDoubleClickStep) {
    starten();
    format_datum(0);
    wp("NEAR", 47.0, 8.05);
    wp("NEXT", 47.0, 8.1);
    wp("THIRD", 47.0, 8.2);
    model::state().ref_point = model::refp_rec{"HOME", semis(46.0), semis(8.0)};
    ui::WAYPOINT& w = oeffnen(1);
    tippen(w.lat, "N47");
    tippen(w.lon, "E8");
    ASSERT_EQ(s8(w.naechst[0]->text()), "NEAR");
    // On a name: the neighbour opens (the typed position is dropped), and the list's
    // reference point stays the editor's.
    boxes_->answer(vbOK);
    doppelklick(w.naechst[0]);
    EXPECT_EQ(s8(w.nam->text()), "NEAR");
    EXPECT_EQ(model::state().wayp_akt, 0);
    EXPECT_EQ(w.wp_form_ref.name, "HOME");
    // On a distance label: the reference point goes back to the list's.
    ASSERT_FALSE(w.naechst[3]->isHidden());
    doppelklick(w.naechst[3]);
    EXPECT_EQ(w.wp_form_ref.name, "HOME");
    // A single click still takes the neighbour.
    QTest::mouseClick(w.naechst[4], Qt::LeftButton);
    EXPECT_NE(w.wp_form_ref.name, "HOME");
    w.Abbr_Click();
}

TEST_F(WaypointTest, APositionTextWithoutTheFormOfTheShownFormatIsRefused) {
    starten();
    format_datum(0);
    wp("NEAR", 47.0, 7.45);
    model::state().ref_point = model::refp_rec{"HOME", semis(47.0), semis(7.4)};
    ui::WAYPOINT& w = oeffnen(1);
    tippen(w.nam, "NEW");
    tippen(w.lat, "N47");
    // Degrees and minutes typed in decimal degrees: the sign keys make "E7.27\xB0" "153".
    tippen(w.lon, "E7 27.153");
    EXPECT_EQ(s8(w.lon->text()), "E7.27\xB0" "153");
    // It is not read as a place far away: no distance, no neighbours.
    EXPECT_EQ(s8(w.dist->text()), "");
    EXPECT_EQ(s8(w.bear->text()), "");
    for (QLabel* l : w.naechst) EXPECT_TRUE(l->isHidden());
    const int32_t vorher = model::state().wayp_max;
    boxes_->answer(vbOK);
    w.OK_Click();
    ASSERT_FALSE(boxes_->asked.empty());
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(4310));
    EXPECT_EQ(model::state().wayp_max, vorher);
    // The decimal degrees it meant are read as usual.
    ersetzen(w.lon, "E7.45");
    EXPECT_FALSE(w.naechst[0]->isHidden());
    EXPECT_EQ(s8(w.naechst[0]->text()), "NEAR");
    EXPECT_NE(s8(w.dist->text()), "");
    w.Abbr_Click();
}

TEST_F(WaypointTest, TheEditedWaypointCompetesOnceItsPositionChanged) {
    starten();
    format_datum(0);
    wp("SELF", 47.0, 8.0);
    wp("OTHER", 47.0, 8.2);
    ui::WAYPOINT& w = bearbeiten(0);
    EXPECT_EQ(s8(w.naechst[0]->text()), "OTHER");
    ersetzen(w.lon, "E8.1");
    EXPECT_EQ(w.pos_status, 2);
    // Both at about 7.6 km; the edited one is listed in yellow.
    EXPECT_EQ(s8(w.naechst[0]->text()), "SELF");
    EXPECT_EQ(ui::back_color(w.naechst[0]), 0xFFFFu);
    EXPECT_EQ(s8(w.naechst[1]->text()), "OTHER");
    EXPECT_EQ(s8(w.OK->text()), app::res_txt(30) + " !");
    w.Abbr_Click();
}

TEST_F(WaypointTest, TypingDuringALongPassLeavesOneRunWithTheLastText) {
    starten();
    format_datum(0);
    // Many waypoints from 10 degrees north upwards, written straight into the list.
    model::ModelState& m = model::state();
    for (int i = 0; i < 5000; ++i) {
        model::wayp_rec r;
        r.name = "P" + std::to_string(i);
        r.lat = semis(10.0 + i * 0.001);
        r.lon = semis(20.0);
        m.wayp.push_back(r);
        m.wayp_max = i;
        model::waypl_einfueg(i, false);
    }
    ui::WAYPOINT& w = oeffnen(1);
    tippen(w.lon, "E20");
    ui::WAYPOINT::set_text(w.lat, "N1");
    // While the pass for "N1" runs (everything 1000 km away or more: nothing listed), the
    // user types "0" and "." : the list at the end is the one for N10.
    w.lat->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    w.lat->setCursorPosition(2);
    int laeufe = 0;
    QTimer::singleShot(0, [&] {
        laeufe = w.naechst_lauf;
        QTest::keyClicks(w.lat, "0.");
    });
    w.wayp_naechste();
    EXPECT_EQ(laeufe, 1);
    EXPECT_EQ(w.naechst_lauf, 0);
    EXPECT_EQ(s8(w.lat->text()), "N10.");
    EXPECT_EQ(s8(w.naechst[0]->text()), "P0");
    EXPECT_EQ(s8(w.naechst[1]->text()), "P1");
    // A double click on a neighbour asks first when the editor holds changes.
    boxes_->answer(vbCancel);
    w.naechst_DblClick(1);
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(4300));
    EXPECT_EQ(model::state().wayp_akt, model::state().wayp_max + 1);
    boxes_->answer(vbOK);
    w.naechst_DblClick(1);
    EXPECT_EQ(model::state().wayp_akt, 1);
    EXPECT_EQ(s8(w.nam->text()), "P1");
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_EQ(w.pos_status, 1);
    w.Abbr_Click();
}

// --- Layout and language ---

TEST_F(WaypointTest, TheRowsFollowThePositionFormat) {
    starten();
    struct Fall {
        int16_t format;
        int oben_lat; // 1: latitude is the upper row
        bool zone;
        bool halt;
    };
    for (const Fall& c : std::vector<Fall>{{0, 1, false, false}, {3, 0, true, true}, {5, 0, false, true},
                                           {6, 0, false, false}, {7, 0, true, true}, {8, 0, true, false},
                                           {2, 1, false, false}}) {
        SCOPED_TRACE(c.format);
        format_datum(c.format);
        ui::WAYPOINT& w = oeffnen(1);
        EXPECT_EQ(w.lat_feld->y() < w.lon_feld->y(), c.oben_lat == 1);
        EXPECT_EQ(!w.zone->isHidden(), c.zone);
        EXPECT_EQ(!w.zone_halt->isHidden(), c.halt);
        EXPECT_EQ(s8(w.T_lat->text()), app::res_txt(c.oben_lat ? 940 : 2320));
        w.Abbr_Click();
    }
}

TEST_F(WaypointTest, TheWindowShowsTheChosenLanguage) {
    starten();
    for (int16_t sprache : {0, 1}) {
        app::state().sprache = sprache;
        app::res_txt_reset();
        ui::waypoint_entladen();
        ui::WAYPOINT& w = oeffnen(1);
        EXPECT_EQ(s8(w.Massstab_akt->text()), app::res_txt(4230));
        EXPECT_EQ(s8(w.Symbmode[1]->text()), app::res_txt(4190));
        EXPECT_EQ(s8(w.Abbr->text()), app::res_txt(2350));
        EXPECT_EQ(s8(w.windowTitle()), app::res_txt(302));
        w.Abbr_Click();
    }
    EXPECT_EQ(app::res_txt(4230), "Ma\xDF" "stab");
}


// Whether a list shows its current entry whole beside its arrow.
bool eintrag_ganz(const QComboBox* c) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.currentText = c->currentText();
    const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return c->fontMetrics().horizontalAdvance(c->currentText()) + 4 <= feld.width(); // the field's own margins
}

// The symbol list of a profile without a symbol table holds one note: after a change of the
// language in the main window, with the editor loaded already, it reads in the new language
// and shows whole, both ways.
TEST_F(WaypointTest, TheNoteOfNoSymbolTableFollowsTheLanguage) {
    ui::Form1& f = starten();
    ASSERT_EQ(app::state().gps_symbolsatz, 0);
    for (int16_t sprache : {0, 1, 0}) {
        SCOPED_TRACE(sprache);
        if (sprache != app::state().sprache) f.sprache_wechseln(sprache);
        ui::WAYPOINT& w = oeffnen(1);
        QApplication::processEvents();
        ASSERT_EQ(w.symb->count(), 1);
        EXPECT_EQ(s8(w.symb->currentText()), app::res_txt(app::txt_kein_symbolsatz));
        EXPECT_TRUE(eintrag_ganz(w.symb)) << w.symb->width();
        EXPECT_TRUE(w.symb_r->rect().contains(w.symb->geometry()));
        w.Abbr_Click();
    }
    EXPECT_EQ(app::res_txt(app::txt_kein_symbolsatz), "(this receiver profile has no symbol table)");
}

TEST_F(WaypointTest, APlaceSavedHalfOffTheScreenComesBackWhole) {
    starten();
    ui::WAYPOINT& erst = oeffnen(1);
    const QSize groesse = erst.frameGeometry().size();
    erst.Abbr_Click();
    for (const testsupport::PlatzFall& f : testsupport::halb_daneben(groesse)) {
        ui::waypoint_entladen();
        app::ini_write("Main", "pos_wp", testsupport::twips(f.ecke.x()) + " " + testsupport::twips(f.ecke.y()));
        ui::WAYPOINT& w = oeffnen(1);
        QApplication::processEvents();
        testsupport::ist_ganz_zu_sehen(w, f);
        w.Abbr_Click();
    }
}

// A left or top of pos_wp that is a word or too large for a window counts as absent: the
// editor opens where it opens with the key missing, and nothing is asked.
TEST_F(WaypointTest, APlaceThatIsNoneOrTooLargeOpensAsWithTheKeyMissing) {
    starten();
    const auto ohne_schluessel = [this] {
        ui::waypoint_entladen();
        app::ini_write("Main", "pos_wp", std::nullopt);
        ui::WAYPOINT& w = oeffnen(1);
        QApplication::processEvents();
        const QPoint p = w.pos();
        w.Abbr_Click();
        return p;
    };
    ohne_schluessel();
    const QPoint ohne = ohne_schluessel();
    const QRect a = testsupport::verfuegbar();
    const std::string x = testsupport::twips(a.left() + 30), y = testsupport::twips(a.top() + 50);
    for (const std::string schlecht : {"abc", "99999999999999999999"}) {
        for (const std::string& pos : {schlecht + " " + y, x + " " + schlecht, schlecht + " " + schlecht}) {
            SCOPED_TRACE(pos);
            ui::waypoint_entladen();
            app::ini_write("Main", "pos_wp", pos);
            ui::WAYPOINT& w = oeffnen(1);
            QApplication::processEvents();
            EXPECT_EQ(w.pos(), ohne);
            w.Abbr_Click();
        }
    }
    // Good numbers still place it.
    ui::waypoint_entladen();
    app::ini_write("Main", "pos_wp", x + " " + y);
    ui::WAYPOINT& w = oeffnen(1);
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(a.left() + 30, a.top() + 50));
    w.Abbr_Click();
}

// The editor opened at a place on a screen of 1280 x 1024 and on two more beside it, of
// 800 x 600 and of 800 x 480: its frame lies wholly inside the screen's available area, OK
// and Cancel stand whole inside the window, in either language; on the lowest screen, lower
// than the editor's fields, the fields scroll; on the large one all of them are in view.
// After a change of language it takes the width of the language shown. Run in the process
// of its own that has these screens: each fault is written to the error output, and the
// result is the number of faults.
int WaypointTest::editor_auf_drei_schirmen() {
    testsupport::Fehler pruefen;
    const int& fehler = pruefen.anzahl;
    const auto text = testsupport::rechteck_text;
    const std::vector<QScreen*> schirme =
        testsupport::schirme_mit({{0, 0, 1280, 1024}, {1280, 0, 800, 600}, {2080, 0, 800, 480}}, pruefen);
    if (fehler) return fehler;
    ui::Form1& f = starten();
    for (int schirm : {1, 2, 0}) {
        const QRect a = schirme[schirm]->availableGeometry();
        std::map<int16_t, int> breite;
        for (int16_t sprache : {0, 1, 0, 1}) {
            const std::string fall = "screen " + std::to_string(schirm) + ", language " + std::to_string(sprache) + ": ";
            if (sprache != app::state().sprache) f.sprache_wechseln(sprache);
            // Saved at the screen's top left, a little inside.
            ui::waypoint_entladen();
            app::ini_write("Main", "pos_wp", testsupport::twips(a.left() + 30) + " " + testsupport::twips(a.top() + 30));
            ui::WAYPOINT& w = oeffnen(1);
            QApplication::processEvents();
            const QRect r = w.frameGeometry();
            pruefen(a.contains(r), fall + "frame " + text(r) + " inside " + text(a));
            for (QPushButton* b : {w.OK, w.Abbr}) {
                const QRect knopf(b->mapToGlobal(QPoint(0, 0)), b->size());
                pruefen(b->isVisible() && w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())) &&
                            a.contains(knopf),
                        fall + s8(b->text()) + " at " + text(knopf));
            }
            auto* flaeche = w.findChild<QScrollArea*>("inhalt");
            pruefen(flaeche, fall + "a scrolled area");
            if (!flaeche) return fehler;
            const int bereich = flaeche->verticalScrollBar()->maximum();
            if (schirm == 2) pruefen(bereich > 0, fall + "the fields scroll");
            if (schirm == 0) pruefen(bereich == 0, fall + "all fields in view, scroll range " + std::to_string(bereich));
            // The last field, the symbol list, comes into view.
            flaeche->ensureWidgetVisible(w.symb);
            QApplication::processEvents();
            pruefen(flaeche->viewport()->rect().contains(
                        QRect(w.symb->mapTo(flaeche->viewport(), QPoint(0, 0)), w.symb->size())),
                    fall + "the symbol list in view");
            if (breite.count(sprache))
                pruefen(w.width() == breite[sprache], fall + "width " + std::to_string(w.width()) + ", before " +
                                                          std::to_string(breite[sprache]));
            breite[sprache] = w.width();
            w.Abbr_Click();
        }
        // The two languages need windows of different widths.
        pruefen(breite[0] != breite[1], "screen " + std::to_string(schirm) + ": the width of each language");
    }
    return fehler;
}

TEST_F(WaypointTest, OnA600PixelScreenEveryButtonIsOnTheScreenInEitherLanguage) {
    // The test runs in a process of its own, whose offscreen platform has the three screens.
    testsupport::mit_schirmen("schirme_drei.json", [this] { return editor_auf_drei_schirmen(); });
}

TEST_F(WaypointTest, TheEditorKeepsOneSizeWhileTypingAndExplainsNoEmptyZone) {
    starten();
    format_datum(3);
    ui::WAYPOINT& w = oeffnen(1);
    w.show();
    QApplication::processEvents();
    // Nothing typed in the zone: nothing explained (no "Zone 0 : -183").
    ersetzen(w.zone, "");
    EXPECT_EQ(s8(w.zone_halt->text()), "");
    const QSize groesse = w.size();
    ersetzen(w.zone, "32 u");
    EXPECT_EQ(s8(w.zone_halt->text()), app::res_txt(4240) + " 32 : 9\xB0 \xB1" "3\xB0");
    ersetzen(w.nam, "A-MUCH-LONGER-NAME");
    ersetzen(w.kom, QString(60, u'W'));
    ersetzen(w.lon, "0512345");
    ersetzen(w.lat, "5212345");
    w.relativ->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), groesse);
    w.relativ->setChecked(false);
    ersetzen(w.zone, "");
    EXPECT_EQ(s8(w.zone_halt->text()), "");
    EXPECT_EQ(w.size(), groesse);
    w.Abbr_Click();
}

} // namespace
