// The GPX writer: the layout of waypoints and routes, the text encoding, the choice of
// waypoints and routes, appending to an existing file, aborts and file errors. Every file
// written is also checked with xmllint when it is installed.

#include <cstdlib>
#include <filesystem>

#include "app/restxt.h"
#include "formats/gpx.h"
#include "formats_fixture.h"
#include "gpx_fixture.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "support/comma_locale.h"

using formatstest::FormatsTest;
using gpxtest::wohlgeformt;
using modeltest::semi;

namespace {

const std::string crlf = "\r\n";

// Brings the model into the state to be saved and reads the written file back as one string. The
// order in each test is waypoints through wp(), then end_batch(), then the routes if there are
// any, then the write. Routes name their waypoints by key, so the two lists have to fit together.
class GpxWriterTest : public FormatsTest {
protected:
    void SetUp() override {
        // The base class sets up first, so that the format chosen below stays in force. Tests that
        // call model::reset_state() set wayp_format again right after it.
        FormatsTest::SetUp();
        model::state().wayp_format = "GPS";
    }
    std::string pfad(const std::string& name = "out.gpx") const { return dir.file(name); }
    std::string geschrieben(const std::string& name = "out.gpx") const { return dir.read(name); }
    // A waypoint with every field given, put into the list.
    void wp(const std::string& name, const std::string& komm, double lat, double lon, int32_t time,
            int16_t prox, int16_t alt) {
        auto r = io(name, komm, lat, lon);
        r.time = time;
        r.prox = prox;
        r.alt = alt;
        imp(r, -1);
    }
    void routen(std::vector<model::route_rec> r) {
        model::state().route = std::move(r);
        // route_max is the index of the last route, not the number of routes: one route gives 0,
        // an empty list gives -1. It has to change together with the vector.
        model::state().route_max = static_cast<int16_t>(model::state().route.size()) - 1;
    }
    // In keys a "$" stands after every waypoint key, after the last one too: "HUT$C$" names two
    // waypoints.
    static model::route_rec route(const std::string& name, const std::string& keys) {
        model::route_rec r;
        r.name = model::route_name_fix(name);
        r.keys = keys;
        r.color = 1;
        return r;
    }
};

// Compares one file byte for byte, with two waypoints chosen to differ: one has altitude 0, a time
// and a category, the other has no altitude, time 0, no comment and a proximity. Altitude 0 is a
// real value and is written, while alt_none and time 0 drop their rows.
TEST_F(GpxWriterTest, WritesTheWholeLayout) {
    wp("Caf\xe9", "[Food]Tasty <b>&", -33.5, 151.25, 1, 0, 0);
    wp("HUT", "", 10, -20, 0, 5, model::alt_none);
    end_batch();
    routen({route("  Tour  ", "HUT$Caf\xe9$")});
    ASSERT_TRUE(schreiben(pfad(), "WR"));

    // The comment "[Food]Tasty" is split in a wpt, into the category Food and the text Tasty, but
    // stays whole in the rtept of the same waypoint. The route points follow the keys, so HUT
    // comes first although it is second in the list. Proximity 5 becomes 500.000, as it counts
    // hundreds of metres.
    const std::string erwartet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\""
        " xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\""
        " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\""
        " creator=\"Pelmoro\" version=\"1.1\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd"
        " http://www.garmin.com/xmlschemas/GpxExtensions/v3 http://www.garmin.com/xmlschemas/GpxExtensionsv3.xsd"
        " http://www.garmin.com/xmlschemas/TrackPointExtension/v2"
        " http://www.garmin.com/xmlschemas/TrackPointExtensionv2.xsd\">\r\n"
        "\r\n"
        "  <wpt lat=\"-33.500000\" lon=\"151.250000\">\r\n"
        "    <ele>0</ele>\r\n"
        "    <time>1989-12-31T00:00:01Z</time>\r\n"
        "    <name>Caf\xc3\xa9</name>\r\n"
        "    <cmt>Tasty &lt;b&gt;&amp;</cmt>\r\n"
        "    <desc>Tasty &lt;b&gt;&amp;</desc>\r\n"
        "    <extensions>\r\n"
        "      <gpxx:WaypointExtension>\r\n"
        "        <gpxx:Categories>\r\n"
        "          <gpxx:Category>Food</gpxx:Category>\r\n"
        "        </gpxx:Categories>\r\n"
        "        <gpxx:Address>\r\n"
        "          <gpxx:StreetAddress>Tasty &lt;b&gt;&amp;</gpxx:StreetAddress>\r\n"
        "        </gpxx:Address>\r\n"
        "      </gpxx:WaypointExtension>\r\n"
        "    </extensions>\r\n"
        "  </wpt>\r\n"
        "\r\n"
        "  <wpt lat=\"10.000000\" lon=\"-20.000000\">\r\n"
        "    <name>HUT</name>\r\n"
        "    <extensions>\r\n"
        "      <gpxx:WaypointExtension>\r\n"
        "        <gpxx:Proximity>500.000</gpxx:Proximity>\r\n"
        "      </gpxx:WaypointExtension>\r\n"
        "    </extensions>\r\n"
        "  </wpt>\r\n"
        "\r\n"
        "  <rte>\r\n"
        "    <name>Tour</name>\r\n"
        "    <rtept lat=\"10.000000\" lon=\"-20.000000\">\r\n"
        "      <name>HUT</name>\r\n"
        "    </rtept>\r\n"
        "    <rtept lat=\"-33.500000\" lon=\"151.250000\">\r\n"
        "      <ele>0</ele>\r\n"
        "      <time>1989-12-31T00:00:01Z</time>\r\n"
        "      <name>Caf\xc3\xa9</name>\r\n"
        "      <cmt>[Food]Tasty &lt;b&gt;&amp;</cmt>\r\n"
        "      <desc>[Food]Tasty &lt;b&gt;&amp;</desc>\r\n"
        "    </rtept>\r\n"
        "  </rte>\r\n"
        "</gpx>\r\n";
    EXPECT_EQ(geschrieben(), erwartet);
    EXPECT_TRUE(wohlgeformt(pfad()));
    EXPECT_FALSE(model::state().wayp_geaendert);
    // The two numbers in the status text are the two waypoints and the one route written.
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2580, " 2", " 1"));
}

