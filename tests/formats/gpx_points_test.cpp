// GPX points as other programs write them: route points that pass a name twice, texts with
// white space around them, fields inside extensions, separator characters in names, the
// reading summary, times outside the record's span, and what a save keeps of the file it
// replaces.
#include <cstdlib>
#include <memory>

#include "app/restxt.h"
#include "formats/gpx.h"
#include "formats/wp_file.h"
#include "formats_fixture.h"
#include "gpx_fixture.h"
#include "model/import.h"
#include "model/routes.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"
#include "platform/text.h"

using formatstest::FormatsTest;
using gpxtest::wohlgeformt;
using modeltest::semi;

namespace {

// Seconds on the scale of the record's time field, whose zero is 1989-12-31 00:00. The day part is
// cast to int32_t by itself and the time of day is added afterwards. For 2058-01-18 the 24855 days
// give 2147472000, and 03:14:07 adds 11647, which is exactly INT32_MAX; any later moment would
// overflow the sum.
int32_t sekunden(int y, int mo, int d, int h, int mi, int s) {
    return static_cast<int32_t>((platform::DateSerial(y, mo, d) - 32873) * 86400) + h * 3600 + mi * 60 + s;
}

// The body is put between the root tags as it stands, so a caller brings complete elements with
// their own line ends.
std::string gpx(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">\n" + body + "</gpx>\n";
}

// std::to_string writes six decimals, so 1 becomes 1.000000. The name goes in without escaping: a
// caller whose name holds an ampersand has to pass it as an entity already.
std::string rtept(double lat, double lon, const std::string& name) {
    return "<rtept lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) + "\"><name>" + name +
           "</name></rtept>\n";
}

class GpxPointsTest : public FormatsTest {
protected:
    // The base class sets up first, so the format and the name length set here are the ones the
    // tests begin with.
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "GPS";
        app::state().gps_name_len = 20;
        // The duplicate question's default keeps both waypoints under a new name.
        dialog->on_unexpected = nullptr;
    }
    // An empty list, reading GPX again.
    static void leeren(const char* format = "GPS") {
        // The format is set after the reset, so whatever value the reset leaves there is replaced.
        // Clearing the import batch as well lets the next read begin a batch of its own.
        model::reset_state();
        model::reset_import_batch();
        model::state().wayp_format = format;
    }
    // A negative index turns into a huge size_t in the cast, so at() throws for it as for one past
    // the end, and a wrong index ends the test instead of reading outside the list.
    const model::wayp_rec& wp(int32_t i) const { return model::state().wayp.at(static_cast<size_t>(i)); }
    // wayp_max is the index of the last waypoint and is -1 for an empty list, hence the added one.
    int32_t anzahl() const { return model::state().wayp_max + 1; }
    // The places a route passes, in its order.
    std::vector<std::pair<int32_t, int32_t>> orte(int32_t r) const {
        std::vector<std::pair<int32_t, int32_t>> o;
        // The keys of a route are one string with a dollar sign after each waypoint's key, so A$B$
        // gives the two items A and B.
        for (const std::string& k : model::dollar_items(model::state().route.at(static_cast<size_t>(r)).keys)) {
            // A key may end in a tag of four characters that begins with @: HUT@T12 has its @
            // fourth from the end, so @T12 is passed along as the tag. The length test keeps the
            // index in range and lets a key of four characters or fewer count as a bare name.
            const int32_t i = model::wayp_suchen(k, k.size() > 4 && k[k.size() - 4] == '@' ? k.substr(k.size() - 4) : "");
            EXPECT_GE(i, 0) << k;
            if (i >= 0) o.emplace_back(wp(i).lat, wp(i).lon);
        }
        // A key that is not found has been reported and is left out, so the result is also shorter
        // than the route and the caller's comparison fails too.
        return o;
    }
};

