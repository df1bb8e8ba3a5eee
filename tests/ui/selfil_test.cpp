// The program's file dialog offscreen: the file types of each mode with their format keys,
// the remembered format order and options, the recently used files, the information box,
// the buttons and the result the starter reads.
#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "model/waypoints.h"
#include "platform/binary.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/base/translation.h"
#include "ui/dialogs/selfil.h"
#include "ui/dialogs/selfil_formats.h"

namespace {

using platform::from_qstring;
using platform::to_qstring;

// --- Rules without a window ---

TEST(SelfilRules, ShownTextPatternAndKey) {
    struct Case {
        std::string literal, shown, pattern, key;
        std::vector<std::string> endungen;
    };
    const Case cases[] = {
        {"IMPORT OziExplorer *.wpt;*.rte", "IMPORT OziExplorer    *.wpt;*.rte", "*.wpt;*.rte", "OziExplorer",
         {".wpt", ".rte"}},
        {"PELmoro Waypoints *.wp", "PELmoro Waypoints    *.wp", "*.wp", "Waypoints", {".wp"}},
        {"IMPORT StreetAtlas 7.0 *.txt", "IMPORT StreetAtlas 7.0    *.txt", "*.txt", "StreetAtlas", {".txt"}},
        {"More formats", "More formats   *", "*", "formats", {}},
    };
    // The key is the second word of the shown text: "IMPORT StreetAtlas 7.0    *.txt" gives
    // StreetAtlas, so a version number behind the name does no harm. Two types may therefore share
    // a key, as "PELmoro Track" and "PELmoro Track Backup" do, and code that looks a type up by
    // key must settle which of them it wants.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(ui::filter_anzeige(c.literal), c.shown);
        EXPECT_EQ(ui::filter_muster(c.literal), c.pattern);
        EXPECT_EQ(ui::format_schluessel(c.shown), c.key);
        EXPECT_EQ(ui::muster_endungen(c.literal), c.endungen);
    }
}

// The waypoint file types name the sections of the waypoint file jobs: every key of the
// W lists has its entry in the jobs' table (a section not built yet answers there with the
// unknown-format message), and every key of the table is offered in a W list.
TEST(SelfilRules, WaypointKeysMatchTheJobTable) {
    // The own type is added separately because the numbered entries start at 1. Open and save
    // lists overlap, and the set folds their common keys together. Comparing whole sets catches a
    // difference on either side: a type the dialog offers without a job, and a job that no list
    // offers.
    std::set<std::string> dialog{ui::format_schluessel(ui::selfil_eigener_typ('W'))};
    for (const char* m : {"W_O", "W_C"}) {
        for (int n = 1; n <= ui::selfil_anzahl(m); ++n) dialog.insert(ui::format_schluessel(ui::selfil_eintrag(m, n)));
        dialog.insert(ui::format_schluessel(ui::selfil_extra(m, "corpscon")));
    }
    std::set<std::string> jobs;
    for (const formats::FormatEintrag& e : formats::format_tabelle()) jobs.insert(e.key);
    EXPECT_EQ(dialog, jobs);
}