// One waypoint written alone: the rows that stand in its element.
TEST_F(GpxWriterTest, FieldRules) {
    PELMORO_COMMA_LOCALE(komma); // numbers with a point whatever the locale
    // The category rows show the rule for "]": the text before it leaves the comment, and without
    // its first character, whatever that is, becomes the category. So "[Food]Tasty" gives Food and
    // "x[abc]rest" gives "[abc". With "[F]x" the bracket is the third character: the prefix still
    // goes, but no category is written. A proximity above 0 takes the block for itself, so
    // category and address are left out.
    const struct {
        const char* was;
        // The literal with the control character is in two parts because a hex escape takes in all
        // hex digits that follow, and "b" is one.
        std::string komm;
        int32_t time;
        int16_t prox, alt;
        // Texts in da must occur in the file, texts in nicht must not.
        std::vector<std::string> da, nicht;
    } cases[] = {
        {"proximity 999 in metres with three decimals", "", 5, 999, 350,
         {"<gpxx:Proximity>99900.000</gpxx:Proximity>", "<ele>350</ele>"}, {"<gpxx:Categories>"}},
        {"no proximity, no category: no block", "plain", 5, 0, -12,
         {"<cmt>plain</cmt>", "<desc>plain</desc>", "<ele>-12</ele>"}, {"<extensions>"}},
        {"negative proximity", "", 5, -3, 0, {}, {"<extensions>"}},
        {"the largest time", "", 2147483647, 0, 0, {"<time>2058-01-18T03:14:07Z</time>"}, {}},
        {"a date before the time base", "", -86400, 0, 0, {"<time>1989-12-30T00:00:00Z</time>"}, {}},
        {"time 0 and no altitude", "", 0, 0, model::alt_none, {}, {"<time>", "<ele>"}},
        {"category with a proximity", "[Food]Tasty", 5, 3, 0,
         {"<cmt>Tasty</cmt>", "<desc>Tasty</desc>", "<gpxx:Proximity>300.000</gpxx:Proximity>"},
         {"<gpxx:Category>", "StreetAddress"}},
        {"the bracket as third character", "[F]x", 5, 0, 0, {"<cmt>x</cmt>", "<desc>x</desc>"}, {"<extensions>"}},
        {"only a bracket", "]", 5, 0, 0, {"<cmt></cmt>", "<desc></desc>"}, {"<extensions>"}},
        {"any first character", "x[abc]rest", 5, 0, 0, {"<gpxx:Category>[abc</gpxx:Category>", "<cmt>rest</cmt>"}, {}},
        {"control characters left out", std::string("a\x01" "b"), 5, 0, 0, {"<cmt>ab</cmt>"}, {}},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty model, so that a text found in the file can only come
        // from this case's waypoint.
        model::reset_state();
        model::state().wayp_format = "GPS";
        wp("P", c.komm, 1, 2, c.time, c.prox, c.alt);
        end_batch();
        ASSERT_TRUE(schreiben(pfad(), "WR")) << c.was;
        const std::string s = geschrieben();
        for (const std::string& d : c.da) EXPECT_NE(s.find(d), std::string::npos) << c.was << ": " << d;
        for (const std::string& d : c.nicht) EXPECT_EQ(s.find(d), std::string::npos) << c.was << ": " << d;
        EXPECT_TRUE(wohlgeformt(pfad())) << c.was;
    }
}

