// The start-up of the main window from a program folder in a temporary folder: the order of
// its outside steps, the lists it fills, the settings it restores and what it opens.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/ini.h"
#include "app/profile_settings.h"
#include "app/times.h"
#include "platform/date.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"
#include "ui/base/qt_boxes.h"
#include "ui/base/twips.h"
#include "support/platz_faelle.h"
#include "form1_fixture.h"

namespace {

using form1test::Form1Test;

std::string main_key(const std::string& key) { return app::ini_read("Main", key); }

// What a start shows and holds, line by line, to compare two starts: the language and the
// menus, the list's columns, the list options, the scale, the profile's settings and menu
// marks, and what was opened.
std::string start_bild(form1test::TestForm1& f) {
    const app::AppState& a = app::state();
    std::ostringstream o;
    o << "sprache " << a.sprache << "\n";
    for (size_t i = 0; i < f.m_lang_sel.size(); ++i) o << "lang " << i << " " << f.m_lang_sel[i]->isChecked() << "\n";
    for (QAction* m : f.menuBar()->actions()) o << "menu " << m->text().toStdString() << "\n";
    const platform::ListView& lv = model::state().Waypl2;
    for (int k = 1; k <= lv.column_count(); ++k)
        o << "column " << k << " " << lv.header(k).text << " " << platform::Format(lv.header(k).width, "0.0", '.')
          << " " << f.Waypl2->model()->headerData(k - 1, Qt::Horizontal).toString().toStdString() << " "
          << f.Waypl2->columnWidth(k - 1) << " " << f.Waypl2->isColumnHidden(k - 1) << "\n";
    o << "sort " << f.sort->currentIndex() << " " << f.sort->count() << "\n";
    o << "posform " << f.posform->currentIndex() << " " << geo::state().posform << "\n";
    o << "datum " << f.Datum->currentIndex() << " " << f.Datum->currentText().toStdString() << " "
      << geo::state().datum << "\n";
    o << "scale " << a.massstab_vorgabe << "\n";
    o << "units " << a.einheit_dist << a.einheit_speed << a.einheit_hoehe << " " << a.einheit_dist_text << " "
      << a.einheit_speed_text << " " << a.einheit_hoehe_text << " " << a.fakt_dist << "\n";
    o << "flags " << a.druck_sw << a.utm_null << a.gitter_km << a.gps_symbolsatz << " " << a.liste_farbe << " "
      << a.gps_hoehe_kom << " " << a.speed_mittel << a.vorne_modus << a.vorne_edit << "\n";
    o << "garmin " << a.gps_max_wp << " " << a.gps_max_prox << " " << a.gps_max_routen << " " << a.gps_wp_pro_route
      << " " << a.gps_max_trackp << " " << a.gps_pos_protokoll << " " << a.gps_protokoll << " " << a.gps_name_len
      << " " << a.gps_routen_eindeutig << a.gps_avd << a.gps_lokalzeit << " " << a.gps_zeichensatz << " "
      << a.gps_max_trackp_gesp << " " << a.gps_max_tracks << "\n";
    o << "port " << a.gps_port << " " << a.garmin_CommPort << " " << f.in_buffer_size << "\n";
    o << "time " << a.zeitzone_heim << " " << a.zeitzone_liste << "\n";
    o << "profile " << a.profil << " " << a.profil_max << "\n";
    for (const auto* menue : {&f.einh, &f.einh_s, &f.einh_alt, &f.ei_grid_u, &f.progstart})
        for (const auto& [i, e] : *menue) o << "mark " << i << " " << e->text().toStdString() << " " << e->isChecked() << "\n";
    o << "back_b " << f.back_b->isChecked() << " gar_off " << f.gar_off->isEnabled() << "\n";
    o << "opened " << f.gefragt << " " << f.geoeffnet.size() << " " << f.zeichnung.size() << "\n";
    o << "window " << f.isVisible() << " " << f.isMaximized() << "\n";
    return o.str();
}

TEST_F(Form1Test, FirstStartChoosesTheLanguageShowsTheDisclaimerAndAsksForAFile) {
    form1test::TestForm1& f = neues_fenster();
    // What stands ready when the picture shows and when the open command runs.
    bool vor_dem_bild = false, vor_dem_oeffnen = false;
    f.about_zeigen = [&] {
        f.ablauf.push_back("about");
        vor_dem_bild = f.posform->count() == 0 && f.Datum->count() == 0 &&
                       app::state().profil.empty() && !app::ini_read("Main", "Last_W0").empty() &&
                       !f.isVisible();
    };
    f.pruefen_beim_oeffnen = [&] {
        vor_dem_oeffnen = f.isVisible() && f.Datum->count() > 0 && f.sort->count() == 14 &&
                          model::state().Waypl2.header(1).width > 1000;
    };
    f.Form_Load();
    EXPECT_TRUE(vor_dem_bild);
    EXPECT_TRUE(vor_dem_oeffnen);

    // The language choice comes before the start-up picture; nothing else ends the program.
    ASSERT_EQ(f.ablauf, (std::vector<std::string>{"sellang", "about"}));
    EXPECT_EQ(ende_, 0);
    EXPECT_EQ(app::state().sprache, 1);
    EXPECT_EQ(main_key("Last_W0"), "sample.wp|Waypoints");
    EXPECT_EQ(main_key("Last_T0"), "sample.t|Track");
    EXPECT_EQ(main_key("Last_K0"), "sample.cal|maps");
    // The first profile is made, with the start option "always ask".
    EXPECT_EQ(main_key("Pr_act"), "Standard");
    EXPECT_EQ(app::state().profil, "Standard");
    EXPECT_TRUE(f.progstart[0]->isChecked());
    EXPECT_EQ(f.profil_anz->text(), QString());
    EXPECT_EQ(f.gefragt, 1);

    // The eleven built-in formats, then those of the datum file; its datums, the last selected.
    ASSERT_GT(f.posform->count(), 11);
    EXPECT_EQ(f.posform->itemText(0), QString::fromUtf8("hddd.ddddd°"));
    EXPECT_EQ(f.posform->itemText(3), QStringLiteral("UTM"));
    EXPECT_EQ(f.posform->itemText(10), QStringLiteral("(NZ) New Zealand Grid"));
    EXPECT_EQ(f.posform->currentIndex(), 0);
    EXPECT_EQ(geo::state().posform, 0);
    ASSERT_GT(f.Datum->count(), 10);
    EXPECT_EQ(f.Datum->currentIndex(), f.Datum->count() - 1);
    EXPECT_EQ(geo::state().datum, f.Datum->count() - 1);
    EXPECT_EQ(f.sort->count(), 14);
    EXPECT_EQ(f.refp->count(), 1);
    EXPECT_EQ(f.refp->currentText(), QStringLiteral(" "));
    EXPECT_EQ(app::state().massstab_vorgabe, 50000);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("PELmoro"));
    // The language menu has both languages of the file, the chosen one checked; the menus
    // show the chosen language.
    ASSERT_EQ(f.m_lang_sel.size(), 2u);
    EXPECT_TRUE(f.m_lang_sel[1]->isChecked());
    EXPECT_FALSE(f.m_lang_sel[0]->isChecked());
    EXPECT_EQ(f.pr->title(), platform::to_qstring(app::res_txt(780)));
}

