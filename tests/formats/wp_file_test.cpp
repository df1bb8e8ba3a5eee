// The own binary waypoint file: round trips of the list through the writer and the reader,
// every older layout read from hand-built files, appended and merged blocks, the writer's
// choice of waypoints and routes, aborts, and damaged files.
#include <random>

#include "app/restxt.h"
#include "support/language_texts.h"
#include "formats/wp_file.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"

using formatstest::Bytes;
using formatstest::FormatsTest;
using modeltest::semi;

namespace {

const std::string crlf = "\r\n";

// Builds a route as the list stores it: the name goes through route_name_fix, and each key ends
// with "$". The speeds, korr and instr lists use the same end mark, so a leading "$" is an empty
// item 0.
model::route_rec route(const std::string& name, const std::string& keys, int16_t color = 0,
                       const std::string& speeds = "", const std::string& korr = "",
                       const std::string& instr = "") {
    model::route_rec r;
    r.name = model::route_name_fix(name);
    r.keys = keys;
    r.color = color;
    r.speeds = speeds;
    r.korr = korr;
    r.instr = instr;
    return r;
}

// The tests fill the list with beispiel_liste, write it, wipe it with leere_liste and read it
// back. snapshot and expect_same serve the cases where a refused file must leave the state as it
// was.
class WpFileTest : public FormatsTest {
protected:
    // A list of four waypoints (one with a key tag) and two routes, with every field set.
    void beispiel_liste() {
        // The outer blanks are deliberate: the round trip test expects this comment back without
        // them.
        auto a = io("CAMP", "  base camp ", 47.5, 11.25);
        a.time = 123456789;
        a.prox = 7;
        // Mode and symbol share one number, mode * 256 + symbol, so 530 is mode 2 with symbol 18.
        a.mode_symbol = 2 * 256 + 18;
        a.alt = 1234;
        // The "@AB1" at the start of the comment is the key tag. Routes name this waypoint as
        // PEAK@AB1, not by its name alone.
        auto b = io("PEAK", "@AB1 summit", -33.9, -70.1);
        b.alt = -5;
        b.mode_symbol = 1 * 256 + 3;
        auto c = io("HUT", "", 0, 0);
        c.time = -86400 * 3; // a date without time of day
        // Names and comments also carry single bytes above 0x7F, and the time below is the largest
        // an int32_t can hold.
        auto d = io("W\xe4LD", "f\xfcr alle", 89.9, 179.9);
        d.time = 2147483647;
        for (auto r : {a, b, c, d}) imp(r, -1);
        end_batch();
        model::ModelState& s = model::state();
        // Item 0 of the per-leg lists stays empty: there is no leg before the first point.
        s.route = {route("Tour", "CAMP$PEAK@AB1$HUT$", 3, "$6.5$7$", "$1$-2$", "$left$$"),
                   route("Back", "HUT$CAMP$", 1)};
        s.route_max = 1;
        // The reference point bears the name of HUT but not its position, which is 0, 0. A reader
        // that looked the position up in the list instead of taking the stored one would fail the
        // check.
        s.ref_point = model::refp_rec{"HUT", semi(1.5), semi(2.5)};
        model::standin().form1.refp = "HUT";
        model::save_state().form1_wayp_titel = "Alps 2024";
        // Time zone, scale, position format and sort order all differ from what leere_liste sets,
        // so after a read their values can have come only from the file.
        app::state().zeitzone_liste = "+2S";
        app::state().massstab_vorgabe = 25000;
        geo::state().posform = 2;
        geo::state().datum = 0;
        model::standin().form1.sort = 3;
    }

    std::string pfad(const std::string& name = "list.wp") const { return dir.file(name); }

    // Holds copies, not references, so a later read cannot change what was recorded.
    struct Snapshot {
        std::vector<model::wayp_rec> wayp;
        std::vector<model::route_rec> route;
        int32_t route_max;
        std::string titel, zeitzone, refp;
        int16_t posform, datum, sort;
        int32_t massstab;
    };
    static Snapshot snapshot() {
        const model::ModelState& s = model::state();
        Snapshot n{s.wayp, s.route, s.route_max, model::save_state().form1_wayp_titel,
                   app::state().zeitzone_liste, s.ref_point.name, geo::state().posform,
                   geo::state().datum, model::standin().form1.sort,
                   app::state().massstab_vorgabe};
        // The waypoint vector may be longer than the list in use. Cutting it to wayp_max + 1 keeps
        // spare entries out of the comparison; an empty list has wayp_max -1 and gives size 0.
        n.wayp.resize(static_cast<size_t>(s.wayp_max + 1));
        return n;
    }
    static void expect_same(const Snapshot& a, const Snapshot& b, const std::string& what) {
        // The sizes are asserted before the loop indexes both vectors. A failed ASSERT leaves this
        // helper only, and the calling test goes on.
        ASSERT_EQ(a.wayp.size(), b.wayp.size()) << what;
        for (size_t i = 0; i < a.wayp.size(); ++i) {
            EXPECT_EQ(a.wayp[i].name, b.wayp[i].name) << what;
            EXPECT_EQ(a.wayp[i].comment, b.wayp[i].comment) << what;
            EXPECT_EQ(a.wayp[i].lat, b.wayp[i].lat) << what;
        }
        // Routes are compared by the last index alone, not by their contents.
        EXPECT_EQ(a.route_max, b.route_max) << what;
        EXPECT_EQ(a.titel, b.titel) << what;
        EXPECT_EQ(a.zeitzone, b.zeitzone) << what;
        EXPECT_EQ(a.refp, b.refp) << what;
        EXPECT_EQ(a.posform, b.posform) << what;
        EXPECT_EQ(a.datum, b.datum) << what;
        EXPECT_EQ(a.sort, b.sort) << what;
        EXPECT_EQ(a.massstab, b.massstab) << what;
    }

