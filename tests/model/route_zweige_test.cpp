// The leg commands on fixture routes: removing, reversing, optimising, renaming by a pattern,
// carrying the marks, and copying and pasting legs with their per-leg data through the
// clipboard; the job that fills a row of waypoints between two marked ones.
#include "model/route_zweige.h"

#include <memory>

#include "app/finbox.h"
#include "model/clipboard.h"
#include "model/route_befehle.h"
#include "model/wp_reihe.h"
#include "platform/clipboard.h"
#include "route_fixture.h"
#include "support/language_texts.h"

namespace {

using routetest::RouteTest;

// Runs the leg commands against a clipboard held in memory, so that the system's own is neither
// read nor changed. A question that a test has not provided an answer for fails that test, which
// is how "no question is asked" gets checked.
class RouteZweige : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        // set_clipboard hands back the clipboard used so far. It is kept here and put back in
        // TearDown, otherwise later tests would go on with this one.
        alt_ = platform::set_clipboard(std::make_unique<platform::MemoryClipboard>());
        app::state().gps_name_len = 10;
        boxes->on_unexpected = [](const std::string& t) { ADD_FAILURE() << "unexpected question: " << t; };
    }
    void TearDown() override {
        platform::set_clipboard(std::move(alt_));
        RouteTest::TearDown();
    }
    // Waypoints named by the letters, 1 km apart along a meridian.
    void punkte(const std::string& namen) {
        // 0.0089932 degrees of latitude times 111.195 km per degree is 1 km. The letters get the
        // indices 0, 1, 2 and so on, in the order given.
        for (size_t i = 0; i < namen.size(); ++i)
            add_wp(std::string(1, namen[i]), 50.0 + static_cast<double>(i) * 0.0089932, 8.0);
    }
    // A route through the named points, speeds 1.. and instructions a.. by point.
    int32_t route_durch(const std::string& namen, const std::string& extra = "") {
        // Each value follows from the letter, not from the position: B always has speed 2 and
        // instruction b. After a command the lists therefore tell whose values went where. `extra`
        // is added to the speeds only, as an item beyond the last point.
        std::string k, sp, in;
        for (char c : namen) {
            k += std::string(1, c) + "$";
            sp += std::to_string(c - 'A' + 1) + "$";
            in += std::string(1, static_cast<char>(c - 'A' + 'a')) + "$";
        }
        return add_route("R", k, sp + extra, "", in);
    }
    // Mode -1 leaves the insertion row on the final row and that row marked, so tests choose their
    // own marks afterwards.
    void oeffnen(int32_t r) {
        open_routes(r);
        model::Route_set_W_Liste(-1);
    }
    // Rows count from 0 like the route's points, the list's own from 1. route_w_felder must
    // follow, because set_selected alone does not bring route_mark_von and route_mark_bis in line
    // with the new marks.
    void mark(std::initializer_list<long> rows) {
        for (long p = 1; p <= legs().Count(); ++p) legs().set_selected(p, false);
        for (long r : rows) legs().set_selected(r + 1, true);
        model::route_w_felder();
    }
    // Looks the route up on every call, so it shows the state after the latest command.
    const model::route_rec& r0() { return model::state().route[0]; }
    std::string ablage() { return platform::clipboard().text(); }

    std::unique_ptr<platform::Clipboard> alt_;
};

TEST_F(RouteZweige, RemovingLegsKeepsEachPointsValues) {
    punkte("ABCDE");
    route_durch("ABCDE", "9$");
    oeffnen(0);
    // B and D go. Their items have to leave every list along with the keys, or C and E would take
    // over the values of their neighbours.
    mark({1, 3});
    boxes->answer(platform::vbOK);
    model::m_w_entf_Click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1695, 2));
    EXPECT_EQ(r0().keys, "A$C$E$");
    EXPECT_EQ(r0().speeds, "1$3$5$9$"); // the item beyond the last point stays
    EXPECT_EQ(r0().instr, "a$c$e$");
    // The insertion row moves to where the first removed leg stood.
    EXPECT_EQ(model::state().route_zeile, 1);
    EXPECT_TRUE(model::state().wayp_geaendert);

    // One leg: no question.
    mark({0});
    // No answer is provided: a box would be reported as unexpected, and the count of boxes stays
    // at 1.
    model::m_w_entf_Click();
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(r0().keys, "C$E$");
}

