// The GPX reader: hand-built files in the forms other programs write (GPX 1.0 and 1.1, quotes
// of either kind, attributes in any order and on many lines, unknown extensions, comments,
// CDATA, a byte-order mark), the letters W and R, tracks, the symbol list, damaged files, and
// the round trip through the writer.
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <thread>

#include "app/restxt.h"
#include "app/symbols.h"
#include "app/times.h"
#include "app/xml.h"
#include "formats/gpx.h"
#include "formats/gpx_stream.h"
#include "formats_fixture.h"
#include "gpx_fixture.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/comma_locale.h"

using formatstest::FormatsTest;
using gpxtest::fixture;
using modeltest::semi;

namespace {

// The error box puts this line end between its message and the file's path.
const std::string crlf = "\r\n";

// Symbol set 1: a symbol without alias, one with an alias and one whose alias is not ASCII.
const char kSymbole[] = "00 wpt Waypoint\r\n01 flag Flag \\ Flag, Blue\r\n02 cafe Cafe \\ Caf\xe9\r\n";

// Seconds from 1989-12-31 00:00 in UTC, with the day part cast before the time of day is added.
// 1989-12-30 gives -86400, so earlier days are negative and not an error.
int32_t sekunden(int y, int mo, int d, int h, int mi, int s) {
    return static_cast<int32_t>((platform::DateSerial(y, mo, d) - 32873) * 86400) + h * 3600 + mi * 60 + s;
}

class GpxReaderTest : public FormatsTest {
protected:
    // A limit of 40 leaves the longest name of the fixtures whole: Fish & Chips with the euro
    // sign, the 5 and Müller O'Brien has 30 characters. The symbol file is written before the
    // current folder is changed to the test's own, where the symbol table is then looked up.
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "GPS";
        app::state().gps_name_len = 40;
        dir.write("SYMBOL_2.INI", kSymbole);
        app::state().gps_symbolsatz = 1;
        cwd = std::make_unique<testsupport::CurrentFolderScope>(dir.path());
    }
    // The folder scope ends before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override {
        cwd.reset();
        FormatsTest::TearDown();
    }
    // An index outside the list makes at() throw, a negative one too, since the cast turns it into
    // a huge number.
    const model::wayp_rec& wp(int32_t i) const { return model::state().wayp.at(static_cast<size_t>(i)); }
    int32_t anzahl() const { return model::state().wayp_max + 1; }
    // Trimmed because a stored route name may carry blanks around it that do not belong to the
    // text.
    std::string route_name(int32_t i) const { return platform::Trim(model::state().route.at(static_cast<size_t>(i)).name); }
    const std::string& route_keys(int32_t i) const { return model::state().route.at(static_cast<size_t>(i)).keys; }

    std::unique_ptr<testsupport::CurrentFolderScope> cwd;
};

TEST_F(GpxReaderTest, FileOfAnotherProgram) {
    // Rounded and not cut, because a moment held as a fraction of a day seldom gives a whole
    // number of seconds when multiplied. Taking it before the read still allows an exact
    // comparison, as the fixture's clock stands.
    const int32_t jetzt = static_cast<int32_t>(std::lround((platform::NowLocal() - 32873) * 86400));
    lesen(fixture("other_11.gpx"));
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 5);

    // The literal is split after \x80 because a hex escape takes every hex digit that follows, and
    // the 5 would become part of it.
    EXPECT_EQ(wp(0).name, "Fish & Chips \x80" "5 M\xfcller O'Brien") << "entities, UTF-8, apostrophe";
    EXPECT_EQ(wp(0).lat, semi(47.25)) << "attributes in single quotes, lon first";
    EXPECT_EQ(wp(0).lon, semi(8.5));
    EXPECT_EQ(wp(0).alt, 512) << "512.5 rounds to even";
    EXPECT_EQ(wp(0).time, sekunden(2020, 5, 1, 10, 0, 0)) << "the offset +02:00 is taken off";
    EXPECT_EQ(wp(0).symbol, 1);

    EXPECT_EQ(wp(1).name, "#1") << "an empty element without a name";
    EXPECT_EQ(wp(1).lat, semi(1.5));
    EXPECT_EQ(wp(1).alt, model::alt_none);
    EXPECT_EQ(wp(1).time, jetzt + 1) << "no time: now and a second";

    EXPECT_EQ(wp(2).name, "Harbour") << "a name over three lines";
    // The record has no field for a category here, so the reader puts it in square brackets before
    // the comment, and line breaks inside the text become single blanks.
    EXPECT_EQ(wp(2).comment, "[Food]first line second line") << "cmt over two lines, first category";
    // The record counts proximity in hundreds of metres, so 250 m is 2.5 and rounds to the even 2.
    EXPECT_EQ(wp(2).prox, 2) << "250 m round to the even 2";
    EXPECT_EQ(wp(2).lat, semi(-33.5));

    EXPECT_EQ(wp(3).name, "EDGE");
    // In this unit 180 degrees would be 2^31, one more than an int32_t holds, so the value wraps
    // to -2^31, the same meridian.
    EXPECT_EQ(wp(3).lon, INT32_MIN) << "180 degrees is -180";
    EXPECT_EQ(wp(3).comment, "<b>bold</b> & more") << "CDATA in desc";

    EXPECT_EQ(wp(4).name, "Pier") << "the route point not yet in the list";
    EXPECT_EQ(wp(4).alt, 3);
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(route_name(0), "Harbour walk");
    // Harbour is already in the list and is used as it is; Pier is not and is added at the end.
    // The order of the keys is that of the route, whatever the order of the list.
    EXPECT_EQ(route_keys(0), "Harbour$Pier$");

    // Five counts the four waypoints and the one route point that had to be added; Harbour, found
    // again, does not count twice.
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2530, " 5", " 1"));
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(2414));
    EXPECT_EQ(app::state().track_datei_offen, fixture("other_11.gpx"));
    EXPECT_EQ(app::state().job_datei, fixture("other_11.gpx")) << "kept for the tracks";
}