    // A fresh, empty list (as after starting the program).
    void leere_liste() {
        // The resets come first and the settings after them, so that no reset overwrites a
        // setting. The recorded message boxes are not touched; tests that read more than once
        // clear boxes->asked themselves.
        model::reset_state();
        model::reset_import_batch();
        model::reset_save_state();
        app::reset_jobs();
        model::state().wayp_format = "Waypoints";
        model::standin().form1.sort = 0;
        model::standin().form1.refp = " ";
        app::state().zeitzone_liste = "+0";
        app::state().massstab_vorgabe = 50000;
        geo::state().posform = 1;
        geo::state().datum = geo::state().datum_wgs84;
    }

};

TEST_F(WpFileTest, RoundTripKeepsEveryField) {
    beispiel_liste();
    // The file stores the datum as text, so the text is kept for the comparison after reading.
    const std::string datum_text = geo::state().datum_liste[0];
    // The flag is raised first to show that a complete write clears it.
    model::state().wayp_geaendert = true;
    ASSERT_TRUE(schreiben(pfad(), "WR"));
    EXPECT_FALSE(model::state().wayp_geaendert);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2580, " 4", " 2"));
    // Both lists are copied now, because leere_liste wipes the originals before the file is read.
    const std::vector<model::wayp_rec> vorher = model::state().wayp;
    const std::vector<model::route_rec> routen = model::state().route;

    leere_liste();
    lesen(pfad());
    EXPECT_TRUE(boxes->asked.empty());
    const model::ModelState& s = model::state();
    ASSERT_EQ(s.wayp_max, 3);
    for (size_t i = 0; i < 4; ++i) {
        const model::wayp_rec& a = vorher[i];
        const model::wayp_rec& b = s.wayp[i];
        EXPECT_EQ(b.name, a.name);
        // The blanks are not lost in reading: the hand-built files of version 204 bring theirs
        // back. Only a list that goes through the writer is expected to come back trimmed.
        EXPECT_EQ(b.comment, platform::Trim(a.comment));
        EXPECT_EQ(b.lat, a.lat);
        EXPECT_EQ(b.lon, a.lon);
        EXPECT_EQ(b.time, a.time);
        EXPECT_EQ(b.prox, a.prox);
        EXPECT_EQ(b.symbol, a.symbol);
        EXPECT_EQ(b.mode, a.mode);
        EXPECT_EQ(b.alt, a.alt);
    }
    ASSERT_EQ(s.route_max, 1);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(s.route[i].name, routen[i].name);
        EXPECT_EQ(s.route[i].keys, routen[i].keys);
        EXPECT_EQ(s.route[i].color, routen[i].color);
        EXPECT_EQ(s.route[i].speeds, routen[i].speeds);
        EXPECT_EQ(s.route[i].korr, routen[i].korr);
        EXPECT_EQ(s.route[i].instr, routen[i].instr);
    }
    EXPECT_EQ(model::save_state().form1_wayp_titel, "Alps 2024");
    EXPECT_EQ(s.ref_point.name, "HUT");
    EXPECT_EQ(s.ref_point.lat, semi(1.5));
    EXPECT_EQ(model::standin().form1.refp, "HUT");
    EXPECT_EQ(app::state().zeitzone_liste, "+2S");
    // The label must be rebuilt from the zone that was read, not left at the old one.
    EXPECT_EQ(model::save_state().form1_Zeit_LS, app::res_txt(1370, "+2S"));
    EXPECT_EQ(app::state().massstab_vorgabe, 25000);
    EXPECT_EQ(geo::state().posform, 2);
    EXPECT_EQ(geo::state().datum_liste[static_cast<size_t>(geo::state().datum)], datum_text);
    EXPECT_EQ(model::standin().form1.sort, 3);
    EXPECT_FALSE(s.wayp_geaendert) << "read into an empty list";
    EXPECT_EQ(app::state().job_datei, "");
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2530, " 4", " 2"));

    // Written again, the file is the same byte for byte.
    const std::string erst = dir.read("list.wp");
    // The second write needs a new name, because writing to an existing file adds a block behind
    // the old bytes instead of replacing them.
    ASSERT_TRUE(schreiben(pfad("again.wp"), "WR"));
    EXPECT_EQ(dir.read("again.wp"), erst);
}

// A list whose time zone lies beyond a day from UTC reads with the empty rule, as a file
// without one: its times are not moved into another century.
TEST_F(WpFileTest, ATimeZoneBeyondADayFromUtcReadsAsEmpty) {
    for (const char* regel : {"999999999", "-25 L3 L10"}) {
        leere_liste();
        app::state().zeitzone_liste = regel;
        ASSERT_TRUE(schreiben(pfad(), "WR"));
        leere_liste();
        lesen(pfad());
        EXPECT_EQ(app::state().zeitzone_liste, "") << regel;
        EXPECT_EQ(model::save_state().form1_Zeit_LS, app::res_txt(1370, "")) << regel;
        // The file is removed so that the next rule starts a new one; otherwise its list would be
        // appended to this file.
        platform::remove_file(pfad());
    }
    leere_liste();
    // Exactly 24 hours is still accepted, one hour more is not: this is the other side of the
    // limit tested by -25 above.
    app::state().zeitzone_liste = "-24 L3 L10";
    ASSERT_TRUE(schreiben(pfad(), "WR"));
    leere_liste();
    lesen(pfad());
    EXPECT_EQ(app::state().zeitzone_liste, "-24 L3 L10");
}

