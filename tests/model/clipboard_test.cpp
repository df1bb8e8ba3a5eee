/*
 * Checks the text form in which waypoints and tracks pass through the clipboard. A text is a
 * header, a TAB, a checksum and a line break, followed by the body, which for waypoints holds
 * lines of eight TAB-separated fields. The tests build such texts, put them on the clipboard and
 * follow them through the check of header and checksum, the parsing of the lines and the insertion
 * into the list. Scripted message boxes give the answers and record what was asked, so a box that
 * stays away is tested as well as one that appears.
 */
#include "route_fixture.h"

#include "model/clipboard.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/text.h"

namespace routetest {
namespace {

using model::state;

// Swaps the clipboard for the length of a test and holds the former one, which TearDown hands back
// before the base fixture is taken down.
class ClipboardTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        use_datum_file(); // pasted waypoints get their list rows, which show positions
        previous_ = platform::set_clipboard(nullptr);
    }
    void TearDown() override {
        platform::set_clipboard(std::move(previous_));
        RouteTest::TearDown();
    }
    // Stores the text exactly as given and computes no checksum, so a test can put a damaged or
    // foreign text there.
    void put(const std::string& t) { platform::clipboard().set_text(t); }
    std::unique_ptr<platform::Clipboard> previous_;
};

TEST_F(ClipboardTest, Checksum) {
    EXPECT_EQ(model::clip_checksum(""), 0);
    // Each step adds the character code and doubles the sum: (0 + 97) * 2 = 194, (194 + 98) * 2 =
    // 584, (584 + 99) * 2 = 1366.
    EXPECT_EQ(model::clip_checksum("abc"), 1366); // 194, 584, 1366
    // Doubling leaves the range after 30 characters and is folded back into it.
    const int32_t s = model::clip_checksum(std::string(5000, '\xFF'));
    EXPECT_LE(s, 1000000000);
    EXPECT_GE(s, -1000000000);
    EXPECT_EQ(model::clip_text("Pelmoro waypoints", "abc"), "Pelmoro waypoints\t1366\r\nabc");
}

TEST_F(ClipboardTest, WaypointLineFields) {
    add_wp("Hut", 47.5, 8.25, -32768, "   on the ridge  ");
    model::wayp_rec& w = state().wayp[0];
    w.mode = 2;
    w.symbol = 18;
    w.prox = 5;
    w.time = 123456;
    // The comment is trimmed, the altitude -32768 is written like any other number, and the last
    // field packs two values: mode 2 * 256 + symbol 18 = 530.
    EXPECT_EQ(model::wp_clip_zeile(0), "Hut\ton the ridge\t" + std::to_string(w.lat) + "\t" +
                                           std::to_string(w.lon) + "\t123456\t5\t-32768\t530\r\n");
    // A TAB or line break in a name or comment would break the line: it becomes a blank.
    w.name = "a\tb";
    w.comment = "x\r\ny";
    // Replacement is one for one, so CR LF gives two blanks and the text keeps its length.
    EXPECT_EQ(model::wp_clip_zeile(0).substr(0, 9), "a b\tx  y\t");
}

TEST_F(ClipboardTest, WaypointsCopiedAndPastedBackGiveTheSameRecords) {
    add_wp("Start", -33.9, 151.2, 12, "@AB1 first");
    add_wp("M\xFChle", 47.5, 8.25, model::alt_none, "  mill ");
    add_wp("Pass", 46.1, -7.5, 2469);
    state().wayp[1].mode = 1;
    state().wayp[1].symbol = 200;
    state().wayp[2].time = -86400;
    state().wayp[2].prox = 3;
    // The three records cover a tagged comment, a character outside ASCII, a missing altitude, a
    // negative time and southern and western positions.
    put(model::wp_clip_text({0, 1, 2}));
    const std::string body = model::clip_check(model::clip_fragen + model::clip_ohne_track);
    ASSERT_FALSE(body.empty());
    const std::vector<model::wayp_io_rec> recs = model::wp_clip_parse(body);
    ASSERT_EQ(recs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const model::wayp_rec& w = state().wayp[i];
        EXPECT_EQ(recs[i].name, w.name);
        // Copying trims the comment, so the pasted one equals the trimmed original and not the
        // original itself.
        EXPECT_EQ(recs[i].comment, platform::Trim(w.comment));
        EXPECT_EQ(recs[i].lat, w.lat);
        EXPECT_EQ(recs[i].lon, w.lon);
        EXPECT_EQ(recs[i].time, w.time);
        EXPECT_EQ(recs[i].prox, w.prox);
        EXPECT_EQ(recs[i].alt, w.alt);
        // For the second waypoint this is 1 * 256 + 200 = 456; a symbol above 255 would run into
        // the mode.
        EXPECT_EQ(recs[i].mode_symbol, w.mode * 256 + w.symbol);
    }
    // The check was told to ask, but the checksum fits the body, so no box appears.
    EXPECT_TRUE(boxes->asked.empty());
    // No waypoints: an empty text without a header.
    EXPECT_EQ(model::wp_clip_text({}), "");
}