TEST_F(GpxReaderTest, AFileWithoutWaypointsAndRoutesGivesTheSameTextsAndQuestion) {
    // A file of tracks alone is not taken apart for the list; what the list, the status and
    // the track question show is the same as for files whose elements are walked.
    const std::string kopf = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">\n";
    const std::string trk = "<trk><name>T</name><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"/>"
                            "<trkpt lat=\"47.2\" lon=\"8.2\"/></trkseg></trk>\n";
    const std::string wpt = "<wpt lat=\"47.5\" lon=\"8.25\"><name>HUT</name></wpt>\n";
    const std::string rte = "<rte><name>R</name><rtept lat=\"47.5\" lon=\"8.25\"><name>HUT</name></rtept></rte>\n";
    // Each case gives the elements between the root tags, then the number of waypoints and routes
    // in the list and whether tracks are reported.
    struct Fall {
        const char* was;
        std::string inhalt;
        int wegpunkte, routen;
        bool tracks;
    };
    // The route in the third case has its only point nowhere in the list, so it brings one
    // waypoint along. Track points without a trk element around them do not count as a track.
    const Fall faelle[] = {
        {"tracks alone", trk + trk, 0, 0, true},
        {"tracks and a waypoint", trk + wpt + trk, 1, 0, true},
        {"tracks and a route", trk + rte, 1, 1, true},
        {"an empty track", "<trk/>", 0, 0, true},
        {"track points without a track", "<trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg>", 0, 0, false},
        {"metadata alone", "<metadata><name>x</name></metadata>", 0, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The cases share the global state, so the list, the path of the track file and the status
        // texts are all put back before each read; a value from the case before could otherwise
        // pass for a result.
        model::reset_state();
        model::state().wayp_format = "GPS";
        app::state().track_datei_offen.clear();
        app::headless_job_windows() = app::HeadlessJobWindows{};
        const std::string pfad = dir.write("f.gpx", kopf + f.inhalt + "</gpx>\n");
        lesen(pfad);
        EXPECT_TRUE(boxes->asked.empty());
        EXPECT_EQ(anzahl(), f.wegpunkte);
        EXPECT_EQ(model::state().route_max + 1, f.routen);
        // The numbers in the status text have a blank in front, so the expected text needs it too.
        EXPECT_EQ(app::headless_job_windows().op2_anz,
                  app::res_txt(2530, " " + std::to_string(f.wegpunkte), " " + std::to_string(f.routen)));
        EXPECT_EQ(app::headless_job_windows().op2_anz2, f.tracks ? app::res_txt(2414) : "");
        EXPECT_EQ(app::state().track_datei_offen, f.tracks ? pfad : "");
    }
}

TEST_F(GpxReaderTest, ATrackInsideAnotherElementIsNoTrackOfTheFile) {
    // A trk element inside the extensions or the metadata is none the track reader reads:
    // neither the status nor the track question mentions tracks.
    for (const char* name : {"trk_in_extensions.gpx", "trk_in_metadata.gpx"}) {
        SCOPED_TRACE(name);
        model::reset_state();
        model::state().wayp_format = "GPS";
        app::state().track_datei_offen.clear();
        app::headless_job_windows() = app::HeadlessJobWindows{};
        lesen(fixture(name));
        EXPECT_TRUE(boxes->asked.empty());
        EXPECT_EQ(anzahl(), 0);
        EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2530, " 0", " 0"));
        EXPECT_EQ(app::headless_job_windows().op2_anz2, "");
        EXPECT_EQ(app::state().track_datei_offen, "");
        // A path here would mean that the reader held on to the file for its tracks, although the
        // only trk element lies inside another element.
        EXPECT_TRUE(app::state().job_datei.empty()) << "not kept for tracks";
    }
}