TEST_F(WpFileTest, SortOrdersThatDependOnTheMomentComeBackAsZero) {
    const struct {
        int16_t sort, zurueck;
    } cases[] = {{0, 0}, {5, 5}, {6, 0}, {10, 10}, {11, 0}, {12, 0}, {13, 13}};
    // Orders 6, 11 and 12 come back as 0, the others unchanged.
    for (const auto& c : cases) {
        leere_liste();
        model::standin().form1.sort = c.sort;
        ASSERT_TRUE(schreiben(pfad(), "WR"));
        // 1 is not the expected result of any case, so a value left over from before the read
        // would be noticed. The list is still empty here, which is why the file's sort order is
        // taken over.
        model::standin().form1.sort = 1;
        lesen(pfad());
        EXPECT_EQ(model::standin().form1.sort, c.zurueck) << c.sort;
        platform::remove_file(pfad());
    }
}

TEST_F(WpFileTest, ReadingIntoAFullListKeepsItsSettingsAndJoinsTheTitle) {
    beispiel_liste();
    ASSERT_TRUE(schreiben(pfad(), "WR"));
    leere_liste();
    // One waypoint is enough for the list to count as filled, and then the reader treats the
    // settings differently.
    imp(io("OTHER", "", 10, 10), -1);
    end_batch();
    model::state().ref_point = model::refp_rec{"OTHER", semi(10), semi(10)};
    model::save_state().form1_wayp_titel = "Mine";
    model::standin().form1.sort = 1;
    lesen(pfad());
    const model::ModelState& s = model::state();
    // One waypoint plus the four of the file make five, so the last index is 4.
    EXPECT_EQ(s.wayp_max, 4);
    EXPECT_TRUE(s.wayp_geaendert);
    // Sort order and reference point of the open list win over those of the file, and the titles
    // are joined with " & ". Time zone, scale and position format below are taken from the file
    // all the same.
    EXPECT_EQ(model::standin().form1.sort, 1);
    EXPECT_EQ(s.ref_point.name, "OTHER");
    EXPECT_EQ(model::save_state().form1_wayp_titel, "Mine & Alps 2024");
    EXPECT_EQ(app::state().zeitzone_liste, "+2S");
    EXPECT_EQ(app::state().massstab_vorgabe, 25000);
    EXPECT_EQ(geo::state().posform, 2);
}

TEST_F(WpFileTest, EmptyTitleShowsTheDefaultTitle) {
    // A title of blanks alone counts as none, so the reader shows text 1330 in its place.
    model::save_state().form1_wayp_titel = "   ";
    ASSERT_TRUE(schreiben(pfad(), "WR"));
    lesen(pfad());
    EXPECT_EQ(model::save_state().form1_wayp_titel, app::res_txt(1330));
}

// The default title only stands in the box until the user types one: the file gets no title,
// and reading it shows the default title again (in the language of the moment).
TEST_F(WpFileTest, TheDefaultTitleIsNotWrittenAsTheFilesTitle) {
    testsupport::ShippedTextsFolder texte;
    for (const int16_t sprache : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(sprache);
        // The language must be set before res_txt is called, since the default title is fetched in
        // the language of that moment.
        app::state().sprache = sprache;
        beispiel_liste();
        model::save_state().form1_wayp_titel = app::res_txt(1330);
        if (platform::file_exists(pfad())) platform::remove_file(pfad()); // a new file each time
        ASSERT_TRUE(schreiben(pfad(), "WR"));
        std::string inhalt;
        ASSERT_TRUE(platform::read_file(pfad(), inhalt));
        // The raw bytes are searched because a correct display after reading would not show
        // whether the title had been stored.
        EXPECT_EQ(inhalt.find(app::res_txt(1330)), std::string::npos);
        leere_liste();
        lesen(pfad());
        EXPECT_EQ(model::save_state().form1_wayp_titel, app::res_txt(1330));
    }
    app::state().sprache = 0;
}

// Older layouts, built from their tables.
struct Alt {
    // The layout to build. kopf and wp branch on it at 111, 203 and 204, and items must be written
    // in the order the reader expects, since the fields carry no names.
    int16_t version;
    // Builds the part before the first item. Each ende_ok marks a length at which a file may
    // legally end; the first such mark lies behind this header.
    Bytes kopf(int16_t datum, int16_t posform) const {
        Bytes b;
        b.raw(formats::wp_magic).i16(version);
        // Below 203 datum and position format are 16-bit indexes; from 203 on they are the texts
        // of the list entries, which do not depend on the order of the list.
        if (version < 203) b.i16(datum).i16(posform);
        else b.txt(geo::state().datum_liste[static_cast<size_t>(datum)])
                 .txt(geo::state().posform_liste[static_cast<size_t>(posform)]);
        // Time zone "-5" and sort order 2 exist from version 111 on. For older files the tests
        // expect "+1" and 0 instead.
        if (version >= 111) b.txt("-5").i16(2);
        // The reference name fills a fixed field of 6 bytes below 204 and is a counted text from
        // then on.
        if (version < 204) b.fix("REF", 6).i32(semi(3)).i32(semi(4));
        else b.txt("REF").i32(semi(3)).i32(semi(4));
        b.i32(10000).txt("Old list");
        return b.ende_ok();
    }
    // Writes one waypoint item. Only the name, the comment and the latitude vary; the other values
    // are the ones the layout test looks for.
    void wp(Bytes& b, const std::string& name, const std::string& komm, double lat = 45) const {
        b.ch('W');
        if (version < 204) b.fix(name, 6);
        else b.txt(name);
        // The comment is a fixed field of 16 bytes below 111 and a counted text later, while the
        // name changes over only at 204.
        if (version < 111) b.fix(komm, 16);
        else b.txt(komm);
        b.i32(semi(lat)).i32(semi(-7)).i32(5000).i16(3);
        // 265 unpacks to mode 1 and symbol 9. The altitude below arrives only with version 203, so
        // earlier files give alt_none.
        if (version >= 111) b.i16(256 + 9);
        if (version >= 203) b.i16(321);
        b.ende_ok();
    }
};

