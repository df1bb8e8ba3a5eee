// The list printout on a printer with fixed metrics (2 mm per character, 5 mm per line,
// 180 mm x 270 mm): what is printed, where, on which page, and the job's status texts.
#include "druck_fixture.h"

#include "app/helpers.h"
#include "geo/pos_text.h"
#include "platform/number.h"
#include "platform/text.h"

using namespace printtest;

namespace {

std::string pos_y(int32_t i) {
    const model::wayp_rec& w = model::state().wayp[static_cast<size_t>(i)];
    std::string z, x, y;
    geo::pos_text(geo::pos_rec{w.lat, w.lon}, z, x, y, 0, -1);
    return y;
}

} // namespace

TEST_F(DruckTest, NothingChosenPrintsNothingAndShowsNoPrinterChoice) {
    add_wp("A");
    drucken();
    EXPECT_EQ(druckerwahl_gezeigt, 0);
    EXPECT_TRUE(drucker->texte.empty());
    EXPECT_TRUE(drucker->ereignisse.empty());
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2590));
}

TEST_F(DruckTest, CancelledPrinterChoicePrintsNothing) {
    add_wp("A");
    auswahl.ausw_w = true;
    drucker_gewaehlt = false;
    drucken();
    EXPECT_EQ(druckerwahl_gezeigt, 1);
    EXPECT_TRUE(drucker->texte.empty());
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2590));
}

TEST_F(DruckTest, WaypointTableHeadingColumnsAndRows) {
    add_wp("Brocken", "Gipfel", 51.8, 10.6);
    add_wp("A1", "", 51.7, 10.5);
    auswahl.ausw_w = true;
    drucken();
    const RecordingDrucker& d = *drucker;

    // Title, empty line, format line, empty line, underlined column titles, empty line, rows.
    const Gedruckt* titel = d.finde("Harz ");
    ASSERT_TRUE(titel);
    EXPECT_FLOAT_EQ(titel->x, 15);
    EXPECT_FLOAT_EQ(titel->y, 0);
    const Gedruckt* format = d.finde(app::res_txt(260) + "DDD.ddddd   WGS 84   " + app::res_txt(320) + " Name");
    ASSERT_TRUE(format);
    EXPECT_FLOAT_EQ(format->y, 10);
    const Gedruckt* name_t = d.finde(app::res_txt(1650));
    ASSERT_TRUE(name_t);
    EXPECT_FLOAT_EQ(name_t->x, 15); // no symbol set: the name column starts at the margin
    EXPECT_FLOAT_EQ(name_t->y, 20);
    EXPECT_TRUE(name_t->unterstrichen);
    EXPECT_EQ(d.finde("Sy"), nullptr);
    EXPECT_EQ(d.finde("Zone"), nullptr);

    // Name column: widest name (Brocken, 14 mm) + gap.
    const Gedruckt* kom_t = d.finde(app::res_txt(180));
    ASSERT_TRUE(kom_t);
    EXPECT_FLOAT_EQ(kom_t->x, 15 + 14 + 2);
    // Comment column: its title is wider than any comment.
    const float kom_b = 2.0f * static_cast<float>(app::res_txt(180).size()) + 2;
    const Gedruckt* breite_t = d.finde(app::res_txt(940));
    ASSERT_TRUE(breite_t);
    EXPECT_FLOAT_EQ(breite_t->x, 31 + kom_b);
    EXPECT_FLOAT_EQ(breite_t->y, 20);

    const Gedruckt* brocken = d.finde("Brocken");
    ASSERT_TRUE(brocken);
    EXPECT_FLOAT_EQ(brocken->y, 30);
    EXPECT_FALSE(brocken->unterstrichen);
    const Gedruckt* a1 = d.finde("A1");
    ASSERT_TRUE(a1);
    EXPECT_FLOAT_EQ(a1->y, 35);
    // Degree format: latitude first, under the latitude title.
    const Gedruckt* lat = d.finde(pos_y(0));
    ASSERT_TRUE(lat);
    EXPECT_FLOAT_EQ(lat->x, breite_t->x);
    EXPECT_FLOAT_EQ(lat->y, 30);

    // The reference caption ends at the table end, where the bearing column ends; the
    // distance ends one gap before the bearing.
    const std::string bezug = app::res_txt(2611, "??????");
    const Gedruckt* bez = d.finde(bezug);
    ASSERT_TRUE(bez);
    const model::wayp_rec& w0 = model::state().wayp[0];
    const std::string peil = platform::Format(static_cast<double>(w0.bearing), "000") + "\xB0";
    const Gedruckt* pe = nullptr;
    for (const Gedruckt& g : d.texte)
        if (g.text == peil && g.y == 30) pe = &g;
    ASSERT_TRUE(pe);
    EXPECT_FLOAT_EQ(bez->x + d.text_width(bezug), pe->x + d.text_width("000\xB0"));
    const std::string dist = app::format_dec(w0.dist, 1000) + "km";
    const Gedruckt* di = d.finde(dist);
    ASSERT_TRUE(di);
    EXPECT_FLOAT_EQ(di->x + d.text_width(dist), pe->x - 2);

    EXPECT_EQ(d.seiten(), 1);
    EXPECT_EQ(d.ereignisse, std::vector<std::string>{"end"});
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2655, " 1", " 2", " 0"));
    EXPECT_FALSE(app::headless_job_windows().abbr);
}