TEST(SelfilRules, ResultLetters) {
    struct Case {
        char art;
        // The five flags stand for waypoints, marked waypoints only, routes, chosen routes only
        // and marked track range, in that order. An M only follows the letter of a kind that is
        // itself ticked.
        ui::AuswahlWerte a;
        // Button 0 adds no letter, 2 adds A for append and 3 adds U for merge, behind the letters
        // of the choice: routes, chosen only, with button 2 give RMA. For tracks the waypoint and
        // route flags are ignored, so a whole track saved by appending is just A.
        int knopf;
        std::string out;
    };
    const Case cases[] = {
        {'W', {1, 0, 1, 0, 0}, 0, "WR"},
        {'W', {1, 1, 0, 0, 0}, 0, "WM"},
        {'W', {0, 1, 1, 0, 0}, 0, "R"}, // only marked, but no waypoints: neither W nor M
        {'W', {1, 1, 1, 1, 0}, 0, "WMRM"},
        {'W', {1, 0, 1, 0, 0}, 3, "WRU"},
        {'W', {0, 0, 1, 1, 0}, 2, "RMA"},
        {'T', {1, 0, 1, 0, 1}, 0, "B"},
        {'T', {1, 0, 1, 0, 0}, 2, "A"},
        {'T', {0, 0, 0, 0, 1}, 3, "BU"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::ergebnis_buchstaben(c.art, c.a, c.knopf), c.out);
}

TEST(SelfilRules, OptionsTextAndOrderText) {
    // Every number takes one column for its sign, a blank or a minus, which is why -1 follows the
    // 1 without a gap.
    EXPECT_EQ(ui::file_opt_text({0, 1, -1, 1, 2}), " 0 1-1 1 2");
    EXPECT_EQ(ui::file_opt_lesen(" 0 1 -1 1 2"), (ui::FileOpt{0, 1, -1, 1, 2}));
    // Reading fills missing places with 0. A token that is no number also counts as 0 but keeps
    // its place, so in "x 3" the 3 is still the second option.
    EXPECT_EQ(ui::file_opt_lesen(" 2 1"), (ui::FileOpt{2, 1, 0, 0, 0}));
    EXPECT_EQ(ui::file_opt_lesen(""), (ui::FileOpt{0, 0, 0, 0, 0}));
    EXPECT_EQ(ui::file_opt_lesen("x 3"), (ui::FileOpt{0, 3, 0, 0, 0}));
    // The chosen entry first, then the others in list order; 0 (own type) never written.
    EXPECT_EQ(ui::format_folge_text({0, 12, 4, 99}, 2), " 4 12 99");
    // The second argument is a position in the list, not a type number: above, position 2 holds
    // type 4 and moves it to the front. Position 0 is the own type, which leaves the order as it
    // was.
    EXPECT_EQ(ui::format_folge_text({0, 12, 4, 99}, 0), " 12 4 99");
    EXPECT_EQ(ui::format_folge_text({0, 0}, 1), "");
}

TEST(SelfilRules, NameCompletion) {
    // The map cases look for real files. "karte" exists as a JPG only, while "plan" exists as BMP
    // and JPG, so the result plan.bmp shows which ending is tried first. A name without a picture,
    // such as "none", falls back to .gif.
    testsupport::TempDir dir;
    dir.write("karte.jpg", "j");
    dir.write("plan.bmp", "b");
    dir.write("plan.jpg", "j");
    const std::string d = dir.path();
    struct Case {
        char art;
        std::string ordner, name, eintrag, out;
    };
    // A typed ending stays if the type's pattern has it, whatever its case, so route.RTE is kept.
    // Another ending gives way to the first one of the pattern: route.txt becomes route.wpt. The
    // dot in the folder /data/v1.2 is not taken for the start of an ending, a blank at the end of
    // a name goes while one at its start stays, and an absolute name ignores the folder.
    const Case cases[] = {
        {'W', d, "route", "EXPORT OziExplorer    *.wpt;*.rte", d + "/route.wpt"},
        {'W', d, "route.RTE", "EXPORT OziExplorer    *.wpt;*.rte", d + "/route.RTE"},
        {'W', d, "route.txt", "EXPORT OziExplorer    *.wpt;*.rte", d + "/route.wpt"},
        {'T', d, "x.tb", "PELmoro Track    *.t", d + "/x.t"},
        {'W', "/data/v1.2", "tour", "PELmoro Waypoints    *.wp", "/data/v1.2/tour.wp"},
        {'W', d, " -odd name ", "PELmoro Waypoints    *.wp", d + "/ -odd name.wp"},
        {'W', d, "/abs/given.wp", "PELmoro Waypoints    *.wp", "/abs/given.wp"},
        {'K', d, "karte", "", d + "/karte.jpg"},
        {'K', d, "plan", "", d + "/plan.bmp"},
        {'K', d, "plan.cal", "", d + "/plan.bmp"},
        {'K', d, "none", "", d + "/none.gif"},
        {'K', d, "karte.jpg", "", d + "/karte.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::karte_bild_suchen(c.art, c.ordner, c.name, c.eintrag), c.out);
    }
}

TEST(SelfilRules, PathShortening) {
    // One unit per character makes the limits easy to follow. With 16 units "...anna/tracks/2024"
    // would need 19, so one more folder goes and "...tracks/2024" fits with 14. The last part of
    // the path is kept whole even where it is wider than the limit, as with 5 units below.
    auto breite = [](const std::string& s) { return static_cast<int>(s.size()); };
    EXPECT_EQ(ui::pfad_kuerzen("/home/anna/tracks", breite, 40), "/home/anna/tracks");
    EXPECT_EQ(ui::pfad_kuerzen("/home/anna/tracks/2024", breite, 16), "...tracks/2024");
    EXPECT_EQ(ui::pfad_kuerzen("/home/anna/verylongfoldername", breite, 5), "...verylongfoldername");
    // The length is given because the text holds NUL characters, at which a plain literal would
    // end. The first NUL parts the folder from the first name and becomes a slash; the next one
    // parts two names and becomes a bar, the form in which the dialog hands over several files.
    EXPECT_EQ(ui::pfad_nul_ersetzen(std::string("/a/b\0x.gpx\0y.gpx", 16)), "/a/b/x.gpx|y.gpx");
}

// --- The window ---

class SelfilTest : public ::testing::Test {
protected:
    // The states are reset and the texts and the ini file are placed in the temporary folder
    // before the window is made, so the window starts from known settings and leaves its own
    // behind only in that folder. dir_ is declared before cwd_ and so already exists when its path
    // is taken here.
    SelfilTest() : cwd_(dir_.path()) {
        app::reset_state();
        model::reset_state();
        formats::reset_state();
        app::res_txt_reset();
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            dir_.file("pelmoro.res"), false);
        app::state().ini_datei = dir_.file("pelmoro.ini");
        app::res_txt(30);
        w_ = std::make_unique<ui::selfil>();
        // Browsing is scripted: each call notes its request in auftraege_ and takes the oldest
        // answer from antworten_, so a test must queue an answer before it calls durch_Click. With
        // no answer left the test fails, and the default result is handed back, which counts as
        // cancelled.
        w_->durchsuchen = [this](const ui::DurchsuchenAuftrag& a) {
            auftraege_.push_back(a);
            if (antworten_.empty()) {
                ADD_FAILURE() << "unexpected browse";
                return ui::DurchsuchenErgebnis{};
            }
            ui::DurchsuchenErgebnis r = antworten_.front();
            antworten_.erase(antworten_.begin());
            return r;
        };
        // A folder choice is a failure unless a test puts its own function here, as the one for
        // the map folder mode does.
        w_->ordnerwahl = [](const std::string&, const std::string&) {
            ADD_FAILURE() << "unexpected folder choice";
            return std::string();
        };
    }
    // The window goes first, while the texts and states it works with are still in place; only
    // then are these reset for the next test.
    ~SelfilTest() override {
        w_.reset();
        app::res_txt_reset();
        model::reset_state();
        app::reset_state();
    }

    // Shows the dialog in the mode; act runs while it is shown and must close it. Returns
    // akt afterwards.
    std::string zeigen(const std::string& modus, std::function<void(ui::selfil&)> act, bool quick = false) {
        // akt carries the mode in and the result out: on return it holds the letters of what is to
        // be saved, or still the mode after opening a file. The file itself travels in
        // app::state().job_datei, which a test sets before the call and reads afterwards.
        w_->setWindowTitle("Choose");
        w_->akt->setText(to_qstring(modus));
        w_->Quick->setChecked(quick);
        bool lief = false;
        // Declared before it is assigned, because the function refers to itself to start the next
        // wait of 5 ms. It fires inside the event loop of Show_Modal, so act works on the dialog
        // as a user would while the call below is still running.
        std::function<void()> warten;
        warten = [&] {
            if (!w_->isVisible()) {
                QTimer::singleShot(5, warten);
                return;
            }
            lief = true;
            act(*w_);
            // Show_Modal returns only once the dialog is closed. An act that forgot to close it
            // would hang the whole run, so the cancel button is pressed here after the failure is
            // noted.
            if (w_->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                w_->OK[1]->click();
            }
        };
        // Without act nothing presses a button, so such a call must be one that the dialog ends by
        // itself, as it does for a handed-over file that exists.
        if (act) QTimer::singleShot(5, warten);
        w_->Show_Modal();
        // With quick set the dialog may end without ever being shown, so a test that expects it to
        // stay open has to check that itself.
        if (act && !quick) EXPECT_TRUE(lief);
        return from_qstring(w_->akt->text());
    }

    std::vector<std::string> eintraege() const {
        std::vector<std::string> out;
        for (int i = 0; i < w_->filform->count(); ++i) out.push_back(from_qstring(w_->filform->itemText(i)));
        return out;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const std::string& e : eintraege()) out.push_back(ui::format_schluessel(e));
        return out;
    }
    // The box shows line ends as it was given them: CR LF.
    std::string beschr() const {
        return from_qstring(w_->beschr->toPlainText().replace('\n', QStringLiteral("\r\n")));
    }
    // Sets the whole name at once, as an edit of the text and not as a pick from the recent files.
    // Where the effect of single keystrokes matters, real key clicks are used instead.
    void tippen(const std::string& name) { w_->filnam->setEditText(to_qstring(name)); }
    std::string ini(const std::string& key) { return app::ini_read("Main", key); }
    // The value as it stands in the file, leading blank included.
    std::string ini_roh(const std::string& key) {
        // The line end put in front lets a key on the very first line be found like the others.
        // Searching for line end, key and equals sign together keeps File_order from matching
        // File_orderT_O.
        const std::string t = "\n" + dir_.read("pelmoro.ini");
        const size_t p = t.find("\n" + key + "=");
        if (p == std::string::npos) return "(missing)";
        // p is the place of the line end before the key, so the value starts two characters after
        // the key's length: one for that line end and one for the equals sign. For File_opt, with
        // 8 characters, that is p + 10.
        const size_t a = p + key.size() + 2;
        return t.substr(a, t.find_first_of("\r\n", a) - a);
    }

    // Members are destroyed in reverse order, so the folder outlives the scope of the current
    // folder and the window made in it. Keep dir_ first.
    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
    std::unique_ptr<ui::selfil> w_;
    std::vector<ui::DurchsuchenAuftrag> auftraege_;
    std::vector<ui::DurchsuchenErgebnis> antworten_;
};

// Builds the smallest waypoint file whose title the information box can show. After the 17
// characters of the signature come 24 bytes of header, then the title's length as a 16-bit number
// at offset 41 and the title itself at 43. The length must match the title, since the title is
// found only through it.
std::string wp_datei(const std::string& titel) {
    platform::BinWriter w;
    w.bytes("PELmoro waypoints");
    w.i16(204);
    for (int i = 0; i < 3; ++i) w.i16(0);
    w.i16(0);
    w.i16(0);
    w.bytes(std::string(12, '\0'));
    w.i16(static_cast<int16_t>(titel.size()));
    w.bytes(titel);
    return w.data();
}

TEST_F(SelfilTest, ShortListsOfEachModeAndTheFullList) {
    struct Case {
        const char* modus;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"W_O", {"Waypoints", "Fugawi", "Gardown", "formats"}},
        {"W_C", {"Waypoints", "Fugawi", "Gardown", "formats"}},
        {"T_O", {"Track", "Fugawi", "Gardown", "formats"}},
        {"T_C", {"Track", "Fugawi", "Gardown", "formats"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modus);
        zeigen(c.modus, [&](ui::selfil& s) {
            EXPECT_EQ(keys(), c.keys);
            // The fourth entry is not a file type but the switch to the full list, so choosing it
            // refills the list while the dialog stays open.
            EXPECT_EQ(s.filform->itemData(3).toInt(), ui::mehr_formate_nr);
            s.OK[1]->click();
        });
    }
    // Choosing the entry for all formats lists every type of the mode, in table order, each
    // once (the own type first, its backup among the others).
    zeigen("T_O", [&](ui::selfil& s) {
        s.filform->setCurrentIndex(3);
        EXPECT_EQ(s.filform->count(), 18);
        EXPECT_EQ(keys().front(), "Track");
        EXPECT_EQ(keys()[12], "GPS");
        EXPECT_EQ(keys()[16], "Track");
        // The key of entry 16 is Track, the same as that of entry 0, so only the whole text tells
        // the backup from the own type.
        EXPECT_EQ(eintraege()[16], ui::filter_anzeige("PELmoro Track Backup *.tb"));
        s.OK[1]->click();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modus);
        zeigen(c.modus, [&](ui::selfil& s) {
            s.filform->setCurrentIndex(3);
            std::vector<std::string> e = eintraege();
            // Sorting puts equal texts side by side, where adjacent_find sees them. Whole texts
            // are compared and not keys, because two different track types share the key Track.
            std::sort(e.begin(), e.end());
            EXPECT_EQ(std::adjacent_find(e.begin(), e.end()), e.end()) << "an entry shown twice";
            s.OK[1]->click();
        });
    }
}

