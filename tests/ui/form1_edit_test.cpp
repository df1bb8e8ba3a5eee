// The main window's edit menu on a real window offscreen: copy and paste between two lists
// keep every field, cut and delete keep the routes consistent, the menu's enabling, and each
// marking command (all, inverted, a group, the saved marks after a sort).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "model/clipboard.h"
#include "model/unique_names.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/events.h"
#include "platform/listview.h"
#include "platform/text.h"
#include "ui/main/form1_edit.h"
#include "ui/main/form1_list.h"
#include "ui/main/op.h"
#include "form1_fixture.h"

namespace {

int32_t semi(double deg) { return static_cast<int32_t>(std::lround(deg * 2147483648.0 / 180.0)); }

using Names = std::vector<std::string>;

class Form1EditTest : public form1test::Form1Test {
protected:
    Form1EditTest() { vorher_ = platform::set_clipboard(std::make_unique<platform::MemoryClipboard>()); }
    ~Form1EditTest() override { platform::set_clipboard(std::move(vorher_)); }

    form1test::TestForm1& fenster() {
        ini("[Main]\r\nLang3= 0\r\n");
        form1test::TestForm1& f = starten();
        model::standin().form1.sort = 0;
        ui::gruppe_anz() = 0;
        return f;
    }
    // A list of waypoints with every field set, one row each, in index order.
    void liste(const Names& namen) {
        model::ModelState& m = model::state();
        m.Waypl2.Clear();
        m.wayp.clear();
        int k = 0;
        for (const std::string& n : namen) {
            model::wayp_rec w;
            w.name = n;
            w.comment = "c " + n;
            w.lat = semi(47.1 + k * 0.01);
            w.lon = semi(-8.5 - k * 0.02);
            w.time = 1000000 + k;
            w.prox = static_cast<int16_t>(10 + k);
            w.alt = static_cast<int16_t>(400 + k);
            w.symbol = static_cast<int16_t>(18 + k);
            w.mode = static_cast<int16_t>(k % 3);
            m.wayp.push_back(w);
            ++k;
        }
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        for (int32_t i = 0; i <= m.wayp_max; ++i) model::waypl_einfueg(i, false);
    }
    void markieren(const std::vector<long>& zeilen) {
        platform::ListView& lv = model::state().Waypl2;
        for (long p = 1; p <= lv.Count(); ++p) lv.set_selected(p, false);
        for (long p : zeilen) lv.set_selected(p, true);
        model::wp_count_show();
    }
    std::vector<long> markiert() const {
        std::vector<long> r;
        const platform::ListView& lv = model::state().Waypl2;
        for (long p = 1; p <= lv.Count(); ++p)
            if (lv.Selected(p)) r.push_back(p);
        return r;
    }
    Names namen() const {
        Names r;
        for (const model::wayp_rec& w : model::state().wayp) r.push_back(w.name);
        return r;
    }

    std::unique_ptr<platform::Clipboard> vorher_;
};

TEST_F(Form1EditTest, CopyAndPasteBetweenTwoListsKeepEveryField) {
    fenster();
    liste({"ALPHA", "BRAVO", "CHARLY"});
    const std::vector<model::wayp_rec> original = model::state().wayp;
    // Rows in another order than the indexes: the copy follows the rows.
    model::state().Waypl2.sort_by(0);
    platform::ListView& lv = model::state().Waypl2;
    markieren({lv.Find("I2"), lv.Find("I0")});
    boxes_->answer(platform::vbOK);
    ui::B_kop_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(920, 2));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbInformation);
    const std::string text = platform::clipboard().text();
    EXPECT_EQ(text.rfind(model::clip_kopf_wp, 0), 0u);
    EXPECT_LT(text.find("ALPHA"), text.find("CHARLY"));

    // Another list: both come in with every field and marked.
    liste({"OTHER"});
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    ui::B_einfueg_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].title, app::res_txt(260));
    EXPECT_FALSE(formats::state().waypl_sperre);
    EXPECT_TRUE(model::state().wayp_geaendert);
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 2);
    EXPECT_EQ(namen(), (Names{"OTHER", "ALPHA", "CHARLY"}));
    for (int32_t i : {1, 2}) {
        const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
        const model::wayp_rec& o = original[i == 1 ? 0 : 2];
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.comment, o.comment);
        EXPECT_EQ(w.lat, o.lat);
        EXPECT_EQ(w.lon, o.lon);
        EXPECT_EQ(w.time, o.time);
        EXPECT_EQ(w.prox, o.prox);
        EXPECT_EQ(w.alt, o.alt);
        EXPECT_EQ(w.symbol, o.symbol);
        EXPECT_EQ(w.mode, o.mode);
        EXPECT_TRUE(model::wp_lv_selected(i));
    }
    EXPECT_FALSE(model::wp_lv_selected(0));
}