TEST_F(Form1Test, AnOlderLanguageKeyBecomesLang3) {
    struct Fall {
        const char* lang;
        int sprache;
    };
    for (const Fall& c : {Fall{"0", 1}, Fall{"1", 0}}) {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini(std::string("[Main]\r\nLang=") + c.lang + "\r\n");
        form1test::TestForm1& f = starten();
        EXPECT_EQ(f.ablauf, (std::vector<std::string>{"about"})) << c.lang;
        EXPECT_EQ(app::state().sprache, c.sprache) << c.lang;
        EXPECT_EQ(main_key("Lang3"), std::to_string(c.sprache)) << c.lang;
        EXPECT_EQ(ini_text().find("Lang="), std::string::npos) << c.lang;
    }
}

TEST_F(Form1Test, UserMonthNamesComeFirst) {
    struct Fall {
        const char* month;
        std::string davor;
    };
    for (const Fall& c : {Fall{"ABC", "ABC,"}, Fall{"ABC,", "ABC,"}, Fall{"", ""}}) {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini(std::string("[Main]\r\nLang3= 0\r\nMonth=") + c.month + "\r\n");
        starten();
        EXPECT_EQ(app::state().monatsnamen, c.davor + app::monatsnamen_standard) << c.month;
    }
}

TEST_F(Form1Test, ShippedCopiesOfDataFilesReplaceOnlyMissingOnes) {
    dir_.write("Datum.ini_", "copy");
    // The set-1 table is missing (in any letter case): its shipped copy takes its place.
    std::filesystem::remove(dir_.file("SYMBOL_2.INI"));
    dir_.write("symbol_2.ini_", "shipped symbols");
    // The set-2 table exists as SYMBOL_3.INI: the copy goes, the table stays.
    const std::string set2 = dir_.read("SYMBOL_3.INI");
    dir_.write("symbol_3.ini_", "shipped copy");
    std::filesystem::remove(dir_.file("pelmoro.hlp"));
    dir_.write("pelmoro.hlp", "old help");
    const std::string datum = dir_.read("Datum.ini");
    ini("[Main]\r\nLang3= 0\r\n");
    starten();
    EXPECT_FALSE(std::filesystem::exists(dir_.file("Datum.ini_")));
    EXPECT_EQ(dir_.read("Datum.ini"), datum);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("symbol_2.ini_")));
    EXPECT_EQ(dir_.read("symbol_2.ini"), "shipped symbols");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("symbol_3.ini_")));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("symbol_3.ini")));
    EXPECT_EQ(dir_.read("SYMBOL_3.INI"), set2);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("pelmoro.hlp")));
}

TEST_F(Form1Test, AMissingDatumFileEndsTheProgramWithItsMessage) {
    std::filesystem::remove(dir_.file("Datum.ini"));
    ini("[Main]\r\nLang3= 0\r\n");
    boxes_->answer(platform::vbOK);
    form1test::TestForm1& f = starten();
    EXPECT_EQ(ende_, 1);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_NE(boxes_->asked[0].text.find("Datum.ini"), std::string::npos);
    EXPECT_NE(boxes_->asked[0].text.find(dir_.path()), std::string::npos);
    EXPECT_NE(boxes_->asked[0].text.find(" - please follow the instructions in the file readme.txt"),
              std::string::npos);
    EXPECT_EQ(boxes_->asked[0].flags & platform::vbCritical, platform::vbCritical);
    // The later steps did not run.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.gefragt, 0);
}

TEST_F(Form1Test, ADatumFileWithoutWgs84IsReportedAndTheStartGoesOn) {
    dir_.write("Datum.ini", "x,x,x,x,x,x,x,x,x,x,x\r\nPotsdam,739.845,0.10037483,582,105,414\r\n");
    ini("[Main]\r\nLang3= 0\r\n");
    boxes_->answer(platform::vbOK);
    form1test::TestForm1& f = starten();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1020));
    EXPECT_EQ(ende_, 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Datum->count(), 1);
}

