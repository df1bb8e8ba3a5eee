// The main window's file and receiver commands: opening one, several, a "*" pattern and a
// handed-over waypoint file (replace and append), saving, the batch conversion to GPX, the
// receiver, fill-row and drawing starters.
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "support/link_counter.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "gps/link.h"
#include "gps/magellan.h"
#include "gps/selmagfile.h"
#include "gps/state.h"
#include "gps/wpt_records.h"
#include "gps/wpt_transfer.h"
#include "model/import_fixture.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/empfaenger_wahl.h"
#include "support/garmin_sim.h"
#include "support/language_texts.h"
#include "support/magellan_sim.h"
#include "support/temp_dir.h"
#include "ui/main/form1_files.h"
#include "ui/main/op.h"
#include "ui/main/op2.h"
#include "ui/dialogs/selfil.h"
#include "ui/dialogs/selfil_formats.h"

namespace {

using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

constexpr const char* typ_wp = "PELmoro Waypoints *.wp";
constexpr const char* typ_gpx = "GPX GPS *.gpx";

// The file dialog as the user answers it; every call is recorded with what was preset.
class ScriptedSelfil : public app::SelfilImpl {
public:
    struct Answer {
        std::string path; // "" cancels
        std::string filform;
        std::string letters;
    };
    struct Call {
        app::SelfilAuftrag auftrag;
        std::string preset_path;
        std::string preset_format;
    };
    std::deque<Answer>* answers = nullptr;
    std::vector<Call>* calls = nullptr;

    std::string show(const app::SelfilAuftrag& a) override {
        calls->push_back({a, app::state().job_datei, model::state().wayp_format});
        if (answers->empty() && a.quick) {
            // A handed-over file is confirmed as it was preset, as the real dialog does.
            app::state().selfil.filform = model::state().wayp_format == "GPS" ? typ_gpx : typ_wp;
            return a.akt;
        }
        if (answers->empty()) {
            ADD_FAILURE() << "file dialog shown unexpectedly: " << a.caption;
            app::state().job_datei.clear();
            return a.akt;
        }
        const Answer r = answers->front();
        answers->pop_front();
        app::state().job_datei = r.path;
        if (r.path.empty()) return a.akt;
        app::state().selfil.filform = r.filform;
        return r.letters.empty() ? a.akt : r.letters;
    }
};

class Form1FilesTest : public modeltest::ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        model::reset_save_state();
        formats::reset_state();
        draw::reset_state();
        ui::reset_form1_befehle();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().zeitzone_heim = "+0";
        old_wo = app::register_job("W_O", [](const std::string&) { formats::D_W_Lesen("WR"); });
        old_wc = app::register_job("W_C", [](const std::string& p) { formats::D_W_Schreiben(p, false); });
        old_cle = app::register_job("CLE", ui::job_CLE);
        auto impl = std::make_unique<ScriptedSelfil>();
        impl->answers = &dialog;
        impl->calls = &calls;
        previous_selfil = app::set_selfil_impl(std::move(impl));
    }
    void TearDown() override {
        app::set_selfil_impl(std::move(previous_selfil));
        app::register_job("W_O", old_wo);
        app::register_job("W_C", old_wc);
        app::register_job("CLE", old_cle);
        ui::reset_form1_befehle();
        formats::reset_state();
        draw::reset_state();
        model::reset_save_state();
        ImportTest::TearDown();
    }

    // Writes an own waypoint file with the named waypoints through the writer, and leaves
    // the list empty again.
    std::string wp_file(const std::string& name, const std::vector<std::string>& names) {
        model::reset_state();
        model::reset_import_batch();
        model::standin().form1.sort = 0;
        // Every waypoint of every file at a place of its own.
        for (const std::string& n : names) imp(io(n, "c " + n, lat_naechster += 0.01, 8.5), -1);
        imp(io(""), 1);
        model::state().wayp_format = "Waypoints";
        const std::string path = dir.file(name);
        app::state().job_datei = path;
        EXPECT_TRUE(app::job_starten("W_CWR"));
        model::reset_state();
        model::reset_import_batch();
        model::standin().form1.sort = 0;
        app::state().job_datei.clear();
        return path;
    }
    // A list of waypoints of these names (and nothing else) and a track of n points.
    void liste_und_track(std::initializer_list<const char*> namen, int n) {
        model::reset_state();
        model::reset_import_batch();
        for (const char* name : namen) imp(io(name, "c", lat_naechster += 0.01, 8.5), -1);
        imp(io(""), 1);
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            d.trackp[i].lat = 100000 * i;
            d.trackp[i].time = 1000000 + i;
            d.trackp[i].pulse = draw::pulse_none;
        }
        d.trackp[0].seg_start = -1;
        d.trackp[0].trk_start = 1;
        d.trackp_max = n - 1;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> r;
        for (int32_t i = 0; i <= model::state().wayp_max; ++i) r.push_back(model::state().wayp[i].name);
        return r;
    }
    static bool gpx_there() {
        const formats::FormatEintrag* e = formats::format_eintrag("GPS");
        return e && e->lesen && e->schreiben;
    }
    const std::string& filnam() const { return model::save_state().form1_filnam; }
    std::string op2_anz() const { return app::job_windows().op2_anz_text(); }

    testsupport::TempDir dir;
    double lat_naechster = 47;
    std::deque<ScriptedSelfil::Answer> dialog;
    std::vector<ScriptedSelfil::Call> calls;
    std::unique_ptr<app::SelfilImpl> previous_selfil;
    app::JobFn old_wo, old_wc, old_cle;
};

TEST_F(Form1FilesTest, OpenReplacesAnEmptyListAndAsksBeforeAppendingOrReplacing) {
    const std::string a = wp_file("a.wp", {"ALPHA", "BETA"});
    const std::string b = wp_file("b.wp", {"GAMMA"});

    // An empty list: no question; the file becomes the list's file.
    dialog.push_back({a, typ_wp});
    ui::Wayp_Datei_lesen_Click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].auftrag.akt, "W_O");
    EXPECT_EQ(calls[0].auftrag.caption, app::res_txt(1300));
    EXPECT_FALSE(calls[0].auftrag.quick);
    EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "BETA"}));
    EXPECT_EQ(model::state().wayp_datei, a);
    EXPECT_EQ(model::state().wayp_format, "Waypoints");
    EXPECT_EQ(filnam(), "a.wp");
    EXPECT_TRUE(boxes->asked.empty());

    // Yes appends: the list has no file of its own any more.
    dialog.push_back({b, typ_wp});
    boxes->answer(vbYes);
    ui::Wayp_Datei_lesen_Click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1290, "b.wp " + app::res_txt(260)));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2);
    EXPECT_EQ(boxes->asked[0].title, app::res_txt(3430));
    EXPECT_EQ(calls[1].preset_path, a); // the dialog starts at the list's file
    EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(model::state().wayp_datei, dir.path() + "/");
    EXPECT_EQ(filnam(), "");

    // No replaces; Cancel leaves everything.
    model::state().wayp_geaendert = false;
    dialog.push_back({b, typ_wp});
    boxes->answer(vbNo);
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(names(), (std::vector<std::string>{"GAMMA"}));
    EXPECT_EQ(model::state().wayp_datei, b);
    EXPECT_EQ(filnam(), "b.wp");

    dialog.push_back({a, typ_wp});
    boxes->answer(vbCancel);
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(names(), (std::vector<std::string>{"GAMMA"}));
    EXPECT_EQ(model::state().wayp_datei, b);

    // A cancelled dialog asks nothing more.
    const size_t asked = boxes->asked.size();
    dialog.push_back({"", typ_wp});
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(boxes->asked.size(), asked);
    EXPECT_FALSE(ui::form1_befehle().lesen_laeuft);
}