TEST_F(DruckTest, LongListRunsOverPagesWithPageNumberLines) {
    for (int i = 0; i < 120; ++i) add_wp("W" + std::to_string(1000 + i), "", 50 + i * 0.001, 10);
    auswahl.ausw_w = true;
    drucken();
    const RecordingDrucker& d = *drucker;
    // Row limit 270 - 2 x 5 = 260: page 1 holds rows at y 30 .. 255 (46 rows), later pages
    // rows at y 10 .. 255 (50 rows).
    ASSERT_EQ(d.seiten(), 3);
    const std::vector<Gedruckt> s1 = d.auf_seite(1);
    for (const Gedruckt& g : s1) EXPECT_NE(g.text, app::res_txt(2630, "1"));
    const std::vector<Gedruckt> s2 = d.auf_seite(2);
    ASSERT_FALSE(s2.empty());
    EXPECT_EQ(s2[0].text, app::res_txt(2630, "2"));
    EXPECT_FLOAT_EQ(s2[0].x, 15);
    EXPECT_FLOAT_EQ(s2[0].y, 0);
    EXPECT_EQ(s2[1].text, "W1046");
    EXPECT_FLOAT_EQ(s2[1].y, 10);
    for (const Gedruckt& g : s2) EXPECT_NE(g.text, app::res_txt(1650)); // no column titles
    EXPECT_EQ(d.auf_seite(3)[0].text, app::res_txt(2630, "3"));
    EXPECT_EQ(d.auf_seite(3)[1].text, "W1096");
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2655, " 3", " 120", " 0"));
}

TEST_F(DruckTest, MarkedRowsAreRedOnlyInColourWithSeveralMarked) {
    struct Fall {
        bool farbe;
        bool nur_markierte;
        int markiert;
        int rote;
    };
    const Fall faelle[] = {{true, false, 3, 3}, {true, false, 1, 0}, {false, false, 3, 0}, {true, true, 3, 0}};
    for (const Fall& f : faelle) {
        SetUp();
        for (int i = 0; i < 5; ++i) add_wp("P" + std::to_string(i), "", 50, 10 + i * 0.01);
        for (int i = 0; i < f.markiert; ++i) markieren(i);
        app::state().druck_sw = f.farbe;
        auswahl.ausw_w = true;
        auswahl.ausw_wm = f.nur_markierte;
        drucken();
        int rote_namen = 0;
        for (const Gedruckt& g : drucker->texte) {
            if (g.text.size() == 2 && g.text[0] == 'P' && g.farbe == 255) ++rote_namen;
            if (g.text == app::res_txt(2655, " 1", " 5", " 0")) EXPECT_EQ(g.farbe, 0);
        }
        EXPECT_EQ(rote_namen, f.rote) << f.farbe << f.nur_markierte << f.markiert;
        TearDown();
    }
}

TEST_F(DruckTest, OnlyMarkedRowsArePrintedAndCounted) {
    add_wp("A");
    add_wp("B");
    add_wp("C");
    markieren(1);
    auswahl.ausw_w = true;
    auswahl.ausw_wm = true;
    drucken();
    EXPECT_EQ(drucker->finde("A"), nullptr);
    EXPECT_NE(drucker->finde("B"), nullptr);
    EXPECT_EQ(drucker->finde("C"), nullptr);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2655, " 1", " 1", " 0"));
}