TEST_F(WpFileTest, EveryOlderLayoutIsRead) {
    // The cases use position format entries up to 12 and datum entry 3, so the lists must be long
    // enough before they are indexed.
    ASSERT_GT(geo::state().posform_liste.size(), 13u);
    ASSERT_GT(geo::state().datum_liste.size(), 3u);
    const struct {
        int16_t version;
        // posform_in is the index as an old file stores it, posform_out the entry it must select
        // now. Index 9 means entry 12 in version 113, 11 in 150 and 10 in 202.
        int16_t posform_in, posform_out;
        // A fixed field gives the comment without its outer blanks; a counted text keeps them.
        // Version -3 shows that a negative number is read like the oldest layouts.
        std::string komm_out;
        int16_t symbol, mode, alt;
        std::string zeitzone;
        int16_t sort;
    } cases[] = {
        {100, 9, 12, "old comment", 0, 0, model::alt_none, "+1", 0},
        {110, 3, 3, "old comment", 0, 0, model::alt_none, "+1", 0},
        {110, 4, 5, "old comment", 0, 0, model::alt_none, "+1", 0},
        {113, 9, 12, " old comment  ", 9, 1, model::alt_none, "-5", 2},
        {150, 9, 11, " old comment  ", 9, 1, model::alt_none, "-5", 2},
        {150, 3, 3, " old comment  ", 9, 1, model::alt_none, "-5", 2},
        {202, 9, 10, " old comment  ", 9, 1, model::alt_none, "-5", 2},
        {203, 12, 12, " old comment  ", 9, 1, 321, "-5", 2},
        {204, 7, 7, " old comment  ", 9, 1, 321, "-5", 2},
        {-3, 2, 2, "old comment", 0, 0, model::alt_none, "+1", 0},
    };
    for (const auto& c : cases) {
        leere_liste();
        const Alt alt{c.version};
        // Files before 203 hold the older list's index; later ones the entry's text.
        Bytes b = alt.kopf(3, c.version < 203 ? c.posform_in : c.posform_out);
        // Two waypoints are written because a field read with the wrong length in the first would
        // put the reader at the wrong place for the second.
        alt.wp(b, "OLD1", " old comment  ");
        alt.wp(b, "OLD2", "");
        const std::string f = dir.write("old.wp", b.data());
        lesen(f);
        const std::string what = "version " + std::to_string(c.version);
        EXPECT_TRUE(boxes->asked.empty()) << what;
        const model::ModelState& s = model::state();
        ASSERT_EQ(s.wayp_max, 1) << what;
        const model::wayp_rec& w = s.wayp[0];
        EXPECT_EQ(w.name, "OLD1") << what;
        EXPECT_EQ(w.comment, c.komm_out) << what;
        EXPECT_EQ(w.lat, semi(45)) << what;
        EXPECT_EQ(w.lon, semi(-7)) << what;
        EXPECT_EQ(w.time, 5000) << what;
        EXPECT_EQ(w.prox, 3) << what;
        EXPECT_EQ(w.symbol, c.symbol) << what;
        EXPECT_EQ(w.mode, c.mode) << what;
        EXPECT_EQ(w.alt, c.alt) << what;
        EXPECT_EQ(geo::state().posform, c.posform_out) << what;
        EXPECT_EQ(geo::state().datum, 3) << what;
        EXPECT_EQ(app::state().zeitzone_liste, c.zeitzone) << what;
        EXPECT_EQ(model::standin().form1.sort, c.sort) << what;
        EXPECT_EQ(s.ref_point.name, "REF") << what;
        EXPECT_EQ(s.ref_point.lat, semi(3)) << what;
        EXPECT_EQ(app::state().massstab_vorgabe, 10000) << what;
        EXPECT_EQ(model::save_state().form1_wayp_titel, "Old list") << what;
    }
}