TEST_F(SelfilTest, RememberedOrderAndItsRebuild) {
    // The order is stored for each mode, since the numbers belong to the mode's own table: 13 is
    // GPS when opening waypoints but PELmoro when saving them. Own type and the entry for all
    // formats are not named in the value and are added around it.
    app::ini_write("Main", "File_orderT_O", " 12 4");
    app::ini_write("Main", "File_order", " 3 2");
    zeigen("T_O", [&](ui::selfil& s) {
        EXPECT_EQ(keys(), (std::vector<std::string>{"Track", "GPS", "OziExplorer", "formats"}));
        EXPECT_EQ(ini("File_order"), ""); // the older key is gone
        s.filform->setCurrentIndex(3);
        std::vector<int> nummern;
        for (int i = 0; i < s.filform->count(); ++i) nummern.push_back(s.filform->itemData(i).toInt());
        // The remembered types 12 and 4 lead, and the others follow in table order without these
        // two.
        EXPECT_EQ(nummern, (std::vector<int>{0, 12, 4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17}));
        // The chosen type moves to the front of the order, also on a cancel.
        s.filform->setCurrentIndex(4); // Gardown
        s.OK[1]->click();
    });
    EXPECT_EQ(app::state().job_datei, "");
    // Position 4 of the full list held type 2, which now comes before the remembered 12 and 4. The
    // own type 0 is left out, as in format_folge_text.
    EXPECT_EQ(ini_roh("File_orderT_O"), " 2 12 4 1 3 5 6 7 8 9 10 11 13 14 15 16 17");

    // Tokens that are no number of the table, and repeated ones, are dropped.
    app::ini_write("Main", "File_orderW_C", " x 0 99 13 13 -2 11");
    // Of the seven tokens only 13 and 11 are left: x is no number, 0 and 99 are entries the list
    // adds itself, the second 13 repeats the first, and -2 is outside the table. The cleaned order
    // is what the cancel then writes back, with 99 at its end.
    zeigen("W_C", [&](ui::selfil& s) {
        EXPECT_EQ(keys(), (std::vector<std::string>{"Waypoints", "PELmoro", "GPS", "formats"}));
        s.OK[1]->click();
    });
    EXPECT_EQ(ini_roh("File_orderW_C"), " 13 11 99");
}

TEST_F(SelfilTest, UserFormExtrasAndPresetFormat) {
    app::ini_write("Main", "user_form", "corpscon");
    zeigen("W_O", [&](ui::selfil& s) {
        EXPECT_EQ(keys(), (std::vector<std::string>{"Waypoints", "Fugawi", "Gardown", "formats", "CORPSCON"}));
        s.OK[1]->click();
    });
    EXPECT_EQ(ini_roh("File_orderW_O"), " 1 2 99"); // the extra entry is no part of the order
    // The user-form value is read once per run (once per window here).
    auto w2 = std::make_unique<ui::selfil>();
    // The window in use is now the new one, while the old one lives on in w2 until the test ends.
    // Writing nullopt below removes the key from the ini file.
    std::swap(w_, w2);
    app::ini_write("Main", "user_form", std::nullopt);
    app::ini_write("Main", "track_depth", "1");
    zeigen("T_C", [&](ui::selfil& s) {
        EXPECT_EQ(keys().back(), "3Dfield");
        s.OK[1]->click();
    });

    // The format variable selects the preset entry; "Track" is the own entry, not the backup.
    app::ini_write("Main", "File_orderT_O", " 16 12");
    app::state().track_format = "Track";
    zeigen("T_O", [&](ui::selfil& s) {
        EXPECT_EQ(s.filform->currentIndex(), 0);
        s.OK[1]->click();
    });
    app::state().track_format = "GPS";
    zeigen("T_O", [&](ui::selfil& s) {
        EXPECT_EQ(s.format_key(), "GPS");
        EXPECT_TRUE(s.GPX_Tracks->isVisibleTo(&s));
        s.OK[1]->click();
    });
}

TEST_F(SelfilTest, OpenConfirmsWithPathModeAndRecentFile) {
    const std::string f = dir_.write("tour.wp", wp_datei("Summer tour"));
    // The full path goes in, and the dialog splits it: the folder is kept apart and the name box
    // shows just tour.wp.
    app::state().job_datei = f;
    std::string akt = zeigen("W_O", [&](ui::selfil& s) {
        EXPECT_EQ(from_qstring(s.filnam->currentText()), "tour.wp");
        EXPECT_TRUE(s.OK[0]->isEnabled());
        EXPECT_EQ(from_qstring(s.OK[0]->text()), app::res_txt(350));
        EXPECT_FALSE(s.OK[2]->isVisibleTo(&s));
        EXPECT_FALSE(s.OK[3]->isVisibleTo(&s));
        EXPECT_FALSE(s.Ausw->isVisibleTo(&s));
        const std::string t = beschr();
        EXPECT_EQ(t, "tour.wp (" + app::res_txt(3550) + ")\r\nSummer tour") << t;
        EXPECT_TRUE(s.beschr->isVisibleTo(&s));
        s.OK[0]->click();
    });
    // Opening adds no letters, so the mode comes back as it went in. The recent file is stored as
    // path, bar and format key, from which a later pick restores both the file and its type.
    EXPECT_EQ(akt, "W_O");
    EXPECT_EQ(app::state().job_datei, f);
    EXPECT_EQ(ini("Last_W0"), f + "|Waypoints");
    EXPECT_EQ(app::selfil_format_key(), "Waypoints");
    EXPECT_EQ(ini_roh("File_opt"), " 0 0 0 0 0");
}

TEST_F(SelfilTest, OpenButtonNeedsAnExistingFileOrAPattern) {
    // The slash at the end says that this is a folder with no file chosen yet, so names typed
    // below are completed against it.
    app::state().job_datei = dir_.path() + "/";
    zeigen("W_O", [&](ui::selfil& s) {
        tippen("missing.wp");
        EXPECT_FALSE(s.OK[0]->isEnabled());
        EXPECT_FALSE(s.beschr->isVisibleTo(&s));
        s.filform->setCurrentIndex(3);
        for (int i = 0; i < s.filform->count(); ++i)
            if (ui::format_schluessel(from_qstring(s.filform->itemText(i))) == "GPS") s.filform->setCurrentIndex(i);
        // A pattern can be confirmed though no file in the folder matches it: the existence check
        // applies to plain names only.
        tippen("*.gpx");
        EXPECT_TRUE(s.OK[0]->isEnabled());
        EXPECT_EQ(s.sel_datei, dir_.path() + "/*.gpx");
        s.OK[0]->click();
    });
    EXPECT_EQ(app::state().job_datei, dir_.path() + "/*.gpx");
    EXPECT_EQ(app::selfil_format_key(), "GPS");
    // A pattern is remembered as it stands; the next confirmation drops it again.
    EXPECT_EQ(ini("Last_W0"), dir_.path() + "/*.gpx|GPS");
}

