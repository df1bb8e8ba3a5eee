// Geocaching ".loc" import: the lines of a cache listing, default names, elements on one
// line, line ends, marks outside a waypoint, damaged input, and the files GPSBabel writes as
// geo, compared field by field.
#include "app/restxt.h"
#include "formats/geocaching.h"
#include "formats_fixture.h"
#include "gpsbabel_fixture.h"
#include "platform/boxes.h"
#include "platform/date.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// Feeds cache listings to the importer and compares the names, comments and positions that arrive
// in the waypoint list. Most listings are built from this header and a body of waypoint elements,
// written to a temporary file and read through the fixture. The message boxes recorded during a
// read show whether the file was accepted. The last test takes its listing from GPSBabel instead,
// so the importer is also checked against a file made by another program.
const char kKopf[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<loc version=\"1.0\" src=\"Groundspeak\">\r\n";

class GeocachingTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Geocaching";
        // Twenty characters leave room for the longest name expected here, so no name in these
        // tests has to be cut.
        app::state().gps_name_len = 20;
    }
};

TEST_F(GeocachingTest, ReadsACache) {
    lesen(dir.write("a.loc", std::string(kKopf) +
                                 "<waypoint>\r\n"
                                 "\t<name id=\"GC1A2B3\"><![CDATA[Old mill]]></name>\r\n"
                                 "\t<coord lat=\"47.5\" lon=\"8.25\"/>\r\n"
                                 "\t<type>Geocache</type>\r\n"
                                 "</waypoint>\r\n</loc>\r\n"));
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "GC1A2B3");
    EXPECT_EQ(wp(0).comment, "Old mill");
    // Both degrees are exact in binary, so the position is compared without a tolerance.
    EXPECT_EQ(wp(0).lat, semi(47.5));
    EXPECT_EQ(wp(0).lon, semi(8.25));
    EXPECT_EQ(wp(0).alt, model::alt_none);
    EXPECT_EQ(wp(0).prox, 0);
    EXPECT_EQ(wp(0).symbol, 0);
    // No time in the file: the moment of reading and a second.
    EXPECT_EQ(wp(0).time, static_cast<int32_t>(std::lround((platform::NowLocal() - 32873) * 86400)) + 1);
}