TEST_F(GpxWriterTest, TextEncoding) {
    // The input is one byte per character in Windows-1252: 0x80 is the euro sign and 0x9f a
    // capital Y with diaeresis, which Latin-1 would treat as control codes. Every "&" is escaped,
    // even in text that looks escaped already, so that a reader gets back exactly what was typed.
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"<a&b>", "&lt;a&amp;b&gt;"},
        {"Bed &amp; Breakfast", "Bed &amp;amp; Breakfast"},
        {"\xe4\xf6\xfc\xdf", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"},
        {"\x80", "\xe2\x82\xac"},
        {"\x9f\x8c", "\xc5\xb8\xc5\x92"},
        {"\xff", "\xc3\xbf"},
    };
    for (const auto& c : cases) EXPECT_EQ(formats::UTF8_encode(c.in), c.out) << c.in;
}

TEST_F(GpxWriterTest, TimeTexts) {
    // Times are seconds from 1989-12-31 00:00:00 and may be negative, so -1 is the last second of
    // the day before. The rows cover both ends of int32_t and a leap day: 2000-01-01 is day 3653,
    // and 59 days later is day 3712, 29 February.
    const struct {
        int32_t t;
        const char* text;
    } cases[] = {
        {1, "1989-12-31T00:00:01"},          {86399, "1989-12-31T23:59:59"},
        {86400, "1990-01-01T00:00:00"},      {2147483647, "2058-01-18T03:14:07"},
        {-1, "1989-12-30T23:59:59"},         {-2147483647 - 1, "1921-12-12T20:45:52"},
        {3712 * 86400, "2000-02-29T00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formats::gpx_zeit_text(c.t), c.text) << c.t;
        // The way back has to give the same number. The text function leaves out the "Z", so it is
        // added here for the reader.
        EXPECT_EQ(formats::gpx_zeit_lesen(std::string(c.text) + "Z"), c.t) << c.text;
    }
}

TEST_F(GpxWriterTest, ChoiceOfWaypointsAndRoutes) {
    wp("A", "", 1, 1, 5, 0, 0);
    wp("B", "@T12x", 2, 2, 5, 0, 0);
    wp("C", "", 3, 3, 5, 0, 0);
    wp("D", "", 4, 4, 5, 0, 0);
    end_batch();
    // The key "B@T12" is the name B plus the tag that begins B's comment "@T12x". R3 names a
    // waypoint that does not exist, on purpose.
    routen({route("R1", "D$B@T12$"), route("R2", "C$"), route("R3", "NOPE$")});
    // Rows in the order of the indexes, the row of A marked.
    model::state().Waypl2.Clear();
    for (int32_t i = 0; i <= 3; ++i) model::waypl_einfueg(i, i == 0);
    // One flag for each route in list order: R1 and R3 are marked, R2 is not.
    formats::state().selfil.routen_m = {true, false, true};
    model::state().wayp_geaendert = true;

    // W alone takes all waypoints, WM the marked ones; R and RM choose routes the same way and
    // also bring in the waypoints these routes use. WMRM therefore gives A by its mark and B and D
    // through R1, but not C, which only the unmarked R2 uses. The waypoints come in list order,
    // not in the route's order D, B.
    const struct {
        const char* buchst;
        std::vector<std::string> wpts, rtes;
    } cases[] = {
        {"WMRM", {"A", "B", "D"}, {"R1", "R3"}},
        {"WM", {"A"}, {}},
        {"R", {"B", "C", "D"}, {"R1", "R2", "R3"}},
        {"W", {"A", "B", "C", "D"}, {}},
    };
    for (const auto& c : cases) {
        // The file is written in each of these cases; only the result is false, since part of the
        // data is not in it.
        EXPECT_FALSE(schreiben(pfad(), c.buchst)) << "only WR reports OK: " << c.buchst;
        const std::string s = geschrieben();
        std::vector<std::string> wpts, rtes;
        // The first <name> after the start tag belongs to the waypoint itself; 6 is the length of
        // "<name>".
        for (size_t p = s.find("  <wpt "); p != std::string::npos; p = s.find("  <wpt ", p + 1)) {
            const size_t n = s.find("<name>", p) + 6;
            wpts.push_back(s.substr(n, s.find('<', n) - n));
        }
        // The closing bracket in "<rte>" keeps the search from stopping at <rtept>. A route's own
        // name stands before its points, so the first <name> is the right one.
        for (size_t p = s.find("<rte>"); p != std::string::npos; p = s.find("<rte>", p + 1)) {
            const size_t n = s.find("<name>", p) + 6;
            rtes.push_back(s.substr(n, s.find('<', n) - n));
        }
        if (std::string(c.buchst) == "R") {
            // A route whose keys match no waypoint has only its name; the tagged key finds B.
            EXPECT_NE(s.find("  <rte>\r\n    <name>R3</name>\r\n  </rte>\r\n"), std::string::npos);
            EXPECT_NE(s.find("<cmt>@T12x</cmt>"), std::string::npos);
        }
        EXPECT_EQ(wpts, c.wpts) << c.buchst;
        EXPECT_EQ(rtes, c.rtes) << c.buchst;
        EXPECT_TRUE(wohlgeformt(pfad())) << c.buchst;
    }
    // The flag set before the loop is still there after four partial saves; only a complete save
    // may clear it.
    EXPECT_TRUE(model::state().wayp_geaendert);
}

TEST_F(GpxWriterTest, AppendsBeforeRoutesTracksOrTheEnd) {
    wp("OLD", "", 1, 1, 5, 0, 0);
    end_batch();
    routen({route("OLDR", "OLD$")});
    ASSERT_TRUE(schreiben(pfad(), "WR"));
    const std::string alt = geschrieben();

    // Empties the model, so that OLD and OLDR can only come from the file already on disk.
    model::reset_state();
    model::state().wayp_format = "GPS";
    wp("NEW", "", 2, 2, 5, 0, 0);
    end_batch();
    routen({route("NEWR", "NEW$")});
    EXPECT_FALSE(schreiben(pfad(), "WRA")) << "an append is no complete save";
    const std::string s = geschrieben();
    // The expected order is OLD, NEW, NEWR, OLDR: the new waypoints and routes go in together
    // before the first old route, which keeps all waypoints ahead of all routes.
    const size_t old_wpt = s.find("<name>OLD</name>"), new_wpt = s.find("<name>NEW</name>");
    const size_t new_rte = s.find("<name>NEWR</name>"), old_rte = s.find("<name>OLDR</name>");
    ASSERT_NE(old_rte, std::string::npos);
    EXPECT_LT(old_wpt, new_wpt);
    EXPECT_LT(new_wpt, new_rte);
    EXPECT_LT(new_rte, old_rte);
    EXPECT_EQ(s.compare(0, alt.find("  <rte>"), alt, 0, alt.find("  <rte>")), 0) << "the old head stays";
    EXPECT_EQ(s.substr(s.size() - 10), "</gpx>\r\n\r\n") << "each append adds a line end";
    EXPECT_EQ(s.find("<?xml", 1), std::string::npos) << "no second header";
    EXPECT_TRUE(wohlgeformt(pfad()));

    // A file of another writer: a track and tab-indented lines with LF ends.
    dir.write("trk.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\">\n"
                         "\t<wpt lat=\"1\" lon=\"2\"><name>T</name></wpt>\n\t<trk>\n\t\t<name>t</name>\n"
                         "\t</trk>\n</gpx>\n");
    schreiben(pfad("trk.gpx"), "WA");
    const std::string t = geschrieben("trk.gpx");
    // The longer text begins with the shorter one, so equal positions mean that the new waypoint
    // follows directly on the line of T. If it stood elsewhere, the first search would give npos
    // and the comparison would fail.
    EXPECT_EQ(t.find("<name>T</name></wpt>\n  <wpt lat=\"2.000000\""), t.find("<name>T</name>")) << t;
    EXPECT_LT(t.find("<name>NEW</name>"), t.find("<trk>"));
    EXPECT_TRUE(wohlgeformt(pfad("trk.gpx")));
}

TEST_F(GpxWriterTest, AppendWithoutEndMarkLeavesTheFile) {
    wp("NEW", "", 2, 2, 5, 0, 0);
    end_batch();
    // The place to insert is looked for line by line. In the second case </gpx> is there but
    // shares its line with other elements, so it does not count.
    const struct {
        const char* was;
        std::string inhalt;
    } cases[] = {
        {"empty file", ""},
        {"no line of its own", "<gpx><wpt lat=\"1\" lon=\"1\"></wpt></gpx>"},
        {"cut short", "<?xml version=\"1.0\"?>\r\n<gpx>\r\n  <wpt lat=\"1\" lon=\"1\">\r\n"},
    };
    for (const auto& c : cases) {
        const std::string p = dir.write("a.gpx", c.inhalt);
        // Clears the boxes of the case before, so that the count of one below is for this write
        // alone.
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        EXPECT_FALSE(schreiben(p, "WA")) << c.was;
        EXPECT_EQ(dir.read("a.gpx"), c.inhalt) << c.was;
        ASSERT_EQ(boxes->asked.size(), 1u) << c.was;
        EXPECT_NE(boxes->asked[0].text.find(" in D_W_Schreiben"), std::string::npos) << c.was;
    }
    // Appending to a file that is not there.
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    EXPECT_FALSE(schreiben(pfad("none.gpx"), "WA"));
    // A failed append must not leave a new file behind.
    EXPECT_FALSE(platform::file_exists(pfad("none.gpx")));
    EXPECT_EQ(boxes->asked.size(), 1u);
}

TEST_F(GpxWriterTest, AbortAndFileErrorsReportNoSuccess) {
    for (int i = 0; i < 5; ++i) wp("W" + std::to_string(i), "", i, i, 5, 0, 0);
    end_batch();
    // The route's key fits W0, which does get written, so a missing <rte> below comes from the
    // abort.
    routen({route("R", "W0$")});
    model::state().wayp_geaendert = true;

    // The abort button pressed while the first row is written.
    app::state().job_datei = pfad();
    app::jobs().akt.clear();
    // The flag is set before the writer starts, yet W0 is in the file and W1 is not: the row in
    // hand is finished before the abort takes effect.
    app::jobs().job_abbruch = 1;
    boxes->answer(platform::vbOK);
    formats::D_W_Schreiben("WR", false);
    EXPECT_NE(app::jobs().akt, "OK");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2500));
    const std::string s = geschrieben();
    EXPECT_NE(s.find("<name>W0</name>"), std::string::npos);
    EXPECT_EQ(s.find("<name>W1</name>"), std::string::npos);
    EXPECT_EQ(s.find("<rte>"), std::string::npos) << "no route after an abort";
    EXPECT_EQ(s.substr(s.size() - 8), "</gpx>\r\n") << "the file is complete";
    EXPECT_TRUE(wohlgeformt(pfad()));
    // An aborted save leaves the change flag on, as the list is not all in the file.
    EXPECT_TRUE(model::state().wayp_geaendert);

    // A folder that does not exist.
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    EXPECT_FALSE(schreiben(dir.file("nofolder/x.gpx"), "WR"));
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_TRUE(model::state().wayp_geaendert);
}