TEST_F(SelfilTest, HandedOverFileIsConfirmedWithoutTheUser) {
    const std::string f = dir_.write("given.gpx", "<gpx/>");
    app::state().job_datei = f;
    model::state().wayp_format = "GPS";
    app::ini_write("Main", "File_orderW_O", " 13");
    // No act is given, so the call returns only if the dialog confirms the file by itself. The
    // format comes from wayp_format, as there is no user to choose a type.
    std::string akt = zeigen("W_O", nullptr, true);
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(akt, "W_O");
    EXPECT_EQ(app::state().job_datei, f);
    EXPECT_EQ(app::selfil_format_key(), "GPS");
    // The mark is used up by the one showing. Were it left set, the next ordinary opening could
    // confirm its preset file before the user saw the dialog.
    EXPECT_FALSE(w_->Quick->isChecked());

    // A handed-over file that does not exist leaves the dialog open for the user.
    app::state().job_datei = dir_.file("gone.gpx");
    // zeigen does not insist on a visible dialog when quick is set, so this flag proves that act
    // really ran.
    bool offen = false;
    zeigen("W_O", [&](ui::selfil& s) {
        offen = true;
        EXPECT_FALSE(s.OK[0]->isEnabled());
        s.OK[1]->click();
    }, true);
    EXPECT_TRUE(offen);
    EXPECT_EQ(app::state().job_datei, "");
}