TEST_F(Form1Test, ListOptionsProfilesAndColumnWidthsAreRestored) {
    ini("[Main]\r\nLang3= 0\r\nPr_act=Work\r\nPr_0=Standard\r\nPr_1=Work\r\nOpt= 3 0 12\r\n"
        "Scale= 25000\r\n[Work]\r\nStart= 2\r\nUnits2=1 1 1\r\ncol_main=2000.0 1500.0 900.0\r\nTime=+1 L3 L10\r\n");
    form1test::TestForm1& f = starten();
    EXPECT_EQ(f.sort->currentIndex(), 3);
    EXPECT_EQ(model::standin().form1.sort, 3);
    EXPECT_EQ(f.posform->currentIndex(), 0);
    EXPECT_EQ(f.Datum->currentIndex(), 12);
    EXPECT_EQ(geo::state().datum, 12);
    EXPECT_EQ(app::state().massstab_vorgabe, 25000);
    // Two profiles: the active one checked and named in the label; the delete command on.
    ASSERT_EQ(f.prof.size(), 2u);
    EXPECT_EQ(f.prof[1]->text(), QStringLiteral("Work"));
    EXPECT_TRUE(f.prof[1]->isChecked());
    EXPECT_FALSE(f.prof[0]->isChecked());
    EXPECT_TRUE(f.prof_loesch->isEnabled());
    EXPECT_EQ(f.profil_anz->text(), QStringLiteral("Work"));
    // The profile's start option "empty list": nothing is asked or opened.
    EXPECT_TRUE(f.progstart[2]->isChecked());
    EXPECT_EQ(f.gefragt, 0);
    EXPECT_TRUE(f.geoeffnet.empty());
    // The list's time zone is the home zone.
    EXPECT_EQ(app::state().zeitzone_liste, "+1 L3 L10");
    // The profile's units are in the menus.
    EXPECT_EQ(app::state().einheit_dist, 1);
    EXPECT_TRUE(f.einh[1]->isChecked());
    EXPECT_FALSE(f.einh[0]->isChecked());
    EXPECT_TRUE(f.einh_alt[1]->isChecked());
    EXPECT_EQ(f.Zeit_LS->text(), platform::to_qstring(app::res_txt(1370, "+1 L3 L10")));
    // Only the first three widths come from the profile, the others keep theirs.
    const platform::ListView& lv = model::state().Waypl2;
    EXPECT_FLOAT_EQ(lv.header(1).width, 2000.0f);
    EXPECT_FLOAT_EQ(lv.header(2).width, 1500.0f);
    EXPECT_FLOAT_EQ(lv.header(3).width, 900.0f);
    EXPECT_EQ(f.Waypl2->columnWidth(0), ui::px_from_twips(f.Waypl2, 2000));
    EXPECT_TRUE(f.Waypl2->isColumnHidden(7));
}

TEST_F(Form1Test, AStoredIndexBeyondItsListLeavesTheSelection) {
    ini("[Main]\r\nLang3= 0\r\nOpt= 20 99 999\r\n");
    form1test::TestForm1& f = starten();
    EXPECT_EQ(f.sort->currentIndex(), -1); // nothing was selected before
    EXPECT_EQ(f.posform->currentIndex(), 0);
    EXPECT_EQ(f.Datum->currentIndex(), f.Datum->count() - 1);
}

TEST_F(Form1Test, TheDefaultColumnWidthsApplyWithoutAProfileValue) {
    ini("[Main]\r\nLang3= 0\r\n");
    starten();
    const platform::ListView& lv = model::state().Waypl2;
    // The stored defaults, widened where the window's font needs more; the hidden key column
    // stays hidden.
    const float erwartet[] = {1319.8f, 1319.8f, 708.1f, 500.0f, 515.9f, 2124.3f, 720.0f};
    for (int k = 1; k <= 7; ++k) EXPECT_GE(lv.header(k).width, erwartet[k - 1]) << k;
    EXPECT_EQ(lv.header(8).width, 0);
}

TEST_F(Form1Test, TheWindowPlaceIsRestoredOntoTheScreen) {
    struct Fall {
        const char* pos_main;
        double left, top;         // twips, outer frame
        double hoehe, breite;     // twips, the window without its frame; 0: the size stays
        bool maximiert;
    };
    const Fall faelle[] = {
        {"100.0 150.0 0", 100, 150, 0, 0, false},
        {"-500.0 200.0 0,7500.0 10500.0", 0, 200, 7500, 10500, false},
        {"300.0 -45.0 2,7500.0 10500.0", 300, 0, 7500, 10500, true},
    };
    for (const Fall& c : faelle) {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini(std::string("[Main]\r\nLang3= 0\r\npos_main=") + c.pos_main + "\r\n");
        form1test::TestForm1& f = starten();
        EXPECT_EQ(f.isMaximized(), c.maximiert) << c.pos_main;
        if (c.maximiert) f.showNormal();
        QApplication::processEvents();
        const QRect g = f.frameGeometry();
        EXPECT_NEAR(ui::twips_from_px(&f, g.left()), c.left, 15) << c.pos_main;
        EXPECT_NEAR(ui::twips_from_px(&f, g.top()), c.top, 15) << c.pos_main;
        if (c.hoehe > 0) {
            EXPECT_NEAR(ui::twips_from_px(&f, f.height()), c.hoehe, 15) << c.pos_main;
            EXPECT_NEAR(ui::twips_from_px(&f, f.width()), c.breite, 15) << c.pos_main;
        }
    }
}