TEST_F(DruckTest, CommentWiderThanItsNarrowedColumnPushesTheRestOfTheRowDown) {
    drucker->breite = 120; // the table no longer fits: the comment column narrows
    boxes->answer(platform::vbOK); // print on the narrow page all the same
    add_wp("A", std::string(40, 'k'), 50, 10);
    add_wp("B", "", 50.1, 10);
    auswahl.ausw_w = true;
    drucken();
    const Gedruckt* kom = drucker->finde(std::string(40, 'k'));
    ASSERT_TRUE(kom);
    EXPECT_FLOAT_EQ(kom->y, 30);
    const Gedruckt* lat = drucker->finde(pos_y(0));
    ASSERT_TRUE(lat);
    EXPECT_FLOAT_EQ(lat->y, 35); // second line of the row
    const Gedruckt* b = drucker->finde("B");
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->y, 40);
}

TEST_F(DruckTest, TitleIsSetWordByWordAndKeepsWordsAfterLineBreaks) {
    // 180 mm: "aaaa... " words of 30 characters with their blank take 62 mm.
    const std::string w30(30, 'a');
    fenster.wayp_titel = w30 + "  " + w30 + "\r\n\r\nEnde";
    auswahl.ausw_w = true;
    drucken();
    std::vector<Gedruckt> zeile0, zeile1;
    for (const Gedruckt& g : drucker->texte) {
        if (g.y == 0) zeile0.push_back(g);
        if (g.y == 5) zeile1.push_back(g);
    }
    // 15 + 62 + 62 = 139 fits; the third word would end at 149 + ... : "Ende " fits too.
    ASSERT_EQ(zeile0.size(), 3u);
    EXPECT_EQ(zeile0[0].text, w30 + " ");
    EXPECT_FLOAT_EQ(zeile0[1].x, 15 + 62);
    EXPECT_EQ(zeile0[2].text, "Ende ");
    EXPECT_TRUE(zeile1.empty());
}

TEST_F(DruckTest, TitleWordEndingExactlyAtTheEdgeStaysOnItsLine) {
    // From the margin 15 the printable width 180 leaves 165 mm: a word of 81 characters
    // with its blank takes 164 mm, one of 82 characters 166 mm.
    struct Fall {
        size_t laenge;
        float y;
    };
    for (const Fall f : {Fall{82, 0}, Fall{83, 5}}) {
        SetUp();
        drucker->breite = 181; // 15 + 166 = 181: the 82-character word ends exactly there
        fenster.wayp_titel = std::string(f.laenge, 'x');
        auswahl.ausw_w = true;
        drucken();
        const Gedruckt* t = drucker->finde(std::string(f.laenge, 'x') + " ");
        ASSERT_TRUE(t);
        EXPECT_FLOAT_EQ(t->y, f.y) << f.laenge;
        TearDown();
    }
}

TEST_F(DruckTest, RoutesOnlyBeginWithTheRouteTitleBlock) {
    add_wp("A", "Start", 50, 10);
    add_wp("B", "Ziel", 50.1, 10);
    add_route("  Nord", "A$B$", 4);
    auswahl.ausw_r = true;
    auswahl.r_k = true;
    drucken();
    const RecordingDrucker& d = *drucker;
    ASSERT_GE(d.texte.size(), 3u);
    EXPECT_EQ(d.texte[0].text, "Harz");
    EXPECT_FLOAT_EQ(d.texte[0].y, 0);
    EXPECT_EQ(d.texte[1].text, app::res_txt(2650) + "   DDD.ddddd   WGS 84");
    EXPECT_FLOAT_EQ(d.texte[1].y, 10);
    // Empty line, then the underlined heading in the route's colour (4: red).
    const Gedruckt* kopf = d.finde(app::res_txt(2651, "01 Nord"));
    ASSERT_TRUE(kopf);
    EXPECT_FLOAT_EQ(kopf->y, 25);
    EXPECT_TRUE(kopf->unterstrichen);
    EXPECT_EQ(kopf->farbe, 255);
    const Gedruckt* leg1 = d.finde("01 ");
    ASSERT_TRUE(leg1);
    EXPECT_FLOAT_EQ(leg1->y, 35);
    EXPECT_FALSE(leg1->unterstrichen);
    EXPECT_EQ(leg1->farbe, 0);
    const Gedruckt* key = d.finde("A");
    ASSERT_TRUE(key);
    EXPECT_FLOAT_EQ(key->x, 15 + 4 + 2); // "00" + gap
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2655, " 1", " 0", " 1"));
}