TEST_F(ClipboardTest, HeaderKindsAndChecksumMismatch) {
    const std::string wp = model::clip_text(model::clip_kopf_wp, "A\t\t0\t0\t0\t0\t0\t0\r\n");
    const std::string tr = model::clip_text(model::clip_kopf_track, "1\r\n0\t0\t0\t0\t-1\t1\t\t0\r\n");
    // The modus is a sum of flags: 4 refuses a track and 8 refuses waypoints, so 6 (2 + 4) still
    // takes waypoints and 10 (2 + 8) still takes a track. A header must match as a whole; "Pelmoro
    // waypoint" without its last letter is foreign. An empty result means refused.
    struct Case { const char* what; std::string text; int modus; bool refused; } cases[] = {
        {"waypoints", wp, 6, false},
        {"waypoints refused", wp, 8, true},
        {"track", tr, 10, false},
        {"track refused", tr, 4, true},
        {"foreign text", "Some other text\r\n", 0, true},
        {"empty clipboard", "", 0, true},
        {"header of another program", "Pelmoro waypoint\t0\r\n", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.text);
        EXPECT_EQ(model::clip_check(c.modus).empty(), c.refused);
    }
    EXPECT_TRUE(boxes->asked.empty());

    // One changed character: asked; Cancel refuses, OK takes the edited text.
    std::string changed = wp;
    // Only the body changes. The header keeps the checksum of the old text, which is what makes
    // the two disagree.
    changed[changed.find("A\t")] = 'B';
    put(changed);
    boxes->answer(platform::vbCancel);
    EXPECT_EQ(model::clip_check(6), "");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(569));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbOKCancel + platform::vbCritical);
    boxes->answer(platform::vbOK);
    EXPECT_EQ(model::clip_check(6), "B\t\t0\t0\t0\t0\t0\t0\r\n");
    // Without flag 2 a mismatch is not asked.
    EXPECT_FALSE(model::clip_check(0).empty());

    // A checksum that is not a number is a failure of clip_check.
    put("Pelmoro waypoints\tabc\r\nA\r\n");
    boxes->answer(platform::vbOK);
    EXPECT_EQ(model::clip_check(6), "");
    EXPECT_EQ(boxes->asked.back().text, "Type mismatch clip_check");
}

TEST_F(ClipboardTest, Summaries) {
    const std::string lines = "One\t\t0\t0\t0\t0\t0\t0\r\nTwo\t\t0\t0\t0\t0\t0\t0\r\n";
    // The summary gives a count and the names, each followed by a blank. An empty line ends the
    // count early and selects text 567 instead of 566. With zeigen a wrong checksum, here 5, only
    // adds text 569 to the box and asks nothing. For a track the count is the first line of the
    // body.
    struct Case { const char* what; std::string text; std::string expected; } cases[] = {
        {"all lines", model::clip_text(model::clip_kopf_wp, lines),
         app::res_txt(566, 2) + "\r\n\r\nOne Two "},
        {"stopped at an empty line", model::clip_text(model::clip_kopf_wp, "One\t1\r\n\r\nTwo\t2\r\n"),
         app::res_txt(567, 1) + "\r\n\r\nOne "},
        {"changed text", "Pelmoro waypoints\t5\r\n" + lines,
         app::res_txt(566, 2) + "\r\n\r\nOne Two \r\n" + app::res_txt(569)},
        {"track", model::clip_text(model::clip_kopf_track, "7\r\n"), app::res_txt(568, "7")},
        {"track of one point", model::clip_text(model::clip_kopf_track, "1\r\n"),
         "The clipboard holds a track of 1 point."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.text);
        boxes->answer(platform::vbOK);
        model::clip_check(model::clip_zeigen);
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_EQ(boxes->asked.back().text, c.expected);
        EXPECT_EQ(boxes->asked.back().flags, platform::vbInformation);
    }
    // Long lists of names are cut after 140 characters.
    std::string many;
    // With its blank a name takes 10 characters up to Waypoint9 and 11 after that, so the list
    // passes 140 at the 14th name: 100 + 44 = 144.
    for (int i = 0; i < 40; ++i) many += "Waypoint" + std::to_string(i) + "\t\t0\t0\t0\t0\t0\t0\r\n";
    put(model::clip_text(model::clip_kopf_wp, many));
    boxes->answer(platform::vbOK);
    model::clip_check(model::clip_zeigen);
    const std::string& t = boxes->asked.back().text;
    EXPECT_EQ(t.substr(0, app::res_txt(566, 40).size()), app::res_txt(566, 40));
    EXPECT_EQ(t.substr(t.size() - 3), "...");
    // The 4 stands for the two line breaks between count and names; 160 leaves room for the name
    // that crosses the limit and for the dots.
    EXPECT_LT(t.size(), app::res_txt(566, 40).size() + 4 + 160);
}