TEST_F(GpxReaderTest, AnElementHoldsTheElementsOfItsNameInsideIt) {
    // An element ends at the close tag that matches it: inner elements of the same name, with
    // attributes or with blanks and line breaks in their tags and to any depth, have theirs
    // first. So a track inside an extension that holds another extension is no track of the
    // file, nor is the name inside a waypoint's extension the waypoint's name; a self-closed
    // inner element holds nothing, and the track after the extension is the file's.
    struct Fall {
        // The fixture, the waypoint names expected in list order, and whether the file has a track
        // of its own.
        const char* datei;
        std::vector<std::string> namen;
        bool tracks;
    };
    const Fall faelle[] = {
        {"trk_in_nested_extensions.gpx", {}, false},
        {"trk_in_deep_extensions.gpx", {"HUT"}, false},
        {"trk_after_closed_extensions.gpx", {}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        model::reset_state();
        model::state().wayp_format = "GPS";
        app::state().track_datei_offen.clear();
        app::headless_job_windows() = app::HeadlessJobWindows{};
        lesen(fixture(f.datei));
        EXPECT_TRUE(boxes->asked.empty());
        // Ends the test on a wrong count, since the loop below reads the list by the index of the
        // expected names.
        ASSERT_EQ(anzahl(), static_cast<int32_t>(f.namen.size()));
        for (size_t i = 0; i < f.namen.size(); ++i) EXPECT_EQ(platform::Trim(wp(static_cast<int32_t>(i)).name), f.namen[i]);
        // None of these fixtures has a route, so that number stays 0 while the other follows the
        // expected names.
        EXPECT_EQ(app::headless_job_windows().op2_anz,
                  app::res_txt(2530, " " + std::to_string(f.namen.size()), " 0"));
        EXPECT_EQ(app::headless_job_windows().op2_anz2, f.tracks ? app::res_txt(2414) : "");
        EXPECT_EQ(app::state().track_datei_offen, f.tracks ? fixture(f.datei) : "");
    }
}

TEST_F(GpxReaderTest, Gpx10WithTabsAndBlanksAroundEquals) {
    lesen(fixture("gpx10.gpx"));
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "HILL");
    EXPECT_EQ(wp(0).lat, semi(46.5));
    EXPECT_EQ(wp(0).lon, semi(7.75));
    EXPECT_EQ(wp(0).alt, 1000);
    EXPECT_EQ(wp(0).comment, "view point");
    EXPECT_EQ(wp(0).symbol, 0) << "a symbol name the table lacks";
    EXPECT_EQ(wp(1).comment, "swim") << "desc when there is no cmt";
    ASSERT_EQ(model::state().route_max, 1);
    EXPECT_EQ(route_name(0), "R1");
    EXPECT_EQ(route_keys(0), "HILL$LAKE$");
    // A nameless route gets its number in two digits, filled with 14 hyphens to 16 characters in
    // all. It is the second route, hence 02.
    EXPECT_EQ(route_name(1), "02" + std::string(14, '-')) << "a route without a name does not take the name before it";
    EXPECT_EQ(route_keys(1), "LAKE$");
    EXPECT_TRUE(app::state().job_datei.empty()) << "no tracks";
    EXPECT_TRUE(app::state().track_datei_offen.empty());
}

// With R alone the waypoint elements are passed over, yet Harbour is still in the list: it comes
// from the route point itself, which finds no waypoint to use. With W the route is skipped, and
// Pier, which exists only there, is missing. Tracks are noticed under each choice of letters.
TEST_F(GpxReaderTest, LettersChooseWaypointsOrRoutes) {
    const struct {
        const char* buchst;
        std::vector<std::string> namen;
        int routen;
    } cases[] = {
        {"W", {"Fish & Chips \x80" "5 M\xfcller O'Brien", "#1", "Harbour", "EDGE"}, 0},
        {"R", {"Harbour", "Pier"}, 1},
        {"WR", {"Fish & Chips \x80" "5 M\xfcller O'Brien", "#1", "Harbour", "EDGE", "Pier"}, 1},
    };
    for (const auto& c : cases) {
        model::reset_state();
        model::state().wayp_format = "GPS";
        app::state().track_datei_offen.clear();
        lesen(fixture("other_11.gpx"), c.buchst);
        std::vector<std::string> namen;
        for (int32_t i = 0; i < anzahl(); ++i) namen.push_back(wp(i).name);
        EXPECT_EQ(namen, c.namen) << c.buchst;
        EXPECT_EQ(model::state().route_max + 1, c.routen) << c.buchst;
        EXPECT_EQ(app::state().track_datei_offen, fixture("other_11.gpx")) << "tracks are noticed: " << c.buchst;
    }
}

