// Waypoint import in batches: name preparation, counterparts by key and by position, the
// comparison, remembered answers, update-only batches, replacing with the routes following,
// the reference point, the summary texts, damaged records and aborted batches.
#include <functional>
#include <random>
#include <set>

#include "app/restxt.h"
#include "import_fixture.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "support/temp_dir.h"

using modeltest::ImportTest;
using modeltest::semi;

namespace {

using Names = std::vector<std::string>;

// Random numbers below n.
struct Zufall {
    std::mt19937 rng;
    int operator()(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
};

// The duplicate dialog answers keep, replace or add at random.
void zufaellige_antworten(model::ScriptedEinfuegQ& dialog, Zufall& pick) {
    dialog.record = false;
    dialog.rule = [&pick](const model::EinfuegQForm&) {
        model::ScriptedEinfuegQ::Answer a;
        a.wp_sel = static_cast<int16_t>(pick(3));
        return a;
    };
}

// Lookups of the import tables for random names "W0" .. (some in small letters, some with a
// key tag) and places of a grid of 0.001 degrees answer as scans of the list do.
void lookups_like_scans(Zufall& pick, int namen, int plaetze, int abfragen, bool mit_ohne, const std::string& was) {
    const model::ModelState& s = model::state();
    const model::WaypIndex& ix = model::wayp_index();
    for (int q = 0; q < abfragen; ++q) {
        std::string name = "W" + std::to_string(pick(namen));
        if (pick(3) == 0) name = platform::LCase(name);
        const std::string comment = pick(3) == 0 ? "@T" + std::to_string(pick(2)) : "";
        const int32_t bis = pick(s.wayp_max + 1);
        const int32_t ohne = mit_ohne && pick(5) == 0 ? pick(s.wayp_max + 1) : -1;
        EXPECT_EQ(ix.first_key(name, comment, ohne, bis), model::wayp_suchen(name, comment, ohne, bis)) << was;
        const int32_t lat = semi(pick(plaetze) * 0.001), lon = semi(pick(plaetze) * 0.001);
        int32_t scan = -1, named = -1;
        for (int32_t i = 0; i <= bis && scan < 0; ++i)
            if (model::WaypIndex::pos_cell(s.wayp[i].lat, s.wayp[i].lon) == model::WaypIndex::pos_cell(lat, lon))
                scan = i;
        for (int32_t i = 0; i <= bis && named < 0; ++i)
            if (s.wayp[i].name == name) named = i;
        EXPECT_EQ(ix.first_pos(lat, lon, bis), scan) << was;
        EXPECT_EQ(ix.first_name(name, bis), named) << was;
    }
}

// Routes refer only to keys of the list.
void expect_routes_resolve() {
    const model::ModelState& s = model::state();
    std::set<std::string> keys;
    for (int32_t i = 0; i <= s.wayp_max; ++i) keys.insert(model::wayp_key(i));
    for (int32_t r = 0; r <= s.route_max; ++r) {
        std::string rest = s.route[static_cast<size_t>(r)].keys;
        size_t p;
        while ((p = rest.find('$')) != std::string::npos) {
            EXPECT_TRUE(keys.count(rest.substr(0, p))) << "route " << r << ": " << rest.substr(0, p);
            rest.erase(0, p + 1);
        }
    }
}

TEST_F(ImportTest, SummaryTextsOfTheEndCall) {
    struct Case {
        int added, replaced, skipped;
        int16_t modus;
        std::string expected;
    };
    const std::string a2 = app::res_txt(2000, " 2") + "  ";
    const std::string r1 = app::res_txt(2010, " 1") + "  ";
    const std::string s3 = app::res_txt(2030, " 3");
    const Case cases[] = {
        {2, 0, 0, 1, ""},       // only added: nothing to report
        {2, 0, 0, 2, ""},
        {2, 0, 0, 3, a2},       // 3 reports also pure additions
        {0, 0, 0, 3, ""},
        {2, 1, 3, 1, a2 + r1 + s3},
        {2, 1, 3, 2, a2 + r1},  // 2 leaves the skipped count out
        {0, 0, 3, 1, s3},
        {0, 0, 3, 2, ""},
        {0, 1, 0, 1, r1},
    };
    for (const Case& c : cases) {
        model::ImportBatch& b = model::import_batch();
        b.added = c.added;
        b.replaced = c.replaced;
        b.skipped = c.skipped;
        EXPECT_EQ(end_batch(c.modus), c.expected) << c.added << c.replaced << c.skipped << c.modus;
        EXPECT_EQ(b.added + b.replaced + b.skipped, 0);
        EXPECT_EQ(b.bound, 0);
    }
}

TEST_F(ImportTest, AddsWaypointsWithRowsAndFirstBecomesReference) {
    model::standin().form1.refp = " ";
    auto r = io("  CAMP  ", "c", 48, 11);
    r.alt = 32767;
    r.mode_symbol = 2 * 256 + 17;
    r.prox = 5;
    r = imp(r, 0);
    imp(io("HUT", "", 48.1, 11), 0);
    EXPECT_EQ(end_batch(3), app::res_txt(2000, " 2") + "  ");
    const model::ModelState& s = model::state();
    ASSERT_EQ(s.wayp_max, 1);
    EXPECT_EQ(r.name, "CAMP");
    const model::wayp_rec& w = s.wayp[0];
    EXPECT_EQ(w.name, "CAMP");
    EXPECT_EQ(w.alt, model::alt_none) << "32767 means no altitude";
    EXPECT_EQ(w.symbol, 17);
    EXPECT_EQ(w.mode, 2);
    EXPECT_EQ(w.prox, 5);
    EXPECT_EQ(s.ref_point.name, "CAMP");
    EXPECT_EQ(model::standin().form1.refp, "CAMP");
    EXPECT_NEAR(s.wayp[1].dist, 11.132, 0.001) << "distances from the new reference point";
    EXPECT_FALSE(s.wayp_geaendert) << "the callers set the change flag";
    expect_rows_match_waypoints();
}

TEST_F(ImportTest, ReferenceBoxWithAnEntryKeepsTheReference) {
    model::standin().form1.refp = "HOME";
    imp(io("CAMP", "", 48, 11), 0);
    EXPECT_EQ(model::state().ref_point.name, "??????");
}

TEST_F(ImportTest, LongNamesMoveIntoTheCommentWithOneWarning) {
    app::state().gps_name_len = 6;
    struct Case {
        std::string name, comment, name_after, comment_after;
    };
    const Case cases[] = {
        {"ABCDEFGH", "@XY1 rest", "ABCDEF", "@XY1GH< rest"},
        {"BBCDEFGH", "text", "BBCDEF", "GH<text"},
        {"CBCDEFGH", "", "CBCDEF", "GH<"},
        {"DBCDEFGH", "[ab] x", "DBCDEF", "[ab]GH< x"},
        {"EBCDEFG H", "[ab", "EBCDEF", "G H<[ab"},
        {"SHORT", "keep", "SHORT", "keep"},
    };
    boxes->answer(platform::vbOK);
    double lat = 10;
    for (const Case& c : cases) {
        auto r = imp(io(c.name, c.comment, lat += 1, 0), 0);
        EXPECT_EQ(r.name, c.name_after) << c.name << "|" << c.comment;
        EXPECT_EQ(r.comment, c.comment_after) << c.name << "|" << c.comment;
    }
    end_batch();
    ASSERT_EQ(boxes->asked.size(), 1u) << "one warning per batch";
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2035, 6) + "\r\n\r\n" + app::res_txt(2760));
    // The next batch warns again.
    boxes->answer(platform::vbOK);
    imp(io("LONGNAME9", "", 1, 1), 0);
    EXPECT_EQ(boxes->asked.size(), 2u);
}