TEST_F(Form1FilesTest, AChangedListIsOfferedForSavingFirst) {
    const std::string a = wp_file("a.wp", {"ALPHA"});
    imp(io("OLD"), -1);
    imp(io(""), 1);
    model::state().wayp_geaendert = true;
    model::state().wayp_datei = "";

    // Cancel ends the command before the dialog.
    boxes->answer(vbCancel);
    ui::Wayp_Datei_lesen_Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNoCancel | platform::vbExclamation);

    // Yes with a save that fails (its dialog is cancelled): text 1050, the list stays.
    boxes->answer(vbYes);
    dialog.push_back({""});
    boxes->answer(vbOK);
    ui::Wayp_Datei_lesen_Click();
    ASSERT_EQ(boxes->asked.size(), 3u);
    EXPECT_EQ(boxes->asked[2].text, app::res_txt(1050));
    EXPECT_EQ(calls.back().auftrag.akt, "W_C");
    EXPECT_EQ(names(), (std::vector<std::string>{"OLD"}));
    EXPECT_TRUE(model::state().wayp_geaendert);

    // No drops the changes: the replace question follows and No replaces.
    boxes->answer(vbNo);
    dialog.push_back({a, typ_wp});
    boxes->answer(vbNo);
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA"}));
    EXPECT_FALSE(model::state().wayp_geaendert);
}

TEST_F(Form1FilesTest, SeveralFilesAndPatternsReplaceOnceThenAppend) {
    wp_file("a.wp", {"A1", "A2"});
    wp_file("b.WP", {"B1"});
    wp_file("c.wp", {"C1"});
    dir.write("notes.txt", "x");

    struct Fall {
        std::string chosen;                  // what the dialog hands back (after the folder)
        std::vector<std::string> expected;   // the list afterwards
        std::string anz;                     // op2's text
    };
    const std::vector<Fall> faelle = {
        {"a.wp|b.WP|c.wp", {"A1", "A2", "B1", "C1"}, app::res_txt(2411, 3)},
        {"*.wp", {"A1", "A2", "B1", "C1"}, app::res_txt(2411, 3)},
        {"*.Wp", {"A1", "A2", "B1", "C1"}, app::res_txt(2411, 3)},
        {"c*", {"C1"}, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.chosen);
        model::reset_state();
        model::reset_import_batch();
        model::standin().form1.sort = 0;
        app::headless_job_windows().op2_anz.clear();
        dialog.push_back({dir.path() + "/" + f.chosen, typ_wp});
        ui::Wayp_Datei_lesen_Click();
        EXPECT_EQ(names(), f.expected);
        if (f.expected.size() > 1) {
            // Appending leaves the list without a file of its own: a later save asks.
            EXPECT_EQ(model::state().wayp_datei, dir.path() + "/");
            EXPECT_EQ(filnam(), "");
        } else {
            EXPECT_EQ(model::state().wayp_datei, dir.file("c.wp"));
        }
        if (!f.anz.empty()) EXPECT_EQ(op2_anz(), f.anz);
    }

    // A long title is cut to 30 characters after several files.
    model::reset_state();
    model::standin().form1.sort = 0;
    dialog.push_back({dir.path() + "/*.wp", typ_wp});
    ui::Wayp_Datei_lesen_Click();
    model::save_state().form1_wayp_titel = std::string(40, 'T');
    model::state().wayp_geaendert = false;
    dialog.push_back({dir.path() + "/a.wp|c.wp", typ_wp});
    boxes->answer(vbYes);
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(model::save_state().form1_wayp_titel, std::string(30, 'T') + "...");
}

TEST_F(Form1FilesTest, APatternWithoutMatchLeavesTheListAsItWas) {
    const std::string a = wp_file("a.wp", {"ALPHA"});
    dialog.push_back({a, typ_wp});
    ui::Wayp_Datei_lesen_Click();
    dialog.push_back({dir.path() + "/*.xyz", typ_wp});
    boxes->answer(vbNo); // replace
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA"}));
    EXPECT_EQ(model::state().wayp_datei, a);
    EXPECT_EQ(filnam(), "a.wp");
}

TEST_F(Form1FilesTest, AnAbortStopsBeforeTheNextFile) {
    wp_file("a.wp", {"A1"});
    wp_file("b.wp", {"B1"});
    const app::JobFn lesen = app::register_job("W_O", [](const std::string&) {
        formats::D_W_Lesen("WR");
        app::jobs().job_abbruch = 1;
    });
    dialog.push_back({dir.path() + "/a.wp|b.wp", typ_wp});
    ui::Wayp_Datei_lesen_Click();
    app::register_job("W_O", lesen);
    EXPECT_EQ(names(), (std::vector<std::string>{"A1"}));
}