// A size saved on a larger screen (or damaged) comes back cut to the available area, the
// frame counted, never below the design size; the program still ends with File > Exit and
// writes the key in its form.
TEST_F(Form1Test, ASavedSizeLargerThanTheScreenComesBackCutToIt) {
    const QRect a = testsupport::verfuegbar();
    struct Fall {
        std::string pos_main;
        bool maximiert;
    };
    // As 1027 x 628 saved on a 1600 x 1000 screen and started on 800 x 600.
    const std::string gross = testsupport::twips(a.height() + 28) + " " + testsupport::twips(a.width() + 227);
    const Fall faelle[] = {
        {"0.0 0.0 0," + gross, false},
        // The same saved further right and down.
        {testsupport::twips(a.width() * 5 / 8) + " " + testsupport::twips(a.height() / 2) + " 0," + gross, false},
        {"0 0 0,999999999 999999999", false},
        {"0 0 2,999999999 999999999", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pos_main);
        zuruecksetzen();
        ende_ = 0;
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini("[Main]\r\nLang3= 0\r\npos_main=" + f.pos_main + "\r\n");
        form1test::TestForm1& w = starten();
        EXPECT_EQ(w.isMaximized(), f.maximiert);
        if (f.maximiert) w.showNormal();
        QApplication::processEvents();
        const QRect r = w.frameGeometry();
        EXPECT_TRUE(a.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        // Cut to the area and no further.
        EXPECT_EQ(r.topLeft(), a.topLeft());
        EXPECT_EQ(r.bottomRight(), a.bottomRight());
        // Not below the design size (640 x 419 with the menu bar).
        EXPECT_GE(w.width(), ui::px_from_twips(&w, 9600));
        EXPECT_GE(w.height(), w.minimumSizeHint().height());
        w.Ende->trigger();
        EXPECT_EQ(ende_, 1);
        // The key keeps its form: left, top, state, a comma, height and width.
        const std::string pos = main_key("pos_main");
        EXPECT_EQ(pos, "0.0 0.0 0," + testsupport::twips(w.height()) + " " + testsupport::twips(w.width()));
    }
}

TEST_F(Form1Test, APlaceBeyondTheScreenComesBack) {
    ini("[Main]\r\nLang3= 0\r\npos_main=9000000.0 9000000.0 0\r\n");
    form1test::TestForm1& f = starten();
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_TRUE(screen.contains(f.frameGeometry().topLeft()));
}

// Notes, for every box asked, the window it goes over and where that window stood, and
// answers through the boxes installed before.
class BoxenBeobachter : public platform::Boxes {
public:
    struct Frage {
        std::string text;
        const QWidget* eltern;
        bool sichtbar;
        QRect rahmen;
    };
    explicit BoxenBeobachter(std::unique_ptr<platform::Boxes> weiter) : weiter_(std::move(weiter)) {}
    int msg_box(const std::string& text, int flags, const std::string& title) override {
        const QWidget* e = ui::box_eltern();
        fragen.push_back({text, e, e && e->isVisible(), e ? e->frameGeometry() : QRect()});
        return weiter_->msg_box(text, flags, title);
    }
    std::string input_box(const std::string& p, const std::string& t, const std::string& d) override {
        return weiter_->input_box(p, t, d);
    }
    std::unique_ptr<platform::Boxes> zurueck() { return std::move(weiter_); }
    std::vector<Frage> fragen;

private:
    std::unique_ptr<platform::Boxes> weiter_;
};

// A main window saved half off the screen comes back whole, and the questions of the start
// (here the file's track question) are asked over it once it is on the screen at its place.
TEST_F(Form1Test, TheStartAsksOverTheMainWindowPlacedWholeOnTheScreen) {
    const QRect a = testsupport::verfuegbar();
    const QSize groesse(a.width() * 7 / 8, a.height() * 2 / 3); // above the window's least size
    for (const testsupport::PlatzFall& f : testsupport::halb_daneben(groesse)) {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini("[Main]\r\nLang3= 0\r\npos_main=" + testsupport::twips(f.ecke.x()) + " " + testsupport::twips(f.ecke.y()) +
            " 0," + testsupport::twips(groesse.height()) + " " + testsupport::twips(groesse.width()) + "\r\n");
        form1test::TestForm1& w = neues_fenster();
        app::state().command_line = "/data/tour.gpx"; // opened at once, whatever the start option
        w.pruefen_beim_oeffnen = [this] {
            boxes_->answer(platform::vbNo);
            platform::MsgBox(app::res_txt(6410) + "?", platform::vbYesNo);
        };
        auto* beobachter = new BoxenBeobachter(platform::set_boxes(nullptr));
        platform::set_boxes(std::unique_ptr<platform::Boxes>(beobachter));
        w.Form_Load();
        const std::vector<BoxenBeobachter::Frage> fragen = beobachter->fragen;
        platform::set_boxes(beobachter->zurueck());
        SCOPED_TRACE(f.name);
        EXPECT_EQ(w.geoeffnet, std::vector<std::string>{"/data/tour.gpx|"});
        ASSERT_EQ(fragen.size(), 1u);
        EXPECT_EQ(fragen[0].eltern, &w);
        EXPECT_TRUE(fragen[0].sichtbar);
        EXPECT_TRUE(a.contains(fragen[0].rahmen));
        EXPECT_EQ(w.size(), groesse);
        testsupport::ist_ganz_zu_sehen(w, f);
    }
}

TEST_F(Form1Test, TheCommandLineAndTheStartOptionChooseWhatOpens) {
    struct Fall {
        const char* name;
        const char* start;        // the profile's start option
        std::string command_line;
        std::string last_w0;
        std::string pos_mapc;
        std::vector<std::string> geoeffnet;
        int gefragt;
        std::vector<std::string> zeichnung;
    };
    const Fall faelle[] = {
        {"quoted gpx opens whatever the option", " 2", "\"/data/my tour.gpx\"", "", "",
         {"/data/my tour.gpx|"}, 0, {}},
        {"track with an empty list", " 2", "/logs/route.t", "", "", {}, 0, {"/logs/route.t"}},
        {"last file", " 1", "", "/gps/alt.wp|Waypoints", "", {"/gps/alt.wp|"}, 0, {}},
        {"always ask", " 0", "", "", "", {}, 1, {}},
        {"bare name in the last file's folder", " 2", "tour.wp", "/gps/alt.wp|Waypoints", "",
         {"/gps/tour.wp|"}, 0, {}},
        {"drawing open at the last exit", " 2", "", "", "10.0 20.0 -1", {}, 0, {""}},
        {"other ending", " 2", "notes.doc", "", "", {}, 0, {}},
        {"a Google Earth file opens, not the dialog", " 0", "/data/places.KML", "", "",
         {"/data/places.KML|"}, 0, {}},
        {"bare kml name in the last file's folder", " 2", "places.kml", "/gps/alt.wp|Waypoints", "",
         {"/gps/places.kml|"}, 0, {}},
    };
    for (const Fall& c : faelle) {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        std::string text = "[Main]\r\nLang3= 0\r\nPr_act=Standard\r\nPr_0=Standard\r\n";
        if (!c.last_w0.empty()) text += "Last_W0=" + c.last_w0 + "\r\n";
        if (!c.pos_mapc.empty()) text += "pos_mapc=" + c.pos_mapc + "\r\n";
        text += std::string("[Standard]\r\nStart=") + c.start + "\r\n";
        ini(text);
        form1test::TestForm1& f = neues_fenster();
        app::state().command_line = c.command_line;
        f.Form_Load();
        EXPECT_EQ(f.geoeffnet, c.geoeffnet) << c.name;
        EXPECT_EQ(f.gefragt, c.gefragt) << c.name;
        EXPECT_EQ(f.zeichnung, c.zeichnung) << c.name;
    }
}

TEST_F(Form1Test, ASecondInstanceAnsweredNoEndsBeforeThePicture) {
    ini("[Main]\r\nLang3= 0\r\n");
    form1test::TestForm1& f = neues_fenster();
    f.zweite_instanz = [&f] {
        f.ablauf.push_back("instance");
        return false;
    };
    f.Form_Load();
    EXPECT_EQ(f.ablauf, (std::vector<std::string>{"instance", "ende"}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Form1Test, TheComPortGetsTheStoredInputBufferSize) {
    ini("[Main]\r\nLang3= 0\r\nBuf=4096\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\nPort= 3\r\n");
    boxes_->answer(platform::vbOK);
    form1test::TestForm1& f = starten();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "InBufferSize = 4096");
    EXPECT_EQ(f.in_buffer_size, 4096);
    EXPECT_EQ(app::state().garmin_CommPort, 3);
}

// Every number the start reads from the settings file, given as a word, as a number too large
// for its type, or where the key holds whole numbers (an index, a count) as one that is not
// whole (a fraction, an exponent, however it would round), counts as absent: the start runs to its end, asks nothing, and shows
// what it shows with that key missing (the chosen language in menus and column headers, the
// datum WGS 84, the standard column widths, every column with its header to be seen). So do
// numbers that fit their type but are none their setting can be: an index of no list entry
// (negative, or not below the list's count), a column width below 0 or wider than any window,
// a row of widths that shows no column, a time zone beyond a day from UTC, a scale below 1, a
// language, port, unit or start option that does not exist, numbers of hundreds of digits.
TEST_F(Form1Test, ANumberThatIsNoneOrTooLargeStartsAsWithTheKeyMissing) {
    const std::string neunen(400, '9');
    const auto acht = [](const std::string& w) {
        std::string s;
        for (int i = 0; i < 8; ++i) s += w + " ";
        return s;
    };
    struct Schluessel {
        const char* name;
        bool main;                        // in Main, else in the profile's section
        const char* muster;               // the value, each "#" one of its numbers; nullptr: none
        const char* dazu = "";            // further lines of the profile's section
        std::vector<std::string> sinnlos = {}; // values of numbers that mean nothing
        bool ganz = true;                 // its numbers are whole: a fraction or exponent is none
    };
    const std::string klein = "." + std::string(300, '0') + "1E5";
    const Schluessel schluessel[] = {
        {"Lang3", true, "#", "", {"-5", "-32768", "-" + neunen}},
        {"Lang", true, "#", "", {"5", "-3", neunen}},
        {"Port", true, "#", "", {"50", "-2", "17"}},
        {"Buf", true, "#", "Port= 3\r\n"},
        {"Scale", true, "#", "", {"0", "-5", neunen}},
        {"Opt", true, "# # #", "",
         {"-1 -1 -1", "-1 -1 " + neunen, "999 999 999", "-32768 -5 -1", neunen + " " + neunen + " " + neunen,
          "-1 0.6 " + klein}},
        {"pos_main", true, "# # #,# #", "", {}, false},
        {"Flags", false, "#"},
        {"st_options3", false, "#"},
        {"st_options2", false, "#"},
        {"Units2", false, "# # #", "", {"5 7 2", "-1 -1 -1"}},
        {"Units", false, "#"},
        {"Garmin", false, "# # # # # # # # # # # # # #"},
        {"Port", false, "#", "", {"17", "-1", "99"}},
        {"Start", false, "#", "", {"3", "-1"}},
        {"col_main", false, "# # # # # # # #", "",
         {acht("-999999999"), acht("0"), acht("0.0"), acht("999999999"), acht("-1.5"), acht("1e400")}, false},
        {"Time", false, nullptr, "", {"999999999", "-25 L3 L10", neunen}},
    };
    const auto datei = [](const Schluessel& k, const std::string& wert) {
        const std::string zeile = wert.empty() ? std::string() : std::string(k.name) + "=" + wert + "\r\n";
        // The language is chosen (English) unless the key is one of the language keys; then the
        // language choice picks German.
        const bool sprache = std::string(k.name) != "Lang3" && std::string(k.name) != "Lang";
        const bool zeit = std::string(k.name) != "Time";
        return std::string("[Main]\r\n") + (sprache ? "Lang3= 0\r\n" : "") +
               "Pr_act=Standard\r\nPr_0=Standard\r\n" + (k.main ? zeile : "") + "[Standard]\r\n" +
               (zeit ? "Time=+0\r\n" : "") + k.dazu + (k.main ? "" : zeile);
    };
    for (const Schluessel& k : schluessel) {
        // The start with the key missing.
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini(datei(k, ""));
        boxes_->asked.clear();
        const std::string ohne = start_bild(starten());
        ASSERT_TRUE(boxes_->asked.empty()) << k.name;
        std::vector<std::string> werte = k.sinnlos;
        std::vector<std::string> falsche = {"abc", "99999999999999999999"};
        if (k.ganz) falsche.insert(falsche.end(), {"0.6", "1.0", "1e308", "2E0", klein});
        for (const std::string& falsch : falsche) {
            if (!k.muster) break;
            std::string wert = k.muster;
            for (size_t i = wert.find('#'); i != std::string::npos; i = wert.find('#'))
                wert.replace(i, 1, falsch);
            werte.push_back(wert);
        }
        for (const std::string& wert : werte) {
            zuruecksetzen();
            app::state().ini_datei = dir_.file("pelmoro.ini");
            ini(datei(k, wert));
            boxes_->asked.clear();
            ende_ = 0;
            form1test::TestForm1& f = starten();
            SCOPED_TRACE(std::string(k.name) + "=" + wert.substr(0, 60));
            EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
            EXPECT_EQ(ende_, 0);
            EXPECT_TRUE(f.isVisible());
            // The menus and the column headers in the chosen language.
            const app::AppState& a = app::state();
            const bool frage = std::string(k.name).rfind("Lang", 0) == 0;
            EXPECT_EQ(a.sprache, frage ? 1 : 0);
            // The language question was asked exactly when no language is chosen.
            EXPECT_EQ(std::count(f.ablauf.begin(), f.ablauf.end(), "sellang"), frage ? 1 : 0);
            EXPECT_EQ(f.pr->title(), platform::to_qstring(app::res_txt(780)));
            EXPECT_EQ(f.Waypl2->model()->headerData(0, Qt::Horizontal).toString(),
                      platform::to_qstring(app::res_txt(1650)));
            EXPECT_EQ(f.Waypl2->model()->headerData(1, Qt::Horizontal).toString(),
                      platform::to_qstring(app::res_txt(180)));
            // WGS 84, and columns at least as wide as the standard widths, each to be seen.
            EXPECT_EQ(f.Datum->currentText(), QStringLiteral("WGS 84"));
            EXPECT_EQ(geo::state().datum, f.Datum->currentIndex());
            const float standard[] = {1319.8f, 1319.8f, 708.1f, 500.0f, 515.9f, 2124.3f, 720.0f};
            for (int c = 1; c <= 7; ++c) {
                EXPECT_GE(model::state().Waypl2.header(c).width, standard[c - 1]) << c;
                EXPECT_FALSE(f.Waypl2->isColumnHidden(c - 1)) << c;
                EXPECT_LT(f.Waypl2->columnWidth(c - 1), 400) << c;
            }
            EXPECT_FALSE(f.Waypl2->horizontalHeader()->isHidden());
            EXPECT_EQ(start_bild(f), ohne);
        }
    }
}

// A number of a multi-number value that is not one is absent on its own: the others read.
TEST_F(Form1Test, TheOtherNumbersOfAValueStillRead) {
    ini("[Main]\r\nLang3= 0\r\nPr_act=Standard\r\nPr_0=Standard\r\nOpt= 3 abc 99999999999999999999\r\n"
        "[Standard]\r\nTime=+0\r\ncol_main=2000.0 abc 99999999999999999999 800.0\r\nUnits2=2 abc 1\r\n");
    form1test::TestForm1& f = starten();
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(f.sort->currentIndex(), 3);
    EXPECT_EQ(f.posform->currentIndex(), 0);
    EXPECT_EQ(f.Datum->currentText(), QStringLiteral("WGS 84"));
    const platform::ListView& lv = model::state().Waypl2;
    EXPECT_FLOAT_EQ(lv.header(1).width, 2000.0f);
    EXPECT_GE(lv.header(2).width, 1319.8f);
    EXPECT_GE(lv.header(3).width, 708.1f);
    EXPECT_FLOAT_EQ(lv.header(4).width, 800.0f);
    EXPECT_EQ(app::state().einheit_dist, 2);
    EXPECT_EQ(app::state().einheit_speed, 0);
    EXPECT_EQ(app::state().einheit_hoehe, 1);
}

// A settings file the program wrote itself reads as it was written: two starts from it show
// the same, and each exit writes the same file again.
TEST_F(Form1Test, ASettingsFileTheProgramWroteReadsAsItWasWritten) {
    ini("[Main]\r\nLang3= 1\r\nPr_act=Work\r\nPr_0=Standard\r\nPr_1=Work\r\nBuf=2048\r\n[Standard]\r\nTime=+0\r\n"
        "[Work]\r\nTime=-3.5\r\nPort= 2\r\nStart= 2\r\n");
    boxes_->answer(platform::vbOK); // the input buffer size
    {
        form1test::TestForm1& f = starten();
        f.sort->setCurrentIndex(3);
        f.posform->setCurrentIndex(1);
        f.Datum->setCurrentIndex(12);
        model::state().Waypl2.set_header_width(2, 1777.5f);
        model::state().Waypl2.set_header_width(3, 650.0f);
        app::AppState& a = app::state();
        a.massstab_vorgabe = 25000;
        a.einheit_dist = 1;
        a.einheit_speed = 2;
        a.einheit_hoehe = 1;
        a.gitter_km = false;
        a.gps_symbolsatz = 2;
        a.gps_max_wp = 500;
        a.gps_max_trackp_gesp = 700;
        a.gps_protokoll = -2;
        a.gps_avd = true;
        app::flags_write();
        ASSERT_TRUE(f.close());
    }
    const std::string geschrieben = ini_text();
    // The numbers as the program writes them: leading blanks, minus signs, decimal points.
    EXPECT_NE(geschrieben.find("Opt= 3 1 12\r\n"), std::string::npos) << geschrieben;
    EXPECT_NE(geschrieben.find("scale= 25000\r\n"), std::string::npos) << geschrieben;
    EXPECT_NE(geschrieben.find("Units2=1 2 1\r\n"), std::string::npos) << geschrieben;
    EXPECT_NE(geschrieben.find(" 1777.5 650.0 "), std::string::npos) << geschrieben;
    EXPECT_NE(geschrieben.find("Garmin=500 "), std::string::npos) << geschrieben;

    std::vector<std::string> bilder, dateien;
    for (int lauf = 0; lauf < 2; ++lauf) {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        boxes_->asked.clear();
        boxes_->answer(platform::vbOK);
        form1test::TestForm1& f = starten();
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, "InBufferSize = 2048");
        bilder.push_back(start_bild(f));
        ASSERT_TRUE(f.close());
        dateien.push_back(ini_text());
    }
    EXPECT_EQ(bilder[1], bilder[0]);
    EXPECT_EQ(dateien[0], geschrieben);
    EXPECT_EQ(dateien[1], geschrieben);
    // What was changed before the first exit is what the starts show.
    const std::string& b = bilder[0];
    EXPECT_NE(b.find("sort 3 14\n"), std::string::npos) << b;
    EXPECT_NE(b.find("posform 1 "), std::string::npos) << b;
    EXPECT_NE(b.find("datum 12 "), std::string::npos) << b;
    EXPECT_NE(b.find("scale 25000\n"), std::string::npos) << b;
    EXPECT_NE(b.find("units 121 mi kt ft"), std::string::npos) << b;
    EXPECT_NE(b.find("garmin 500 "), std::string::npos) << b;
    EXPECT_NE(b.find(" 700 20\n"), std::string::npos) << b;
    EXPECT_NE(b.find(" 1777.5 "), std::string::npos) << b;
    EXPECT_NE(b.find("time -3.5 -3.5\n"), std::string::npos) << b;
    EXPECT_EQ(app::state().sprache, 1);
}

// One width of 0 still hides its column; the others stand, and a width a user may drag wider
// than the screen is kept.
TEST_F(Form1Test, AColumnWidthOfZeroStillHidesItsColumn) {
    ini("[Main]\r\nLang3= 0\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\n"
        "col_main=2000.0 0.0 -5 900.0 999999999 60000.0 720.0 0.0 \r\n");
    form1test::TestForm1& f = starten();
    EXPECT_TRUE(boxes_->asked.empty());
    const platform::ListView& lv = model::state().Waypl2;
    EXPECT_FLOAT_EQ(lv.header(1).width, 2000.0f);
    EXPECT_TRUE(f.Waypl2->isColumnHidden(1));
    EXPECT_GE(lv.header(3).width, 708.1f);
    EXPECT_FLOAT_EQ(lv.header(4).width, 900.0f);
    EXPECT_GE(lv.header(5).width, 515.9f);
    EXPECT_LT(lv.header(5).width, 3000.0f);
    EXPECT_FLOAT_EQ(lv.header(6).width, 60000.0f);
    EXPECT_EQ(f.Waypl2->columnWidth(5), ui::px_from_twips(f.Waypl2, 60000.0));
}

// A damaged settings file is written back as the start read it, and a second start from that
// file shows the same and writes the same again; the list options keep their items apart,
// negative ones too, and read back as they were written.
TEST_F(Form1Test, DamagedSettingsAreWrittenBackAsTheyRead) {
    const std::string neunen(400, '9');
    struct Fall {
        std::string opt, col_main, time;
    };
    const Fall faelle[] = {
        {"0 0 -1", "0 0 0 0 0 0 0 0", "999999999"},
        {"0 0 " + neunen, "-999999999 -999999999 -999999999 -999999999 -999999999 -999999999 -999999999 -999999999",
         neunen},
        {"3 1 -1", "999999999 999999999 999999999 999999999 999999999 999999999 999999999 999999999", "-30 L3 L10"},
        {"3 1 " + neunen, neunen + " 1500.0", "+1 L3 L10"},
        // An index that is not whole is none, however it would round.
        {"0 0 0.6", "0 0 0 0 0 0 0 0", "+1 L3 L10"},
        {"3 1 ." + std::string(300, '0') + "1E5", "0 0 0 0 0 0 0 0", ""},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.opt.substr(0, 20) + " / " + c.col_main.substr(0, 20));
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini("[Main]\r\nLang3= 0\r\nPr_act=Standard\r\nPr_0=Standard\r\nOpt=" + c.opt + "\r\n[Standard]\r\nTime=" +
            c.time + "\r\ncol_main=" + c.col_main + "\r\n");
        std::vector<std::string> bilder, dateien;
        int wgs = -1;
        for (int lauf = 0; lauf < 2; ++lauf) {
            zuruecksetzen();
            app::state().ini_datei = dir_.file("pelmoro.ini");
            boxes_->asked.clear();
            form1test::TestForm1& f = starten();
            EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
            EXPECT_EQ(f.Datum->currentText(), QStringLiteral("WGS 84"));
            wgs = f.Datum->currentIndex();
            EXPECT_FALSE(f.Waypl2->isColumnHidden(0));
            EXPECT_GE(model::state().Waypl2.header(1).width, 1319.8f);
            EXPECT_LT(f.Waypl2->columnWidth(0), 400);
            const std::string t = app::state().zeitzone_heim;
            EXPECT_TRUE(t == "" || t == "+1 L3 L10") << t;
            EXPECT_LT(platform::Year(app::time_to_local(500000000)), 2010);
            bilder.push_back(start_bild(f));
            ASSERT_TRUE(f.close());
            dateien.push_back(ini_text());
        }
        EXPECT_EQ(bilder[1], bilder[0]);
        EXPECT_EQ(dateien[1], dateien[0]);
        const std::string opt = c.opt.substr(0, 2) == "3 " ? " 3 1 " : " 0 0 ";
        EXPECT_NE(dateien[0].find("Opt=" + opt + std::to_string(wgs) + "\r\n"), std::string::npos) << dateien[0];
        EXPECT_EQ(dateien[0].find("col_main=0.0"), std::string::npos) << dateien[0];
        EXPECT_EQ(dateien[0].find("-999999999"), std::string::npos) << dateien[0];
        EXPECT_EQ(dateien[0].find("999999999.0"), std::string::npos) << dateien[0];
    }

    // A list without a selection is written as -1 after a blank of its own, and reads back as
    // written: the list keeps its selection at the next start.
    zuruecksetzen();
    app::state().ini_datei = dir_.file("pelmoro.ini");
    ini("[Main]\r\nLang3= 0\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\n");
    {
        form1test::TestForm1& f = starten();
        f.sort->setCurrentIndex(3);
        f.posform->setCurrentIndex(-1);
        f.Datum->setCurrentIndex(-1);
        ASSERT_TRUE(f.close());
    }
    EXPECT_EQ(main_key("Opt"), "3 -1 -1");
    zuruecksetzen();
    app::state().ini_datei = dir_.file("pelmoro.ini");
    {
        form1test::TestForm1& f = starten();
        EXPECT_EQ(f.sort->currentIndex(), 3);
        EXPECT_EQ(f.posform->currentIndex(), 0);
        EXPECT_EQ(f.Datum->currentText(), QStringLiteral("WGS 84"));
        f.sort->setCurrentIndex(-1);
        f.posform->setCurrentIndex(2);
        f.Datum->setCurrentIndex(5);
        ASSERT_TRUE(f.close());
    }
    EXPECT_EQ(main_key("Opt"), "-1 2 5");
    zuruecksetzen();
    app::state().ini_datei = dir_.file("pelmoro.ini");
    {
        form1test::TestForm1& f = starten();
        EXPECT_EQ(f.posform->currentIndex(), 2);
        EXPECT_EQ(f.Datum->currentIndex(), 5);
    }
}