TEST_F(DruckTest, RouteHeadingsCarryTheRouteNumberAndColour) {
    add_wp("A");
    for (int i = 0; i < 5; ++i) add_route("R" + std::to_string(i), "", static_cast<int16_t>(i == 1 ? 0 : 255));
    auswahl.ausw_r = true;
    auswahl.ausw_rm = true;
    auswahl.routen_m = {false, true, false, false, true};
    drucken();
    const Gedruckt* zwei = drucker->finde(app::res_txt(2651, "02 R1"));
    ASSERT_TRUE(zwei);
    EXPECT_EQ(zwei->farbe, 0xC0C0C0); // colour 0 prints silver
    const Gedruckt* fuenf = drucker->finde(app::res_txt(2651, "05 R4"));
    ASSERT_TRUE(fuenf);
    EXPECT_EQ(fuenf->farbe, 0); // white is printed black
    EXPECT_EQ(drucker->finde(app::res_txt(2651, "01 R0")), nullptr);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2655, " 1", " 0", " 2"));
}

TEST_F(DruckTest, LegValuesDistanceCourseTimesAndSpeed) {
    add_wp("A", "", 50, 10);
    add_wp("B", "", 50.111, 10.003);
    add_wp("C", "", 50.2, 10.1);
    add_route("T", "A$B$C$", 1, "0$50$$", "0$-5$2.5$", "$links$ $");
    drucker->breite = 200; // room for the instruction behind the speed
    auswahl.ausw_r = true;
    auswahl.r_k = true;
    drucken();
    const model::ModelState& m = model::state();
    float d1 = 0, d2 = 0;
    int16_t b1 = 0, b2 = 0;
    geo::dist_int(geo::pos_rec{m.wayp[1].lat, m.wayp[1].lon}, geo::pos_rec{m.wayp[0].lat, m.wayp[0].lon}, d1, b1);
    geo::dist_int(geo::pos_rec{m.wayp[2].lat, m.wayp[2].lon}, geo::pos_rec{m.wayp[1].lat, m.wayp[1].lon}, d2, b2);
    const RecordingDrucker& d = *drucker;
    ASSERT_NE(d.finde(platform::Format(d1, "0.0 ") + "km"), nullptr);
    // Running distance of the second leg.
    ASSERT_NE(d.finde(platform::Format(d1 + d2, "0.0 ") + "km"), nullptr);
    ASSERT_NE(d.finde(platform::Format(static_cast<double>((b1 - 5 + 360) % 360), "000") + "\xB0"), nullptr);
    const int zeit = platform::CLng(d1 / 50.0f * 1000 / 1000 * 3600);
    const Gedruckt* t1 = d.finde(platform::Trim(app::duration_text(zeit, false)));
    ASSERT_TRUE(t1);
    ASSERT_NE(d.finde("50.0 km/h"), nullptr);
    const Gedruckt* anw = d.finde(" links");
    ASSERT_TRUE(anw);
    EXPECT_FLOAT_EQ(anw->y, t1->y);
    // The third leg has no speed: no times and no speed on its row; the instruction (empty)
    // follows the course.
    int zeilen_c = 0;
    const Gedruckt* c = d.finde("C");
    ASSERT_TRUE(c);
    for (const Gedruckt& g : d.texte)
        if (g.y == c->y) ++zeilen_c;
    // number, key, position, leg distance, running distance, course, " "
    EXPECT_EQ(zeilen_c, 7);
}

TEST_F(DruckTest, RunningTimeStaysEmptyAfterALegWithoutSpeed) {
    add_wp("A", "", 50, 10);
    add_wp("B", "", 50.1, 10);
    add_wp("C", "", 50.2, 10);
    add_route("T", "A$B$C$", 1, "0$$36$");
    auswahl.ausw_r = true;
    drucken();
    const Gedruckt* c = drucker->finde("C");
    ASSERT_TRUE(c);
    std::vector<std::string> zeile;
    for (const Gedruckt& g : drucker->texte)
        if (g.y == c->y) zeile.push_back(g.text);
    // leg time and speed, but no running time
    int zeiten = 0;
    for (const std::string& t : zeile)
        if (t.find(':') != std::string::npos) ++zeiten;
    EXPECT_EQ(zeiten, 1);
    EXPECT_NE(std::find(zeile.begin(), zeile.end(), "36.0 km/h"), zeile.end());
}