TEST_F(ImportTest, CharactersTheReceiverRefusesAreReplacedWithOneWarning) {
    app::state().gps_zeichensatz = 0;
    boxes->answer(platform::vbOK);
    auto r = imp(io("my camp", "", 1, 1), 0);
    imp(io("x+y", "", 2, 2), 0);
    EXPECT_EQ(r.name, "MY-CAMP");
    EXPECT_EQ(names(), (Names{"MY-CAMP", "X-Y"}));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2038, "my camp"));
}

TEST_F(ImportTest, ALongNameOfAcceptedCharactersIsCutWithoutTheCharactersWarning) {
    // Every character of the name is accepted; the cut ends at a blank or just before one.
    app::state().gps_zeichensatz = -2;
    const std::string name = "Arrive at: Furnace Creek Airport-L06, Death Valley National Park";
    struct Case {
        int16_t laenge;
        std::string name_after, comment_after;
    };
    const Case cases[] = {
        {25, "Arrive at: Furnace Creek", "Airport-L06, Death Valley National Park<"},
        {24, "Arrive at: Furnace Creek", "Airport-L06, Death Valley National Park<"},
        {38, "Arrive at: Furnace Creek Airport-L06,", "Death Valley National Park<"},
        {11, "Arrive at:", "Furnace Creek Airport-L06, Death Valley National Park<"},
    };
    double lat = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.laenge);
        model::reset_state(); // each cut name is a new waypoint
        app::state().gps_name_len = c.laenge;
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        const auto r = imp(io(name, "", lat += 1, 0), 0);
        end_batch();
        EXPECT_EQ(r.name, c.name_after);
        EXPECT_EQ(r.comment, c.comment_after);
        ASSERT_EQ(boxes->asked.size(), 1u) << "the long-name warning alone";
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2035, c.laenge) + "\r\n\r\n" + app::res_txt(2760));
    }

    // A character the receiver refuses in the cut name still gives the warning.
    app::state().gps_zeichensatz = 0;
    app::state().gps_name_len = 25;
    model::reset_state();
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    const auto r = imp(io(name, "", lat += 1, 0), 0);
    EXPECT_EQ(r.name, "ARRIVE-AT--FURNACE-CREEK");
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(2038, "Arrive at: Furnace Creek"));
}