// A home time zone typed with a long row of zeros reads as UTC: it is shown and kept as it reads,
// "+0", and the System menu is as wide as with "+0" itself.
TEST_F(Form1Test, ATimeZoneIsShownAndKeptAsItReads) {
    const auto start = [this](const std::string& zeit) -> form1test::TestForm1& {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini("[Main]\r\nLang3= 0\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\nTime=" + zeit + "\r\n");
        boxes_->asked.clear();
        form1test::TestForm1& f = starten();
        EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
        return f;
    };
    const auto system_breite = [](form1test::TestForm1& f) {
        for (QAction* m : f.menuBar()->actions())
            if (m->menu() && m->menu()->actions().contains(f.Zeit_S)) return m->menu()->sizeHint().width();
        ADD_FAILURE() << "no System menu";
        return 0;
    };
    const int breite = system_breite(start("+0"));
    form1test::TestForm1& f = start(std::string(300, '0'));
    const app::AppState& a = app::state();
    EXPECT_EQ(a.zeitzone_heim, "+0");
    EXPECT_EQ(a.zeitzone_liste, "+0");
    EXPECT_EQ(f.Zeit_S->text().toStdString(), app::res_txt(1390, "+0"));
    EXPECT_EQ(f.Zeit_LS->text().toStdString(), app::res_txt(1370, "+0"));
    EXPECT_EQ(system_breite(f), breite);
}