TEST_F(DruckTest, InstructionsThatDoNotFitAreBrokenBetweenWordsWithinTheirColumn) {
    add_wp("A", "", 50, 10);
    add_wp("B", "", 50.1, 10);
    add_wp("C", "", 50.2, 10);
    const std::string lang = "erst links dann rechts und weiter geradeaus bis zur Kreuzung am Waldrand";
    add_route("T", "A$B$C$", 1, "$$$", "$$$", "$" + lang + "$" + std::string(60, 'z') + "$");
    auswahl.ausw_r = true;
    drucken();
    const RecordingDrucker& d = *drucker;
    const Gedruckt* b = d.finde("B");
    ASSERT_TRUE(b);
    // The first line stands on the row behind the course; the others below it, in the same
    // column, each within the page, and together they hold the text word by word.
    std::vector<const Gedruckt*> zeilen;
    for (const Gedruckt& g : d.texte)
        if (g.y >= b->y && g.text.size() > 1 && g.text[0] == ' ' && lang.find(g.text.substr(1)) != std::string::npos)
            zeilen.push_back(&g);
    ASSERT_GE(zeilen.size(), 2u);
    EXPECT_FLOAT_EQ(zeilen[0]->y, b->y);
    std::string zusammen;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        EXPECT_FLOAT_EQ(zeilen[i]->x, zeilen[0]->x);
        EXPECT_FLOAT_EQ(zeilen[i]->y, b->y + 5.0f * static_cast<float>(i));
        EXPECT_LE(zeilen[i]->x + d.text_width(zeilen[i]->text), d.breite);
        zusammen += (i ? " " : "") + zeilen[i]->text.substr(1);
    }
    EXPECT_EQ(zusammen, lang);
    // A word wider than the room beside the values goes below the row, into the room from
    // the position column to the edge; one wider than that is cut at the edge.
    const Gedruckt* c = d.finde("C");
    ASSERT_TRUE(c);
    std::string zs;
    for (const Gedruckt& g : d.texte) {
        if (g.y <= c->y || g.text.find('z') == std::string::npos) continue;
        EXPECT_LE(g.x + d.text_width(g.text), d.breite);
        zs += g.text.substr(1);
    }
    EXPECT_EQ(zs, std::string(60, 'z'));
    EXPECT_EQ(d.finde(" z"), nullptr);
}

TEST_F(DruckTest, AnInstructionBesideValuesThatFillThePageGoesBelowTheRowUnbroken) {
    add_wp("A", "", 50, 10);
    add_wp("B", "", 50.1, 10);
    add_route("T", "A$B$", 1, "$12.5$", "$$", "$straight on$");
    auswahl.ausw_r = true;
    auswahl.r_k = true;
    drucker->breite = 170; // the speed column ends at the edge
    drucken();
    const RecordingDrucker& d = *drucker;
    EXPECT_EQ(d.finde(" s"), nullptr);
    const Gedruckt* anw = d.finde(" straight on");
    ASSERT_TRUE(anw);
    const Gedruckt* b = d.finde("B");
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(anw->y, b->y + 5);
    // It begins where the row's position column begins.
    const Gedruckt* position = nullptr;
    for (const Gedruckt& g : d.texte)
        if (g.y == b->y && g.x > b->x && !position) position = &g;
    ASSERT_TRUE(position);
    EXPECT_FLOAT_EQ(anw->x, position->x);
}