TEST_F(ImportTest, BatchConversionLeavesNamesAsTheyAre) {
    model::standin().konvert_aktiv = true;
    app::state().gps_name_len = 6;
    imp(io("A VERY LONG NAME", "", 1, 1), 0);
    EXPECT_EQ(names(), (Names{"A VERY LONG NAME"}));
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ImportTest, InsideABatchTheFileIsNotComparedWithItself) {
    fill({io("OLD", "", 1, 1), io("OLD2", "", 2, 2)});
    imp(io("TWIN", "a", 5, 5), 0);
    imp(io("TWIN", "b", 6, 6), 0);
    EXPECT_EQ(names(), (Names{"OLD", "OLD2", "TWIN", "TWIN"}));
    end_batch();
    // Single calls compare with the whole list: the third twin is asked about.
    dialog->answer_code(0);
    auto r = imp(io("TWIN", "c", 7, 7), -1);
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(r.comment, "a") << "kept: the existing waypoint's name and comment";
    EXPECT_EQ(end_batch(2), "") << "mode 2 leaves the skipped count out";
}

TEST_F(ImportTest, AListOfOneWaypointIsComparedAsItWasAtTheStart) {
    fill({io("OLD", "", 1, 1)});
    imp(io("TWIN", "a", 5, 5), 0);
    imp(io("TWIN", "b", 6, 6), 0);
    EXPECT_EQ(names(), (Names{"OLD", "TWIN", "TWIN"}));
    EXPECT_TRUE(dialog->shown.empty());
}

TEST_F(ImportTest, EqualDuplicatesAreSkipped) {
    auto base = io("CAMP", "comment long", 48, 11);
    base.alt = 500;
    base.prox = 0;
    fill({base});
    struct Case {
        const char* what;
        model::wayp_io_rec rec;
    };
    auto same = base;
    auto no_alt = base;
    no_alt.alt = model::alt_none;
    auto short_comment = base;
    short_comment.comment = "comment";
    auto near = base;
    near.lat += 100; // a few centimetres
    auto other_symbol = base;
    other_symbol.mode_symbol = 33; // no symbol set chosen: symbols do not count
    const Case cases[] = {{"same", same},
                          {"no incoming altitude", no_alt},
                          {"existing comment continues the incoming one", short_comment},
                          {"closer than 5 m", near},
                          {"other symbol without a symbol set", other_symbol}};
    for (const Case& c : cases) {
        auto r = imp(c.rec, 0);
        EXPECT_EQ(r.comment, "comment long") << c.what;
    }
    EXPECT_EQ(end_batch(), app::res_txt(2030, " 5"));
    EXPECT_EQ(model::state().wayp_max, 0);
    EXPECT_TRUE(dialog->shown.empty());
}

TEST_F(ImportTest, EqualDuplicateTakesAPositiveProximity) {
    auto base = io("CAMP", "", 48, 11);
    base.prox = 0;
    fill({base});
    auto r = base;
    r.prox = 7;
    imp(r, 0);
    EXPECT_EQ(model::state().wayp[0].prox, 7);
    EXPECT_EQ(end_batch(), app::res_txt(2030, " 1")) << "still counted as skipped";
    // An existing proximity that is off (negative) takes it as well.
    model::state().wayp[0].prox = -2;
    imp(r, 0);
    EXPECT_EQ(model::state().wayp[0].prox, 7);
    // An incoming proximity that is off leaves the existing one.
    r.prox = 0;
    imp(r, 0);
    EXPECT_EQ(model::state().wayp[0].prox, 7);
    EXPECT_TRUE(dialog->shown.empty());
}

TEST_F(ImportTest, DifferencesThatAsk) {
    auto base = io("CAMP", "comment", 48, 11);
    base.alt = 500;
    base.prox = 3;
    base.mode_symbol = 10;
    fill({base});
    struct Case {
        const char* what;
        std::function<void(model::wayp_io_rec&)> change;
        int16_t symbolsatz = 0;
    };
    const Case cases[] = {
        {"moved 10 m", [](model::wayp_io_rec& r) { r.lat += semi(0.0001); }},
        {"other comment", [](model::wayp_io_rec& r) { r.comment = "other"; }},
        {"longer comment", [](model::wayp_io_rec& r) { r.comment = "comment and more"; }},
        {"other proximity", [](model::wayp_io_rec& r) { r.prox = 4; }},
        {"other altitude", [](model::wayp_io_rec& r) { r.alt = 501; }},
        {"name in other letters", [](model::wayp_io_rec& r) { r.name = "camp"; }},
    };
    for (const Case& c : cases) {
        app::state().gps_symbolsatz = c.symbolsatz;
        auto r = base;
        c.change(r);
        dialog->answer_code(0);
        imp(r, 0);
        EXPECT_EQ(dialog->shown.size(), static_cast<size_t>(&c - cases + 1)) << c.what;
        app::state().gps_symbolsatz = 0;
    }
    end_batch();
}