// A settings file that cannot be written (a folder in its place) is said once a run, in the
// chosen language, with its place; the program starts to its end and ends without a second
// word, and so does the next start.
TEST_F(Form1Test, ASettingsFileThatCannotBeWrittenIsSaidOnceARun) {
    std::filesystem::create_directory(dir_.file("pelmoro.ini"));
    for (int lauf = 0; lauf < 2; ++lauf) {
        SCOPED_TRACE(lauf);
        zuruecksetzen();
        boxes_->asked.clear();
        boxes_->answer(platform::vbOK);
        ende_ = 0;
        form1test::TestForm1& f = starten();
        // The first start's language choice (German here) comes first, then the word, in German.
        EXPECT_EQ(f.ablauf, (std::vector<std::string>{"sellang", "about"}));
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(app::state().sprache, 1);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(10100, dir_.file("pelmoro.ini")));
        EXPECT_NE(boxes_->asked[0].text.find("Einstellungen"), std::string::npos) << boxes_->asked[0].text;
        EXPECT_NE(boxes_->asked[0].text.find(dir_.file("pelmoro.ini")), std::string::npos);
        EXPECT_EQ(ende_, 0);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.pr->title(), platform::to_qstring(app::res_txt(780)));
        EXPECT_EQ(app::state().profil, "Standard");
        EXPECT_EQ(f.gefragt, 1);
        ASSERT_TRUE(f.close());
        EXPECT_EQ(boxes_->asked.size(), 1u) << "once a run";
        EXPECT_TRUE(std::filesystem::is_directory(dir_.file("pelmoro.ini")));
    }
}