// Out-of-range values are handled differently by field. An altitude that 16 bits cannot hold
// becomes alt_none, while a proximity is limited: 9999999 m is about 100000 hundreds and ends at
// 32767. Halves go to the even number, so 350 m gives 4 and an altitude of -2.5 gives -2.
TEST_F(GpxReaderTest, FieldRules) {
    const auto datei = [](const std::string& wpt) {
        return "<gpx version=\"1.1\">" + wpt + "</gpx>";
    };
    const struct {
        const char* was;
        std::string wpt;
        // Expected proximity in hundreds of metres, so the text 500.000 gives 5.
        int16_t prox;
        // The comment with its category in front. A categories element with nothing in it still
        // gives a pair of empty brackets.
        std::string komm;
        int16_t alt;
    } cases[] = {
        {"500.000 m", "<wpt lat=\"1\" lon=\"1\"><name>A</name><extensions><gpxx:WaypointExtension>"
                      "<gpxx:Proximity>500.000</gpxx:Proximity></gpxx:WaypointExtension></extensions></wpt>", 5, "", model::alt_none},
        {"350 m", "<wpt lat=\"1\" lon=\"1\"><name>A</name><extensions><gpxx:WaypointExtension>"
                  "<gpxx:Proximity>350</gpxx:Proximity></gpxx:WaypointExtension></extensions></wpt>", 4, "", model::alt_none},
        {"categories without a category",
         "<wpt lat=\"1\" lon=\"1\"><name>A</name><cmt>c</cmt><extensions><gpxx:WaypointExtension>"
         "<gpxx:Categories></gpxx:Categories></gpxx:WaypointExtension></extensions></wpt>", 0, "[]c", model::alt_none},
        {"another prefix is not read",
         "<wpt lat=\"1\" lon=\"1\"><name>A</name><extensions><wptx1:WaypointExtension>"
         "<wptx1:Proximity>500</wptx1:Proximity></wptx1:WaypointExtension></extensions></wpt>", 0, "", model::alt_none},
        {"an empty cmt gives desc", "<wpt lat=\"1\" lon=\"1\"><name>A</name><cmt></cmt><desc>d</desc></wpt>", 0, "d", model::alt_none},
        {"numeric references", "<wpt lat=\"1\" lon=\"1\"><name>A</name><cmt>&#228;&#x20AC;&lt;&#9731;</cmt></wpt>", 0,
         "\xe4\x80<?", model::alt_none},
        {"an altitude beyond 16 bits is none", "<wpt lat=\"1\" lon=\"1\"><name>A</name><ele>99999</ele></wpt>", 0, "", model::alt_none},
        {"a depth beyond 16 bits is none", "<wpt lat=\"1\" lon=\"1\"><name>A</name><ele>-40000</ele></wpt>", 0, "", model::alt_none},
        {"a negative altitude", "<wpt lat=\"1\" lon=\"1\"><name>A</name><ele>-2.5</ele></wpt>", 0, "", -2},
        {"a proximity beyond 16 bits is limited",
         "<wpt lat=\"1\" lon=\"1\"><name>A</name><extensions><gpxx:WaypointExtension>"
         "<gpxx:Proximity>9999999</gpxx:Proximity></gpxx:WaypointExtension></extensions></wpt>", 32767, "", model::alt_none},
    };
    for (const auto& c : cases) {
        model::reset_state();
        model::state().wayp_format = "GPS";
        lesen(dir.write("f.gpx", datei(c.wpt)));
        ASSERT_EQ(anzahl(), 1) << c.was;
        EXPECT_EQ(wp(0).prox, c.prox) << c.was;
        EXPECT_EQ(wp(0).comment, c.komm) << c.was;
        EXPECT_EQ(wp(0).alt, c.alt) << c.was;
    }
}

// An offset is subtracted to reach UTC: 12:00 at -0530 is 17:30, with or without a colon in the
// offset. A text without a zone is taken as UTC, a bare date as midnight, and fractions of a
// second are dropped, so .999 does not round up.
TEST_F(GpxReaderTest, TimeTexts) {
    const struct {
        const char* text;
        int32_t t;
    } cases[] = {
        {"2020-05-01T12:00:00Z", sekunden(2020, 5, 1, 12, 0, 0)},
        {"2020-05-01T12:00:00+02:00", sekunden(2020, 5, 1, 10, 0, 0)},
        {"2020-05-01T12:00:00-0530", sekunden(2020, 5, 1, 17, 30, 0)},
        {"2020-05-01T12:00:00.999Z", sekunden(2020, 5, 1, 12, 0, 0)},
        {"2020-05-01T12:00:00", sekunden(2020, 5, 1, 12, 0, 0)},
        {"2020-05-01", sekunden(2020, 5, 1, 0, 0, 0)},
        {"1989-12-30T00:00:00Z", -86400},
        // Outside the span the record holds: no time, not the nearest time it can hold.
        {"9999-01-01T00:00:00Z", 0},
        {"1234-12-12T08:00:00Z", 0},
        {"2058-01-18T03:14:07Z", INT32_MAX},
        {"2058-01-18T03:14:08Z", 0},
    };
    // The last two cases lie one second apart: the first is exactly INT32_MAX, and the next no
    // longer fits and gives 0.
    for (const auto& c : cases) EXPECT_EQ(formats::gpx_zeit_lesen(c.text), c.t) << c.text;
}