TEST_F(ImportTest, WithASymbolSetTheSymbolCountsAndIsTakenOver) {
    testsupport::TempDir dir;
    dir.write("SYMBOL_2.INI", "00 dot Dot\r\n01 house House\r\n10 flag Flag\r\n11 car Car\r\n");
    testsupport::CurrentFolderScope here(dir.path());
    auto base = io("CAMP", "", 48, 11);
    base.mode_symbol = 256 + 10;
    fill({base});
    app::state().gps_symbolsatz = 1;
    auto r = base;
    r.mode_symbol = 11;
    dialog->answer_code(4); // take the new one, from now on without asking
    imp(r, 0);
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].beschr_a.rfind("Flag CAMP ", 0), 0u) << dialog->shown[0].beschr_a;
    EXPECT_EQ(dialog->shown[0].beschr_n.rfind("Car CAMP ", 0), 0u) << dialog->shown[0].beschr_n;
    EXPECT_EQ(model::state().wayp[0].symbol, 11);
    EXPECT_EQ(model::state().wayp[0].mode, 0) << "the incoming mode with the incoming symbol";
    r.mode_symbol = 1;
    imp(r, 0);
    EXPECT_EQ(model::state().wayp[0].symbol, 1);
    EXPECT_EQ(end_batch(), app::res_txt(2010, " 2") + "  ");
    app::state().gps_symbolsatz = 0;
}

TEST_F(ImportTest, NameInOtherLettersIsNoKeyMatchWithoutTheExactName) {
    // The key search runs only for a name that stands exactly in the list; "camp" at another
    // place is therefore a new waypoint.
    fill({io("CAMP", "", 48, 11)});
    imp(io("camp", "", 10, 10), 0);
    EXPECT_EQ(names(), (Names{"CAMP", "camp"}));
}

TEST_F(ImportTest, CounterpartByPositionWhenTheKeyDiffers) {
    fill({io("CAMP", "@T1 a", 48, 11), io("HUT", "", 47, 11), io("LAKE", "", 46, 11)});
    // Same name, other tag, same place: by position (kind 1).
    dialog->answer_code(1 + 3); // take the new one, for all matches by position
    auto r = imp(io("CAMP", "@T2 b", 48, 11), 0);
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(model::state().wayp[0].comment, "@T2 b");
    // Further matches by position are replaced without asking; a match by key still asks.
    imp(io("HUT2", "", 47, 11), 0);
    EXPECT_EQ(model::state().wayp[1].name, "HUT2");
    dialog->answer_code(0);
    imp(io("LAKE", "x", 30, 30), 0);
    EXPECT_EQ(dialog->shown.size(), 2u);
    EXPECT_EQ(end_batch(), app::res_txt(2010, " 2") + "  " + app::res_txt(2030, " 1"));
}

TEST_F(ImportTest, RememberedAnswerCodesByScope) {
    fill({io("A", "", 0, 0), io("B", "", 0, 1), io("C", "", 0, 2), io("D", "", 0, 3)});
    // Code 7: take the new one within 1 km, ask again farther away.
    dialog->answer_code(7);
    imp(io("A", "a", 0, 0), 0);                 // asked (nothing remembered yet)
    imp(io("B", "b", 0.005, 1), 0);             // 0.56 km: replaced silently
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(model::state().wayp[1].comment, "b");
    dialog->answer_code(2);                     // 2 km away: asked; keep both
    auto r = imp(io("C", "c", 0.018, 2), 0);
    EXPECT_EQ(dialog->shown.size(), 2u);
    EXPECT_EQ(r.name, "C1");
    // Code 2 (scope 0) asks again at once.
    dialog->answer_code(4);                     // take new, for all
    imp(io("D", "d", 0.5, 3), 0);
    imp(io("A", "a2", 0.5, 0), 0);
    EXPECT_EQ(dialog->shown.size(), 3u);
    EXPECT_EQ(model::state().wayp[0].comment, "a2");
    end_batch();
    // The remembered answers outlast the batch.
    imp(io("B", "b3", 5, 1), 0);
    EXPECT_EQ(dialog->shown.size(), 3u);
    EXPECT_EQ(model::state().wayp[1].comment, "b3");
}

// A fresh list forgets the remembered answers: the next duplicate is asked again.
TEST_F(ImportTest, AFreshListForgetsTheRememberedAnswers) {
    fill({io("A", "", 0, 0)});
    dialog->answer_code(4); // take the new one, for all
    imp(io("A", "a", 0, 0), 0);
    end_batch();
    EXPECT_EQ(model::import_batch().antwort[0], 4);
    model::reset_state();
    EXPECT_EQ(model::import_batch().antwort[0], 0);
    EXPECT_EQ(model::import_batch().antwort[1], 0);
    fill({io("A", "", 0, 0)});
    dialog->answer_code(0);
    imp(io("A", "b", 0, 0), 0);
    EXPECT_EQ(dialog->shown.size(), 2u);
    EXPECT_EQ(model::state().wayp[0].comment, "");
}

TEST_F(ImportTest, KeepingBothAddsUnderTheNextFreeName) {
    fill({io("CAMP", "", 48, 11), io("CAMP1", "", 40, 11)});
    dialog->answer_code(2);
    auto r = imp(io("CAMP", "x", 30, 30), 0);
    EXPECT_EQ(r.name, "CAMP2");
    dialog->answer_code(2);
    r = imp(io("CAMP", "y", 31, 30), 0);
    EXPECT_EQ(r.name, "CAMP3") << "the name given just before counts as taken";
    EXPECT_EQ(names(), (Names{"CAMP", "CAMP1", "CAMP2", "CAMP3"}));
    expect_rows_match_waypoints();
}