// Compares places and not names, since a repeated name has to be changed for the second waypoint.
// In the first case RP1 at 3,3 must not be taken for the RP1 at 1,1. In the second, route S asks
// for A at 2,2, which route R had to store under another name, so the place has to decide which
// waypoint is meant.
TEST_F(GpxPointsTest, RoutePointsStayAtTheirPlacesWhenANameRepeats) {
    const struct {
        const char* was;
        std::string body;
        std::vector<std::vector<std::pair<double, double>>> routen;
    } cases[] = {
        {"a route passes RP1 at two places",
         "<rte><name>R</name>" + rtept(1, 1, "RP1") + rtept(2, 2, "RP2") + rtept(3, 3, "RP1") + "</rte>\n",
         {{{1, 1}, {2, 2}, {3, 3}}}},
        {"three points named A at three places, and a later route through the second",
         "<rte><name>R</name>" + rtept(1, 1, "A") + rtept(2, 2, "A") + rtept(3, 3, "A") + "</rte>\n" +
             "<rte><name>S</name>" + rtept(2, 2, "A") + rtept(1, 1, "A") + "</rte>\n",
         {{{1, 1}, {2, 2}, {3, 3}}, {{2, 2}, {1, 1}}}},
        {"a waypoint and a route point of the same name at another place",
         "<wpt lat=\"5\" lon=\"5\"><name>P</name></wpt>\n<rte><name>R</name>" + rtept(6, 6, "P") +
             rtept(5, 5, "P") + "</rte>\n",
         {{{6, 6}, {5, 5}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.was);
        leeren();
        lesen(dir.write("r.gpx", gpx(c.body)));
        // Stops here if a route is missing, because orte() would otherwise ask for a route index
        // that does not exist.
        ASSERT_EQ(model::state().route_max + 1, static_cast<int>(c.routen.size()));
        for (size_t r = 0; r < c.routen.size(); ++r) {
            std::vector<std::pair<int32_t, int32_t>> soll;
            // The expected degrees go through semi() because the list holds positions as integers
            // in that unit, which allows an exact comparison.
            for (const auto& [la, lo] : c.routen[r]) soll.emplace_back(semi(la), semi(lo));
            EXPECT_EQ(orte(static_cast<int32_t>(r)), soll) << "route " << r;
        }
    }
}

TEST_F(GpxPointsTest, RoutePointsOfCutNamesAreFoundAndNotCounted) {
    // Names are cut to six characters; the route names the waypoints by their whole names.
    app::state().gps_name_len = 6;
    // Answers are queued before the read that raises the box.
    boxes->answer(platform::vbOK); // the word about cut names
    lesen(dir.write("r.gpx", gpx("<wpt lat=\"1\" lon=\"1\"><name>SUMMIT1</name></wpt>\n"
                                 "<wpt lat=\"2\" lon=\"2\"><name>SUMMIT2</name></wpt>\n"
                                 "<rte><name>R</name>" +
                                 rtept(1, 1, "SUMMIT1") + rtept(2, 2, "SUMMIT2") + "</rte>\n")));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "SUMMIT");
    // SUMMIT2 cut to six characters is SUMMIT, which is taken. The digit that tells the two apart
    // replaces the last letter, so the new name still has six characters.
    EXPECT_EQ(wp(1).name, "SUMMI1");
    EXPECT_EQ(model::state().route.at(0).keys, "SUMMIT$SUMMI1$");
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2530, " 2", " 1"))
        << "the summary counts the waypoints read, not the route points found again";
}