TEST_F(RouteZweige, RemovingAllLegsCountsOnlyRoutePoints) {
    punkte("ABCD");
    route_durch("ABCD", "9$");
    oeffnen(0);
    model::zweige_alle_markieren(); // the final row is marked too
    // Cancelling has to keep the marks too, since the second click removes all legs without
    // marking them again.
    boxes->answer(platform::vbCancel);
    model::m_w_entf_Click();
    // Five rows are marked, but the question counts the four points.
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(1695, 4));
    EXPECT_EQ(r0().keys, "A$B$C$D$"); // cancelled
    boxes->answer(platform::vbOK);
    model::m_w_entf_Click();
    EXPECT_EQ(r0().keys, "");
    // The speed for a leg yet to come is not tied to a point and outlives all of them.
    EXPECT_EQ(r0().speeds, "9$");
}

TEST_F(RouteZweige, ReversingTheMarkedBlock) {
    punkte("ABCDE");
    route_durch("ABCDE", "9$");
    oeffnen(0);
    // The block B, C, D is turned round between A and E, which stay. Speeds 2, 3, 4 become 4, 3, 2
    // along with their points.
    mark({1, 2, 3});
    model::m_w_umk_Click();
    EXPECT_EQ(r0().keys, "A$D$C$B$E$");
    EXPECT_EQ(r0().speeds, "1$4$3$2$5$"); // the item beyond the last point is not carried over
    EXPECT_EQ(r0().instr, "a$d$c$b$e$");
    // The marks stay on the positions of the block, so a second click would turn it back.
    EXPECT_TRUE(legs().Selected(2) && legs().Selected(3) && legs().Selected(4));

    // One point alone cannot be reversed, and marks with a gap form no block. Both are refused
    // with the same message and leave the route as it was. mark() takes a braced list and no
    // vector, so its steps are written out here.
    for (auto marks : {std::vector<long>{2}, std::vector<long>{1, 3}}) {
        for (long p = 1; p <= legs().Count(); ++p) legs().set_selected(p, false);
        for (long r : marks) legs().set_selected(r + 1, true);
        model::route_w_felder();
        boxes->answer(platform::vbOK);
        model::m_w_umk_Click();
        EXPECT_EQ(boxes->asked.back().text, app::res_txt(3335));
    }
    EXPECT_EQ(r0().keys, "A$D$C$B$E$");
}

TEST_F(RouteZweige, OptimisingNeedsFourPoints) {
    punkte("ABC");
    route_durch("ABC");
    oeffnen(0);
    // All three points are marked, one fewer than needed. The refusal uses the same text as the
    // one for reversing.
    mark({0, 1, 2});
    boxes->answer(platform::vbOK);
    model::m_w_opt_Click();
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(3335));
    EXPECT_EQ(r0().keys, "A$B$C$");
}

// Stands in for the input box and gives the prepared answers in order, one per question.
class ScriptedFinbox : public app::FinboxImpl {
public:
    std::vector<std::string> antworten;
    int gefragt = 0;
    std::string ask(const app::FinboxFrage&) override {
        ++gefragt;
        // With no answers left it returns an empty string, which the rename command treats as no
        // pattern given.
        if (antworten.empty()) return "";
        std::string a = antworten.front();
        antworten.erase(antworten.begin());
        return a;
    }
};