TEST_F(SelfilTest, SaveStatesOfTheButtonsAndLetters) {
    const std::string own = dir_.write("list.wp", wp_datei("Mine"));
    const std::string other = dir_.write("other.wp", wp_datei("Other"));
    // A list's own file is recognised by comparing the chosen path with wayp_datei. Saving to it
    // is ordinary, while the same button on another existing file means replacing that one.
    model::state().wayp_datei = own;
    app::state().job_datei = own;
    std::string akt = zeigen("W_C", [&](ui::selfil& s) {
        EXPECT_TRUE(s.Ausw->isVisibleTo(&s));
        EXPECT_TRUE(s.ausw_w->isChecked());
        EXPECT_TRUE(s.ausw_r->isChecked());
        // Everything into the list's own file: Save, the default button.
        EXPECT_TRUE(s.sel_eigene);
        EXPECT_EQ(from_qstring(s.OK[0]->text()), app::res_txt(360));
        EXPECT_TRUE(s.OK[0]->isDefault());
        EXPECT_TRUE(s.OK[2]->isVisibleTo(&s));
        EXPECT_TRUE(s.OK[3]->isVisibleTo(&s));
        EXPECT_EQ(beschr().substr(0, beschr().find('\r')),
                  app::res_txt(3580, "list.wp") + " (" + app::res_txt(3550) + ")");
        // Another existing file: Replace, not the default.
        tippen("other");
        // "other" was typed without an ending and got .wp from the own type, so the check for an
        // existing file works on the completed name and not on the typed one.
        EXPECT_EQ(s.sel_datei, other);
        EXPECT_FALSE(s.sel_eigene);
        EXPECT_EQ(from_qstring(s.OK[0]->text()), app::res_txt(3590));
        EXPECT_FALSE(s.OK[0]->isDefault());
        EXPECT_TRUE(s.OK[2]->isVisibleTo(&s));
        EXPECT_EQ(beschr().substr(0, beschr().find('\r')),
                  app::res_txt(3570, "other.wp") + " (" + app::res_txt(3550) + ")");
        // A new file.
        tippen("new");
        EXPECT_FALSE(s.sel_vorhanden);
        EXPECT_TRUE(s.OK[0]->isDefault());
        // Append and merge need a file to work on, so both buttons are hidden as soon as the name
        // is a new one.
        EXPECT_FALSE(s.OK[2]->isVisibleTo(&s));
        EXPECT_FALSE(s.OK[3]->isVisibleTo(&s));
        EXPECT_EQ(beschr(), app::res_txt(3571, "new.wp"));
        tippen("list");
        s.OK[0]->click();
    });
    EXPECT_EQ(akt, "WR");
    EXPECT_EQ(app::state().job_datei, own);

    struct Case {
        const char* what;
        // Whether waypoints only marked, routes, and chosen routes only are ticked. The W in the
        // letters comes from the waypoint box, which no case touches.
        bool wm, r, rm;
        int knopf;
        std::string letters;
    };
    const Case cases[] = {
        {"marked waypoints only", true, false, false, 0, "WM"},
        {"chosen routes", false, true, true, 0, "WRM"},
        {"append", false, true, false, 2, "WRA"},
        {"merge", true, true, true, 3, "WMRMU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::state().job_datei = own;
        akt = zeigen("W_C", [&](ui::selfil& s) {
            // All three boxes are set in every case, so that no result depends on what the case
            // before left behind.
            s.ausw_wm->setChecked(c.wm);
            s.ausw_rm->setChecked(c.rm);
            s.ausw_r->setChecked(c.r);
            s.OK[c.knopf]->click();
        });
        EXPECT_EQ(akt, c.letters);
    }
}

// An option stored as -1 (no entry) reads as the key missing: its list shows the first entry,
// as it does for an index the list does not have.
TEST_F(SelfilTest, AnOptionOfNoEntryShowsTheFirstEntry) {
    // The first value belongs to Trenn and is valid, which shows that the bad ones behind it do
    // not spoil it. 99 stands for an index that the lists do not reach.
    app::ini_write("Main", "File_opt", " 1 -1 -1 99 -1");
    zeigen("W_C", [&](ui::selfil& s) {
        EXPECT_EQ(s.Trenn->currentIndex(), 1);
        for (QComboBox* c : {s.Zeitf, s.posform, s.GPX_Tracks, s.Flug}) {
            // An empty list would have no current entry at all, so a missing entry is reported
            // here and not as a wrong index.
            ASSERT_GT(c->count(), 0) << c->objectName().toStdString();
            EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
        }
        s.OK[1]->click();
    });
}

TEST_F(SelfilTest, RouteChoiceRebuildsTheSelectionMask) {
    model::ModelState& m = model::state();
    // The blanks around two of the names are there to be cut: the dialog shows South, while the
    // model keeps its name as it is.
    for (const char* n : {"North  ", " South", "East"}) {
        model::route_rec r;
        r.name = n;
        m.route.push_back(r);
    }
    // The highest index, not the number of routes: three routes give 2.
    m.route_max = 2;
    // One character per route in list order, with 1 for a chosen route. "100" therefore selects
    // North only, and the dialog must start from that choice.
    m.route_auswahl = "100";
    app::state().job_datei = dir_.file("out.wp");
    std::string akt = zeigen("W_C", [&](ui::selfil& s) {
        ASSERT_EQ(s.routen_m->count(), 3);
        EXPECT_EQ(from_qstring(s.routen_m->item(1)->text()), "South");
        EXPECT_TRUE(s.routen_m->item(0)->isSelected());
        EXPECT_FALSE(s.routen_m->item(2)->isSelected());
        // The list follows the box for chosen routes only: the stored selection can be seen at
        // once but not changed until the box is ticked.
        EXPECT_FALSE(s.routen_m->isEnabled());
        s.ausw_rm->setChecked(true);
        EXPECT_TRUE(s.routen_m->isEnabled());
        s.routen_m->item(0)->setSelected(false);
        s.routen_m->item(2)->setSelected(true);
        s.OK[0]->click();
    });
    EXPECT_EQ(akt, "WRM");
    // The mask is rebuilt from the list on confirmation: North off and East on turn 100 into 001.
    // A selection made before a cancel is dropped.
    EXPECT_EQ(m.route_auswahl, "001");
    // The writing job reads the chosen routes from the dialog's list.
    EXPECT_EQ(formats::state().selfil.routen_m, (std::vector<bool>{false, false, true}));
    // A cancel leaves the mask.
    zeigen("W_C", [&](ui::selfil& s) {
        s.routen_m->item(1)->setSelected(true);
        s.OK[1]->click();
    });
    EXPECT_EQ(m.route_auswahl, "001");
}

TEST_F(SelfilTest, TypeDependentOptionsAndRouteBoxes) {
    app::ini_write("Main", "File_orderW_C", " 5 1 13 7");
    app::state().gps_name_len = 10;
    app::state().job_datei = dir_.file("x");
    zeigen("W_C", [&](ui::selfil& s) {
        s.filform->setCurrentIndex(3);
        // Picks a type by its key and takes the first match, which for Waypoints is the own type.
        // A missing key is reported by name, as otherwise the checks after it would run on the
        // type chosen before.
        auto waehle = [&](const std::string& key) {
            for (int i = 0; i < s.filform->count(); ++i)
                if (ui::format_schluessel(from_qstring(s.filform->itemText(i))) == key) {
                    s.filform->setCurrentIndex(i);
                    return;
                }
            ADD_FAILURE() << key;
        };
        waehle("PCX5");
        EXPECT_TRUE(s.posform->isVisibleTo(&s));
        EXPECT_TRUE(s.naml->isVisibleTo(&s));
        EXPECT_EQ(s.naml->count(), 2);
        EXPECT_FALSE(s.Trenn->isVisibleTo(&s));
        EXPECT_EQ(beschr().substr(0, beschr().find('\r')), app::res_txt(3500, ".wpt", ".rte"));
        EXPECT_TRUE(s.Bezeichnung4->autoFillBackground()); // yellow for a foreign type
        waehle("PELmoro");
        EXPECT_TRUE(s.Trenn->isVisibleTo(&s));
        EXPECT_TRUE(s.Zeitf->isVisibleTo(&s));
        EXPECT_FALSE(s.posform->isVisibleTo(&s));
        s.Trenn->setCurrentIndex(2);
        // Unticking the routes must leave the waypoints ticked, so that something remains to be
        // saved.
        s.ausw_r->setChecked(false);
        EXPECT_TRUE(s.ausw_w->isChecked());
        waehle("Fugawi");
        EXPECT_FALSE(s.ausw_r->isVisibleTo(&s));
        EXPECT_FALSE(s.ausw_rm->isVisibleTo(&s));
        waehle("Waypoints");
        EXPECT_FALSE(s.Bezeichnung4->autoFillBackground());
        s.OK[1]->click();
    });
    // The dialog was cancelled, and yet the separator chosen in it is stored: options are kept
    // however the dialog ends, unlike the chosen file. The first number is Trenn, set to 2 above.
    EXPECT_EQ(ini_roh("File_opt"), " 2 0 0 0 0");
    EXPECT_EQ(app::state().selfil.Trenn, 2);

    // The options come back in a new run of the program (a new window).
    w_ = std::make_unique<ui::selfil>();
    w_->durchsuchen = nullptr;
    zeigen("T_C", [&](ui::selfil& s) {
        // The options are shared by the modes: what was set while saving waypoints shows up here
        // for tracks.
        EXPECT_EQ(s.Trenn->currentIndex(), 2);
        EXPECT_TRUE(s.ausw_b->isVisibleTo(&s));
        EXPECT_FALSE(s.ausw_b->isEnabled()); // no marked range
        EXPECT_FALSE(s.Ausw->isVisibleTo(&s));
        s.OK[1]->click();
    });
}

TEST_F(SelfilTest, TrackSaveRangeAndAppend) {
    // A marked range in the state is what enables the range box; without one it is visible but
    // off, as the previous test sees.
    app::state().mark_von = 3;
    app::state().mark_bis = 9;
    const std::string f = dir_.write("run.t", "PELmoro track\x05\x00\x00\x00");
    app::state().job_datei = f;
    std::string akt = zeigen("T_C", [&](ui::selfil& s) {
        EXPECT_TRUE(s.ausw_b->isEnabled());
        s.ausw_b->setChecked(true);
        EXPECT_TRUE(s.OK[2]->isVisibleTo(&s));
        // A track can be appended to a file but not merged with it, so this button stays hidden
        // although the file exists.
        EXPECT_FALSE(s.OK[3]->isVisibleTo(&s));
        s.OK[2]->click();
    });
    EXPECT_EQ(akt, "BA");
    // A file to be saved is a recently used one only once it is written.
    EXPECT_EQ(ini("Last_T0"), "");
    // Called here in place of the job that writes the file. Until then the file is not listed, so
    // a save that fails leaves no entry behind.
    w_->mru_geschrieben(f);
    EXPECT_EQ(ini("Last_T0"), f + "|Track");
}

TEST_F(SelfilTest, DamagedOwnTrackFileCannotBeConfirmed) {
    // A negative title length: the probe fails and the open button stays off.
    const std::string bad = dir_.write("bad.t", std::string("PELmoro track\x05\x00\xFF\xFF", 17));
    // The signature takes 13 bytes, a 16-bit number 2 and the title length 2 more, then the title:
    // 17 bytes for the file without a title, 20 with "Run". The sizes are given because the data
    // holds NUL bytes. FF FF read as a signed number is -1, while 03 00 is 3.
    const std::string good = dir_.write("good.t", std::string("PELmoro track\x05\x00\x03\x00Run", 20));
    app::state().job_datei = good;
    zeigen("T_O", [&](ui::selfil& s) {
        EXPECT_TRUE(s.OK[0]->isEnabled());
        EXPECT_EQ(beschr(), "good.t (" + app::res_txt(3550) + ")\r\nRun");
        tippen("bad.t");
        // Existing is not enough for the own type: the file is there, but its header cannot be
        // read. Going back to the good file must switch the button on again.
        EXPECT_TRUE(s.sel_vorhanden);
        EXPECT_FALSE(s.OK[0]->isEnabled());
        tippen("good.t");
        EXPECT_TRUE(s.OK[0]->isEnabled());
        s.OK[1]->click();
    });
}

TEST_F(SelfilTest, RecentFilesListPickAndPrune) {
    // Eight remembered tracks, the newest first; the third file is gone.
    std::vector<std::string> pfade;
    for (int i = 0; i < 8; ++i) {
        std::string p = dir_.file("t" + std::to_string(i) + (i == 5 ? ".gpx" : ".t"));
        // t2 is listed in the ini file but not written to disk, and t5 is the only one of another
        // type. Position and number in the name agree, which makes the checks below easy to read.
        if (i != 2) dir_.write(app::file_name(p), "x");
        pfade.push_back(p);
        app::ini_write("Main", "Last_T" + std::to_string(i), p + (i == 5 ? "|GPS" : "|Track"));
    }
    const std::string neu = dir_.write("new.t", "x");
    app::state().job_datei = neu;
    zeigen("T_O", [&](ui::selfil& s) {
        EXPECT_EQ(s.filnam->count(), 8);
        // Picking a recent GPX file selects its type, even though the short list lacks it.
        s.filnam_Click(5);
        EXPECT_EQ(s.mru_pos, 5);
        EXPECT_EQ(s.format_key(), "GPS");
        EXPECT_EQ(s.sel_datei, pfade[5]);
        EXPECT_EQ(from_qstring(s.filnam->currentText()), "t5.gpx");
        // The arrow keys step through the recent files from the current one, up towards the newer.
        // The type goes along with each step, from GPS for t5 back to Track for t4.
        QTest::keyClick(s.filnam->lineEdit(), Qt::Key_Up);
        EXPECT_EQ(s.mru_pos, 4);
        EXPECT_EQ(s.sel_datei, pfade[4]);
        EXPECT_EQ(s.format_key(), "Track");
        QTest::keyClick(s.filnam->lineEdit(), Qt::Key_Down);
        QTest::keyClick(s.filnam->lineEdit(), Qt::Key_Down);
        EXPECT_EQ(s.mru_pos, 6);
        // A recent file that was deleted cannot be opened, but stays listed until then.
        s.filnam_Click(2);
        EXPECT_EQ(s.sel_datei, pfade[2]);
        EXPECT_FALSE(s.sel_vorhanden);
        EXPECT_FALSE(s.OK[0]->isEnabled());
        tippen("new.t");
        s.OK[0]->click();
    });
    // The list is now new, t0, t1, t3, t4, t5, t6. Missing files are dropped only at this
    // confirmation, and not when the dialog opens.
    EXPECT_EQ(ini("Last_T0"), neu + "|Track");
    EXPECT_EQ(ini("Last_T1"), pfade[0] + "|Track");
    EXPECT_EQ(ini("Last_T2"), pfade[1] + "|Track");
    EXPECT_EQ(ini("Last_T3"), pfade[3] + "|Track"); // the missing file is dropped
    // The new file takes the last place's slot: the oldest entry goes, the gap closes.
    EXPECT_EQ(ini("Last_T6"), pfade[6] + "|Track");
    EXPECT_EQ(ini("Last_T7"), "");

    // Confirming a file that is already listed moves it to the front.
    app::state().job_datei = pfade[4];
    zeigen("T_O", [&](ui::selfil& s) { s.OK[0]->click(); });
    // t4 leaves its old place, so the list is t4, new, t0, t1, t3, t5, t6. Nothing is added, and
    // the entries behind the old place keep their numbers.
    EXPECT_EQ(ini("Last_T0"), pfade[4] + "|Track");
    EXPECT_EQ(ini("Last_T1"), neu + "|Track");
    EXPECT_EQ(ini("Last_T5"), pfade[5] + "|GPS");
    EXPECT_EQ(ini("Last_T6"), pfade[6] + "|Track");
    EXPECT_EQ(ini("Last_T7"), "");
}

TEST_F(SelfilTest, LongRecentPathsAreShortenedButKeptWhole) {
    std::string tief = dir_.path();
    // Twelve long folder names make a path that no field of the dialog can hold. The folders are
    // not created, since the list shows remembered paths whether or not they exist.
    for (int i = 0; i < 12; ++i) tief += "/folder_with_a_long_name_" + std::to_string(i);
    const std::string p = tief + "/deep.wp";
    app::ini_write("Main", "Last_W0", p + "|Waypoints");
    app::state().job_datei = dir_.file("x.wp");
    zeigen("W_O", [&](ui::selfil& s) {
        const std::string zeile = from_qstring(s.filnam->itemText(0));
        EXPECT_EQ(zeile.substr(0, 3), "...");
        // The line may be wider than the box by the three dots at most, which is the slack the
        // check allows for.
        EXPECT_LE(QFontMetrics(s.filnam->font()).horizontalAdvance(to_qstring(zeile)),
                  s.filnam->width() + QFontMetrics(s.filnam->font()).horizontalAdvance("..."));
        EXPECT_EQ(zeile.substr(zeile.size() - 8), "/deep.wp");
        s.filnam_Click(0);
        EXPECT_EQ(s.sel_datei, p); // the whole path, not the shown line
        EXPECT_EQ(from_qstring(s.pathnam->text()).substr(0, 3), "...");
        s.OK[1]->click();
    });
}

TEST_F(SelfilTest, BrowseOddNamesAndSeveralFiles) {
    // Names are stored on disk in UTF-8: written through the platform's file functions.
    const std::string odd = dir_.file("-Tour \xE4 2024 .gpx");
    ASSERT_TRUE(platform::write_file_atomic(odd, "<gpx/>"));
    const std::string b = dir_.write("b.gpx", "<gpx/>");
    app::state().job_datei = dir_.path() + "/";
    // These two types form the short list, so the filter numbers handed to the browse window are
    // known: own type 0, GPS 1, OziExplorer 2.
    app::ini_write("Main", "File_orderW_O", " 13 4");
    zeigen("W_O", [&](ui::selfil& s) {
        // Filter 0 is the own type, 1 GPS, 2 OziExplorer; the entry for all formats has none.
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = {odd};
        r.filter_index = 1;
        antworten_.push_back(r);
        s.durch_Click();
        ASSERT_EQ(auftraege_.size(), 1u);
        EXPECT_FALSE(auftraege_[0].speichern);
        EXPECT_EQ(auftraege_[0].filter_namen.size(), 3u);
        EXPECT_EQ(auftraege_[0].filter_muster[2], "*.wpt;*.rte");
        // The browse window is opened in the current folder with the pattern of the type selected
        // at that moment, still the own one. The answer's filter 1 then changes the type to GPS.
        EXPECT_EQ(auftraege_[0].vorgabe, dir_.path() + "/*.wp");
        EXPECT_EQ(s.format_key(), "GPS");
        EXPECT_EQ(s.sel_datei, odd);
        EXPECT_TRUE(s.OK[0]->isEnabled());
        // Several files: the first path, then the further names.
        r.dateien = {odd, b};
        antworten_.push_back(r);
        s.durch_Click();
        EXPECT_EQ(auftraege_[1].filter_index, 1);
        // Further files are given by name alone, because they lie in the folder of the first one.
        // The bar parts them, as in pfad_nul_ersetzen.
        EXPECT_EQ(s.sel_datei, odd + "|b.gpx");
        EXPECT_TRUE(s.OK[0]->isEnabled());
        s.OK[0]->click();
    });
    EXPECT_EQ(app::state().job_datei, odd + "|b.gpx");
    // Each of the files becomes a recent one of its own with its full path, entered one after the
    // other, so the last chosen is the newest.
    EXPECT_EQ(ini("Last_W0"), b + "|GPS"); // the last one ends at the front
    EXPECT_EQ(ini("Last_W1"), odd + "|GPS");

    // Picking the odd recent name again keeps it whole.
    app::state().job_datei = "";
    zeigen("W_O", [&](ui::selfil& s) {
        // Position 1 is the file with the leading dash, the umlaut and the blank before its
        // ending, each of which could get lost on the way through the list and the ini file.
        s.filnam_Click(1);
        EXPECT_EQ(s.sel_datei, odd);
        EXPECT_TRUE(s.OK[0]->isEnabled());
        s.OK[0]->click();
    });
    EXPECT_EQ(app::state().job_datei, odd);
}

TEST_F(SelfilTest, BrowseRefusesSeveralTracksForSavingAndCancelChangesNothing) {
    app::state().job_datei = dir_.file("a.t");
    zeigen("T_C", [&](ui::selfil& s) {
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = {dir_.file("x.t"), dir_.file("y.t")};
        antworten_.push_back(r);
        // The answer has to be queued before the click, since the message box is asked while
        // durch_Click is still running.
        boxes_->answer(platform::vbOK);
        s.durch_Click();
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(3600));
        EXPECT_TRUE(auftraege_[0].speichern);
        EXPECT_EQ(s.sel_datei, dir_.file("a.t"));
        // A default result means that browsing was cancelled, so neither the refused pair of files
        // nor this call may touch the name set at the start.
        antworten_.push_back(ui::DurchsuchenErgebnis{});
        s.durch_Click();
        EXPECT_EQ(s.sel_datei, dir_.file("a.t"));
        s.OK[0]->click();
    });
    EXPECT_EQ(app::state().job_datei, dir_.file("a.t"));
}