TEST_F(WpFileTest, RoutesOfEveryLayout) {
    const struct {
        int16_t version;
        // Used below version 200, where one text holds all: the keys, then "#" and the speeds,
        // then "%" and the korr list. "A$B$#$20$%$2$" splits into "A$B$", "$20$" and "$2$".
        std::string text;      // the route's text as stored
        int16_t color;
        std::string keys, speeds, korr, instr;
        // A stored colour of 0, or a layout without a colour, becomes 2.
        int16_t color_out;
    } cases[] = {
        {102, "A$B$", -1, "A$B$", "", "", "", 2},
        {120, "A$B$#$20$%$2$", 4, "A$B$", "$20$", "$2$", "", 4},
        {120, "A$B$", 0, "A$B$", "", "", "", 2},
        {199, "A$B$#$20$", 1, "A$B$", "$20$", "", "", 1},
        {200, "", 3, "A$B$", "$7$", "$-1$", "$turn$", 3},
        {204, "", 0, "B$A$", "$7$", "$-1$", "$turn$", 2},
    };
    for (const auto& c : cases) {
        leere_liste();
        const Alt alt{c.version};
        Bytes b = alt.kopf(0, 0);
        alt.wp(b, "A", "");
        // B lies at latitude 46 and not at 45, so the two waypoints differ in place as well as in
        // name.
        alt.wp(b, "B", "", 46);
        // The route name is a fixed field of 16 bytes in all the layouts built here. The colour
        // follows from 103 on, and separate texts replace the combined one from 200 on.
        b.ch('R').fix("Walk", 16);
        if (c.version < 103) b.txt(c.text);
        else if (c.version < 200) b.txt(c.text).i16(c.color);
        else b.txt(c.keys).i16(c.color).txt(c.speeds).txt(c.korr).txt(c.instr);
        lesen(dir.write("r.wp", b.data()));
        const std::string what = "version " + std::to_string(c.version);
        const model::ModelState& s = model::state();
        ASSERT_EQ(s.route_max, 0) << what;
        const model::route_rec& r = s.route[0];
        EXPECT_EQ(r.name, model::route_name_fix("Walk")) << what;
        EXPECT_EQ(r.keys, c.keys) << what;
        EXPECT_EQ(r.speeds, c.speeds) << what;
        EXPECT_EQ(r.korr, c.korr) << what;
        EXPECT_EQ(r.instr, c.instr) << what;
        EXPECT_EQ(r.color, c.color_out) << what;
    }
}

TEST_F(WpFileTest, AppendedAndMergedBlocksAreWrittenAndAskedFor) {
    beispiel_liste();
    ASSERT_TRUE(schreiben(pfad(), "WR"));
    // The length of the first file marks where the appended block must begin.
    const size_t laenge = dir.read("list.wp").size();

    // Appending adds "A", the version, the waypoints and the chosen routes; no "OK".
    EXPECT_FALSE(schreiben(pfad(), "WRA"));
    const std::string mit_a = dir.read("list.wp");
    ASSERT_GT(mit_a.size(), laenge);
    // The version is 204, stored low byte first as 0xCC 0x00. The length 3 is given because the
    // literal contains a zero byte.
    EXPECT_EQ(mit_a.substr(laenge, 3), std::string("A\xcc\x00", 3));
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2580, " 4", " 2"));
    // Merging adds "U", the version and the waypoints, but no routes.
    EXPECT_FALSE(schreiben(pfad(), "WRU"));
    const std::string mit_u = dir.read("list.wp");
    EXPECT_EQ(mit_u.substr(mit_a.size(), 3), std::string("U\xcc\x00", 3));
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2580, " 4", " 0"));
    // No name or comment of the sample contains a capital R, so the missing letter means that no
    // route item was written.
    EXPECT_EQ(mit_u.find('R', mit_a.size()), std::string::npos);

    // Reading: No at the appended block keeps the waypoints before it only.
    leere_liste();
    // The answer is queued before the read, which asks when it reaches the block.
    boxes->answer(platform::vbNo);
    lesen(pfad());
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2540, pfad() + crlf));
    // The low three bits of the flags hold the choice of buttons; the mask takes away icon and
    // default button.
    EXPECT_EQ(boxes->asked[0].flags & 7, platform::vbYesNo);
    EXPECT_EQ(model::state().wayp_max, 3);
    EXPECT_EQ(model::state().route_max, 1);
    EXPECT_FALSE(model::state().wayp_geaendert);

    // Yes to both: the waypoints of the blocks are duplicates of the list and are settled by
    // the import; the list counts as changed.
    leere_liste();
    // The boxes of the first read are still recorded, and the indexes below count from the second
    // read.
    boxes->asked.clear();
    boxes->answer(platform::vbYes);
    boxes->answer(platform::vbYes);
    dialog->on_unexpected = nullptr; // the duplicate question may come; its default keeps both
    boxes->on_unexpected = nullptr;  // the route check reports the routes read twice
    lesen(pfad());
    // Two questions are certain, one for each block, and the route check may add more boxes behind
    // them, so the count is a lower bound.
    ASSERT_GE(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2540, pfad() + crlf));
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(2550, pfad() + crlf));
    EXPECT_TRUE(model::state().wayp_geaendert);
    EXPECT_GE(model::state().route_max, 1);
}