TEST_F(Form1FilesTest, AHandedOverFileIsConfirmedWithoutTheUserInItsFormat) {
    struct Fall {
        std::string name;
        std::string format;
    };
    for (const Fall& f : {Fall{"LIST.GPX", "GPS"}, Fall{"x.wp", ""}, Fall{"t.TXT", "PELmoro"},
                          Fall{"places.kml", "Google"}}) {
        SCOPED_TRACE(f.name);
        calls.clear();
        app::state().wayp_datei_offen = "|" + dir.file(f.name);
        model::state().wayp_format = "Mapsource";
        dialog.push_back({""}); // stop after the dialog: only what it was given matters here
        ui::Wayp_Datei_lesen_Click();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].auftrag.quick);
        EXPECT_EQ(calls[0].preset_path, dir.file(f.name));
        EXPECT_EQ(calls[0].preset_format, f.format);
    }

    // The whole way through the program's own file dialog: nothing is asked of the user.
    const std::string a = wp_file("handed.wp", {"HANDED"});
    std::unique_ptr<app::SelfilImpl> scripted = app::set_selfil_impl(nullptr);
    {
        ui::SelfilScope real;
        app::state().wayp_datei_offen = "|" + a;
        ui::Wayp_Datei_lesen_Click();
    }
    app::set_selfil_impl(std::move(scripted));
    EXPECT_EQ(names(), (std::vector<std::string>{"HANDED"}));
    EXPECT_EQ(model::state().wayp_datei, a);
    EXPECT_EQ(app::state().wayp_datei_offen, "");
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Form1FilesTest, AHandedOverGpxOrKmlFileIsReadWithoutTheDialogWaiting) {
    if (!gpx_there()) GTEST_SKIP() << "the GPX sections are not in this build yet";
    struct Fall {
        const char* quelle;
        const char* name;
        std::vector<std::string> namen;
        const char* format;
    };
    const Fall faelle[] = {
        {"form1_two.gpx", "TWO.GPX", {"HILL", "LAKE"}, "GPS"},
        {"kml/two.kml", "Places.KML", {"MILL", "SYD"}, "Google"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        model::reset_state();
        std::string data;
        ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/" + f.quelle, data));
        const std::string path = dir.write(f.name, data);
        std::unique_ptr<app::SelfilImpl> scripted = app::set_selfil_impl(nullptr);
        {
            ui::SelfilScope real;
            app::state().wayp_datei_offen = "|" + path;
            ui::Wayp_Datei_lesen_Click();
        }
        app::set_selfil_impl(std::move(scripted));
        EXPECT_EQ(names(), f.namen);
        EXPECT_EQ(model::state().wayp_format, f.format);
    }
}

TEST_F(Form1FilesTest, TheTrackQuestionComesOnceForTheFileThatHasTheTrack) {
    const std::string a = wp_file("a.wp", {"ALPHA"});
    const std::string b = wp_file("b.wp", {"BETA"});
    // A reader that finds a track in the first file, as the GPX reader does.
    const app::JobFn wo = app::register_job("W_O", [a](const std::string&) {
        const bool mit_track = app::state().job_datei == a;
        formats::D_W_Lesen("WR");
        if (mit_track) app::state().track_datei_offen = a;
    });
    std::vector<std::string> panel;
    ui::form1_nachbarn().zeich_st_zeigen = [&] { panel.push_back(app::state().track_datei_offen); };

    for (int antwort : {vbYes, vbNo}) {
        SCOPED_TRACE(antwort);
        panel.clear();
        boxes->asked.clear();
        model::state().wayp_geaendert = false;
        if (model::state().wayp_max >= 0) boxes->answer(vbNo); // replace the list
        dialog.push_back({a, typ_wp});
        boxes->answer(antwort);
        ui::Wayp_Datei_lesen_Click();
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_NE(boxes->asked.back().text.find(app::res_txt(6410)), std::string::npos);
        EXPECT_EQ(panel, antwort == vbYes ? std::vector<std::string>{a} : std::vector<std::string>{});
        EXPECT_EQ(app::state().track_datei_offen, "");

        // The next file has no track: no question about the earlier one.
        boxes->asked.clear();
        model::state().wayp_geaendert = false;
        boxes->answer(vbNo);
        dialog.push_back({b, typ_wp});
        ui::Wayp_Datei_lesen_Click();
        ASSERT_EQ(boxes->asked.size(), 1u); // replace or append only
        EXPECT_EQ(names(), (std::vector<std::string>{"BETA"}));
        EXPECT_EQ(app::state().track_datei_offen, "");
    }
    // A cancelled file dialog leaves a track pending from the caller as it was.
    app::state().track_datei_offen = "/x/pending.t";
    dialog.push_back({"", typ_wp});
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(app::state().track_datei_offen, "/x/pending.t");
    app::register_job("W_O", wo);
}

TEST_F(Form1FilesTest, ABusyOpenCommandReturnsAtOnce) {
    ui::form1_befehle().lesen_laeuft = true;
    ui::Wayp_Datei_lesen_Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ui::form1_befehle().lesen_laeuft);
}

TEST_F(Form1FilesTest, SaveAsWritesTheOwnFileAndGpx) {
    imp(io("SAVED", "kept", 47.5, 8.25), -1);
    imp(io(""), 1);
    model::state().wayp_geaendert = true;
    const std::string wp = dir.file("saved.wp");
    dialog.push_back({wp, typ_wp, "WR"});
    ui::Wayp_Datei_Speich_Click(1);
    EXPECT_TRUE(platform::file_exists(wp));
    EXPECT_FALSE(model::state().wayp_geaendert);

    if (gpx_there()) {
        const std::string gpx = dir.file("saved.gpx");
        dialog.push_back({gpx, typ_gpx, "WR"});
        ui::Wayp_Datei_Speich_Click(1);
        EXPECT_TRUE(platform::file_exists(gpx));
    }

    // Read back through the open command, replacing the list.
    dialog.push_back({wp, typ_wp});
    boxes->answer(vbNo);
    ui::Wayp_Datei_lesen_Click();
    ASSERT_EQ(names(), (std::vector<std::string>{"SAVED"}));
    EXPECT_EQ(model::state().wayp[0].comment, "kept");
}

// Answers every box with OK and notes, as each is asked, its text and what the job window
// and the status window show beside it.
class BoxMitFenstern : public platform::Boxes {
public:
    struct Frage {
        std::string text, op_anz, op2_anz;
        bool op2_sichtbar;
    };
    explicit BoxMitFenstern(ui::JobWindowsScope& f) : f_(f) {}
    int msg_box(const std::string& text, int, const std::string&) override {
        fragen.push_back({text, platform::from_qstring(f_.window().anz->toPlainText()),
                          platform::from_qstring(f_.status().anz->text()), f_.status().isVisible()});
        return vbOK;
    }
    std::string input_box(const std::string& prompt, const std::string&, const std::string&) override {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return "";
    }
    std::vector<Frage> fragen;

private:
    ui::JobWindowsScope& f_;
};