TEST_F(RouteZweige, RenamingByAPatternInTwoPasses) {
    add_wp("W1", 50.0, 8.0);
    add_wp("W2", 50.01, 8.0);
    add_wp("W3", 50.02, 8.0);
    add_wp("0002", 50.03, 8.0);
    add_wp("X&Y", 50.04, 8.0); // an unmarked name with "&" is no provisional name
    add_route("R", "W1$W2$W3$X&Y$");
    oeffnen(0);
    mark({0, 1, 2});
    // The unique_ptr passed to set_finbox_impl becomes the owner. The plain pointer is for
    // preparing the answers and must not be used once the former box is back.
    auto* fb = new ScriptedFinbox;
    // Counting starts at 0001. 0002 belongs to a waypoint that is not marked, so the second and
    // third marked ones get 0003 and 0004.
    fb->antworten = {"0001"};
    auto alt = app::set_finbox_impl(std::unique_ptr<app::FinboxImpl>(fb));
    model::m_w_rename_Click();
    app::set_finbox_impl(std::move(alt));
    const model::ModelState& s = model::state();
    EXPECT_EQ(s.wayp[0].name, "0001");
    EXPECT_EQ(s.wayp[1].name, "0003");
    EXPECT_EQ(s.wayp[2].name, "0004");
    EXPECT_EQ(s.wayp[4].name, "X&Y");
    // Route keys are waypoint names, so they have to change together with the names; the row in
    // the main list follows as well.
    EXPECT_EQ(r0().keys, "0001$0003$0004$X&Y$");
    EXPECT_EQ(s.Waypl2.Text(1), "0001");
    EXPECT_TRUE(s.wayp_geaendert);
}

TEST_F(RouteZweige, RenamingAWaypointOfOtherRoutes) {
    add_wp("W1", 50.0, 8.0);
    add_wp("W2", 50.01, 8.0);
    add_route("R", "W1$W2$");
    // W1 is in this route too, which is why the command asks before renaming it.
    add_route("S", "W2$W1$");
    struct Fall {
        int antwort;
        const char* name;
        const char* andere;
    };
    // With Yes the new name goes into the other route's keys as well. With No the waypoint keeps
    // its name and the other route stays as it is.
    for (const Fall& f : {Fall{platform::vbYes, "N1", "W2$N1$"}, Fall{platform::vbNo, "W1", "W2$W1$"}}) {
        // The first case renames W1 for good, so names and keys are put back before each one.
        model::state().wayp[0].name = "W1";
        model::state().route[0].keys = "W1$W2$";
        model::state().route[1].keys = "W2$W1$";
        oeffnen(0);
        mark({0});
        auto* fb = new ScriptedFinbox;
        fb->antworten = {"N1"};
        auto alt = app::set_finbox_impl(std::unique_ptr<app::FinboxImpl>(fb));
        boxes->answer(f.antwort);
        model::m_w_rename_Click();
        app::set_finbox_impl(std::move(alt));
        EXPECT_EQ(model::state().wayp[0].name, f.name);
        EXPECT_EQ(model::state().route[1].keys, f.andere);
        EXPECT_EQ(boxes->asked.back().text, app::res_txt(3243, "W1"));
    }
}

TEST_F(RouteZweige, RenamingWithoutAPatternChangesNothing) {
    punkte("AB");
    route_durch("AB");
    oeffnen(0);
    mark({0});
    // A box without prepared answers returns an empty string: one beep, no new name, and the data
    // does not count as changed.
    auto alt = app::set_finbox_impl(std::make_unique<ScriptedFinbox>());
    model::m_w_rename_Click();
    app::set_finbox_impl(std::move(alt));
    EXPECT_EQ(boxes->beeps, 1);
    EXPECT_EQ(model::state().wayp[0].name, "A");
    EXPECT_FALSE(model::state().wayp_geaendert);
}