TEST_F(GpxReaderTest, RoundTripKeepsEveryFieldTheFormatHolds) {
    // Builds the record that the import takes, with the position already in the list's integer
    // unit, so that it can be compared exactly later.
    const auto rec = [](const std::string& name, const std::string& komm, double lat, double lon,
                        int32_t time, int16_t prox, int16_t sym, int16_t alt) {
        model::wayp_io_rec r;
        r.name = name;
        r.comment = komm;
        r.lat = semi(lat);
        r.lon = semi(lon);
        r.time = time;
        r.prox = prox;
        r.mode_symbol = sym;
        r.alt = alt;
        return r;
    };
    // Each time differs from 0, because a record without a time is read back with the moment of
    // reading and could not match. HUT has altitude 0 and PEAK has none, two states that must stay
    // apart in the file. The first comment begins with a tag, which becomes part of that
    // waypoint's key.
    const std::vector<model::wayp_io_rec> recs = {
        rec("Caf\xe9 \x80\x9f\xdf", "@T12 tagged \xe4", -33.5, 151.25, 123456789, 0, 2, 350),
        rec("HUT", "[Food]Tasty", 47.123456, -8.654321, 1, 0, 1, 0),
        rec("PEAK", "", 89.999999, -179.999999, -86400 * 3, 7, 0, model::alt_none),
        rec("O'Neil \"q\"", "it's \"quoted\"", 0.000001, 0, 2147483646, 999, 1, -12),
    };
    for (const auto& r : recs) imp(r, -1);
    end_batch();
    model::route_rec a, b;
    // Brings the name into the form the list stores, since it is put into the state directly and
    // not through an import.
    a.name = model::route_name_fix("Tour \xfc");
    // The first key is the name followed by the tag @T12 from its comment; the other two have no
    // tag.
    a.keys = "Caf\xe9 \x80\x9f\xdf@T12$HUT$PEAK$";
    b.name = model::route_name_fix("Back");
    b.keys = "PEAK$O'Neil \"q\"$";
    model::state().route = {a, b};
    // The index of the last route has to be set by hand to agree with the vector of two.
    model::state().route_max = 1;
    // A copy, because the state is reset before the file is read and the comparison needs the
    // records as they were.
    const std::vector<model::wayp_rec> alt_liste = model::state().wayp;

    ASSERT_TRUE(schreiben(dir.file("rt.gpx"), "WR"));
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("rt.gpx")));
    model::reset_state();
    model::state().wayp_format = "GPS";
    lesen(dir.file("rt.gpx"));
    EXPECT_TRUE(boxes->asked.empty());

    ASSERT_EQ(anzahl(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const model::wayp_rec& o = alt_liste[static_cast<size_t>(i)];
        const model::wayp_rec& n = wp(i);
        EXPECT_EQ(n.name, o.name) << i;
        EXPECT_EQ(n.comment, o.comment) << i;
        // Equality has to hold to the last unit, which is 180 / 2^31 or about 8.4e-8 degrees.
        // Coordinates written with seven decimals may be off by 5e-8, more than half a unit, and
        // could already come back as a neighbouring number.
        EXPECT_EQ(n.lat, o.lat) << i;
        EXPECT_EQ(n.lon, o.lon) << i;
        EXPECT_EQ(n.time, o.time) << i;
        EXPECT_EQ(n.prox, o.prox) << i;
        // The file carries the symbol's alias and not its number, so reading has to find the alias
        // in the table again, with its é passing through UTF-8 on the way.
        EXPECT_EQ(n.symbol, o.symbol) << i << ": a symbol alias that is not ASCII too";
        EXPECT_EQ(n.alt, o.alt) << i;
    }
    ASSERT_EQ(model::state().route_max, 1);
    EXPECT_EQ(route_name(0), "Tour \xfc");
    EXPECT_EQ(route_keys(0), a.keys) << "the tagged route point keeps its key";
    EXPECT_EQ(route_name(1), "Back");
    EXPECT_EQ(route_keys(1), b.keys);
}