// A save that fails, into a folder that does not exist or onto a full drive (the file size
// limit stands in for one), of the list or of the track: while the error is shown neither the
// job window nor the status window says what was written, the error says in the chosen
// language that the file could not be written, and no empty status window stays after OK.
TEST_F(Form1FilesTest, AFailedSaveSaysSoAndNoWindowSaysWritten) {
    ui::JobWindowsScope fenster;
    struct Fall {
        const char* was;
        const char* datei;    // in the test folder
        const char* typ;      // the file type chosen, "" for the track
        unsigned long grenze; // file size limit, 0 none
        int16_t sprache;
        const char* worte;
    };
    const Fall faelle[] = {
        {"GPX into a missing folder", "nodir/x.gpx", typ_gpx, 0, 0, ": the file could not be written"},
        {"own file onto a full drive", "voll.wp", typ_wp, 64, 0, ": the file could not be written"},
        {"GPX in German", "nodir/x.gpx", typ_gpx, 0, 1, ": die Datei konnte nicht geschrieben werden"},
        {"track into a missing folder", "nodir/x.t", "", 0, 1, ": die Datei konnte nicht geschrieben werden"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        if (!gpx_there() && std::string(f.typ) == typ_gpx) continue;
        app::state().sprache = f.sprache;
        testsupport::load_shipped_texts();
        liste_und_track({"A", "B", "C", "D"}, 5);
        const std::string pfad = dir.file(f.datei);
        auto b = std::make_unique<BoxMitFenstern>(fenster);
        BoxMitFenstern* box = b.get();
        auto vorher = platform::set_boxes(std::move(b));
        {
            std::unique_ptr<testsupport::FileSizeLimit> grenze;
            if (f.grenze) grenze = std::make_unique<testsupport::FileSizeLimit>(f.grenze);
            if (*f.typ) {
                dialog.push_back({pfad, f.typ, "WR"});
                ui::Wayp_Datei_Speich_Click(1);
            } else {
                app::state().job_datei = pfad;
                app::state().track_format = "Track";
                app::job_windows().op2_show();
                EXPECT_FALSE(app::job_starten("T_C"));
            }
        }
        const std::unique_ptr<platform::Boxes> gefragt = platform::set_boxes(std::move(vorher));
        QApplication::processEvents();
        EXPECT_FALSE(platform::file_exists(pfad));
        ASSERT_EQ(box->fragen.size(), 1u);
        const BoxMitFenstern::Frage& q = box->fragen[0];
        EXPECT_EQ(q.text, pfad + f.worte + (*f.typ ? " in D_W_Schreiben" : " in D_T_Schreiben"));
        EXPECT_EQ(q.op_anz, "");
        EXPECT_EQ(q.op2_anz, "");
        // After OK no window is left that has nothing to say.
        EXPECT_FALSE(fenster.status().isVisible());
        EXPECT_FALSE(fenster.window().isVisible());
    }
    app::state().sprache = 0;
    testsupport::load_shipped_texts();
    draw::reset_state();
}

// Answers every box with OK and runs a check as each is asked.
class BoxMitPruefung : public platform::ScriptedBoxes {
public:
    explicit BoxMitPruefung(std::function<void(const std::string&)> pruefen) : pruefen_(std::move(pruefen)) {}
    int msg_box(const std::string& text, int flags, const std::string& title) override {
        pruefen_(text);
        return ScriptedBoxes::msg_box(text, flags, title);
    }

private:
    std::function<void(const std::string&)> pruefen_;
};

// A save of the list or the track onto the program's own file, which has an older backup:
// while the new file is written and while a failure is shown, the file keeps its name and its
// content and the older backup stays. A save that fails (a full drive, a folder where the
// backup goes, a file without write rights, which is refused also to the administrator)
// changes neither file; one that succeeds, also one of only some waypoints, leaves the new
// file under the name and the old one as the backup.
TEST_F(Form1FilesTest, ASaveKeepsTheFileUnderItsNameUntilTheNewOneIsComplete) {
    ui::JobWindowsScope fenster;
    struct Fall {
        const char* was;
        const char* name;      // the own file, .wp or .t
        const char* letters;   // of the dialog ("" for the track)
        unsigned long grenze;  // file size limit, 0 none
        bool ordner_als_backup;
        bool ohne_schreibrecht;
        bool gelingt;
    };
    const Fall faelle[] = {
        {"list onto a full drive", "list.wp", "WR", 64, false, false, false},
        {"track onto a full drive", "walk.t", "", 64, false, false, false},
        {"list, a folder where the backup goes", "list.wp", "WR", 0, true, false, false},
        {"track, a folder where the backup goes", "walk.t", "", 0, true, false, false},
        {"list onto a file without write rights", "list.wp", "WR", 0, false, true, false},
        {"track onto a file without write rights", "walk.t", "", 0, false, true, false},
        {"the whole list", "list.wp", "WR", 0, false, false, true},
        {"only the waypoints", "list.wp", "W", 0, false, false, true},
        {"the track", "walk.t", "", 0, false, false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const bool track = std::string(f.name).ends_with(".t");
        const std::string pfad = dir.file(f.name);
        const std::string backup = pfad + "b";
        std::filesystem::remove_all(backup);
        const std::string alt = "the file as it was";
        dir.write(f.name, alt);
        if (f.ordner_als_backup) dir.write(std::string(f.name) + "b/inside", "x");
        else dir.write(std::string(f.name) + "b", "the older backup");
        if (f.ohne_schreibrecht) ASSERT_EQ(::chmod(pfad.c_str(), 0444), 0);
        const long eintraege = dir.entries();
        liste_und_track({"A", "B"}, 3);
        std::vector<std::string> gefragt;
        auto b = std::make_unique<BoxMitPruefung>([&](const std::string& text) {
            gefragt.push_back(text);
            EXPECT_EQ(dir.read(f.name), alt);
            if (!f.ordner_als_backup) EXPECT_EQ(dir.read(std::string(f.name) + "b"), "the older backup");
        });
        for (int i = 0; i < 3; ++i) b->answer(vbOK);
        auto vorher = platform::set_boxes(std::move(b));
        {
            std::unique_ptr<testsupport::FileSizeLimit> grenze;
            if (f.grenze) grenze = std::make_unique<testsupport::FileSizeLimit>(f.grenze);
            if (track) {
                app::state().track_datei = pfad;
                app::state().track_format = "Track";
                model::save_state().track_geaendert = true;
                EXPECT_EQ(model::track_datei_speichern(0), f.gelingt);
            } else {
                dialog.push_back({pfad, typ_wp, f.letters});
                ui::Wayp_Datei_Speich_Click(1);
            }
        }
        platform::set_boxes(std::move(vorher));
        QApplication::processEvents();
        if (f.ohne_schreibrecht) ASSERT_EQ(::chmod(pfad.c_str(), 0644), 0);
        if (!f.gelingt) {
            ASSERT_EQ(gefragt.size(), 1u);
            EXPECT_EQ(gefragt[0], app::res_txt(10130, pfad) + (track ? " in D_T_Schreiben" : " in D_W_Schreiben"));
            EXPECT_EQ(dir.read(f.name), alt);
            if (f.ordner_als_backup) EXPECT_EQ(dir.read(std::string(f.name) + "b/inside"), "x");
            else EXPECT_EQ(dir.read(std::string(f.name) + "b"), "the older backup");
            EXPECT_FALSE(fenster.status().isVisible());
        } else {
            EXPECT_TRUE(gefragt.empty()) << gefragt[0];
            EXPECT_EQ(dir.read(std::string(f.name) + "b"), alt);
            if (track) {
                EXPECT_EQ(dir.read(f.name).substr(0, 13), "PELmoro track");
            } else {
                // The new file alone, as it reads back.
                model::reset_state();
                dialog.push_back({pfad, typ_wp});
                ui::Wayp_Datei_lesen_Click();
                EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
            }
        }
        // Nothing else is left beside the files.
        EXPECT_EQ(dir.entries(), eintraege);
        std::filesystem::remove_all(backup);
        std::filesystem::remove(pfad);
    }
    draw::reset_state();
}

// A backup file that is the list's file (opened from its backup) is replaced by a save, as
// any file the program does not keep a backup of: the new list alone, not appended to it.
TEST_F(Form1FilesTest, AListOpenedFromItsBackupIsReplacedNotAppendedTo) {
    const std::string wpb = wp_file("list.wpb", {"ONE", "TWO"});
    const std::string frisch = wp_file("fresh.wp", {"ONE", "TWO"});
    dialog.push_back({wpb, typ_wp});
    ui::Wayp_Datei_lesen_Click();
    ASSERT_EQ(names(), (std::vector<std::string>{"ONE", "TWO"}));
    ASSERT_EQ(model::state().wayp_datei, wpb);
    model::state().wayp_geaendert = true;
    ui::Wayp_Datei_Speich_Click(0);
    EXPECT_EQ(dir.read("list.wpb").size(), dir.read("fresh.wp").size());
    EXPECT_FALSE(platform::file_exists(wpb + "b"));
}

// The recently used files hold only files that were written: a save chosen in the program's
// own dialog that fails (a folder that does not exist, a file without write rights) leaves the
// list as it was; one that succeeds puts its file at the front. An opened file is recorded
// when the dialog is confirmed.
TEST_F(Form1FilesTest, TheRecentFilesHoldOnlyFilesThatWereWritten) {
    if (!gpx_there()) GTEST_SKIP() << "the GPX sections are not in this build yet";
    ui::JobWindowsScope fenster;
    ui::SelfilScope echt;
    ui::selfil* s = echt.impl().window();
    s->durchsuchen = nullptr;
    s->ordnerwahl = nullptr;
    const std::string frueher = wp_file("earlier.wp", {"E"});
    app::ini_write("Main", "Last_W0", frueher + "|Waypoints");
    app::ini_write("Main", "Last_T0", frueher.substr(0, frueher.size() - 3) + ".t|Track");
    dir.write("earlier.t", "PELmoro track");
    app::ini_write("Main", "File_orderW_C", " 12 11");
    // The dialog as the user fills it: the file type of the key, the full path typed, OK.
    auto bestaetigen = [s](const std::string& key, const std::string& pfad) {
        auto* warten = new QTimer;
        warten->setInterval(5);
        QObject::connect(warten, &QTimer::timeout, [warten, s, key, pfad] {
            if (!s->isVisible()) return;
            warten->stop();
            warten->deleteLater();
            for (int i = 0; i < s->filform->count(); ++i)
                if (ui::format_schluessel(platform::from_qstring(s->filform->itemText(i))) == key)
                    s->filform->setCurrentIndex(i);
            s->filnam->setEditText(platform::to_qstring(pfad));
            s->OK[0]->click();
        });
        warten->start();
    };
    auto letzte = [](char art) {
        std::vector<std::string> v;
        for (int n = 0; n < 8; ++n) {
            const std::string e = app::ini_read("Main", std::string("Last_") + art + std::to_string(n));
            if (e.empty()) break;
            v.push_back(e);
        }
        return v;
    };
    liste_und_track({"A"}, 2);
    model::state().wayp_geaendert = true;

    // Into a folder that does not exist.
    boxes->answer(vbOK);
    bestaetigen("Google", dir.file("full/w.kml"));
    ui::Wayp_Datei_Speich_Click(1);
    ASSERT_FALSE(boxes->asked.empty());
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(10130, dir.file("full/w.kml")) + " in D_W_Schreiben");
    EXPECT_EQ(letzte('W'), std::vector<std::string>{frueher + "|Waypoints"});

    // A track onto a file without write rights.
    const std::string prev = dir.write("prev.t", "old");
    ASSERT_EQ(::chmod(prev.c_str(), 0444), 0);
    app::state().track_datei = "";
    boxes->answer(vbOK);
    bestaetigen("Track", prev);
    model::track_datei_speichern(1);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(10130, prev) + " in D_T_Schreiben");
    EXPECT_EQ(letzte('T'), std::vector<std::string>{dir.file("earlier.t") + "|Track"});
    EXPECT_EQ(dir.read("prev.t"), "old");
    ::chmod(prev.c_str(), 0644);

    // Written: at the front.
    bestaetigen("GPS", dir.file("w.gpx"));
    ui::Wayp_Datei_Speich_Click(1);
    EXPECT_TRUE(platform::file_exists(dir.file("w.gpx")));
    EXPECT_EQ(letzte('W'), (std::vector<std::string>{dir.file("w.gpx") + "|GPS", frueher + "|Waypoints"}));
    bestaetigen("Track", prev);
    model::track_datei_speichern(1);
    EXPECT_EQ(letzte('T'), (std::vector<std::string>{prev + "|Track", dir.file("earlier.t") + "|Track"}));
    draw::reset_state();
}