TEST_F(RouteZweige, CarryingTheMarks) {
    punkte("ABCD");
    // Rows 1 and 3 are both B, which is row 2 of the main list. C is in the main list but not in
    // the route.
    route_durch("ABDB");
    oeffnen(0);
    mark({1, 3});
    model::m_w_mark_Click();
    const platform::ListView& main = model::state().Waypl2;
    EXPECT_TRUE(main.Selected(2));
    EXPECT_EQ(main.selected_count(), 1); // two legs of one waypoint mark one row
    EXPECT_EQ(model::state().wayp_akt, 1);

    // The other direction: D alone is marked in the main list, and its leg is row 2 of the route.
    // The marks set on the legs before are replaced, not added to.
    model::state().Waypl2.set_selected(2, false);
    model::state().Waypl2.set_selected(4, true); // D
    model::m_w_markw_Click();
    EXPECT_FALSE(legs().Selected(2));
    EXPECT_TRUE(legs().Selected(3));
    EXPECT_FALSE(legs().Selected(5)); // the final row
    EXPECT_EQ(model::state().route_zeile, 2);
    EXPECT_EQ(model::state().route_mark_von, 2);
}

TEST_F(RouteZweige, OpeningTheFinalRowBeeps) {
    punkte("AB");
    add_route("R", "A$B$");
    oeffnen(0);
    // Changed behind the list's back, so that the route has a key without a waypoint. With three
    // points, row 3 is now the final row, row 2 is the unknown Z and row 1 is B; the first two
    // beep, the third opens.
    model::state().route[0].keys = "A$B$Z$"; // Z was deleted from the list
    model::state().route_zeile = 3;
    EXPECT_FALSE(model::m_w_open_waypoint());
    model::state().route_zeile = 2;
    EXPECT_FALSE(model::m_w_open_waypoint());
    model::state().route_zeile = 1;
    EXPECT_TRUE(model::m_w_open_waypoint());
    EXPECT_EQ(model::state().wayp_akt, 1);
    EXPECT_EQ(boxes->beeps, 2);
}

TEST_F(RouteZweige, CopyAndPasteKeepThePerLegValues) {
    punkte("ABCD");
    add_route("R", "A$B$C$D$", "$2$3$4$", "$-2$$5$", "$b$c$d$");
    oeffnen(0);
    // B and D are copied, so item 1 and item 3 of each list go along: speeds 2 and 4, corrections
    // -2 and 5, instructions b and d. The items of A and C stay behind.
    mark({1, 3});
    model::m_w_kop_Click();
    const std::string text = ablage();
    ASSERT_EQ(text.rfind("Pelmoro waypoints\t", 0), 0u);
    const std::string body = text.substr(text.find("\r\n") + 2);
    // The first line is the header, which clip_text builds from the body; building it anew must
    // give the same text.
    EXPECT_EQ(text, model::clip_text(model::clip_kopf_wp, body));
    // Each waypoint line brings its own line end, so the "\r\n" in front of the speeds makes an
    // empty line. It separates the waypoints from the three lists.
    EXPECT_EQ(body, model::wp_clip_zeile(1) + model::wp_clip_zeile(3) + "\r\n2$4$\r\n-2$5$\r\nb$d$");

    // Paste into A, C in front of C.
    model::state().route[0] = model::route_rec{};
    add_route("T", "A$C$", "$3$", "$$", "$c$");
    oeffnen(1);
    // Row 1 is C, and pasting puts the legs in front of the insertion row. C keeps its speed 3 and
    // its instruction, now as the fourth item.
    model::state().route_zeile = 1;
    model::m_w_einf_Click();
    const model::route_rec& t = model::state().route[1];
    EXPECT_EQ(t.keys, "A$B$D$C$");
    EXPECT_EQ(t.speeds, "$2$4$3$");
    EXPECT_EQ(t.korr, "$-2$5$$");
    EXPECT_EQ(t.instr, "$b$d$c$");
    // The pasted legs are marked, the old ones are not.
    EXPECT_TRUE(legs().Selected(2) && legs().Selected(3));
    EXPECT_FALSE(legs().Selected(1) || legs().Selected(4));
    EXPECT_EQ(model::state().wayp_max, 3); // B and D were in the list already
    EXPECT_TRUE(model::state().wayp_geaendert);
}