// A settings file without write rights of its own (mode 444) is read as it stands and is not
// replaced, also where the administrator could write it: that its settings cannot be kept is
// said once a run, in the chosen language, and the file stays as it was.
TEST_F(Form1Test, AReadOnlySettingsFileIsReadAndSaidOnceARun) {
    const std::string inhalt = "[Main]\r\nLang3= 1\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\nTime=+0\r\n";
    ini(inhalt);
    ASSERT_EQ(::chmod(dir_.file("pelmoro.ini").c_str(), 0444), 0);
    zuruecksetzen();
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    ende_ = 0;
    {
        form1test::TestForm1& f = starten();
        EXPECT_EQ(app::state().sprache, 1);
        ASSERT_TRUE(f.close());
    }
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(10100, dir_.file("pelmoro.ini")));
    EXPECT_EQ(dir_.read("pelmoro.ini"), inhalt);
    ::chmod(dir_.file("pelmoro.ini").c_str(), 0644);
}

TEST_F(Form1Test, AnOlderPortKeyMovesIntoEveryProfile) {
    ini("[Main]\r\nLang3= 0\r\nPort=2\r\nPr_act=A\r\nPr_0=A\r\nPr_1=B\r\n[A]\r\n[B]\r\n");
    starten();
    EXPECT_EQ(main_key("Port"), "");
    EXPECT_EQ(app::ini_read("A", "Port"), "2");
    EXPECT_EQ(app::ini_read("B", "Port"), "2");
    EXPECT_EQ(app::state().gps_port, 2);
}

} // namespace