TEST_F(GpxWriterTest, ALongListGoesToTheFileInPiecesAndOnlyWhole) {
    // More than a megabyte of text, so that it is written in several pieces.
    const int n = 6000;
    for (int i = 0; i < n; ++i)
        wp("P" + std::to_string(i), "comment " + std::to_string(i), 47 + i * 1e-4, 8 + i * 1e-4, 5, 0, 100);
    end_batch();
    // The target exists beforehand with known content, so the test can tell an untouched file from
    // one cut short or replaced.
    const std::string f = dir.write("list.gpx", "old");
    auto entries = [&] { return dir.entries(); };
    const auto before = entries();

    // A write that fails after the first bytes (the file size limit stands in for a full
    // disk): an error, the old file unchanged, no temporary file left.
    boxes->answer(platform::vbOK);
    // Starts as true, so that only a write that really reports failure passes the check below.
    bool failed_ok = true;
    {
        // 100000 bytes is far below the size of the whole text, so the write breaks off midway.
        // The limit lives only in this block, and the checks and the second write run without it.
        testsupport::FileSizeLimit limit(100000);
        ASSERT_TRUE(limit.ok());
        failed_ok = schreiben(f, "WR");
    }
    EXPECT_FALSE(failed_ok);
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(dir.read("list.gpx"), "old");
    // The same directory entries as before show that no partly written file was left beside the
    // target.
    EXPECT_EQ(entries(), before);

    // The same target is written again, which shows that the failed attempt does not block a later
    // one.
    ASSERT_TRUE(schreiben(f, "WR"));
    const std::string s = geschrieben("list.gpx");
    EXPECT_GT(s.size(), size_t{1} << 20);
    size_t wpts = 0;
    // Counts every waypoint, since a piece lost or written twice in the middle would not show at
    // the first and last names.
    for (size_t at = s.find("<wpt "); at != std::string::npos; at = s.find("<wpt ", at + 1)) ++wpts;
    EXPECT_EQ(wpts, static_cast<size_t>(n));
    EXPECT_NE(s.find("<name>P0</name>"), std::string::npos);
    EXPECT_NE(s.find("<name>P" + std::to_string(n - 1) + "</name>"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 8), "</gpx>\r\n");
    EXPECT_TRUE(wohlgeformt(f));
    EXPECT_EQ(entries(), before);
}

} // namespace