TEST_F(SelfilTest, ButtonHintsAndTheirClearing) {
    const std::string own = dir_.write("list.wp", wp_datei("Mine"));
    dir_.write("other.wp", wp_datei("Other"));
    model::state().wayp_datei = own;
    app::state().job_datei = own;
    zeigen("W_C", [&](ui::selfil& s) {
        // With only the marked waypoints ticked, saving over the list's own file would leave the
        // other waypoints out of it, and that is when button 0 gets its red hint.
        s.ausw_wm->setChecked(true);
        s.OK_MouseMove(0);
        EXPECT_EQ(beschr(), app::res_txt(3680) + "\r\n" + app::res_txt(3690, "list.wp"));
        EXPECT_EQ(s.beschr->palette().color(QPalette::Base), QColor(255, 0, 0));
        // Moving onto the form itself ends the hint, and the box goes back to describing the file.
        // Without this step the title "Mine" would stay covered.
        s.Form_MouseMove();
        EXPECT_EQ(s.sel_hinweis, 0);
        EXPECT_NE(beschr().find("Mine"), std::string::npos);
        s.OK_MouseMove(3);
        EXPECT_EQ(beschr(), app::res_txt(3670, "list.wp"));
        EXPECT_EQ(s.beschr->palette().color(QPalette::Base), QColor(255, 255, 0));
        s.Form_MouseMove();
        tippen("other");
        s.OK_MouseMove(0);
        // The second line depends on the target: text 3690 for the list's own file, 3700 for
        // another existing one.
        EXPECT_EQ(beschr(), app::res_txt(3680) + "\r\n" + app::res_txt(3700, "other.wp"));
        s.OK[1]->click();
    });
}