TEST_F(DruckTest, ALegRowThatNeedsThreeLinesStaysWithinThePage) {
    // Every leg after the first is pushed down by its long comment and puts its instruction
    // on a line of its own: three lines. At a page height of 262 the row limit is 252 and a
    // row starting at 250 would end at 265.
    drucker->hoehe = 262;
    const std::string kom(30, 'k');
    add_wp("A", kom, 50, 10);
    add_wp("B", kom, 50.1, 10);
    std::string keys = "A$", speeds = "$", anw = "$";
    for (int i = 0; i < 40; ++i) {
        keys += (i % 2 ? "A$" : "B$");
        speeds += "12$";
        anw += "go straight on to the bridge$";
    }
    add_route("T", keys, 1, speeds, "", anw);
    auswahl.ausw_r = true;
    drucken();
    const RecordingDrucker& d = *drucker;
    ASSERT_GT(d.seiten(), 1);
    int drei = 0;
    for (const Gedruckt& g : d.texte) {
        EXPECT_LE(g.y + 5, d.hoehe) << g.text << " on page " << g.seite;
        if (g.text == " go straight on to the bridge") ++drei;
    }
    EXPECT_EQ(drei, 40);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(DruckTest, RoutesFollowTheWaypointsOrStartANewPageAtEightyPercent) {
    // Threshold 0.8 x 270 = 216. The list ends below its last row, then two empty lines.
    // With n rows the last row's line starts at 30 + 5 (n - 1); after it and two empty lines
    // CurrentY = 30 + 5n + 10.
    struct Fall {
        int zeilen;
        bool neue_seite;
    };
    for (const Fall f : {Fall{35, false}, Fall{36, true}}) {
        SetUp();
        for (int i = 0; i < f.zeilen; ++i) add_wp("W" + std::to_string(100 + i), "", 50, 10);
        add_route("R", "W100$");
        auswahl.ausw_w = true;
        auswahl.ausw_r = true;
        drucken();
        const Gedruckt* kopf = drucker->finde(app::res_txt(2651, "01 R"));
        ASSERT_TRUE(kopf);
        EXPECT_EQ(kopf->seite, f.neue_seite ? 2 : 1) << f.zeilen;
        if (f.neue_seite) EXPECT_FLOAT_EQ(kopf->y, 15); // page line, empty line, empty line
        else EXPECT_FLOAT_EQ(kopf->y, 30 + 5.0f * f.zeilen + 10 + 5);
        TearDown();
    }
}

TEST_F(DruckTest, RouteHeadingAndLegRowsBreakPagesAtTheirLimits) {
    add_wp("A", "", 50, 10);
    // 60 legs: the route starts at the top, its rows run over the row limit 260.
    std::string keys;
    for (int i = 0; i < 60; ++i) keys += "A$";
    add_route("Lang", keys);
    add_route("Zwei", "A$");
    auswahl.ausw_r = true;
    drucken();
    const RecordingDrucker& d = *drucker;
    // Rows start at y 35 (title 0, format 10, empty, heading 25, empty); the row at 260
    // begins page 2 after its page line and an empty line, without a new heading.
    const std::vector<Gedruckt> s2 = d.auf_seite(2);
    ASSERT_GE(s2.size(), 2u);
    EXPECT_EQ(s2[0].text, app::res_txt(2630, "2"));
    EXPECT_EQ(s2[1].text, "46 ");
    EXPECT_FLOAT_EQ(s2[1].y, 10);
    // The second route's heading: CurrentY after the last leg is below the heading limit
    // 270 - 50 = 220, so it follows on page 2.
    const Gedruckt* zwei = d.finde(app::res_txt(2651, "02 Zwei"));
    ASSERT_TRUE(zwei);
    EXPECT_EQ(zwei->seite, 2);
}

TEST_F(DruckTest, AMissingRouteKeyPrintsTheKeyWithEmptyValuesAndTheJobGoesOn) {
    add_wp("ABC", "", 50, 10);
    add_wp("DEF", "", 50.1, 10);
    add_route("R", "ABC$abc$DEF$", 1, "$12$12$", "$$$", "$left$right$");
    add_route("S", "gone$DEF$ABC$");
    auswahl.ausw_w = true;
    auswahl.ausw_r = true;
    drucken();
    const RecordingDrucker& d = *drucker;
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(std::find(d.ereignisse.begin(), d.ereignisse.end(), "kill"), d.ereignisse.end());
    EXPECT_EQ(d.ereignisse.back(), "end");
    // The waypoint pages stay; the row of the missing key holds its number, key and the
    // instruction, and nothing of another waypoint.
    EXPECT_NE(d.finde("ABC"), nullptr);
    const Gedruckt* fehlt = d.finde("abc");
    ASSERT_TRUE(fehlt);
    std::vector<std::string> zeile;
    for (const Gedruckt& g : d.texte)
        if (g.seite == fehlt->seite && g.y == fehlt->y) zeile.push_back(g.text);
    EXPECT_EQ(zeile, (std::vector<std::string>{"02 ", "abc", " left"}));
    // The leg after it is measured from the last point found.
    float km = 0;
    int16_t peil = 0;
    const model::ModelState& m = model::state();
    geo::dist_int(geo::pos_rec{m.wayp[1].lat, m.wayp[1].lon}, geo::pos_rec{m.wayp[0].lat, m.wayp[0].lon}, km, peil);
    EXPECT_NE(d.finde(platform::Format(km, "0.0 ") + "km"), nullptr);
    // The second route: its first point is missing, so its second leg has no start either.
    ASSERT_NE(d.finde(app::res_txt(2651, "02 S")), nullptr);
    EXPECT_NE(d.finde("gone"), nullptr);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2655, " 1", " 2", " 2"));
}