TEST_F(ImportTest, KeepingBothFindsANameFreedDuringTheBatch) {
    fill({io("CAMP", "", 48, 11), io("CAMP1", "", 40, 11), io("CAMP2", "", 41, 11)});
    dialog->record = false;
    dialog->rule = [](const model::EinfuegQForm& f) {
        model::ScriptedEinfuegQ::Answer a;
        // Keep both, except for the waypoint at CAMP2's place: take the new one there.
        a.wp_sel = f.caption == app::res_txt(2160, "CAMP2", "MOVED") ? 1 : 2;
        return a;
    };
    EXPECT_EQ(imp(io("CAMP", "x", 30, 30), 0).name, "CAMP3");
    EXPECT_EQ(imp(io("CAMP", "y", 31, 30), 0).name, "CAMP4");
    // CAMP2 gets another name: the name is free again.
    imp(io("MOVED", "", 41, 11), 0);
    EXPECT_EQ(model::state().wayp[2].name, "MOVED");
    EXPECT_EQ(imp(io("CAMP", "z", 32, 30), 0).name, "CAMP2");
    EXPECT_EQ(imp(io("CAMP", "w", 33, 30), 0).name, "CAMP5");
}

TEST_F(ImportTest, KeepingBothWithNoFreeNameSkips) {
    app::state().gps_name_len = 2;
    fill({io("99", "", 48, 11)});
    dialog->answer_code(2);
    boxes->answer(platform::vbOK);
    auto r = imp(io("99", "x", 30, 30), 0);
    EXPECT_EQ(names(), (Names{"99"}));
    EXPECT_EQ(r.comment, "");
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(2041, "99"));
    EXPECT_EQ(end_batch(), app::res_txt(2030, " 1"));
}

TEST_F(ImportTest, ReplacingRewritesRouteKeysAndReportsTheRoutes) {
    model::standin().form1.refp = "HOME"; // no reference point that moves
    fill({io("CAMP", "", 48, 11), io("HUT", "@T12", 47, 11), io("LAKE", "", 46, 11),
          io("CAMPX", "", 45, 11)});
    model::ModelState& s = model::state();
    s.route.resize(3);
    s.route[0].name = "Tour            ";
    s.route[0].keys = "CAMP$HUT@T12$CAMPX$";
    s.route[1].keys = "LAKE$";
    s.route[2].name = "Back            ";
    s.route[2].keys = "HUT@T12$LAKE$HUT@T12$";
    s.route_max = 2;
    // HUT at the same place under a new name: a match by position.
    dialog->answer_code(1);
    auto r = imp(io("CABIN", "new", 47, 11), 0);
    EXPECT_EQ(r.name, "CABIN");
    EXPECT_EQ(s.route[0].keys, "CAMP$CABIN$CAMPX$");
    EXPECT_EQ(s.route[1].keys, "LAKE$");
    EXPECT_EQ(s.route[2].keys, "CABIN$LAKE$CABIN$");
    // Same key, same name: the routes stay.
    dialog->answer_code(1);
    imp(io("CAMP", "new", 48.5, 11), 0);
    EXPECT_EQ(s.route[0].keys, "CAMP$CABIN$CAMPX$");
    boxes->answer(platform::vbOK);
    EXPECT_EQ(end_batch(), app::res_txt(2010, " 2") + "  ");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2040, "Tour            (1) Back            (3) "));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbInformation);
    expect_routes_resolve();
    expect_rows_match_waypoints();
    // The replaced rows went to the end of the list.
    EXPECT_EQ(names_in_row_order(), (Names{"LAKE", "CAMPX", "CABIN", "CAMP"}));
}

TEST_F(ImportTest, ReplacingKeepsWhatTheNewOneLacks) {
    auto base = io("CAMP", "long comment", 48, 11);
    base.alt = 500;
    base.mode_symbol = 2 * 256 + 9;
    fill({base});
    auto r = io("CAMP", "long", 48.1, 11);
    r.alt = model::alt_none;
    r.mode_symbol = 5;
    dialog->answer_code(1);
    r = imp(r, 0);
    const model::wayp_rec& w = model::state().wayp[0];
    EXPECT_EQ(w.comment, "long comment") << "an incoming comment the old one continues";
    EXPECT_EQ(w.alt, 500);
    EXPECT_EQ(w.symbol, 9) << "without a symbol set the old symbol and mode stay";
    EXPECT_EQ(w.mode, 2);
    EXPECT_EQ(w.lat, semi(48.1));
    EXPECT_EQ(r.comment, "long comment");
}

TEST_F(ImportTest, ReplacingTheReferencePointMovesIt) {
    fill({io("HOME", "", 48, 11), io("FAR", "", 49, 11)});
    model::state().ref_point = model::refp_rec{"HOME", semi(48), semi(11)};
    dialog->answer_code(1);
    imp(io("HOME", "moved", 50, 11), 0);
    EXPECT_EQ(model::state().ref_point.lat, semi(50));
    EXPECT_NEAR(model::state().wayp[1].dist, 111.32, 0.01);
}