// A route point at the place of a waypoint with its name uses that waypoint, so only NEW is added
// and counted. The second route has a name but no points, so it leaves no trace in the list or in
// the count.
TEST_F(GpxReaderTest, RoutePointsAndTheList) {
    // HUT is in the list at another place; PEAK at the same place.
    imp(modeltest::ImportTest::io("PEAK", "", 1, 1), -1);
    end_batch();
    const std::string f =
        "<gpx><rte><name>R</name>"
        "<rtept lat=\"1\" lon=\"1\"><name>PEAK</name></rtept>"
        "<rtept lat=\"2\" lon=\"2\"><name>NEW</name></rtept>"
        "</rte><rte><name>EMPTY</name></rte></gpx>";
    lesen(dir.write("r.gpx", f));
    ASSERT_EQ(anzahl(), 2) << "PEAK is not imported again";
    EXPECT_EQ(wp(1).name, "NEW");
    // Index 1 is the row just added, behind the PEAK that was there before the read.
    EXPECT_TRUE(model::wp_lv_selected(1)) << "the list held waypoints: the new row is marked";
    ASSERT_EQ(model::state().route_max, 0) << "a route without points is not added";
    EXPECT_EQ(route_keys(0), "PEAK$NEW$");
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2530, " 1", " 1")) << "nor counted";
}

// Waypoints named SYM and a three-digit position carry a symbol name, and reading them offers to
// take that name over as the alias in the symbol table. The refusal is tested first, because
// accepting rewrites SYMBOL_2.INI and the check against the initial contents would no longer hold.
TEST_F(GpxReaderTest, SymbolListTakesOverTheFilesNames) {
    const int32_t pos = app::symb_ext(1, 3).num;
    const int32_t pos2 = app::symb_ext(2, 3).num;
    // Sixteen bytes are enough for every int32_t: three letters, at most eleven characters of
    // number and the closing zero make fifteen.
    char n1[16], n2[16];
    std::snprintf(n1, sizeof n1, "SYM%03d", pos);
    std::snprintf(n2, sizeof n2, "SYM%03d", pos2);
    const std::string f = std::string("<gpx>") +
        "<wpt lat=\"85\" lon=\"" + testsupport::c_fixed(1.0 / 60, 6) + "\"><name>" + n1 +
        "</name><sym>Blue Flag</sym></wpt>"
        "<wpt lat=\"85\" lon=\"" + testsupport::c_fixed(2.0 / 60, 6) + "\"><name>" + n2 +
        "</name><sym>Coffee</sym></wpt>"
        "<wpt lat=\"85\" lon=\"0\"><name>SYM999</name><sym>Other</sym></wpt>"
        "</gpx>";
    const std::string p = dir.write("s.gpx", f);

    // No: nothing changes, and no second question.
    boxes->answer(platform::vbNo);
    lesen(p);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(474));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbQuestion);
    EXPECT_EQ(dir.read("SYMBOL_2.INI"), kSymbole);
    EXPECT_EQ(anzahl(), 3) << "the symbol waypoints are imported all the same";

    // Yes: each differing alias is replaced, the file written once at the end.
    model::reset_state();
    model::state().wayp_format = "GPS";
    boxes->asked.clear();
    boxes->answer(platform::vbYes);
    lesen(p);
    EXPECT_EQ(boxes->asked.size(), 1u);
    // The table in memory has to change as well as the file, which is read separately below.
    EXPECT_EQ(app::symb_ext(1, 13).text, "Blue Flag");
    EXPECT_EQ(app::symb_ext(2, 13).text, "Coffee");
    // The old table knows this symbol as Flag, Blue, so the file's Blue Flag matches nothing at
    // the time the waypoint is read and the symbol stays 0.
    EXPECT_EQ(wp(0).symbol, 0) << "looked up before the alias changed";
    const std::string neu = dir.read("SYMBOL_2.INI");
    EXPECT_NE(neu.find("Blue Flag"), std::string::npos) << neu;
    EXPECT_NE(neu.find("Coffee"), std::string::npos) << neu;
}