TEST_F(SelfilTest, MapPictureWithAndWithoutCalibration) {
    const std::string bild = dir_.write("karte.jpg", "jpg");
    platform::BinWriter c;
    c.bytes("PELmoro mapcal");
    // With the 14 characters of the signature, these zero bytes bring the title's length to offset
    // 70, with the title right behind it.
    c.bytes(std::string(56, '\0'));
    c.i16(4);
    c.bytes("Harz");
    const std::string cal = dir_.write("karte.cal", c.data());
    const double jetzt = static_cast<double>(std::time(nullptr));
    // The times are set by hand because files written one after the other may get the same one.
    // The calibration is two hours old and the picture one, so the picture is newer, and that
    // brings text 3520 on yellow.
    platform::set_file_mtime(cal, jetzt - 7200);
    platform::set_file_mtime(bild, jetzt - 3600);
    const std::string ozi = dir_.write("ozi.bmp", "bmp");
    dir_.write("ozi.map", "OziExplorer Map Data File");
    app::state().job_datei = dir_.path() + "/";
    zeigen("K_O", [&](ui::selfil& s) {
        EXPECT_FALSE(s.filform->isVisibleTo(&s));
        tippen("karte");
        EXPECT_EQ(s.sel_datei, bild);
        EXPECT_EQ(beschr(), "karte.jpg \r\n" + app::res_txt(3520) + "\r\nHarz");
        EXPECT_EQ(s.beschr->palette().color(QPalette::Base), QColor(255, 255, 0));
        // Now the picture is three hours old and the calibration newer, which gives text 3530. The
        // name is typed with its ending this time, so the edit text changes and the file is looked
        // at again.
        platform::set_file_mtime(bild, jetzt - 10800);
        tippen("karte.jpg");
        EXPECT_EQ(beschr(), "karte.jpg \r\n" + app::res_txt(3530) + "\r\nHarz");
        tippen("ozi");
        EXPECT_EQ(beschr(), "ozi.bmp " + app::res_txt(3539));
        EXPECT_EQ(s.beschr->palette().color(QPalette::Base), QColor(255, 255, 0));
        s.OK[0]->click();
    });
    EXPECT_EQ(app::state().job_datei, ozi);
    EXPECT_EQ(ini("Last_K0").substr(0, ozi.size() + 1), ozi + "|");
}

TEST_F(SelfilTest, MapPicturesOfEveryTypeAndADamagedCalibration) {
    const std::string png = dir_.write("scan.png", "png");
    dir_.write("scan.cal", "PELmoro cal\r\n201\r\nKueste\r\n");
    const double jetzt = static_cast<double>(std::time(nullptr));
    // The calibration was written just now, so the older picture gives the ordinary text 3530 for
    // scan.png.
    platform::set_file_mtime(png, jetzt - 3600);
    const std::string neu = dir_.write("neu.jpg", "jpg");
    dir_.write("neu.cal", "PELmoro cal\r\n99999\r\nNeu\r\n");
    // Calibration files the reader refuses: too new (the text form's version as the reader
    // takes it, beyond 16 bits or not; the binary form's), or no calibration file at all.
    struct Fall {
        const char* bild;
        std::string cal;
        bool zu_neu;
    };
    std::string binaer_neu = "PELmoro mapcal";
    // The binary form of the same version as in the text cases: CA 00 is 202 with the low byte
    // first. Signature and version take 16 bytes, so the zeros fill up to offset 70, where the
    // title's length 3 stands before "Neu".
    binaer_neu += std::string("\xCA\x00", 2) + std::string(70 - 16, '\0') + std::string("\x03\x00", 2) + "Neu";
    const Fall faelle[] = {
        {"neu2.gif", "PELmoro cal\r\n202\r\nNeu\r\n", true},
        {"neu3.bmp", "PELmoro cal\r\n1e9\r\nNeu\r\n", true},
        {"neu4.png", binaer_neu, true},
        {"kaputt.jpg", "nothing of a calibration", false},
        {"kaputt2.jpg", "PELmoro cal\r\n-40000\r\nNeu\r\n", false},
    };
    for (const Fall& f : faelle) {
        dir_.write(f.bild, "x");
        // Every picture name here ends in a dot and three letters, so cutting four characters
        // leaves the stem.
        dir_.write(std::string(f.bild).substr(0, std::string(f.bild).size() - 4) + ".cal", f.cal);
    }
    app::state().job_datei = dir_.path() + "/";
    zeigen("K_O", [&](ui::selfil& s) {
        EXPECT_TRUE(from_qstring(s.filform->itemText(0)).ends_with("*.bmp;*.jpg;*.gif;*.png"))
            << from_qstring(s.filform->itemText(0));
        // Three ways to name one map: the calibration file's name leads to its picture too, since
        // the picture is what the dialog hands on.
        for (const char* name : {"scan.png", "scan", "scan.cal"}) {
            SCOPED_TRACE(name);
            tippen(name);
            EXPECT_EQ(s.sel_datei, png);
            EXPECT_TRUE(s.OK[0]->isEnabled());
            EXPECT_EQ(beschr(), "scan.png \r\n" + app::res_txt(3530) + "\r\nKueste");
        }
        // A calibration file too new to read says so as the reader says it when the map is
        // drawn: the calibration file's path and text 2390; one that is no calibration file
        // is shown as damaged. The picture can still be chosen.
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.bild);
            tippen(f.bild);
            EXPECT_TRUE(s.OK[0]->isEnabled());
            const std::string bild(f.bild);
            const std::string cal = dir_.file(bild.substr(0, bild.size() - 4) + ".cal");
            EXPECT_EQ(beschr(), bild + " \r\n" + (f.zu_neu ? cal + "\r\n" + app::res_txt(2390) : app::res_txt(2430)));
            EXPECT_EQ(s.beschr->palette().color(QPalette::Base), QColor(255, 255, 0));
        }
        tippen("neu.jpg");
        EXPECT_TRUE(s.OK[0]->isEnabled());
        EXPECT_EQ(beschr(), "neu.jpg \r\n" + dir_.file("neu.cal") + "\r\n" + app::res_txt(2390));
        EXPECT_EQ(s.beschr->palette().color(QPalette::Base), QColor(255, 255, 0));
        s.OK[0]->click();
    });
    EXPECT_EQ(app::state().job_datei, neu);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(SelfilTest, MapFolderModeAndAnUnreadableFolder) {
    // With this setting the map mode asks for a folder through ordnerwahl and not for a picture
    // through durchsuchen.
    app::state().zeich_einst.zeich_st.zeigen_k_best.value = 1;
    platform::set_current_folder(dir_.path());
    const std::string maps = dir_.path() + "/maps";
    ASSERT_EQ(::system(("mkdir -p '" + maps + "' '" + dir_.path() + "/empty'").c_str()), 0);
    // b.cal is written before a.cal on purpose: the dialog must come up with a.cal, so the order
    // of writing does not decide which map of the folder is taken.
    platform::write_file_atomic(maps + "/b.cal", "PELmoro cal\r\n1\r\nB\r\n");
    platform::write_file_atomic(maps + "/a.cal", "PELmoro cal\r\n1\r\nA\r\n");
    app::state().job_datei = dir_.path() + "/";
    std::string ordner_antwort = maps;
    // The answer is captured by reference, so that act can change the folder between two clicks in
    // the same showing.
    w_->ordnerwahl = [&](const std::string& ext, const std::string&) {
        EXPECT_EQ(ext, ".cal");
        return ordner_antwort;
    };
    zeigen("K_O", [&](ui::selfil& s) {
        EXPECT_EQ(from_qstring(s.Bezeichnung1->text()), app::res_txt(6577));
        s.durch_Click();
        EXPECT_EQ(s.sel_datei, maps + "/a.cal");
        EXPECT_TRUE(s.sel_vorhanden);
        EXPECT_TRUE(s.OK[0]->isEnabled());
        // A folder without maps, then one that vanished (cannot be read): no crash, no OK.
        ordner_antwort = dir_.path() + "/empty";
        s.durch_Click();
        EXPECT_FALSE(s.sel_vorhanden);
        EXPECT_EQ(beschr(), app::res_txt(3603));
        EXPECT_FALSE(s.OK[0]->isEnabled());
        ordner_antwort = dir_.path() + "/vanished";
        s.durch_Click();
        EXPECT_FALSE(s.OK[0]->isEnabled());
        s.OK[1]->click();
    });
    EXPECT_EQ(app::state().job_datei, "");
}