TEST_F(Form1EditTest, CopyWithNothingMarkedEmptiesTheClipboard) {
    fenster();
    liste({"ALPHA"});
    platform::clipboard().set_text("something");
    markieren({});
    boxes_->answer(platform::vbOK);
    ui::B_kop_Click();
    EXPECT_EQ(platform::clipboard().text(), "");
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(920, 0));
}

TEST_F(Form1EditTest, ADamagedTextIsAskedAboutAndCancelPastesNothing) {
    fenster();
    liste({"ALPHA"});
    markieren({1});
    boxes_->answer(platform::vbOK);
    ui::B_kop_Click();
    std::string text = platform::clipboard().text();
    text.replace(text.find("ALPHA"), 5, "ALPHO");
    platform::clipboard().set_text(text);
    liste({"OTHER"});
    boxes_->asked.clear();
    boxes_->answer(platform::vbCancel);
    ui::B_einfueg_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_NE(boxes_->asked[0].text.find(app::res_txt(569)), std::string::npos);
    EXPECT_EQ(namen(), (Names{"OTHER"}));
    EXPECT_FALSE(formats::state().waypl_sperre);
}

// A line that does not read (a field changed by hand, a copy cut short) is passed over: the
// lines before and after it come in, and the paste ends with its summary and, in the chosen
// language, how many lines it passed over.
TEST_F(Form1EditTest, ALineThatDoesNotReadIsPassedOverAndTheSummarySaysSo) {
    fenster();
    liste({"ALPHA", "BRAVO", "CHARLY"});
    markieren({1, 2, 3});
    boxes_->answer(platform::vbOK);
    ui::B_kop_Click();
    const std::string text = platform::clipboard().text();
    const std::string body = text.substr(text.find("\r\n") + 2);
    // A field that is no number, the checksum made to match.
    auto verdorben = [&body](const std::vector<std::string>& namen) {
        std::string b = body;
        for (const std::string& n : namen) {
            const std::string vor = n + "\tc " + n + "\t";
            b.insert(b.find(vor) + vor.size(), "x");
        }
        return model::clip_text(model::clip_kopf_wp, b);
    };
    struct Fall {
        const char* was;
        std::string zwischenablage;
        bool pruefsumme_falsch;  // the damaged-text question comes first, answered OK
        Names danach;
        int uebergangen;
        int16_t sprache;
    };
    // The copy cut in the middle of its last line, as a truncated transfer leaves it.
    const std::string abgeschnitten = text.substr(0, text.find("CHARLY\tc CHARLY\t") + 18);
    const Fall faelle[] = {
        {"the last line", verdorben({"CHARLY"}), false, {"OTHER", "ALPHA", "BRAVO"}, 1, 0},
        {"the first line", verdorben({"ALPHA"}), false, {"OTHER", "BRAVO", "CHARLY"}, 1, 0},
        {"two lines, in German", verdorben({"ALPHA", "CHARLY"}), false, {"OTHER", "BRAVO"}, 2, 1},
        {"a copy cut short", abgeschnitten, true, {"OTHER", "ALPHA", "BRAVO"}, 1, 0},
        {"a copy cut short, in German", abgeschnitten, true, {"OTHER", "ALPHA", "BRAVO"}, 1, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        app::state().sprache = f.sprache;
        platform::clipboard().set_text(f.zwischenablage);
        liste({"OTHER"});
        model::wp_count_show();
        model::state().wayp_geaendert = false;
        boxes_->asked.clear();
        if (f.pruefsumme_falsch) boxes_->answer(platform::vbOK);
        boxes_->answer(platform::vbOK); // the summary
        ui::B_einfueg_Click();
        ASSERT_EQ(boxes_->asked.size(), f.pruefsumme_falsch ? 2u : 1u);
        const platform::ScriptedBoxes::Asked& summe = boxes_->asked.back();
        EXPECT_EQ(summe.title, app::res_txt(260));
        EXPECT_EQ(summe.flags, platform::vbInformation);
        EXPECT_EQ(summe.text.find(" in B_einf\xFCg_Click"), std::string::npos);
        const std::string zeilen =
            f.uebergangen == 1 ? (f.sprache ? "Eine Zeile des Zwischenablagetexts lie\xDF sich nicht lesen und wurde \xFC" "bergangen."
                                            : "One line of the clipboard text could not be read and was passed over.")
                               : (f.sprache ? "2 Zeilen des Zwischenablagetexts lie\xDF" "en sich nicht lesen und wurden \xFC" "bergangen."
                                            : "2 lines of the clipboard text could not be read and were passed over.");
        ASSERT_GE(summe.text.size(), zeilen.size() + 2);
        EXPECT_EQ(summe.text.substr(summe.text.size() - zeilen.size() - 2), "\r\n" + zeilen);
        // Above it the summary of the waypoints added.
        EXPECT_NE(summe.text.rfind("\r\n"), 0u);
        EXPECT_EQ(namen(), f.danach);
        EXPECT_TRUE(model::state().wayp_geaendert);
        EXPECT_FALSE(formats::state().waypl_sperre);
        // The count says the new number.
        const std::string anz = model::standin().form1.anz;
        EXPECT_EQ(anz.substr(anz.size() - 1), std::to_string(f.danach.size()));
    }
    app::state().sprache = 0;

    // Nothing that reads: nothing new, the list unchanged, and the line passed over named.
    platform::clipboard().set_text(model::clip_text(model::clip_kopf_wp, "ALPHA\tc\tx\r\n"));
    liste({"OTHER"});
    model::state().wayp_geaendert = false;
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    ui::B_einfueg_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2870) + "\r\n" + app::res_txt(10131));
    EXPECT_EQ(namen(), (Names{"OTHER"}));
    EXPECT_FALSE(model::state().wayp_geaendert);
}