TEST_F(ClipboardTest, DamagedWaypointTextsAreRefusedAndTheListStays) {
    add_wp("Keep", 1, 1);
    // A valid line placed before a bad one shows that a paste is all or nothing: this line must
    // not reach the list either.
    const std::string good = "New\t\t100\t200\t0\t0\t0\t0\r\n";
    // Text that is not a whole number gives "Type mismatch", a number outside its field's range
    // "Overflow". 1073741825 is 2^30 + 1, one unit past the pole, and 40000 is above the 16-bit
    // limit of 32767.
    struct Case { const char* what; std::string body; std::string error; } cases[] = {
        {"latitude not a number", "New\t\t1x\t200\t0\t0\t0\t0\r\n", "Type mismatch"},
        {"line cut off", good + "Cut\t\t100\t200\r\n", "Type mismatch"},
        {"text cut off inside a line", good + "Cut\t\t10", "Type mismatch"},
        {"latitude beyond the pole", "New\t\t1073741825\t0\t0\t0\t0\t0\r\n", "Overflow"},
        {"altitude beyond 16 bits", "New\t\t0\t0\t0\t0\t40000\t0\r\n", "Overflow"},
        {"a number with a fraction", "New\t\t0\t0\t0\t0\t1.5\t0\r\n", "Type mismatch"},
        {"longitude beyond 32 bits", "New\t\t0\t99999999999999999999\t0\t0\t0\t0\r\n", "Overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(model::clip_text(model::clip_kopf_wp, c.body));
        boxes->answer(platform::vbOK);
        std::string summary;
        EXPECT_EQ(model::wp_clip_einfuegen(-3, summary), -1);
        EXPECT_EQ(boxes->asked.back().text, c.error + " in wp_clip_einfuegen");
        // wayp_max is the highest index and not a count, so 0 means that only Keep is there.
        EXPECT_EQ(state().wayp_max, 0);
        EXPECT_EQ(state().Waypl2.Count(), 1);
    }
}

TEST_F(ClipboardTest, PastingCopiesIntoTheSameListSkipsThemAll) {
    add_wp("A", 1, 1);
    add_wp("B", 2, 2);
    add_wp("C", 3, 3);
    put(model::wp_clip_text({0, 1, 2}));
    std::string summary;
    // The result counts the waypoints read from the clipboard, not those added: 3 come back
    // although all are skipped and wayp_max stays 2. A failure would give -1.
    EXPECT_EQ(model::wp_clip_einfuegen(-3, summary), 3);
    EXPECT_EQ(state().wayp_max, 2);
    EXPECT_EQ(summary.substr(0, app::res_txt(2030, "").size()), app::res_txt(2030, "")) << summary;
    EXPECT_NE(summary.find('3'), std::string::npos) << summary;

    // A new waypoint pasted into the list is added.
    put(model::clip_text(model::clip_kopf_wp, "D\tfour\t400\t500\t0\t0\t7\t0\r\n"));
    EXPECT_EQ(model::wp_clip_einfuegen(-3, summary), 1);
    ASSERT_EQ(state().wayp_max, 3);
    EXPECT_EQ(state().wayp[3].name, "D");
    EXPECT_EQ(state().wayp[3].alt, 7);
}

} // namespace
} // namespace routetest