// A copy whose lines were damaged on the way (a field changed by hand, the text cut short):
// the lines that read become legs, each with the speed, correction and instruction of its own
// line, the others are passed over with their items, and the summary says how many, in the
// chosen language. Nothing that reads gives the empty paste's box with that count. No
// internal error text either way.
TEST_F(RouteZweige, APasteLeavesOutTheLinesThatDoNotReadWithTheirPerLegValues) {
    punkte("ABCDEF");
    add_route("R", "A$B$C$D$E$F$", "$2$3$4$5$$", "$-2$-3$-4$-5$$", "$b$c$d$e$$");
    oeffnen(0);
    mark({1, 2, 3, 4});
    model::m_w_kop_Click();
    const std::string text = ablage();
    const std::string body = text.substr(text.find("\r\n") + 2);
    // The positions of the items matter below, so the lists are checked before the text is
    // damaged: item n belongs to copied line n.
    ASSERT_EQ(body.substr(body.find("\r\n\r\n")), "\r\n\r\n2$3$4$5$\r\n-2$-3$-4$-5$\r\nb$c$d$e$");
    // Each named line gets a latitude that is no number; the checksum is made to match.
    auto verdorben = [&body](const std::string& namen) {
        std::string b = body;
        for (char n : namen) {
            const std::string vor = std::string(1, n) + "\t";
            // The first waypoint line has no line end in front of it, so a name that is not found
            // that way is taken to start at 0. This holds for B, the first line copied.
            const size_t zeile = b.find("\r\n" + vor) == std::string::npos ? 0 : b.find("\r\n" + vor) + 2;
            // The second tab of the line ends its second field. The "x" goes in right after it, at
            // the start of the latitude.
            const size_t feld = b.find('\t', b.find('\t', zeile) + 1);
            b.insert(feld + 1, "x");
        }
        // With a checksum that fits, the text gets past the check of the whole and the damage is
        // met while reading the single lines.
        return model::clip_text(model::clip_kopf_wp, b);
    };
    struct Fall {
        const char* was;
        std::string namen;
        int16_t sprache;
        std::string keys, speeds, korr, instr;
        const char* meldung;
    };
    // With C and E damaged, B and D remain and bring 2 and 4, not the first two items 2 and 3. The
    // German texts are in a single-byte character set. A literal is split where a letter from a to
    // f follows the escape, because "\xFCb" would be read as one longer number.
    const Fall faelle[] = {
        {"two lines", "CE", 0, "A$B$D$F$", "$2$4$$", "$-2$-4$$", "$b$d$$",
         "2 lines of the clipboard text could not be read and were passed over."},
        {"one line, in German", "B", 1, "A$C$D$E$F$", "$3$4$5$$", "$-3$-4$-5$$", "$c$d$e$$",
         "Eine Zeile des Zwischenablagetexts lie\xDF sich nicht lesen und wurde \xFC" "bergangen."},
        {"every line, in German", "BCDE", 1, "A$F$", "$$", "$$", "$$",
         "4 Zeilen des Zwischenablagetexts lie\xDF" "en sich nicht lesen und wurden \xFC" "bergangen."},
    };
    // The language file where a change of language reads it again.
    testsupport::ShippedTextsFolder texte;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        app::state().sprache = f.sprache;
        model::state().route[0] = model::route_rec{};
        add_route("T", "A$F$", "$$", "$$", "$$");
        // Every case adds one more route T, so its index is taken from route_max.
        const int32_t t = model::state().route_max;
        oeffnen(t);
        model::state().route_zeile = 1;
        platform::clipboard().set_text(verdorben(f.namen));
        // The boxes of earlier cases are dropped, so that exactly one box is expected per case.
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        model::m_w_einf_Click();
        ASSERT_EQ(boxes->asked.size(), 1u);
        const platform::ScriptedBoxes::Asked& box = boxes->asked[0];
        // Keys left at A and F mean that no line could be read. The box then starts with the text
        // for an empty paste and is critical; otherwise it is an information with the count alone.
        const bool nichts = f.keys == "A$F$";
        EXPECT_EQ(box.text, nichts ? app::res_txt(2870) + "\r\n" + f.meldung : std::string(f.meldung));
        EXPECT_EQ(box.flags, nichts ? platform::vbCritical : platform::vbInformation);
        if (!nichts) {
            EXPECT_EQ(box.title, app::res_txt(260));
        }
        const model::route_rec& r = model::state().route[static_cast<size_t>(t)];
        EXPECT_EQ(r.keys, f.keys);
        EXPECT_EQ(r.speeds, f.speeds);
        EXPECT_EQ(r.korr, f.korr);
        EXPECT_EQ(r.instr, f.instr);
        EXPECT_EQ(model::state().wayp_max, 5); // the pasted waypoints were in the list already
    }
    app::state().sprache = 0;
    // The text itself is not needed. Asking for one after the change back to language 0 lets the
    // texts be read again while `texte` still exists.
    app::res_txt(30);
}