TEST_F(WpFileTest, LettersChooseWaypointsAndRoutes) {
    beispiel_liste();
    // Rows in another order than the indexes: the file follows the rows.
    model::ModelState& s = model::state();
    // The rows run HUT, CAMP, W\xe4LD, PEAK, and only W\xe4LD is marked. Of the routes, only the
    // second, Back, is chosen.
    s.Waypl2.Clear();
    for (int32_t i : {2, 0, 3, 1}) model::waypl_einfueg(i, i == 3);
    formats::state().selfil.routen_m = {false, true};

    const struct {
        // W and R ask for waypoints and routes, and an M behind a letter limits it to the marked
        // ones. A chosen route also brings the waypoints it uses: "RM" writes Back and therefore
        // HUT and CAMP, "WMRM" adds the marked W\xe4LD to these.
        std::string buchst;
        std::vector<std::string> namen;   // waypoints in the file, in order
        std::vector<std::string> routen;
        // Only "WR" stores the whole list, so only then is the job "OK" and the changed flag
        // cleared. "WMR" happens to write all the same items and still does not count.
        bool ok;
    } cases[] = {
        {"WR", {"HUT", "CAMP", "W\xe4LD", "PEAK"}, {"Tour", "Back"}, true},
        {"W", {"HUT", "CAMP", "W\xe4LD", "PEAK"}, {}, false},
        {"WM", {"W\xe4LD"}, {}, false},
        {"RM", {"HUT", "CAMP"}, {"Back"}, false},
        {"WMR", {"HUT", "CAMP", "W\xe4LD", "PEAK"}, {"Tour", "Back"}, false},
        {"WMRM", {"HUT", "CAMP", "W\xe4LD"}, {"Back"}, false},
        {"R", {"HUT", "CAMP", "PEAK"}, {"Tour", "Back"}, false},
    };
    // Each case gets a file of its own, f0.wp, f1.wp and so on; a shared name would collect the
    // cases as blocks of one file.
    size_t n = 0;
    for (const auto& c : cases) {
        // The flag is raised again for each case, since a "WR" before it has cleared it.
        s.wayp_geaendert = true;
        EXPECT_EQ(schreiben(pfad("f" + std::to_string(n++) + ".wp"), c.buchst), c.ok) << c.buchst;
        EXPECT_EQ(s.wayp_geaendert, !c.ok) << c.buchst;
    }
    // Each file read back into an empty list shows what it holds.
    n = 0;
    // Reading is a second loop because leere_liste destroys the sample list, which all the writes
    // above still need.
    for (const auto& c : cases) {
        leere_liste();
        lesen(pfad("f" + std::to_string(n++) + ".wp"));
        std::vector<std::string> namen, routen;
        // wayp_max and route_max are last indexes, so the loops include them and do not run at all
        // for -1.
        for (int32_t i = 0; i <= model::state().wayp_max; ++i)
            namen.push_back(model::state().wayp[static_cast<size_t>(i)].name);
        for (int32_t i = 0; i <= model::state().route_max; ++i)
            routen.push_back(model::route_name(model::state().route[static_cast<size_t>(i)]));
        EXPECT_EQ(namen, c.namen) << c.buchst;
        EXPECT_EQ(routen, c.routen) << c.buchst;
    }
}

TEST_F(WpFileTest, ARouteBeyondTheRouteListIsNotWrittenUnderRM) {
    beispiel_liste();
    formats::state().selfil.routen_m = {true}; // one entry for two routes
    formats::state().selfil_fenster = nullptr;
    schreiben(pfad(), "WRM");
    // W without M writes all four waypoints. The second route has no entry in the one-element
    // selection and counts as not chosen, which leaves one.
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2580, " 4", " 1"));
}

TEST_F(WpFileTest, AbortWhileWritingStillWritesTheRoutesButGivesNoOK) {
    beispiel_liste();
    model::state().wayp_geaendert = true;
    boxes->answer(platform::vbOK);
    app::state().job_datei = pfad();
    // Cleared so that the check below sees only what this job sets.
    app::jobs().akt.clear();
    app::jobs().job_abbruch = 1;
    formats::D_W_Schreiben("WR", false);
    EXPECT_NE(app::jobs().akt, "OK");
    // The file lacks waypoints, so the list must still count as unsaved.
    EXPECT_TRUE(model::state().wayp_geaendert);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2500));
    // One waypoint was written before the abort was noticed; both routes followed.
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2580, " 1", " 2"));
}

TEST_F(WpFileTest, AbortWhileReadingKeepsWhatWasRead) {
    beispiel_liste();
    ASSERT_TRUE(schreiben(pfad(), "WR"));
    leere_liste();
    // The abort is set after leere_liste, whose reset_jobs would otherwise take it back.
    app::jobs().job_abbruch = 1;
    app::jobs().fortschritt_zeit = 0;
    boxes->answer(platform::vbOK);
    lesen(pfad());
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2420));
    // The abort keeps the one waypoint already read, unlike a damaged file, which leaves nothing
    // of itself behind.
    EXPECT_EQ(model::state().wayp_max, 0);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2530, " 1", " 0"));
}

TEST_F(WpFileTest, AFailedWriteReportsAnErrorAndNoOK) {
    beispiel_liste();
    boxes->answer(platform::vbOK);
    // The folder does not exist, so the file cannot be created. The error box names the routine it
    // arose in.
    EXPECT_FALSE(schreiben(dir.file("no such folder/list.wp"), "WR"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" in D_W_Schreiben"), std::string::npos);
}

// A valid file of version 204 with an appended block, and the places where it may end.
Bytes gueltige_datei() {
    // The file mixes two layouts: the body is version 204, the appended block version 150. The
    // items of a block follow the block's own version, so its route is one combined text.
    const Alt alt{204};
    Bytes b = alt.kopf(0, 1);
    alt.wp(b, "ONE", "first", 40);
    alt.wp(b, "TWO", "@XY1 tagged", 41);
    b.ch('R').fix("Trip", 16).txt("ONE$TWO@XY1$").i16(2).txt("$3$").txt("$4$").txt("$x$").ende_ok();
    // A block header alone is a legal end too, so a file may stop behind it without any item.
    b.ch('A').i16(150).ende_ok();
    Alt{150}.wp(b, "THREE", "later", 42);
    b.ch('R').fix("Old", 16).txt("ONE$THREE$#1$2$%3$4$").i16(1).ende_ok();
    return b;
}