// A clipboard line of a waypoint at lat, lon degrees, with the comment "c " and its name.
std::string zeile(const std::string& name, double lat, double lon) {
    return name + "\tc " + name + "\t" + std::to_string(semi(lat)) + "\t" + std::to_string(semi(lon)) +
           "\t0\t0\t0\t18\r\n";
}

// Counts what the list tells its window: single rows added or removed, and resets.
struct Zeilenmeldungen : platform::ListViewObserver {
    int einzeln = 0;
    int neu = 0;
    void lv_about_to_insert(long) override { ++einzeln; }
    void lv_about_to_remove(long) override { ++einzeln; }
    void lv_about_to_reset() override { ++neu; }
};

// A paste brings its rows into the list in one go: the window is told once that its rows
// changed, not row by row, which for the marked rows of a long paste costs the square of their
// number. Duplicates are still asked and handled line by line; the pasted rows end up marked
// and the others not, and the count below the list says so.
TEST_F(Form1EditTest, APasteBringsItsRowsInOneGoAndStillAsksEachDuplicate) {
    form1test::TestForm1& f = fenster();
    liste({"ALPHA", "BRAVO", "CHARLY"});
    markieren({1, 2, 3});
    std::string body;
    for (int i = 0; i < 300; ++i) {
        if (i == 100) body += zeile("ALPHA", 47.3, -8.5); // moved: asked, replaced
        if (i == 200) body += zeile("BRAVO", 47.4, -8.5); // moved: asked, the old one kept
        body += zeile("P" + std::to_string(i), 10 + i * 0.01, 20);
    }
    platform::clipboard().set_text(model::clip_text(model::clip_kopf_wp, body));
    auto q = std::make_unique<model::ScriptedEinfuegQ>();
    model::ScriptedEinfuegQ* frage = q.get();
    for (const int16_t wahl : {1, 0}) { // replace, keep the old one
        model::ScriptedEinfuegQ::Answer a;
        a.wp_sel = wahl;
        frage->answer(a);
    }
    std::unique_ptr<model::EinfuegQ> frage_vorher = model::set_einfueg_q(std::move(q));
    Zeilenmeldungen meldungen;
    platform::ListView& lv = model::state().Waypl2;
    lv.add_observer(&meldungen);
    boxes_->answer(platform::vbOK);
    ui::B_einfueg_Click();
    lv.remove_observer(&meldungen);
    ASSERT_EQ(frage->shown.size(), 2u);
    model::set_einfueg_q(std::move(frage_vorher));
    EXPECT_EQ(meldungen.einzeln, 0);
    EXPECT_EQ(meldungen.neu, 1);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].title, app::res_txt(260));

    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 302);
    EXPECT_EQ(m.wayp[0].lat, semi(47.3));
    EXPECT_EQ(m.wayp[1].lat, semi(47.11));
    ASSERT_EQ(lv.Count(), 303);
    int falsch = 0;
    for (long p = 1; p <= lv.Count(); ++p) {
        const std::string& name = m.wayp[static_cast<size_t>(model::lv_wp_index(static_cast<int32_t>(p - 1)))].name;
        if (lv.Selected(p) != (name != "BRAVO" && name != "CHARLY")) ++falsch;
    }
    EXPECT_EQ(falsch, 0);
    EXPECT_EQ(model::standin().form1.anz, "301 /303");
    // The row of the last line stands in the window's view, which has all rows by then.
    EXPECT_EQ(lv.last_ensure_visible(), model::row_key(302));
    const int unten = static_cast<int>(lv.Find(model::row_key(302))) - 1;
    EXPECT_TRUE(f.Waypl2->viewport()->rect().intersects(f.Waypl2->visualRect(f.Waypl2->model()->index(unten, 0))));
}