// A file without its end mark is refused as a whole. Later cuts hold a complete waypoint before
// the break, and not even that may reach the list, unlike an abort, which keeps what was read.
TEST_F(GpxReaderTest, DamagedFilesLeaveTheList) {
    // A file of the writer, cut at every tenth byte up to its end mark.
    imp(modeltest::ImportTest::io("KEEP", "", 5, 5), -1);
    end_batch();
    model::route_rec r;
    r.name = model::route_name_fix("KR");
    r.keys = "KEEP$";
    model::state().route = {r};
    model::state().route_max = 0;
    ASSERT_TRUE(schreiben(dir.file("full.gpx"), "WR"));
    const std::string voll = dir.read("full.gpx");
    // Added after the file was written, so the list holds 21 waypoints and differs from the one in
    // the file; a read that replaced or emptied it would show in the size.
    for (int i = 0; i < 20; ++i) imp(modeltest::ImportTest::io("X" + std::to_string(i), "", i + 10, i + 10), -1);
    end_batch();
    const std::vector<model::wayp_rec> liste = model::state().wayp;

    std::vector<std::string> kaputt = {"", "\x01\x02\xff\xfe garbage <<<>>> \x00\x00", "<gpx></gpx>",
                                       "<?xml version=\"1.0\"?><kml><Placemark/></kml>"};
    const size_t ende = voll.find("</gpx>");
    // The end mark is six characters long and n stays below its end, so no cut contains all of it.
    // For a mark at 400 the last cut is at 400 and the bound is 406.
    for (size_t n = 0; n < ende + 6; n += 10) kaputt.push_back(voll.substr(0, n));
    // The closest case: only the closing angle bracket of the end mark is missing.
    kaputt.push_back(voll.substr(0, ende + 5));
    for (const std::string& k : kaputt) {
        const std::string p = dir.write("cut.gpx", k);
        // Questions and the answer are renewed for each file, so the count of one below belongs to
        // this read alone.
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        lesen(p);
        ASSERT_EQ(boxes->asked.size(), 1u) << k.size();
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2430) + crlf + p) << k.size();
        ASSERT_EQ(model::state().wayp.size(), liste.size()) << k.size();
        EXPECT_EQ(model::state().wayp_max + 1, static_cast<int32_t>(liste.size())) << k.size();
        EXPECT_EQ(model::state().route_max, 0) << k.size();
    }

    // A missing file: the reading job's error report.
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    lesen(dir.file("none.gpx"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    // A missing file takes another path than a damaged one: the text names the reading job and is
    // not the message about the file's contents.
    EXPECT_NE(boxes->asked[0].text.find(" in D_W_Lesen"), std::string::npos);
    EXPECT_EQ(model::state().wayp_max + 1, static_cast<int32_t>(liste.size()));
}

// Read in pieces of a few bytes, every element split across pieces, a file gives the list it
// gives when read in one piece, and a file cut short is refused alike.
TEST_F(GpxReaderTest, SmallPiecesGiveTheSameList) {
    // Everything a read leaves that the test compares: the waypoints and routes as joined texts,
    // and how many questions came up. The defaulted operator compares all three.
    struct Stand {
        std::vector<std::string> felder;
        std::vector<std::string> routen;
        size_t fragen = 0;
        bool operator==(const Stand&) const = default;
    };
    // The first 700 bytes of the fixture, which end before its end mark, so that reading this file
    // has to bring up the box.
    const std::string cut = dir.write("cut.gpx", testdatei("gpx/other_11.gpx").substr(0, 700));
    auto lies = [&](const std::string& pfad, size_t stueck) {
        // The piece size is a setting shared by all readers, so it is put back to 1 MiB right
        // after the read; otherwise later tests would go on in tiny pieces.
        formats::GpxStrom::stueck_setzen(stueck);
        leeren();
        model::state().wayp_format = "GPS";
        boxes->asked.clear();
        // Only the cut file asks something. An answer queued for the others would stay unused.
        if (pfad == cut) boxes->answer(platform::vbOK);
        lesen(pfad);
        formats::GpxStrom::stueck_setzen(size_t{1} << 20);
        Stand st;
        // A waypoint without a time in the file gets the moment it was read; the fixture's
        // clock stands, so every read gives it the same.
        for (int32_t i = 0; i < anzahl(); ++i) {
            const model::wayp_rec& w = wp(i);
            st.felder.push_back(w.name + "|" + w.comment + "|" + std::to_string(w.lat) + "|" + std::to_string(w.lon) + "|" +
                                std::to_string(w.time) + "|" + std::to_string(w.alt) + "|" + std::to_string(w.symbol) +
                                "|" + std::to_string(w.prox));
        }
        for (int32_t r = 0; r <= model::state().route_max; ++r) st.routen.push_back(route_name(r) + "|" + route_keys(r));
        st.fragen = boxes->asked.size();
        return st;
    };
    for (const std::string& pfad : {fixture("other_11.gpx"), fixture("gpx10.gpx"), cut}) {
        const Stand ganz = lies(pfad, size_t{1} << 20);
        // With pieces of one byte every tag, entity and multi-byte character is split; 3 and 17
        // move the breaks to other places in the same text.
        for (size_t stueck : {size_t{1}, size_t{3}, size_t{17}}) EXPECT_EQ(lies(pfad, stueck), ganz) << pfad << " " << stueck;
    }
    // A named pipe gives the same list as the file.
    const std::string pipe = dir.file("pipe.gpx");
    // A pipe cannot be rewound or read a second time, so this also shows that one pass from front
    // to back is enough for the reader.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing waits until the other end is opened for reading, so the writer
    // needs a thread of its own; in one thread the test would wait for itself.
    std::thread schreiber([&] { std::ofstream(pipe, std::ios::binary) << testdatei("gpx/other_11.gpx"); });
    const Stand durch_pipe = lies(pipe, 5);
    schreiber.join();
    EXPECT_EQ(durch_pipe, lies(fixture("other_11.gpx"), size_t{1} << 20));
    // This has to be the last call of lies(), because the two checks after it look at the box and
    // the list that this read leaves behind.
    EXPECT_EQ(lies(cut, 3).fragen, 1u);
    EXPECT_EQ(boxes->asked.at(0).text, app::res_txt(2430) + crlf + cut);
    EXPECT_EQ(anzahl(), 0);
}

// The flag is set before reading starts but is looked at only after an element is finished. So A
// is in the list, while B and the route are not reached.
TEST_F(GpxReaderTest, AbortKeepsWhatWasRead) {
    // The abort button pressed before the first progress point, which follows the first element.
    app::jobs().job_abbruch = 1;
    boxes->answer(platform::vbOK);
    lesen(dir.write("a.gpx", "<gpx><wpt lat=\"1\" lon=\"1\"><name>A</name></wpt>"
                             "<wpt lat=\"2\" lon=\"2\"><name>B</name></wpt>"
                             "<rte><rtept lat=\"1\" lon=\"1\"><name>A</name></rtept></rte></gpx>"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2420));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "A");
    EXPECT_EQ(model::state().route_max, -1);
    // The status text is still written after an abort, with the numbers of what was kept.
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2530, " 1", " 0")) << "the closing runs";
}