TEST_F(SelfilTest, EscapeCancelsAndStillStoresTheOrder) {
    app::state().job_datei = dir_.file("x.wp");
    zeigen("W_O", [&](ui::selfil& s) {
        s.filform->setCurrentIndex(2);
        QTest::keyClick(&s, Qt::Key_Escape);
    });
    EXPECT_EQ(app::state().job_datei, "");
    // Position 2 was type 2, which moves before type 1. The order is the user's habit and outlives
    // a cancel, while the file name is emptied and no recent file is entered.
    EXPECT_EQ(ini_roh("File_orderW_O"), " 2 1 99");
    EXPECT_EQ(ini("Last_W0"), "");
}

TEST_F(SelfilTest, StarterProtocolThroughTheInstalledDialog) {
    ui::SelfilScope scope;
    // The starter works with the scope's own window and not with w_, so the scripted browsing of
    // the fixture does not apply to it.
    scope.impl().window()->durchsuchen = nullptr;
    const std::string f = dir_.write("given.wp", wp_datei("T"));
    app::state().job_datei = f;
    model::state().wayp_format = "Waypoints";
    // The three values are the window's title, the mode and the mark for a handed-over file, the
    // same that zeigen sets by hand. The file exists, so the dialog confirms it and the call
    // returns without a user.
    std::string akt = app::selfil_zeigen({"Open", "W_O", true});
    EXPECT_EQ(akt, "W_O");
    EXPECT_EQ(app::state().job_datei, f);
    EXPECT_EQ(app::selfil_format_key(), "Waypoints");
    EXPECT_EQ(from_qstring(scope.impl().window()->windowTitle()), "Open");
}

} // namespace

namespace {

TEST_F(SelfilTest, TheChosenTypeDecidesTheExtensionAndTheInfoShowsTheFileWritten) {
    // A recent OziExplorer file of the same name, and the KML type chosen for the export.
    const std::string ozi = dir_.write("list_kml.wpt", "OziExplorer Waypoint File Version 1.1\r\n");
    app::ini_write("Main", "Last_W0", ozi + "|OziExplorer");
    model::state().wayp_format = "Google";
    const std::string getippt = dir_.file("list_kml");
    // Typing the beginning of the recent file's path completes nothing, and confirming,
    // with Return or with the mouse, chooses no recent file: the type stays the chosen one.
    for (const bool maus : {false, true}) {
        SCOPED_TRACE(maus ? "mouse" : "Return");
        app::state().job_datei = dir_.path() + "/";
        const std::string akt = zeigen("W_C", [&](ui::selfil& s) {
            ASSERT_EQ(s.format_key(), "Google");
            QLineEdit* e = s.filnam->lineEdit();
            e->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            // Typed key by key, because a completion would step in between two keys; setting the
            // text at once would not show it. The typed path is the recent file's path without its
            // ending, the likeliest text to be completed.
            QTest::keyClicks(e, to_qstring(getippt));
            EXPECT_EQ(from_qstring(s.filnam->currentText()), getippt);
            EXPECT_EQ(s.sel_datei, dir_.file("list_kml.kml"));
            EXPECT_EQ(beschr(), app::res_txt(3571, "list_kml.kml"));
            if (maus) QTest::mouseClick(s.OK[0], Qt::LeftButton);
            else QTest::keyClick(e, Qt::Key_Return);
        });
        EXPECT_EQ(akt, "WR");
        EXPECT_EQ(app::state().job_datei, dir_.file("list_kml.kml"));
        EXPECT_EQ(w_->format_key(), "Google");
    }
    // With the OziExplorer type the existing file is named and the button says Replace.
    model::state().wayp_format = "OziExplorer";
    app::state().job_datei = dir_.path() + "/";
    zeigen("W_C", [&](ui::selfil& s) {
        QLineEdit* e = s.filnam->lineEdit();
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(e, "list_kml");
        // The same typed name now means the existing .wpt, because the type alone decides the
        // ending.
        EXPECT_EQ(s.sel_datei, ozi);
        EXPECT_EQ(beschr().substr(0, beschr().find(" (")), app::res_txt(3570, "list_kml.wpt"));
        EXPECT_EQ(from_qstring(s.OK[0]->text()), app::res_txt(3590));
        s.OK[1]->click();
    });
    // Choosing the recent file from the list still takes its type.
    model::state().wayp_format = "Google";
    app::state().job_datei = dir_.path() + "/";
    zeigen("W_C", [&](ui::selfil& s) {
        s.filnam->showPopup();
        QApplication::processEvents();
        QAbstractItemView* v = s.filnam->view();
        // The confirmations above put the KML file first; the OziExplorer file follows.
        const int zeile = s.filnam->findText(to_qstring(ozi));
        ASSERT_GE(zeile, 0);
        const QModelIndex i = v->model()->index(zeile, 0);
        v->setCurrentIndex(i);
        QTest::keyClick(v, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(s.format_key(), "OziExplorer");
        EXPECT_EQ(s.sel_datei, ozi);
        s.OK[1]->click();
    });
}

} // namespace

namespace {

// Every entry of every option list the chosen type shows fits the list's text field, in the
// language the dialog was first shown in and after a change to the other one.
TEST_F(SelfilTest, OptionListsShowTheirLongestEntryWholeInBothLanguages) {
    // A fixed font keeps the measured widths from depending on the default font of the machine.
    QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    app::state().gps_name_len = 10;
    app::state().job_datei = dir_.file("x");
    const auto pruefen = [](ui::selfil& s, const std::string& sprache) {
        QApplication::processEvents();
        for (QComboBox* c : {s.Trenn, s.Zeitf, s.posform, s.GPX_Tracks, s.Flug, s.naml}) {
            if (!c->isVisibleTo(&s)) continue;
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            // initFrom fills in only what all widgets share. Whether the box can be edited has to
            // be added, since the style may lay out the field differently for it.
            opt.editable = c->isEditable();
            // The style is asked for the inner field because the box's own width includes the
            // frame and the arrow. Comparing with that would let cut-off entries pass.
            const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            for (int i = 0; i < c->count(); ++i)
                EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), feld.width())
                    << sprache << " " << c->objectName().toStdString() << ": " << c->itemText(i).toStdString();
        }
    };
    // Chooses the type, through the entry that shows every type when the short list lacks it.
    const auto waehle = [](ui::selfil& s, const std::string& key) {
        // The first round searches the short list; if the type is not there, entry 99 brings up
        // the full list for the second. When that entry is missing the full list is already shown,
        // and another round could find nothing new.
        for (int runde = 0; runde < 2; ++runde) {
            for (int i = 0; i < s.filform->count(); ++i)
                if (ui::format_schluessel(from_qstring(s.filform->itemText(i))) == key) {
                    s.filform->setCurrentIndex(i);
                    return;
                }
            const int alle = s.filform->findData(99);
            if (alle < 0) break;
            s.filform->setCurrentIndex(alle);
        }
        ADD_FAILURE() << key;
    };
    for (const int16_t erste : {int16_t{0}, int16_t{1}}) {
        const int16_t zweite = static_cast<int16_t>(1 - erste);
        SCOPED_TRACE(erste == 0 ? "English first" : "German first");
        app::state().sprache = erste;
        // A new window for each starting language, made after the language is set, so that the
        // widths really come from the first language and not from the round before.
        w_ = std::make_unique<ui::selfil>();
        w_->setFont(QFont("Liberation Sans", 9));
        w_->durchsuchen = nullptr;
        for (const char* modus : {"T_C", "W_C"}) {
            // The showing before ended in the second language, so the first one is set again and
            // the forms are told.
            app::state().sprache = erste;
            ui::forms_sprache();
            // Each type in turn, so that every option list has been shown before the change.
            const std::vector<std::string> typen = std::string(modus) == "T_C"
                                                       ? std::vector<std::string>{"GPS", "Google", "PELmoro", "PCX5"}
                                                       : std::vector<std::string>{"PCX5", "PELmoro"};
            zeigen(modus, [&](ui::selfil& s) {
                for (const std::string& t : typen) {
                    waehle(s, t);
                    pruefen(s, t + " " + std::to_string(erste));
                }
                app::state().sprache = zweite;
                // Changed while the dialog is open and its lists have been laid out: the entries
                // become those of the other language, and fields sized for the first one have to
                // grow with them.
                ui::forms_sprache();
                for (const std::string& t : typen) {
                    waehle(s, t);
                    pruefen(s, t + " " + std::to_string(zweite));
                }
                s.OK[1]->click();
            });
        }
    }
}

} // namespace