// The route point's name has one blank in front and the waypoint's has one on each side. Both come
// down to B at the same place, so the route finds the waypoint and the count stays at two.
TEST_F(GpxPointsTest, TextsAreReadWithoutTheWhiteSpaceAroundThem) {
    app::state().gps_symbolsatz = 0;
    lesen(dir.write("w.gpx", gpx("<wpt lat=\" 47.5 \" lon=\"8.25\">\n"
                                 "  <ele>\n  512\n  </ele>\n"
                                 "  <time>\n    2021-06-01T10:20:30Z\n  </time>\n"
                                 "  <name>\n    HUT\n  </name>\n"
                                 "</wpt>\n"
                                 "<wpt lat=\"1\" lon=\"1\"><time> 2021-06-01T10:20:30Z</time><name> B </name></wpt>\n"
                                 "<rte><name>\n  Tour\n</name>" + rtept(1, 1, " B") + "</rte>\n")));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "HUT");
    EXPECT_EQ(wp(0).lat, semi(47.5));
    EXPECT_EQ(wp(0).alt, 512);
    EXPECT_EQ(wp(0).time, sekunden(2021, 6, 1, 10, 20, 30));
    EXPECT_EQ(wp(1).time, sekunden(2021, 6, 1, 10, 20, 30));
    EXPECT_EQ(platform::Trim(model::state().route.at(0).name), "Tour");
    EXPECT_EQ(model::state().route.at(0).keys, "B$");
}

// The extensions stand before the point's own fields, so a reader that took the first name, time
// or cmt anywhere inside the waypoint would return the foreign values.
TEST_F(GpxPointsTest, FieldsComeFromThePointsOwnChildren) {
    lesen(dir.write("w.gpx", gpx("<wpt lat=\"1\" lon=\"1\">"
                                 "<extensions><name>EXT</name><time>2000-01-01T00:00:00Z</time>"
                                 "<cmt>ext comment</cmt></extensions>"
                                 "<time>2021-06-01T10:20:30Z</time><name>OWN</name><cmt>own</cmt></wpt>\n")));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "OWN");
    EXPECT_EQ(wp(0).comment, "own");
    EXPECT_EQ(wp(0).time, sekunden(2021, 6, 1, 10, 20, 30));
}

TEST_F(GpxPointsTest, ATimeOutsideTheRecordsSpanIsNoTime) {
    lesen(dir.write("w.gpx", gpx("<wpt lat=\"1\" lon=\"1\"><time>1234-12-12T08:00:00Z</time><name>OLD</name></wpt>\n")));
    ASSERT_EQ(anzahl(), 1);
    // Zero stands for no time. The point does have a time element, so it does not get the moment
    // of reading that a point without one receives, and the writer leaves the element out again.
    EXPECT_EQ(wp(0).time, 0);
    ASSERT_TRUE(schreiben(dir.file("o.gpx"), "WR"));
    EXPECT_EQ(dir.read("o.gpx").find("<time>"), std::string::npos);
}

// An unreplaced dollar sign would be read as the end of a key, so A$B would split into two items
// that name no waypoint. With the hyphen in its place the keys A-B$C-$ split into exactly two.
// This has to hold under each of the three settings.
TEST_F(GpxPointsTest, ANameWithTheRouteSeparatorKeepsItsRoutesWhole) {
    for (const int16_t satz : {int16_t{-4}, int16_t{-2}, int16_t{0}}) {
        SCOPED_TRACE(satz);
        leeren();
        app::state().gps_zeichensatz = satz;
        boxes->answer(platform::vbOK); // the word about replaced characters
        lesen(dir.write("d.gpx", gpx("<wpt lat=\"1\" lon=\"1\"><name>A$B</name></wpt>\n"
                                     "<rte><name>R</name>" + rtept(1, 1, "A$B") + rtept(2, 2, "C$") + "</rte>\n")));
        boxes->asked.clear();
        ASSERT_EQ(anzahl(), 2);
        EXPECT_EQ(wp(0).name, "A-B");
        EXPECT_EQ(wp(1).name, "C-");
        EXPECT_EQ(model::state().route.at(0).keys, "A-B$C-$");
    }
}