TEST_F(Form1FilesTest, BatchRefusesAFolderWithGpxFiles) {
    dir.write("old.gpx", "<gpx/>");
    wp_file("a.wp", {"A1"});
    ui::form1_nachbarn().ordner_waehlen = [this](const std::string& ext, const std::string&, bool* uo) {
        EXPECT_EQ(ext, ".wp");
        *uo = false;
        return dir.path();
    };
    boxes->answer(vbOK);
    ui::batch_Click(0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5825, 1));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
    EXPECT_EQ(model::state().wayp_max, -1);
}

TEST_F(Form1FilesTest, BatchStartsInTheLastFolderAndEndsWhenCancelled) {
    platform::write_file_atomic(dir.file("pelmoro.ini"), "[Main]\r\nLast_W0=" + dir.file("x.wp") +
                                                             "|Waypoints\r\nLast_T0=/no/such/dir/t.t|Track\r\n");
    std::vector<std::string> starts;
    ui::form1_nachbarn().ordner_waehlen = [&](const std::string&, const std::string& start, bool*) {
        starts.push_back(start);
        return std::string();
    };
    ui::batch_Click(0);
    ui::batch_Click(1);
    EXPECT_EQ(starts, (std::vector<std::string>{dir.path(), ""}));
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Form1FilesTest, BatchConvertsEveryWaypointFileToGpxBesideIt) {
    if (!gpx_there()) GTEST_SKIP() << "the GPX sections are not in this build yet";
    wp_file("a.wp", {"A1", "A2"});
    std::filesystem::create_directories(dir.file("sub"));
    wp_file("sub/b.wp", {"B1"});
    ui::form1_nachbarn().ordner_waehlen = [this](const std::string&, const std::string&, bool* uo) {
        *uo = true;
        return dir.path();
    };
    boxes->answer(vbOK);
    ui::batch_Click(0);
    EXPECT_TRUE(platform::file_exists(dir.file("a.gpx")));
    EXPECT_TRUE(platform::file_exists(dir.file("sub/b.gpx")));
    ASSERT_FALSE(boxes->asked.empty());
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(5826, 2));
    EXPECT_FALSE(model::standin().konvert_aktiv);
}