// The normal form has double quotes, no blanks around the equals sign, and an open and close pair
// for a self-closed tag. The prolog, comments and the document type fall away, and CDATA becomes
// escaped text. In text a line break turns into one blank while a tab vanishes. An attribute cut
// off by the end of input gets its closing quote but no closing bracket.
TEST(XmlNormalize, FormsOfOtherPrograms) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<a x='1' y=\"2\">t</a>", "<a x=\"1\" y=\"2\">t</a>"},
        {"<a\r\n\tx = '1'\r\n>t\r\nu\tv</a>", "<a x=\"1\">t uv</a>"},
        {"<a x='say \"hi\"' y=\"it's\"/>", "<a x=\"say &quot;hi&quot;\" y=\"it's\"></a>"},
        {"<b/><c d=\"1\" />", "<b></b><c d=\"1\"></c>"},
        {"<?xml version='1.0'?><!-- <a> --><!DOCTYPE gpx [<!ENTITY x 'y'>]><a>it's</a>", "<a>it's</a>"},
        {"<a><![CDATA[<b> & c]]></a>", "<a>&lt;b&gt; &amp; c</a>"},
        {"<a x=\"1 > 0\">", "<a x=\"1 &gt; 0\">"},
        {"<a x=\"1", "<a x=\"1\""},
    };
    for (const auto& c : cases) EXPECT_EQ(app::xml_normalize(c.in), c.out) << c.in;
}

// Turns UTF-8 into single bytes: the euro sign becomes 0x80, and a character without a byte, even
// one of four bytes, becomes one question mark. Bytes that form no sequence stay, as do references
// it does not resolve, such as number 0 or an unknown name. A euro sign cut after two bytes leaves
// only its 0x82.
TEST(XmlTextDecode, KeepsPairsAndDecodesTheRest) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"M\xc3\xbcller", "M\xfcller"},
        {"\xc2\x80\xc2\x9f", "\x80\x9f"},
        {"\xe2\x82\xac \xc5\x92 \xe2\x98\x83", "\x80 \x8c ?"},
        {"\xf0\x9f\x98\x80!", "?!"},
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x42;&#0;&unknown;&", "AB&#0;&unknown;&"},
        {"\xff plain \xe4", "\xff plain \xe4"},
        {"\xe2\x82", "\x82"},
    };
    for (const auto& c : cases) {
        // Decoding is compared as bytes, so the outputs with values above 0x7F are written as hex
        // escapes in the table.
        EXPECT_EQ(app::xml_text_decode(c.in), c.out) << c.in;
    }
    // Two-byte sequences give what utf8_decode gives.
    for (int a = 0xC0; a <= 0xDF; ++a)
        for (int b = 0x80; b <= 0xBF; b += 7) {
            const std::string s{static_cast<char>(a), static_cast<char>(b)};
            // Lead bytes up to 0xC3 reach U+00FF, the last character whose number fits in one
            // byte. From 0xC4 on the code point is U+0100 or more, where the two functions are not
            // compared.
            if (a < 0xC4) {
                EXPECT_EQ(app::xml_text_decode(s), app::utf8_decode(s)) << a << " " << b;
            }
        }
}

} // namespace