TEST_F(ImportTest, UpdateOnlyBatch) {
    fill({io("A", "", 0, 0), io("B", "", 10, 10), io("C", "", 20, 20)});
    model::state().wayp[2].time = 5000;
    model::wayp_io_rec start;
    model::wayp_import(start, -20);
    // No counterpart: skipped.
    imp(io("NEW", "", 30, 30), 0);
    // 5 km away, no time: replaced without asking, whatever is remembered.
    model::import_batch().antwort[0] = 0;
    auto a = io("A", "a", 0.045, 0);
    a.time = 0;
    imp(a, 0);
    EXPECT_EQ(model::state().wayp[0].comment, "a");
    // Later time: replaced without asking.
    auto b = io("B", "b", 10.045, 10);
    b.time = 9000;
    imp(b, 0);
    EXPECT_TRUE(dialog->shown.empty());
    // An earlier time asks (update-only captions).
    auto c = io("C", "c", 20, 20.001);
    c.time = 4000;
    dialog->answer_code(0);
    imp(c, 0);
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].caption, app::res_txt(2150, "C"));
    // More than 10 km away asks too.
    dialog->answer_code(1);
    imp(io("A", "far", 1, 0), 0);
    EXPECT_EQ(dialog->shown.size(), 2u);
    EXPECT_EQ(dialog->shown[1].caption, app::res_txt(2140, "A"));
    EXPECT_EQ(names(), (Names{"A", "B", "C"}));
    EXPECT_EQ(end_batch(), app::res_txt(2010, " 3") + "  " + app::res_txt(2030, " 2"));
    // The next batch adds again.
    imp(io("NEW", "", 30, 30), 0);
    EXPECT_EQ(model::state().wayp_max, 3);
}

TEST_F(ImportTest, MarkingModesMarkOnlyTheirRows) {
    fill({io("A", "", 0, 0), io("B", "", 1, 1)});
    model::ModelState& s = model::state();
    s.Waypl2.set_selected(s.Waypl2.Find(model::row_key(0)), true);
    // The first waypoint of a batch clears every mark.
    imp(io("C", "", 2, 2), -3);
    dialog->answer_code(1);
    imp(io("B", "b", 1.5, 1), -3);
    imp(io("D", "", 3, 3), -1);
    end_batch(3);
    auto marked = [&](int32_t i) { return s.Waypl2.Selected(s.Waypl2.Find(model::row_key(i))); };
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1)) << "replaced with -3";
    EXPECT_TRUE(marked(2)) << "added with -3";
    EXPECT_FALSE(marked(3)) << "added with -1";
    expect_rows_match_waypoints();
}

TEST_F(ImportTest, SingleCallsCompareWithWhatWasAddedJustBefore) {
    imp(io("P", "", 5, 5), -3);
    dialog->answer_code(0);
    imp(io("P", "other", 6, 6), -3);
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(end_batch(3), app::res_txt(2000, " 1") + "  " + app::res_txt(2030, " 1"));
}

TEST_F(ImportTest, CdataMarksLeaveTheComment) {
    auto r = imp(io("X", "<![CDATA[a <b>]]> c", 1, 1), 0);
    EXPECT_EQ(r.comment, "a <b> c");
    EXPECT_EQ(model::state().wayp[0].comment, "a <b> c");
}

TEST_F(ImportTest, DamagedRecordsAreTakenAsTheyCome) {
    fill({io("KEEP", "", 1, 1), io("KEEP2", "", 1.5, 1.5)});
    auto empty_name = io("", "no name", 2, 2);
    auto blank_name = io("   ", "", 3, 3);
    auto north = io("N", "", 0, 0);
    north.lat = INT32_MAX;
    north.lon = INT32_MIN;
    auto south = io("S", "", 0, 0);
    south.lat = INT32_MIN;
    south.lon = INT32_MAX;
    auto no_time = io("T0", "", 4, 4);
    no_time.time = 0;
    auto none_time = io("TN", "", 5, 5);
    none_time.time = model::time_none;
    auto neg_time = io("TM", "", 6, 6);
    neg_time.time = -5;
    auto odd = io("ODD", "", 7, 7);
    odd.mode_symbol = -1;
    odd.prox = -32768;
    odd.alt = -32767;
    for (const auto& r : {empty_name, blank_name, north, south, no_time, none_time, neg_time, odd})
        imp(r, 0);
    EXPECT_EQ(end_batch(3), app::res_txt(2000, " 8") + "  ");
    const model::ModelState& s = model::state();
    EXPECT_EQ(names(), (Names{"KEEP", "KEEP2", "", "", "N", "S", "T0", "TN", "TM", "ODD"}));
    EXPECT_EQ(s.wayp[4].lat, INT32_MAX) << "positions are stored as they come";
    EXPECT_EQ(s.wayp[7].time, model::time_none);
    for (int32_t i = 0; i <= s.wayp_max; ++i) EXPECT_TRUE(std::isfinite(s.wayp[i].dist)) << i;
    expect_rows_match_waypoints();
    // A second empty name meets the first by key.
    dialog->answer_code(0);
    imp(io("", "again", 9, 9), -1);
    EXPECT_EQ(dialog->shown.size(), 1u);
}