TEST_F(GpxPointsTest, MarkupCharactersSurviveTheRoundTrip) {
    app::state().gps_zeichensatz = -4;
    lesen(dir.write("w.gpx", gpx("<wpt lat=\"1\" lon=\"1\"><name>Bed &amp; Breakfast</name>"
                                 "<cmt>5 &lt; 6 &gt; 4 &amp;amp;</cmt></wpt>\n")));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "Bed & Breakfast");
    // Entities are decoded once only. The doubly escaped ampersand in the file must come out as
    // the five characters of an entity; a second pass would shrink it to a single ampersand.
    EXPECT_EQ(wp(0).comment, "5 < 6 > 4 &amp;");
    ASSERT_TRUE(schreiben(dir.file("o.gpx"), "WR"));
    EXPECT_TRUE(wohlgeformt(dir.file("o.gpx")));
    const std::string f = dir.read("o.gpx");
    EXPECT_NE(f.find("<name>Bed &amp; Breakfast</name>"), std::string::npos) << f;
    EXPECT_NE(f.find("<cmt>5 &lt; 6 &gt; 4 &amp;amp;</cmt>"), std::string::npos) << f;
    leeren();
    lesen(dir.file("o.gpx"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "Bed & Breakfast");
    EXPECT_EQ(wp(0).comment, "5 < 6 > 4 &amp;");
}

TEST_F(GpxPointsTest, AnUnknownSymbolIsNotWrittenAsAQuestionMark) {
    app::state().gps_symbolsatz = 0;
    lesen(dir.write("w.gpx", gpx("<wpt lat=\"1\" lon=\"1\"><name>A</name><sym>Flag, Blue</sym></wpt>\n")));
    ASSERT_TRUE(schreiben(dir.file("o.gpx"), "WR"));
    // The element is left out altogether when the symbol is unknown, so the search is for the tag
    // and not for a particular text in it.
    EXPECT_EQ(dir.read("o.gpx").find("<sym>"), std::string::npos) << dir.read("o.gpx");
}

TEST_F(GpxPointsTest, SavingOverAFileKeepsItsTracks) {
    // This text is looked for unchanged after the save, so blanks, order and the foreign extension
    // inside the track all count.
    const std::string trk =
        "<trk><name>Walk</name><trkseg><trkpt lat=\"1.5\" lon=\"2.5\"><ele>3</ele>"
        "<extensions><my:hr>120</my:hr></extensions></trkpt></trkseg></trk>";
    const std::string pfad = dir.write(
        "t.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns:my=\"urn:my\">\n"
                 "<wpt lat=\"1\" lon=\"1\"><name>A</name></wpt>\n" +
                     trk + "\n<trk><name>Run</name></trk>\n</gpx>\n");
    lesen(pfad);
    ASSERT_EQ(anzahl(), 1);
    // The changed comment shows that the waypoints written come from the list, while the tracks
    // come from the file being replaced.
    model::state().wayp.at(0).comment = "changed";
    ASSERT_TRUE(schreiben(pfad, "WR"));
    const std::string f = dir.read("t.gpx");
    EXPECT_NE(f.find(trk), std::string::npos) << f;
    EXPECT_NE(f.find("<trk><name>Run</name></trk>"), std::string::npos) << f;
    EXPECT_NE(f.find("xmlns:my=\"urn:my\""), std::string::npos) << "the tracks' namespace stays declared";
    EXPECT_NE(f.find("<cmt>changed</cmt>"), std::string::npos);
    EXPECT_TRUE(wohlgeformt(pfad));
    // A file without tracks gets none.
    ASSERT_TRUE(schreiben(dir.file("neu.gpx"), "WR"));
    // The same list goes to a new path, and the tracks of the file it was read from do not follow
    // it. The open search text also catches trkseg and trkpt.
    EXPECT_EQ(dir.read("neu.gpx").find("<trk"), std::string::npos);
}