TEST_F(DruckTest, ALegTimeBeyondAnyClockLeavesTheTimesEmptyAndTheJobGoesOn) {
    add_wp("A", "", 50, 10);
    add_wp("B", "", 50.1, 10);
    add_wp("C", "", 50.2, 10);
    // 11 km at a ten-millionth of a km/h: far more seconds than a 32-bit count holds.
    add_route("T", "A$B$C$", 1, "$0.0000001$12$", "$$99999$", "$$$");
    add_route("U", "A$B$");
    auswahl.ausw_r = true;
    drucken();
    const RecordingDrucker& d = *drucker;
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(std::find(d.ereignisse.begin(), d.ereignisse.end(), "kill"), d.ereignisse.end());
    const Gedruckt* b = d.finde("B");
    ASSERT_TRUE(b);
    for (const Gedruckt& g : d.texte)
        if (g.y == b->y) EXPECT_EQ(g.text.find(':'), std::string::npos) << g.text;
    // The next leg has its own time; the running time stays open; a correction beyond any
    // course leaves the course empty.
    const Gedruckt* c = d.finde("C");
    ASSERT_TRUE(c);
    int zeiten = 0;
    for (const Gedruckt& g : d.texte)
        if (g.y == c->y && g.text.find(':') != std::string::npos) ++zeiten;
    EXPECT_EQ(zeiten, 1);
    EXPECT_NE(d.finde(app::res_txt(2651, "02 U")), nullptr);
}

namespace {

// Sets the abort flag as soon as the job shows a progress text of the rows.
class AbbrechendesFenster : public app::HeadlessJobWindows {
public:
    std::string ausloeser;
    void set_anz(const std::string& t) override {
        anz = t;
        if (!ausloeser.empty() && t.rfind(ausloeser, 0) == 0) app::jobs().job_abbruch = 1;
    }
};

} // namespace

TEST_F(DruckTest, AbortDuringTheRowsDiscardsTheDocumentAndPrintsNoRoutes) {
    for (int i = 0; i < 3; ++i) add_wp("W" + std::to_string(i), "", 50, 10);
    add_route("R", "W0$");
    AbbrechendesFenster fenster_op;
    fenster_op.ausloeser = platform::Left(app::res_txt(2620), 5);
    app::JobWindows* alt = app::set_job_windows(&fenster_op);
    auswahl.ausw_w = true;
    auswahl.ausw_r = true;
    drucken();
    app::set_job_windows(alt);
    EXPECT_EQ(fenster_op.op2_anz, app::res_txt(2656));
    EXPECT_EQ(drucker->finde(app::res_txt(2651, "01 R")), nullptr);
    EXPECT_NE(std::find(drucker->ereignisse.begin(), drucker->ereignisse.end(), "kill"), drucker->ereignisse.end());
    // With a clock that stands still the rows' progress update comes at the last row.
    EXPECT_NE(drucker->finde("W2"), nullptr);
}

TEST_F(DruckTest, ProgressTextsNameThePageAndCountWithALeadingBlank) {
    add_wp("A");
    auswahl.ausw_w = true;
    drucken();
    // One waypoint: the update runs once, at the last row, without a bar for the rows.
    EXPECT_EQ(app::headless_job_windows().anz, app::res_txt(2620, " 1", " 1"));
    // The only bar is the full one at the end.
    EXPECT_EQ(app::headless_job_windows().boxes.size(), 1u);
}