// A reader loop as the file jobs run it: stops at the abort flag and still ends the batch.
TEST_F(ImportTest, AbortedBatchLeavesTheListConsistent) {
    fill({io("A", "", 0, 0), io("B", "", 1, 1), io("C", "", 2, 2)});
    model::ModelState& s = model::state();
    s.route.resize(1);
    s.route[0].keys = "A$B$C$";
    s.route_max = 0;
    int answered = 0;
    dialog->rule = [&](const model::EinfuegQForm&) {
        // The user presses the abort button while the second question is open.
        if (++answered == 2) app::jobs().job_abbruch = 1;
        model::ScriptedEinfuegQ::Answer a;
        a.wp_sel = 1;
        return a;
    };
    const model::wayp_io_rec file[] = {io("N1", "", 5, 5), io("B", "", 1, 1.5),
                                       io("X", "", 0, 0),  io("C", "", 2, 2.5),
                                       io("N2", "", 6, 6)};
    model::wayp_io_rec start;
    model::wayp_import(start, -10);
    int done = 0;
    for (auto r : file) {
        if (app::jobs().job_abbruch != 0) break;
        model::wayp_import(r, 0);
        ++done;
    }
    boxes->answer(platform::vbOK); // routes changed: X replaced A by position
    end_batch();
    EXPECT_EQ(done, 3);
    EXPECT_EQ(names(), (Names{"X", "B", "C", "N1"}));
    EXPECT_EQ(s.route[0].keys, "X$B$C$");
    expect_rows_match_waypoints();
    expect_routes_resolve();
    // The next import works on the list as it was left.
    app::jobs().job_abbruch = 0;
    dialog->rule = nullptr;
    imp(io("N2", "", 6, 6), -3);
    end_batch(3);
    expect_rows_match_waypoints();
}

// The lookup tables give the first match of a scan from index 0 through a long mixed run of
// additions and replacements.
TEST_F(ImportTest, LookupTablesAgreeWithScans) {
    Zufall pick{std::mt19937(7)};
    zufaellige_antworten(*dialog, pick);
    for (int batch = 0; batch < 6; ++batch) {
        for (int k = 0; k < 150; ++k) {
            std::string name = "W" + std::to_string(pick(60));
            if (pick(4) == 0) name = platform::LCase(name);
            std::string comment = pick(3) == 0 ? "@T" + std::to_string(pick(2)) : "";
            auto r = io(name, comment, pick(40) * 0.001, pick(40) * 0.001);
            imp(r, static_cast<int16_t>(batch % 2 == 0 ? 0 : -3));
        }
        end_batch();
    }
    ASSERT_TRUE(model::wayp_index().in_step());
    lookups_like_scans(pick, 70, 40, 400, true, "");
    expect_rows_match_waypoints();
}

TEST_F(ImportTest, TablesFollowChangesMadeBetweenBatches) {
    fill({io("A", "", 0, 0), io("B", "", 1, 1)});
    // Another window renames a waypoint and moves one between two batches.
    model::state().wayp[0].name = "Z";
    model::state().wayp[1].lat = semi(9);
    imp(io("A", "", 20, 20), 0);   // no longer in the list: added
    dialog->answer_code(0);
    imp(io("Q", "", 9, 1), 0);     // B's new place: asked
    EXPECT_EQ(dialog->shown.size(), 1u);
    imp(io("B2", "", 1, 1), 0);    // B's old place: added
    EXPECT_EQ(names(), (Names{"Z", "B", "A", "B2"}));
}

// Changes made to the list between two batches: the tables brought up to date at the next
// batch answer every lookup as tables built anew would.
TEST_F(ImportTest, TablesBroughtUpToDateAnswerAsTablesBuiltAnew) {
    struct Case {
        const char* what;
        std::function<void(model::ModelState&)> change;
    };
    const Case cases[] = {
        {"nothing", [](model::ModelState&) {}},
        {"renamed", [](model::ModelState& s) { s.wayp[1].name = "C"; }},
        {"other letters", [](model::ModelState& s) { s.wayp[0].name = "a"; }},
        {"tag changed", [](model::ModelState& s) { s.wayp[2].comment = "@X12 y"; }},
        {"moved", [](model::ModelState& s) { s.wayp[3].lat = semi(5); }},
        {"list shrunk", [](model::ModelState& s) { s.wayp_max = 1; }},
        {"list emptied", [](model::ModelState& s) { s.wayp_max = -1; }},
        {"two swapped", [](model::ModelState& s) { std::swap(s.wayp[0], s.wayp[3]); }},
    };
    for (const Case& c : cases) {
        model::reset_state();
        model::reset_import_batch();
        fill({io("A", "", 1, 1), io("B", "@T01 x", 2, 2), io("A", "@T02", 3, 3), io("D", "", 4, 4)});
        model::ModelState& s = model::state();
        c.change(s);
        model::wayp_io_rec start;
        model::wayp_import(start, -10);
        model::WaypIndex& ix = model::wayp_index();
        ASSERT_TRUE(ix.in_step()) << c.what;
        model::WaypIndex fresh;
        fresh.rebuild();
        const int32_t bis = s.wayp_max;
        for (const char* name : {"A", "a", "B", "C", "D", "Q"}) {
            for (const char* komm : {"", "@T01 x", "@T02", "@X12 y"}) {
                EXPECT_EQ(ix.first_key(name, komm, -1, bis), fresh.first_key(name, komm, -1, bis))
                    << c.what << " " << name << komm;
            }
            EXPECT_EQ(ix.first_name(name, bis), fresh.first_name(name, bis)) << c.what << " " << name;
        }
        for (int d = 0; d <= 5; ++d)
            EXPECT_EQ(ix.first_pos(semi(d), semi(d), bis), fresh.first_pos(semi(d), semi(d), bis))
                << c.what << " " << d;
        end_batch();
    }
}