TEST_F(GpxPointsTest, ACommentTooLongForTheOwnFileIsCutWithAWarning) {
    const std::string lang(40000, 'x');
    lesen(dir.write("w.gpx", gpx("<wpt lat=\"1\" lon=\"1\"><name>LONG</name><cmt>" + lang +
                                 "</cmt></wpt>\n<wpt lat=\"2\" lon=\"2\"><name>SHORT</name></wpt>\n")));
    ASSERT_EQ(anzahl(), 2);
    // Reading GPX keeps all 40000 characters; the limit belongs to the other format and applies
    // only on writing.
    ASSERT_EQ(wp(0).comment.size(), lang.size());
    model::state().wayp_format = "Waypoints";
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("o.wp"), "WR"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(8100, "LONG"));
    leeren("Waypoints");
    lesen(dir.file("o.wp"));
    ASSERT_EQ(anzahl(), 2);
    // 32767 characters are what remains. That the next record still reads as SHORT shows that the
    // stored length and the text written agree, as a mismatch would shift what follows.
    EXPECT_EQ(wp(0).comment, std::string(32767, 'x'));
    EXPECT_EQ(wp(1).name, "SHORT");
}

bool gpsbabel_da() {
    // The static runs the shell once per process; later calls use the stored answer.
    static const bool da = std::system("command -v gpsbabel >/dev/null 2>&1") == 0;
    return da;
}

// Markup characters and a route passing one name at two places, both ways through GPSBabel.
TEST_F(GpxPointsTest, GpsbabelReadsAndWritesTheSameTexts) {
    if (!gpsbabel_da()) GTEST_SKIP() << "gpsbabel is not installed";
    app::state().gps_zeichensatz = -4;
    // GPSBabel's file, made from a plain table.
    dir.write("in.csv", "lat,lon,name,desc\n1.5,2.5,Bed & Breakfast,5 < 6 > 4\n-3.25,4.125,HUT,plain\n");
    const std::string theirs = dir.file("theirs.gpx");
    ASSERT_EQ(std::system(("gpsbabel -i unicsv -f '" + dir.file("in.csv") + "' -o gpx -F '" + theirs + "'").c_str()), 0);
    lesen(theirs);
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "Bed & Breakfast");
    EXPECT_EQ(wp(0).comment, "5 < 6 > 4");
    EXPECT_EQ(wp(1).lat, semi(-3.25));

    // Our file, with a route through RP at two places, read by GPSBabel.
    leeren();
    lesen(dir.write("r.gpx", gpx("<wpt lat=\"1\" lon=\"1\"><name>Fish &amp; Chips</name></wpt>\n"
                                 "<rte><name>R</name>" +
                                 rtept(1, 1, "Fish &amp; Chips") + rtept(2, 2, "RP") + rtept(3, 3, "RP") + "</rte>\n")));
    // The route's first point is the waypoint already read, and the two RP points at different
    // places add one waypoint each.
    ASSERT_EQ(anzahl(), 3);
    ASSERT_TRUE(schreiben(dir.file("ours.gpx"), "WR"));
    const std::string csv = dir.file("route.csv");
    // The option -r makes GPSBabel convert routes, so the table lists the route's points in their
    // order.
    ASSERT_EQ(std::system(("gpsbabel -r -i gpx -f '" + dir.file("ours.gpx") + "' -o unicsv -F '" + csv + "'").c_str()), 0);
    const std::string r = dir.read("route.csv");
    const size_t a = r.find("1.000000,1.000000,\"Fish & Chips\"");
    const size_t b = r.find("2.000000,2.000000,\"RP\"");
    const size_t c = r.find("3.000000,3.000000,\"RP1\"");
    EXPECT_NE(a, std::string::npos) << r;
    EXPECT_NE(b, std::string::npos) << r;
    EXPECT_NE(c, std::string::npos) << r;
    // npos is the greatest size_t, so a missing last point would pass this comparison; the three
    // checks before it catch that.
    EXPECT_TRUE(a < b && b < c) << r;
}

} // namespace