TEST_F(RouteZweige, CopyWithoutMarksEmptiesTheClipboard) {
    punkte("AB");
    route_durch("AB");
    oeffnen(0);
    // Some content beforehand, so that an emptied clipboard can be told from one that was not
    // touched.
    platform::clipboard().set_text("something");
    mark({});
    model::m_w_kop_Click();
    EXPECT_EQ(ablage(), "");
    EXPECT_FALSE(model::zweige_einfuegbar());
}

TEST_F(RouteZweige, PastingWaypointsOfTheMainListIntoAFreshRoute) {
    punkte("ABCD");
    // The default name and no points, as a new route has them.
    add_route(app::res_txt(1700), "");
    oeffnen(0);
    platform::clipboard().set_text(model::wp_clip_text({0, 2, 3}));
    ASSERT_TRUE(model::zweige_einfuegbar());
    model::m_w_einf_Click();
    const model::route_rec& r = r0();
    EXPECT_EQ(model::dollar_items(r.keys).size(), 3u);
    // The main list's text brings no values for legs, yet each of the three points must get an
    // item, if an empty one, to keep the lists in step with the keys.
    EXPECT_EQ(r.speeds, "$$$");
    // The default name gives way to one made from the route's number.
    EXPECT_EQ(model::route_name(r), "<" + app::res_txt(1650) + "01?>");
}

TEST_F(RouteZweige, PasteRefusesADamagedText) {
    punkte("AB");
    route_durch("AB");
    oeffnen(0);
    std::string text = model::wp_clip_text({0});
    text[text.size() - 3] = 'X'; // the checksum no longer matches
    platform::clipboard().set_text(text);
    boxes->answer(platform::vbCancel);
    model::m_w_einf_Click();
    EXPECT_EQ(boxes->asked.back().text.find(app::res_txt(569)), 0u);
    EXPECT_EQ(r0().keys, "A$B$");

    // A text whose per-leg lists do not match its waypoints: they are fitted to them.
    const std::string body = model::wp_clip_zeile(1) + "\r\n7$8$9$\r\n\r\n";
    platform::clipboard().set_text(model::clip_text(model::clip_kopf_wp, body));
    // Behind B, the last point. Of the speeds 7, 8 and 9 one is used, since there is one waypoint;
    // the missing corrections become empty items.
    model::state().route_zeile = 2;
    model::m_w_einf_Click();
    EXPECT_EQ(r0().keys, "A$B$B$");
    EXPECT_EQ(r0().speeds, "1$2$7$");
    EXPECT_EQ(r0().korr, "$$$");
}