// Many waypoints renamed and moved between batches, in long runs that fill and empty the
// tables' slots again and again: the tables brought up to date answer as tables built anew.
TEST_F(ImportTest, TablesFollowLongRunsOfChanges) {
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 300; ++i) imp(io("P" + std::to_string(i), "", i * 0.01, 0.5), 0);
    end_batch();
    model::ModelState& s = model::state();
    for (int round = 0; round < 12; ++round) {
        const int changes = 1 + pick(150);
        for (int k = 0; k < changes; ++k) {
            model::wayp_rec& w = s.wayp[static_cast<size_t>(pick(s.wayp_max + 1))];
            switch (pick(3)) {
            case 0: w.name = "P" + std::to_string(pick(120)); break;
            case 1: w.lat = semi(pick(30) * 0.01); break;
            default: w.comment = pick(2) == 0 ? "" : "@T" + std::to_string(pick(3)); break;
            }
        }
        if (pick(4) == 0) s.wayp_max = static_cast<int32_t>(100 + pick(200));
        // Room made ahead for a read changes no answer.
        if (pick(3) == 0) model::import_expect(static_cast<size_t>(pick(500)));
        if (pick(5) == 0) model::wayp_index_invalidate();
        model::wayp_io_rec none;
        model::wayp_import(none, -10);
        model::WaypIndex& ix = model::wayp_index();
        ASSERT_TRUE(ix.in_step()) << round;
        model::WaypIndex fresh;
        fresh.rebuild();
        const int32_t bis = s.wayp_max;
        for (int n = 0; n < 120; ++n) {
            const std::string name = "P" + std::to_string(n);
            for (const char* komm : {"", "@T0", "@T1", "@T2"})
                EXPECT_EQ(ix.first_key(name, komm, -1, bis), fresh.first_key(name, komm, -1, bis))
                    << round << " " << name << komm;
            EXPECT_EQ(ix.first_name(name, bis), fresh.first_name(name, bis)) << round << " " << name;
        }
        for (int a = 0; a < 30; ++a)
            for (int b = 0; b < 30; b += 7)
                EXPECT_EQ(ix.first_pos(semi(a * 0.01), semi(b * 0.01), bis),
                          fresh.first_pos(semi(a * 0.01), semi(b * 0.01), bis))
                    << round << " " << a << " " << b;
        end_batch();
    }
}

// With the tables keeping only three bits of each hash, most values share a group with
// others: every lookup still answers as a scan of the list, through imports, changes made
// behind the tables' back and renewed batches.
TEST_F(ImportTest, TablesWithSharedGroupsAgreeWithScans) {
    model::WaypIndex::set_tag_mask(0x7);
    model::wayp_index_invalidate();
    Zufall pick{std::mt19937(5)};
    zufaellige_antworten(*dialog, pick);
    model::ModelState& s = model::state();
    for (int round = 0; round < 8; ++round) {
        for (int k = 0; k < 80; ++k) {
            std::string name = "W" + std::to_string(pick(50));
            if (pick(4) == 0) name = platform::LCase(name);
            const std::string comment = pick(3) == 0 ? "@T" + std::to_string(pick(2)) : "";
            imp(io(name, comment, pick(30) * 0.001, pick(30) * 0.001), static_cast<int16_t>(round % 2 == 0 ? 0 : -3));
        }
        end_batch();
        for (int k = 0; k < 10; ++k) {
            model::wayp_rec& w = s.wayp[static_cast<size_t>(pick(s.wayp_max + 1))];
            if (pick(2) == 0) w.name = "W" + std::to_string(pick(50));
            else w.lat = semi(pick(30) * 0.001);
        }
        model::wayp_io_rec none;
        model::wayp_import(none, -10);
        ASSERT_TRUE(model::wayp_index().in_step()) << round;
        lookups_like_scans(pick, 60, 30, 200, false, "round " + std::to_string(round));
        end_batch();
    }
    expect_rows_match_waypoints();
    model::WaypIndex::set_tag_mask(0xFFFFFFFFu);
    model::wayp_index_invalidate();
}

} // namespace