TEST_F(Form1FilesTest, BatchOfTrackFilesGoesThroughTheDrawingPanel) {
    dir.write("one.t", "x");
    dir.write("two.t", "x");
    ui::form1_nachbarn().ordner_waehlen = [this](const std::string& ext, const std::string&, bool* uo) {
        EXPECT_EQ(ext, ".t");
        *uo = false;
        return dir.path();
    };

    // Without the drawing control panel nothing is converted, and the batch says so once.
    boxes->answer(vbOK);
    ui::batch_Click(1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2354));
    EXPECT_EQ(app::state().track_datei_offen, "");

    // With a panel that reads the pending track, each track is saved as GPX beside its file.
    std::vector<std::string> read, saved;
    ui::form1_nachbarn().zeich_st_zeigen = [&] {
        read.push_back(app::state().track_datei_offen);
        draw::state().trackp_max = 0;
    };
    const app::JobFn tc = app::register_job("T_C", [&](const std::string&) {
        saved.push_back(app::state().track_datei + " " + app::state().track_format);
        app::jobs().akt = "OK";
    });
    boxes->asked.clear();
    boxes->answer(vbOK);
    ui::batch_Click(1);
    app::register_job("T_C", tc);
    EXPECT_EQ(read, (std::vector<std::string>{dir.file("one.t") + "|", dir.file("two.t") + "|"}));
    EXPECT_EQ(saved, (std::vector<std::string>{dir.file("one.gpx") + " GPS", dir.file("two.gpx") + " GPS"}));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5826, 2));
    EXPECT_EQ(app::state().track_datei_offen, "");
}

TEST_F(Form1FilesTest, ReceiverReadAsksToAppendOrReplace) {
    imp(io("OLD"), -1);
    imp(io(""), 1);
    model::state().wayp_datei = dir.file("old.wp");
    model::state().wayp_geaendert = false;
    std::vector<std::string> jobs;
    const app::JobFn wl = app::register_job("W_L", [&](const std::string&) { jobs.push_back("W_L"); });
    app::state().gps_port = 1;
    boxes->answer(vbCancel);
    ui::Wayp_Garmin_lesen_Click();
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1290, app::res_txt(1291, "GPS")));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNoCancel | platform::vbQuestion);

    boxes->answer(vbNo);
    ui::Wayp_Garmin_lesen_Click();
    app::register_job("W_L", wl);
    EXPECT_EQ(jobs, (std::vector<std::string>{"W_L"}));
    // A read that brought nothing: the list is kept.
    EXPECT_EQ(model::state().wayp_max, 0);
    EXPECT_EQ(model::state().wayp_datei, dir.file("old.wp"));

    // In German the question begins with the words that name the receiver's waypoints.
    app::state().sprache = 1;
    testsupport::load_shipped_texts();
    boxes->asked.clear();
    boxes->answer(vbCancel);
    ui::Wayp_Garmin_lesen_Click();
    app::state().sprache = 0;
    testsupport::load_shipped_texts();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "Die Waypoints von GPS an die Liste anh\xE4ngen? (Nein: die Liste wird ersetzt)");
}

namespace {

// The operations window of a user who presses Stop as soon as the receiver's waypoints are
// being received.
class StopBeimEmpfang : public app::HeadlessJobWindows {
public:
    void set_anz(const std::string& t) override {
        HeadlessJobWindows::set_anz(t);
        if (t.find("eTrex Legend") != std::string::npos) app::jobs().job_abbruch = 1;
    }
};

// The waypoints of a Garmin receiver's list, as it sends them.
std::vector<std::string> garmin_wegpunkte(const std::vector<std::string>& namen) {
    std::vector<std::string> v;
    int i = 0;
    for (const std::string& n : namen) {
        model::wayp_rec w;
        w.name = n;
        w.lat = testsupport::semi(47.5) + 1000 * i++;
        w.lon = testsupport::semi(11.0);
        v.push_back(gps::wpt_kodieren(w, 108, false));
    }
    return v;
}

} // namespace