// Fills the way between two marked waypoints with new ones through fill_do, which takes the
// spacing in km and the number as one text with a tab between, one of the two left empty.
class WpReihe : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        use_datum_file();
        boxes->on_unexpected = [](const std::string& t) { ADD_FAILURE() << "unexpected question: " << t; };
    }
    // Two marked waypoints on a meridian, the given kilometres apart.
    void paar(double km, bool zweiter_naeher = false) {
        const int32_t a = add_wp("A", 50.0, 8.0);
        // 111.19492664 km is one degree of latitude on a sphere of radius 6371 km.
        const int32_t b = add_wp("B", 50.0 + km / 111.19492664, 8.0);
        // `dist` decides where the row starts: at the marked waypoint with the smaller value, A by
        // default and B with zweiter_naeher.
        model::state().wayp[static_cast<size_t>(a)].dist = zweiter_naeher ? 5.0f : 1.0f;
        model::state().wayp[static_cast<size_t>(b)].dist = zweiter_naeher ? 1.0f : 5.0f;
        model::state().Waypl2.set_selected(1, true);
        model::state().Waypl2.set_selected(2, true);
    }
    // Distances in km of the new waypoints from waypoint `von`.
    std::vector<double> abstaende(int32_t von) {
        std::vector<double> v;
        const model::ModelState& s = model::state();
        // A and B have the indices 0 and 1, so new waypoints start at 2. This does not hold once a
        // test adds others before the fill.
        for (int32_t i = 2; i <= s.wayp_max; ++i) {
            EXPECT_EQ(s.wayp[static_cast<size_t>(i)].comment, "&G");
            // Latitudes are whole numbers in which 2147483648 stands for 180 degrees. Rounding to
            // 0.01 km takes out their step size, so the lists can be compared for equality.
            v.push_back(std::round((s.wayp[static_cast<size_t>(i)].lat - s.wayp[static_cast<size_t>(von)].lat) /
                                   2147483648.0 * 180.0 * 111.19492664 * 100.0) / 100.0);
        }
        return v;
    }
};

TEST_F(WpReihe, CountAndSpacing) {
    struct Fall {
        double km;
        const char* abstand;
        const char* anzahl;
        std::vector<double> erwartet;
    };
    // Three points over 4 km make four parts of 1 km. With a spacing, points are set until the
    // other end is near: at 3.2 km the one at 3 is kept, at 3.05 km it would lie 50 m from B and
    // is left out. 0.8 fits four times, but the fourth would be B itself. The spacing may have a
    // decimal comma.
    const Fall faelle[] = {
        {4.0, "", "3", {1, 2, 3}},
        {3.2, "1", "", {1, 2, 3}},
        {3.05, "1", "", {1, 2}},
        {3.2, "0,8", "", {0.8, 1.6, 2.4}},
        {0.5, "1", "", {}},
    };
    for (const Fall& f : faelle) {
        // Takes away the waypoints of the case before, so that A and B get the indices 0 and 1
        // again.
        model::reset_state();
        model::standin().form1.sort = 0;
        paar(f.km);
        std::string p = std::string(f.abstand) + "\t" + f.anzahl;
        model::fill_do(p);
        EXPECT_EQ(abstaende(0), f.erwartet) << f.km << " " << f.abstand << f.anzahl;
        // In the last case nothing is added, and there is no waypoint 2 to look at.
        if (!f.erwartet.empty()) {
            EXPECT_EQ(model::state().wayp[2].name, "F-001");
            EXPECT_EQ(model::state().wayp[2].alt, model::alt_none);
            EXPECT_TRUE(model::state().wayp_geaendert);
        }
    }
}

TEST_F(WpReihe, StartsAtTheWaypointNearerToTheReferenceAndTakesFreeNames) {
    paar(4.0, true);
    // These take the first two names of the row, so the new waypoint, at index 4, has to be F-003.
    add_wp("F-001", 10.0, 10.0);
    add_wp("F-002", 11.0, 11.0);
    std::string p = "\t1";
    model::fill_do(p);
    const model::ModelState& s = model::state();
    ASSERT_EQ(s.wayp_max, 4);
    EXPECT_EQ(s.wayp[4].name, "F-003");
    // Halfway between the two, whichever end the row started at.
    EXPECT_NEAR((s.wayp[4].lat - s.wayp[1].lat) / 2147483648.0 * 180.0 * 111.19492664, -2.0, 0.01);
}

TEST_F(WpReihe, TwoWaypointsAtOnePlaceAreRefused) {
    // Without a distance there is no row to divide: one beep, and A and B remain the only
    // waypoints.
    paar(0.0);
    std::string p = "\t3";
    model::fill_do(p);
    EXPECT_EQ(model::state().wayp_max, 1);
    EXPECT_EQ(boxes->beeps, 1);
}

} // namespace