TEST_F(WpFileTest, DamagedFilesEndWithTheMessageAndLeaveTheListAsItWas) {
    const Bytes ganz = gueltige_datei();
    const std::string& d = ganz.data();
    struct Case {
        std::string name, data, meldung;
    };
    std::vector<Case> cases;
    // Cuts come every 10 bytes. A cut that falls on a legal end is skipped, since such a file is
    // read without complaint.
    for (size_t n = 0; n < d.size(); n += 10) {
        const bool ok = std::find(ganz.ok_ends().begin(), ganz.ok_ends().end(), n) != ganz.ok_ends().end();
        if (ok) continue; // a file may end between items
        // The magic takes 17 bytes and the version 2, so a file shorter than 19 is not recognised
        // at all, while a longer one is recognised and found damaged. A cut at 10 gives 2520, one
        // at 20 gives 2430.
        cases.push_back({"cut at " + std::to_string(n), d.substr(0, n), n < 19 ? "2520" : "2430"});
    }
    cases.push_back({"empty", "", "2520"});
    // The replacement is also 17 bytes long, so the version and all that follows stay in place and
    // only the magic differs.
    cases.push_back({"other magic", "PELmoro tracks   " + d.substr(17), "2520"});
    // 205 is one above the newest version in use. It has a message of its own, both in the file
    // header and in the header of a later block.
    cases.push_back({"version 205", Bytes().raw(formats::wp_magic).i16(205).data() + d.substr(19), "2390"});
    cases.push_back({"block version 205", d + Bytes().ch('U').i16(205).data(), "2390"});
    cases.push_back({"length beyond the end",
                     d + Bytes().ch('W').i16(30000).raw("SHORT").data(), "2430"});
    // The count is read as a signed 16-bit number, so a negative one must be refused before it is
    // used as a length.
    cases.push_back({"negative length", d + Bytes().ch('W').i16(-2).raw("0123456789012345678901").data(),
                     "2430"});
    cases.push_back({"unknown item letter", d + "X", "2430"});
    // The fixed seed makes the garbage the same on each run, so a failing case can be repeated by
    // its number.
    std::mt19937 rnd(20240611);
    for (int k = 0; k < 20; ++k) {
        std::string g(static_cast<size_t>(rnd() % 300), '\0');
        for (char& c : g) c = static_cast<char>(rnd() & 0xFF);
        cases.push_back({"garbage " + std::to_string(k), g, "2520"});
        // The first legal end is the end of the header, and "Z" is no item letter. It makes the
        // file bad even when the random part has length 0.
        std::string h = d.substr(0, ganz.ok_ends()[0]) + "Z" + g;
        cases.push_back({"garbage after the header " + std::to_string(k), h, "2430"});
    }

    for (const Case& c : cases) {
        // Each file is read twice, into an empty list and into one with contents, because the
        // reader handles title and settings differently in the two.
        for (bool voll : {false, true}) {
            leere_liste();
            if (voll) {
                imp(io("MINE", "", 1, 1), -1);
                end_batch();
                model::state().route = {route("R", "MINE$")};
                model::state().route_max = 0;
                model::save_state().form1_wayp_titel = "Mine";
            }
            const Snapshot vorher = snapshot();
            boxes->asked.clear();
            boxes->answer(platform::vbOK);
            lesen(dir.write("bad.wp", c.data));
            const std::string what = c.name + (voll ? " into a full list" : "");
            ASSERT_EQ(boxes->asked.size(), 1u) << what;
            // Message 2520 takes the path as a parameter of its text, while the other two are put
            // behind the path.
            std::string erwartet;
            if (c.meldung == "2520") erwartet = app::res_txt(2520, dir.file("bad.wp") + crlf);
            if (c.meldung == "2390") erwartet = dir.file("bad.wp") + crlf + app::res_txt(2390);
            if (c.meldung == "2430") erwartet = dir.file("bad.wp") + crlf + app::res_txt(2430);
            EXPECT_EQ(boxes->asked[0].text, erwartet) << what;
            expect_same(vorher, snapshot(), what);
            // A refused file must also end the job properly: the counter, the lock and the file
            // name go back to rest, ready for the next job.
            EXPECT_EQ(model::standin().datei_job_aktiv, 0) << what;
            EXPECT_FALSE(formats::state().waypl_sperre) << what;
            EXPECT_EQ(app::state().job_datei, "") << what;
        }
    }
}