// "Append? No" replaces the list only when the first waypoint comes: a read from the
// receiver that brings none leaves the list as it was, its file name and its changed mark
// (the changes the user chose not to save stay unsaved), whatever ends it.
TEST_F(Form1FilesTest, AReceiverReadThatBringsNoWaypointLeavesTheListAsItWas) {
    gps::jobs_installieren();
    gps::link_installieren();
    gps::magellan_installieren();
    // The symbol table of the receivers' full set, in the program's folder.
    std::string tab;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/../../data/SYMBOL_3.INI", tab));
    dir.write("SYMBOL_3.INI", tab);
    testsupport::CurrentFolderScope cwd(dir.path());
    app::AppState& a = app::state();
    a.gps_port = 1;
    a.garmin_CommPort = 1;
    a.profil = "Standard";
    const auto com1 = [&](const std::string& geraet) { dir.write("pelmoro.ini", "[Main]\r\nCOM1=" + geraet + "\r\n"); };
    // The list: one changed waypoint from a file. Save first? No. Append? No.
    const auto lesen = [&](std::initializer_list<int> danach) {
        model::reset_state();
        model::reset_import_batch();
        model::standin().form1.sort = 0;
        imp(io("OLD", "old one", 47, 8), -1);
        imp(io(""), 1);
        model::state().wayp_datei = dir.file("old.wp");
        model::save_state().form1_filnam = "old.wp";
        model::state().wayp_geaendert = true;
        boxes->asked.clear();
        boxes->answer(vbNo);
        boxes->answer(vbNo);
        for (int x : danach) boxes->answer(x);
        app::headless_job_windows().op2_anz.clear();
        ui::Wayp_Garmin_lesen_Click();
        gps::link_oeffnen(false);
        EXPECT_TRUE(boxes->msg_answers.empty());
    };
    const auto unveraendert = [&] {
        EXPECT_EQ(names(), std::vector<std::string>{"OLD"});
        EXPECT_EQ(model::state().Waypl2.Count(), 1);
        EXPECT_EQ(model::state().wayp_datei, dir.file("old.wp"));
        EXPECT_EQ(model::save_state().form1_filnam, "old.wp");
        EXPECT_TRUE(model::state().wayp_geaendert);
    };
    const std::string& op2 = app::headless_job_windows().op2_anz;
    {
        SCOPED_TRACE("no receiver answers");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        testsupport::stumm_machen(sim);
        com1(sim.device());
        lesen({});
        EXPECT_EQ(op2, app::res_txt(1110));
        unveraendert();
    }
    {
        SCOPED_TRACE("a receiver that holds none");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        com1(sim.device());
        lesen({});
        EXPECT_EQ(op2, app::res_txt(2670, "GPS"));
        unveraendert();
    }
    {
        SCOPED_TRACE("a time-out after the count");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        sim.wegpunkte_setzen(garmin_wegpunkte({"NEW1", "NEW2", "NEW3"}));
        // Silent from the acknowledgement of the count on: the question whether to wait on.
        testsupport::GarminSim::Fehler f;
        f.stumm_ab = 4;
        sim.fehler(f);
        com1(sim.device());
        lesen({vbNo});
        EXPECT_EQ(op2, app::res_txt(2680));
        unveraendert();
    }
    {
        SCOPED_TRACE("a stop before the first waypoint");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        sim.wegpunkte_setzen(garmin_wegpunkte({"NEW1", "NEW2", "NEW3"}));
        com1(sim.device());
        StopBeimEmpfang w;
        app::JobWindows* vorher = app::set_job_windows(&w);
        // Fewer waypoints than announced; the routes are not read as well.
        lesen({vbOK, vbNo});
        app::set_job_windows(vorher);
        unveraendert();
    }
    {
        SCOPED_TRACE("an error: a waypoint protocol the program does not know");
        testsupport::GarminModell m = testsupport::etrex_legend();
        for (auto& e : m.protokolle)
            if (e == std::pair<char, uint16_t>{'A', 100}) e.second = 101;
        testsupport::GarminSim sim(m);
        sim.wegpunkte_setzen(garmin_wegpunkte({"NEW1"}));
        com1(sim.device());
        lesen({vbOK});
        EXPECT_EQ(boxes->asked.back().text, app::res_txt(2720, " 0"));
        unveraendert();
    }
    a.gps_protokoll = 1;
    {
        SCOPED_TRACE("no Magellan answers");
        testsupport::MagellanSim sim;
        testsupport::stumm_machen(sim);
        com1(sim.device());
        lesen({});
        EXPECT_EQ(op2, app::res_txt(1110));
        unveraendert();
    }
    {
        SCOPED_TRACE("a Magellan that sends only its end line");
        testsupport::MagellanSim sim;
        com1(sim.device());
        lesen({});
        unveraendert();
    }
    {
        SCOPED_TRACE("Cancel in the choice of a unit drive's file");
        testsupport::magellan_laufwerk(dir, "My POIs", "a.upt",
                                       testsupport::mag_satz("PMGNWPL,4712.345,N,00830.500,E,512,M,HOME,at the lake,c"));
        a.gps_port = 100;
        testsupport::datei_waehlen("");
        lesen({});
        unveraendert();
        a.gps_port = 1;
    }
    // A phone folder: Cancel in the file choice, a damaged file; a file with a waypoint
    // replaces the list.
    a.gps_protokoll = -2;
    std::filesystem::create_directories(dir.file("phone"));
    dir.write("phone/a.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><wpt lat=\"47\" lon=\"8\"><name>P</name></wpt></gpx>\n");
    dir.write("phone/cut.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><wpt lat=\"47\" lon=\"8\"><name>Q</name>");
    app::ini_write(a.profil, "Path_GPX", dir.file("phone"));
    for (const char* name : {"", "cut.gpx"}) {
        SCOPED_TRACE(std::string("phone folder: ") + (*name ? name : "Cancel"));
        testsupport::datei_waehlen(name);
        lesen(*name ? std::initializer_list<int>{vbOK} : std::initializer_list<int>{});
        unveraendert();
    }
    {
        SCOPED_TRACE("phone folder: a file with a waypoint");
        testsupport::datei_waehlen("a.gpx");
        lesen({});
        EXPECT_EQ(names(), std::vector<std::string>{"P"});
        EXPECT_EQ(model::state().Waypl2.Count(), 1);
        EXPECT_FALSE(model::state().Waypl2.Selected(1));
        EXPECT_EQ(model::state().wayp_datei, "");
    }
    gps::selmagfile_zeigen() = nullptr;
    platform::set_removable_drives(std::nullopt);

    // The first waypoint that comes replaces the list: its rows are not marked, and the list
    // has no file name.
    a.gps_protokoll = 0;
    testsupport::GarminSim sim(testsupport::etrex_legend());
    sim.wegpunkte_setzen(garmin_wegpunkte({"NEW1", "NEW2"}));
    com1(sim.device());
    lesen({vbNo}); // the routes are not read after the waypoints
    EXPECT_EQ(names(), (std::vector<std::string>{"NEW1", "NEW2"}));
    EXPECT_EQ(model::state().Waypl2.Count(), 2);
    for (long pos = 1; pos <= model::state().Waypl2.Count(); ++pos) EXPECT_FALSE(model::state().Waypl2.Selected(pos));
    EXPECT_EQ(model::state().wayp_datei, "");
    EXPECT_EQ(model::save_state().form1_filnam, "");
    EXPECT_TRUE(model::state().wayp_geaendert);
    app::set_link_oeffnen(nullptr);
    gps::wpt_nachbarn() = gps::WptNachbarn{};
}

TEST_F(Form1FilesTest, ReceiverReadWithoutAPortSaysSoBeforeAnyQuestion) {
    imp(io("OLD"), -1);
    imp(io(""), 1);
    model::state().wayp_geaendert = true;
    int laeufe = 0;
    const app::JobFn wl = app::register_job("W_L", [&](const std::string&) { ++laeufe; });
    app::state().gps_port = 0;
    app::state().gps_protokoll = 0;
    boxes->answer(vbOK);
    ui::Wayp_Garmin_lesen_Click();
    app::register_job("W_L", wl);
    EXPECT_EQ(laeufe, 0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1000));
    EXPECT_EQ(model::state().wayp_max, 0);
}

TEST_F(Form1FilesTest, SendingRoutesWithUnmarkedPointsWarnsExceptOverUsb) {
    imp(io("P1", "", 47, 8), -1);
    imp(io("P2", "", 47.1, 8), -1);
    imp(io(""), 1);
    model::state().Waypl2.set_selected(1, false);
    model::state().Waypl2.set_selected(2, false);
    model::state().Waypl2.set_selected(model::wp_lv_pos(0) + 1, true);
    model::route_rec r;
    r.keys = "P1$P2$";
    model::state().route = {r};
    model::state().route_max = 0;
    app::state().gps_protokoll = 1;

    int sent = 0;
    const app::JobFn ws = app::register_job("W_S", [&](const std::string&) { ++sent; });
    ui::form1_nachbarn().selwp_zeigen = [](const std::string& caption, ui::SelwpWahl& w) {
        EXPECT_EQ(caption, app::res_txt(1340, "GPS"));
        w.ausw_w = true;
        w.ausw_wm = true;
        w.ausw_r = true;
        return true;
    };
    app::state().gps_port = 1;
    boxes->answer(vbCancel);
    ui::Wayp_Garmin_Speichern_Click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3885));
    EXPECT_EQ(sent, 0);

    app::state().gps_port = 100;
    ui::Wayp_Garmin_Speichern_Click();
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(sent, 1);

    // With every route point marked nothing is asked over a serial link either.
    app::state().gps_port = 1;
    model::state().Waypl2.set_selected(model::wp_lv_pos(1) + 1, true);
    ui::Wayp_Garmin_Speichern_Click();
    app::register_job("W_S", ws);
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(sent, 2);
}