TEST_F(GeocachingTest, LineCases) {
    // Each case gives the body between the header and the closing tag, and the waypoints expected
    // in file order. In the text case the two UTF-8 bytes \xc3\xbc must arrive as the single byte
    // \xfc, and "&amp;" as "&". In the last case the second waypoint must not inherit "GC6" from
    // the one before: it is called "#2" after its place and has an empty comment.
    struct Fall {
        const char* name;
        std::string rumpf;
        std::vector<std::pair<std::string, std::string>> erwartet; // name, comment
    } faelle[] = {
        {"an empty identifier takes the description",
         "<waypoint>\n<name id=\"\"><![CDATA[Old mill]]></name>\n<coord lat=\"1\" lon=\"2\"/>\n</waypoint>\n",
         {{"Old mill", "Old mill"}}},
        {"all elements on one line",
         "<waypoint><name id=\"GC1\"><![CDATA[A]]></name><coord lat=\"1\" lon=\"2\"/></waypoint>"
         "<waypoint><name id=\"GC2\"><![CDATA[B]]></name><coord lat=\"3\" lon=\"4\"/></waypoint>\n",
         {{"GC1", "A"}, {"GC2", "B"}}},
        {"lone CR line ends",
         "<waypoint>\r<name id=\"GC3\"><![CDATA[C]]></name>\r<coord lat=\"1\" lon=\"2\"/>\r</waypoint>\r",
         {{"GC3", "C"}}},
        {"marks outside a waypoint are ignored",
         "<coord lat=\"5\" lon=\"5\"/>\n<waypoint>\n<name id=\"GC4\"><![CDATA[D]]></name>\n"
         "<coord lat=\"1\" lon=\"2\"/>\n<coord lat=\"6\" lon=\"6\"/>\n</waypoint>\n",
         {{"GC4", "D"}}},
        {"a description without CDATA; texts in UTF-8 and references",
         "<waypoint>\n<name id=\"GC5 &amp; co\">M\xc3\xbchle &amp; Rad</name>\n<coord lat=\"1\" lon=\"2\"/>\n</waypoint>\n",
         {{"GC5 & co", "M\xfchle & Rad"}}},
        {"a waypoint without name line has its own name",
         "<waypoint>\n<name id=\"GC6\"><![CDATA[E]]></name>\n<coord lat=\"1\" lon=\"2\"/>\n</waypoint>\n"
         "<waypoint>\n<coord lat=\"3\" lon=\"4\"/>\n</waypoint>\n",
         {{"GC6", "E"}, {"#2", ""}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The list is emptied for each case, so that the count and the indexes from 0 belong to
        // this file alone.
        leeren();
        lesen(dir.write("c.loc", std::string(kKopf) + f.rumpf + "</loc>\n"));
        EXPECT_TRUE(boxes->asked.empty());
        boxes->asked.clear();
        // The count is asserted before the loop below, which would otherwise index waypoints that
        // do not exist.
        ASSERT_EQ(anzahl(), static_cast<int32_t>(f.erwartet.size()));
        for (size_t i = 0; i < f.erwartet.size(); ++i) {
            EXPECT_EQ(wp(static_cast<int32_t>(i)).name, f.erwartet[i].first);
            EXPECT_EQ(wp(static_cast<int32_t>(i)).comment, f.erwartet[i].second);
        }
    }
}

TEST_F(GeocachingTest, CoordinatesWithoutPositionStopTheRead) {
    // The answer has to be ready before the read, because the message box comes up while the
    // reader is running.
    boxes->answer(platform::vbOK);
    // The second waypoint has a latitude but no longitude. The third is complete again, which
    // shows that the reader stops at the damage and does not skip to the next good element.
    const std::string pfad = dir.write("b.loc", std::string(kKopf) +
                                                    "<waypoint>\n<name id=\"GC1\"><![CDATA[A]]></name>\n"
                                                    "<coord lat=\"1\" lon=\"2\"/>\n</waypoint>\n"
                                                    "<waypoint>\n<name id=\"GC2\"><![CDATA[B]]></name>\n"
                                                    "<coord lat=\"3\"/>\n</waypoint>\n"
                                                    "<waypoint>\n<name id=\"GC3\"><![CDATA[C]]></name>\n"
                                                    "<coord lat=\"1\" lon=\"2\"/>\n</waypoint>\n");
    lesen(pfad);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, pfad + "\r\n" + app::res_txt(2430));
    ASSERT_EQ(anzahl(), 1) << "the waypoints before stay";
    EXPECT_EQ(wp(0).name, "GC1");
}

TEST_F(GeocachingTest, DamagedInputNeverCrashes) {
    // The values fail in different ways: 1e300 is a number far beyond any latitude, -400 lies
    // outside the longitudes, "x" is no number and the last one is empty.
    beschaedigt_lesen(std::string(kKopf) +
                          "<waypoint>\n<name id=\"GC1\"><![CDATA[A]]></name>\n<coord lat=\"1e300\" lon=\"-400\"/>\n"
                          "</waypoint>\n<waypoint>\n<name id=\"GC2\"><![CDATA[B]]></name>\n"
                          "<coord lat=\"x\" lon=\"\"/>\n</waypoint>\n",
                      5, "<waypoint>\n<name", ".loc");
}

TEST_F(GeocachingTest, ReadsWhatGpsbabelWrites) {
    PELMORO_NEEDS_GPSBABEL();
    // The three points cover north and south, east and west, a UTF-8 letter and an escaped
    // ampersand, so signs and text conversion are tested on the way through both programs.
    const std::string in = dir.write("gen.gpx",
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                                     "<wpt lat=\"47.123456\" lon=\"8.123456\"><name>GC1A2B3</name><desc>Old m\xc3\xbchle</desc></wpt>\n"
                                     "<wpt lat=\"-33.5\" lon=\"151.25\"><name>GCSYD</name><desc>Sydney &amp; harbour</desc></wpt>\n"
                                     "<wpt lat=\"48.1\" lon=\"-8.1\"><name>GCWEST</name><desc>far west</desc></wpt>\n"
                                     "</gpx>\n");
    const std::string out = dir.file("gpsbabel.loc");
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", in, "geo", out));
    lesen(out);
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 3);
    // The order is that of the GPX file. The umlaut is expected as the single byte \xfc although
    // the input had two bytes.
    const struct {
        const char* name;
        const char* komm;
        double lat, lon;
    } erwartet[] = {{"GC1A2B3", "Old m\xfchle", 47.123456, 8.123456},
                    {"GCSYD", "Sydney & harbour", -33.5, 151.25},
                    {"GCWEST", "far west", 48.1, -8.1}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wp(i).name, erwartet[i].name);
        EXPECT_EQ(wp(i).comment, erwartet[i].komm);
        // The sixth decimal of a degree is worth about 12 semicircles. A tolerance of 2 allows for
        // rounding but not for a lost digit.
        EXPECT_NEAR(wp(i).lat, semi(erwartet[i].lat), 2);
        EXPECT_NEAR(wp(i).lon, semi(erwartet[i].lon), 2);
    }
}

} // namespace