// A file larger than the pieces it is read and written in (a megabyte): items and their
// counted texts lie across the pieces' borders; the whole file comes back, one written again
// keeps its old bytes in front of the new block, one cut short in its last piece is refused
// as a whole.
TEST_F(WpFileTest, AFileLargerThanAPieceIsReadWhole) {
    for (int i = 0; i < 700; ++i) {
        std::string komm = "comment " + std::to_string(i) + " ";
        // The comments are 1000 to 2999 characters long plus their short start, about 1.4 million
        // in all. The changing lengths move the items against the borders of the pieces.
        komm.append(static_cast<size_t>(1000 + i * 37 % 2000), static_cast<char>('a' + i % 26));
        imp(io("P" + std::to_string(i), komm, i * 0.01, i * 0.02), -1);
    }
    end_batch();
    ASSERT_TRUE(schreiben(pfad("big.wp"), "WR"));
    const std::string ganz = dir.read("big.wp");
    // Guards the purpose of the test: a smaller file would never cross a border.
    ASSERT_GT(ganz.size(), size_t{1} << 20);
    const Snapshot geschrieben = snapshot();

    leere_liste();
    lesen(pfad("big.wp"));
    EXPECT_TRUE(boxes->asked.empty());
    const Snapshot gelesen = snapshot();
    ASSERT_EQ(gelesen.wayp.size(), geschrieben.wayp.size());
    for (size_t i = 0; i < gelesen.wayp.size(); ++i) {
        EXPECT_EQ(gelesen.wayp[i].name, geschrieben.wayp[i].name);
        EXPECT_EQ(gelesen.wayp[i].comment, geschrieben.wayp[i].comment);
        EXPECT_EQ(gelesen.wayp[i].lat, geschrieben.wayp[i].lat);
        EXPECT_EQ(gelesen.wayp[i].lon, geschrieben.wayp[i].lon);
    }

    // Written again, the list goes behind the old file as a block of its own; the old bytes
    // stay as they were.
    ASSERT_TRUE(schreiben(pfad("big.wp"), "WR"));
    const std::string zweimal = dir.read("big.wp");
    // The new block is itself larger than a piece, so the copied and the new part both cross
    // borders.
    ASSERT_GT(zweimal.size(), ganz.size() + (size_t{1} << 20));
    EXPECT_EQ(zweimal.compare(0, ganz.size(), ganz), 0);
    // Plain "WR" on an existing file also produces an "A" block, but unlike "WRA" it ends with
    // "OK".
    EXPECT_EQ(zweimal[ganz.size()], 'A');

    leere_liste();
    const Snapshot leer = snapshot();
    boxes->answer(platform::vbOK);
    // Five bytes less leaves the last waypoint incomplete, after hundreds of good ones have been
    // read.
    lesen(dir.write("cut.wp", ganz.substr(0, ganz.size() - 5)));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, dir.file("cut.wp") + crlf + app::res_txt(2430));
    // None of those good waypoints may stay in the list: the file is taken over as a whole or not
    // at all.
    expect_same(leer, snapshot(), "cut");
}

TEST_F(WpFileTest, AFileMayEndBetweenItems) {
    const Bytes ganz = gueltige_datei();
    // The ends are the header, each waypoint, each route and the block header, seven in all; the
    // last is the complete file.
    for (size_t n : ganz.ok_ends()) {
        leere_liste();
        boxes->asked.clear();
        boxes->answer(platform::vbYes); // the appended block, when the file reaches it
        lesen(dir.write("part.wp", ganz.data().substr(0, n)));
        // An answer that was not needed is thrown away, so it cannot serve the next, longer file.
        boxes->msg_answers.clear();
        for (const auto& a : boxes->asked) EXPECT_EQ(a.text, app::res_txt(2540, dir.file("part.wp") + crlf)) << n;
        EXPECT_EQ(model::save_state().form1_wayp_titel, "Old list") << n;
    }
    // These checks see the state after the last pass, which read the complete file: three
    // waypoints and two routes.
    EXPECT_EQ(model::state().wayp_max, 2);
    EXPECT_EQ(model::state().route_max, 1);
    EXPECT_EQ(model::state().route[0].keys, "ONE$TWO@XY1$");
    EXPECT_EQ(model::state().route[1].keys, "ONE$THREE$");
    // The stored speeds were "1$2$". Item 0 belongs to no leg, so its 1 goes and the empty item
    // remains.
    EXPECT_EQ(model::state().route[1].speeds, "$2$") << "item 0 is cleared by the route check";
}

TEST_F(WpFileTest, AMissingFileIsReportedAsAnError) {
    boxes->answer(platform::vbOK);
    lesen(dir.file("none.wp"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" in D_W_Lesen"), std::string::npos);
    // The last index -1 means that the list is still empty.
    EXPECT_EQ(model::state().wayp_max, -1);
}

TEST_F(WpFileTest, RenamedWaypointsAreFollowedByTheRoutesOfTheFile) {
    // The file's waypoint B is a second waypoint of that name at another place: the import
    // gives it a new name, and the file's route follows.
    const Alt alt{204};
    Bytes b = alt.kopf(0, 1);
    // The file's B lies at latitude 45, while the list's B, imported below, lies at 10, 10.
    alt.wp(b, "B", "");
    b.ch('R').fix("Way", 16).txt("B$").i16(1).txt("").txt("").txt("").ende_ok();
    imp(io("B", "", 10, 10), -1);
    end_batch();
    model::ModelState& s = model::state();
    // Without this handler the question about the equal names is answered by its default, which
    // keeps both waypoints.
    dialog->on_unexpected = nullptr;
    lesen(dir.write("b.wp", b.data()));
    ASSERT_EQ(s.wayp_max, 1);
    ASSERT_EQ(s.route_max, 0);
    // The new name is not fixed here; the route only has to use whatever name the waypoint now
    // bears.
    EXPECT_EQ(s.route[0].keys, s.wayp[1].name + "$");
    EXPECT_NE(s.wayp[1].name, "B");
}

TEST_F(WpFileTest, OldPositionFormatIndexes) {
    const struct {
        // k is the stored index and erwartet the entry of the present list. The pairs 113 and 114,
        // and 199 and 200, lie on either side of a change: index 9 gives 12, then 11, then 10.
        int16_t version, k, erwartet;
    } cases[] = {{100, 3, 3},  {100, 4, 5},  {100, 8, 11},   {100, 9, 12}, {113, 9, 12},
                 {114, 9, 11}, {150, 9, 11}, {199, 9, 11},  {200, 9, 10}, {202, 9, 10},
                 {150, 0, 0},  {199, 8, 9},  {100, 7, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(formats::wp_posform_alt(c.version, c.k), c.erwartet) << c.version << " " << c.k;
}

} // namespace