class ScriptedFinbox : public app::FinboxImpl {
public:
    std::deque<std::string>* answers = nullptr;
    std::vector<app::FinboxFrage>* asked = nullptr;
    std::string ask(const app::FinboxFrage& f) override {
        asked->push_back(f);
        if (answers->empty()) {
            ADD_FAILURE() << "input box shown unexpectedly";
            return "\t";
        }
        std::string a = answers->front();
        answers->pop_front();
        return a;
    }
};

TEST_F(Form1FilesTest, FillRowNeedsExactlyOneOfSpacingAndCount) {
    imp(io("A", "", 47, 8), -1);
    imp(io("B", "", 47.01, 8), -1);
    imp(io(""), 1);
    for (long p = 1; p <= model::state().Waypl2.Count(); ++p) model::state().Waypl2.set_selected(p, true);

    std::deque<std::string> answers = {"1.5\t3", "\t", "1,5\t0"};
    std::vector<app::FinboxFrage> asked;
    auto fb = std::make_unique<ScriptedFinbox>();
    fb->answers = &answers;
    fb->asked = &asked;
    std::unique_ptr<app::FinboxImpl> prev = app::set_finbox_impl(std::move(fb));
    std::vector<std::string> fil;
    const app::JobFn old = app::register_job("FIL", [&](const std::string& p) { fil.push_back(p); });
    int restored = 0;
    ui::form1_nachbarn().markierung_wiederherstellen = [&] { ++restored; };

    // Both given: a beep and the box again; then both empty ends.
    ui::row_Click();
    EXPECT_EQ(boxes->beeps, 2);
    EXPECT_TRUE(fil.empty());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].prompt, app::res_txt(477));
    EXPECT_EQ(asked[0].note, app::res_txt(478, "km"));
    EXPECT_EQ(asked[0].caption.rfind(app::res_txt(475) + " (1.11 km)", 0), 0u) << asked[0].caption;
    EXPECT_EQ(asked[1].def1, "1.5"); // the last answer is offered again
    EXPECT_EQ(asked[1].def2, "3");

    // A spacing alone (a decimal comma counts as a point) starts the job.
    ui::row_Click();
    app::register_job("FIL", old);
    app::set_finbox_impl(std::move(prev));
    EXPECT_EQ(fil, (std::vector<std::string>{"1,5\t0"}));
    EXPECT_EQ(restored, 1);
}

TEST_F(Form1FilesTest, PowerOffSendsTheCommandAndClosesTheLink) {
    std::vector<std::string> sent;
    std::string antwort = "\x10\x06\x02\x0A\x00\xEE\x10\x03"; // the acknowledgement
    ui::form1_nachbarn().garmin_comm = [&](int16_t id, const std::string& d, int16_t reply) {
        sent.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(d[0])) + ":" +
                       std::to_string(reply));
        return antwort;
    };
    bool unloaded = false;
    ui::form1_nachbarn().form1_entladen = [&] { unloaded = true; };
    testsupport::LinkCounter link;
    app::state().gps_port = 1;
    const int closes = link.schliessungen;
    boxes->answer(vbNo);
    ui::gar_off_Click();
    EXPECT_EQ(sent, (std::vector<std::string>{"10:8:6"}));
    EXPECT_EQ(link.schliessungen, closes + 1);
    EXPECT_FALSE(unloaded);
    boxes->answer(vbYes);
    ui::gar_off_Click();
    EXPECT_TRUE(unloaded);
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1160));
    // No is the default: one Return does not end the program.
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbCritical | platform::vbDefaultButton2);
}

TEST_F(Form1FilesTest, PowerOffSaysWhatReallyHappened) {
    int gesendet = 0;
    ui::form1_nachbarn().garmin_comm = [&](int16_t, const std::string&, int16_t) {
        ++gesendet;
        return std::string();
    };
    bool unloaded = false;
    ui::form1_nachbarn().form1_entladen = [&] { unloaded = true; };
    // No port: nothing is sent and nothing is asked about ending the program.
    app::state().gps_port = 0;
    boxes->answer(vbOK);
    ui::gar_off_Click();
    EXPECT_EQ(gesendet, 0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1000));
    // A serial port without an answering receiver: said so, the program goes on.
    app::state().gps_port = 2;
    boxes->asked.clear();
    boxes->answer(vbOK);
    ui::gar_off_Click();
    EXPECT_EQ(gesendet, 1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(9102));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbExclamation);
    // USB gives no acknowledgement: the box says the command was sent, with No as default.
    app::state().gps_port = 100;
    boxes->asked.clear();
    boxes->answer(vbNo);
    ui::gar_off_Click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(9103));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbCritical | platform::vbDefaultButton2);
    EXPECT_FALSE(unloaded);
}

TEST_F(Form1FilesTest, CommandsOfWindowsNotBuiltSayTheyAreNotAvailable) {
    struct Fall {
        void (*befehl)();
        const char* was;
    };
    for (const Fall& f : {Fall{ui::routen_akt_Click, "Routen"}, Fall{ui::zeich_akt_Click, "zeich_st"},
                          Fall{ui::suchen_Click, "such"}, Fall{ui::druck_Click, "selwp"},
                          Fall{ui::gar_ident_Click, "Garmin_prop"}}) {
        SCOPED_TRACE(f.was);
        boxes->asked.clear();
        boxes->answer(vbOK);
        f.befehl();
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2354));
    }
    EXPECT_FALSE(model::state().routen_offen);
    EXPECT_FALSE(app::state().zeich_offen);
}

TEST_F(Form1FilesTest, TheDrawingStarterSetsThePanelsStates) {
    int shown = 0;
    ui::form1_nachbarn().zeich_st_zeigen = [&] { ++shown; };
    app::AppState& a = app::state();
    // The first opening reads the drawing settings; the cases below come after it.
    ui::zeich_akt_Click();
    EXPECT_TRUE(a.zeich_offen);
    struct Fall {
        int16_t protokoll;
        bool gar_off, akt_pos;
    };
    for (const Fall& f : {Fall{0, true, true}, Fall{-1, false, true}, Fall{3, false, false}}) {
        SCOPED_TRACE(f.protokoll);
        a.gps_protokoll = f.protokoll;
        a.zeich_einst.zeich_st.quer_auto.value = 1;
        a.zeich_einst.zeich_st.quer.value = 0;
        ui::zeich_akt_Click();
        EXPECT_EQ(a.profil_menus.gar_off_enabled, f.gar_off);
        EXPECT_EQ(a.profil_menus.zeich_st_gar_off_enabled, f.gar_off);
        EXPECT_EQ(a.profil_menus.zeich_st_akt_pos_enabled, f.akt_pos);
        EXPECT_EQ(a.zeich_einst.zeich_st.quer.value, 2);
    }
    EXPECT_EQ(shown, 4);

    // Reading the receiver's track goes through the same panel with the name "<g>".
    ui::T_Garmin_Lesen_Click();
    EXPECT_EQ(a.track_datei_offen, "<g>");
    EXPECT_EQ(shown, 5);
}

} // namespace