// A long paste runs as a job: the job window shows how many lines are in, and its Cancel ends
// the paste there. The lines pasted before stay, marked, the summary says that the paste was
// stopped, and the count below the list agrees. Without Cancel every line comes in.
TEST_F(Form1EditTest, ALongPasteShowsItsProgressAndCancelKeepsTheLinesPastedBefore) {
    fenster();
    ui::JobWindowsScope jobs;
    const int n = 6000;
    std::string body;
    for (int i = 0; i < n; ++i) body += zeile("P" + std::to_string(i), 10 + (i % 100) * 0.01, 20 + (i / 100) * 0.01);
    const std::string text = model::clip_text(model::clip_kopf_wp, body);
    for (const bool abbrechen : {true, false}) {
        SCOPED_TRACE(abbrechen ? "Cancel" : "to the end");
        liste({"OTHER"});
        model::wp_count_show();
        platform::clipboard().set_text(text);
        boxes_->asked.clear();
        // Every pump of events is a second later, so that each shows the progress.
        platform::ScriptedTime uhr(1000.0, 1.0);
        std::vector<std::string> fortschritt;
        int32_t bei_klick = -1;
        uhr.immer = [&] {
            fortschritt.push_back(app::job_windows().anz_text());
            if (abbrechen && bei_klick < 0 && model::state().wayp_max >= 2500) {
                bei_klick = model::state().wayp_max;
                jobs.window().Abbr->click();
            }
        };
        // The summary box: the count below the list already says what the list holds.
        std::string anz_bei_summe;
        const auto unerwartet = boxes_->on_unexpected;
        boxes_->on_unexpected = [&anz_bei_summe](const std::string&) { anz_bei_summe = model::standin().form1.anz; };
        ui::B_einfueg_Click();
        boxes_->on_unexpected = unerwartet;
        const int32_t gepastet = abbrechen ? bei_klick : n;
        ASSERT_GT(gepastet, 0);
        EXPECT_EQ(model::state().wayp_max, gepastet);
        const std::string zeilen = formats::zahl(n);
        EXPECT_NE(std::find(fortschritt.begin(), fortschritt.end(), app::res_txt(10260, " 1000", zeilen)),
                  fortschritt.end());
        ASSERT_EQ(boxes_->asked.size(), 1u);
        const std::string& summe = boxes_->asked[0].text;
        EXPECT_EQ(summe.rfind(app::res_txt(2000, formats::zahl(gepastet)), 0), 0u) << summe;
        const std::string gestoppt = "\r\n" + app::res_txt(10261);
        EXPECT_EQ(summe.size() > gestoppt.size() && summe.substr(summe.size() - gestoppt.size()) == gestoppt, abbrechen)
            << summe;
        const std::vector<long> rows = markiert();
        EXPECT_EQ(rows.size(), static_cast<size_t>(gepastet));
        EXPECT_TRUE(rows.empty() || rows.front() == 2);
        EXPECT_EQ(anz_bei_summe, std::to_string(gepastet) + " /" + std::to_string(gepastet + 1));
        EXPECT_EQ(model::standin().form1.anz, anz_bei_summe);
        EXPECT_TRUE(model::state().wayp_geaendert);
        EXPECT_FALSE(formats::state().waypl_sperre);
    }
}

TEST_F(Form1EditTest, CutAndDeleteKeepTheRoutesConsistent) {
    form1test::TestForm1& f = fenster();
    liste({"ALPHA", "BRAVO", "CHARLY"});
    model::ModelState& m = model::state();
    m.route.resize(1);
    m.route[0].keys = "ALPHA$BRAVO$CHARLY$";
    m.route_max = 0;
    markieren({2});
    boxes_->answer(platform::vbOK); // copied
    boxes_->answer(platform::vbOK); // delete BRAVO?
    boxes_->answer(platform::vbOK); // it is used in route 1
    ui::B_aus_Click(f);
    EXPECT_EQ(namen(), (Names{"ALPHA", "CHARLY"}));
    EXPECT_EQ(m.route[0].keys, "ALPHA$CHARLY$");
    EXPECT_NE(platform::clipboard().text().find("BRAVO"), std::string::npos);
    // Delete by the key of the list, the routes follow again.
    markieren({1});
    boxes_->answer(platform::vbOK);
    boxes_->answer(platform::vbOK);
    f.edit_befehl(46);
    EXPECT_EQ(namen(), (Names{"CHARLY"}));
    EXPECT_EQ(m.route[0].keys, "CHARLY$");
    EXPECT_EQ(m.Waypl2.Count(), 1);
}

TEST_F(Form1EditTest, TheMenuIsEnabledByTheClipboardAndTheMarks) {
    form1test::TestForm1& f = fenster();
    liste({"A", "B", "C"});
    auto an = [&f](const char* name) { return f.findChild<QAction*>(name)->isEnabled(); };
    platform::clipboard().set_text("plain text");
    markieren({1});
    ui::bbb_Click(f);
    EXPECT_FALSE(an("B_einfueg"));
    EXPECT_FALSE(an("B_test"));
    EXPECT_FALSE(an("row"));
    markieren({1, 3});
    boxes_->answer(platform::vbOK);
    ui::B_kop_Click();
    ui::bbb_Click(f);
    EXPECT_TRUE(an("B_einfueg"));
    EXPECT_TRUE(an("B_test"));
    EXPECT_TRUE(an("row"));
    EXPECT_TRUE(an("mark_recover"));
    // A track on the clipboard can be tested, not pasted.
    platform::clipboard().set_text(model::clip_text(model::clip_kopf_track, "1\r\n"));
    ui::bbb_Click(f);
    EXPECT_FALSE(an("B_einfueg"));
}

TEST_F(Form1EditTest, MarkingAllInvertingAndAGroup) {
    fenster();
    liste({"A", "B", "C", "D", "E"});
    ui::B_alle_Click();
    EXPECT_EQ(markiert(), (std::vector<long>{1, 2, 3, 4, 5}));
    EXPECT_EQ(model::state().wayp_markiert, 5);
    markieren({2, 4});
    ui::mark_inv_Click();
    EXPECT_EQ(markiert(), (std::vector<long>{1, 3, 5}));
    EXPECT_FALSE(formats::state().waypl_sperre);

    struct Fall {
        const char* was;
        int32_t akt;
        std::string antwort;
        std::vector<long> erwartet;
        int beeps;
    };
    const Fall faelle[] = {
        {"two from the current row", 1, "2", {2, 3}, 0},
        {"the group ends at the last row", 4, "100", {5}, 0},
        {"size one", 2, "1", {3}, 0},
        {"a negative size unmarks all", 0, "-3", {}, 0},
        {"beyond the 16-bit range: refused, marks stay", 0, "40000", {1, 3}, 1},
        {"no current waypoint", -1, "2", {1, 3}, 1},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.was);
        markieren({1, 3});
        model::state().wayp_akt = c.akt;
        boxes_->beeps = 0;
        boxes_->answer_input(c.antwort);
        ui::mark_g_Click();
        EXPECT_EQ(markiert(), c.erwartet);
        EXPECT_EQ(boxes_->beeps, c.beeps);
    }
    // Cancel (an empty answer) changes nothing.
    markieren({1});
    boxes_->answer_input("");
    ui::mark_g_Click();
    EXPECT_EQ(markiert(), (std::vector<long>{1}));
}

TEST_F(Form1EditTest, RestoredMarksFollowTheWaypointsThroughASort) {
    fenster();
    liste({"D", "B", "A", "C"});
    markieren({1, 2}); // D and B
    model::state().Waypl2.sort_by(0); // rows now A B C D
    markieren({});
    ui::mark_recover_Click();
    std::vector<std::string> gewaehlt;
    const platform::ListView& lv = model::state().Waypl2;
    for (long p : markiert()) gewaehlt.push_back(lv.Text(p));
    EXPECT_EQ(gewaehlt, (Names{"B", "D"}));
    EXPECT_EQ(lv.last_ensure_visible(), lv.Key(4));
}

} // namespace
