#include "route_fixture.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace routetest {
namespace {

using model::route_standin;
using model::state;

// A new record holds sixteen zero characters rather than blanks, so a name never set differs from
// a blank one. The setter keeps leading blanks and makes up the length: "  Alps" has 6 characters
// and gets 10 blanks. Only route_name trims.
TEST_F(RouteTest, NameFieldIsPaddedCutAndShownTrimmed) {
    model::route_rec r;
    EXPECT_EQ(r.name, std::string(16, '\0'));
    model::route_name_set(r, "  Alps");
    EXPECT_EQ(r.name, "  Alps          ");
    EXPECT_EQ(model::route_name(r), "Alps");
    model::route_name_set(r, "A name longer than sixteen");
    EXPECT_EQ(r.name, "A name longer th");
}

TEST_F(RouteTest, KeyIsFoundOnlyAsAWholeItem) {
    model::route_rec r;
    // A '$' ends each item, so "ALPH" and "LPHA" fail as parts of an item, and "BETA" fails
    // because the "@12" belongs to the key. Case counts, and an empty key is never held.
    r.keys = "ALPHA$BETA@12$GAMMA$";
    struct Case { const char* key; bool held; } cases[] = {
        {"ALPHA", true}, {"BETA@12", true}, {"GAMMA", true}, {"ALPH", false},
        {"BETA", false}, {"LPHA", false}, {"alpha", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(model::route_has_key(r, c.key), c.held) << c.key;
}

TEST_F(RouteTest, DefaultColourFromIndexAndShownInWindow) {
    // A colour of 0 or -1 counts as unset and is replaced by (index + 1) % 4 + 1, so index 2 gives
    // 4 and index 3 wraps to 1. The last case shows that a colour already set is kept.
    struct Case { int32_t akt; int16_t color; int16_t expected; } cases[] = {
        {0, 0, 2}, {1, 0, 3}, {2, -1, 4}, {3, 0, 1}, {4, 0, 2}, {1, 5, 5},
    };
    for (int i = 0; i < 5; ++i) add_route("R" + std::to_string(i), "A$");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.akt);
        state().route[static_cast<size_t>(c.akt)].color = c.color;
        state().route_akt = c.akt;
        model::route_color_show();
        EXPECT_EQ(state().route[static_cast<size_t>(c.akt)].color, c.expected);
        EXPECT_EQ(win().Farbe, c.expected);
    }
    // A colour for which the window has no option button reaches the caller.
    state().route[0].color = 7;
    // The loop above ends with route 1 as the current one, so the index has to go back to the
    // route whose colour was just changed.
    state().route_akt = 0;
    EXPECT_THROW(model::route_color_show(), platform::Error);
}

TEST_F(RouteTest, RouteMenuShowsAWindowOfThirtyRoutesAroundTheCurrentOne) {
    for (int i = 0; i < 45; ++i) add_route("R" + std::to_string(i), "A$");
    state().routen_offen = true;
    const std::string label = app::res_txt(3260);

    // The window holds thirty slots and starts ten before the current route, here at index 10, so
    // entry j stands for index j + 10. Its first and last slots, 10 and 39, give way to the scroll
    // entries because routes lie beyond both ends; the new-route entry follows as the 31st.
    state().route_akt = 20;
    model::route_list_fill();
    const auto& m = win().m_rlist;
    ASSERT_EQ(m.size(), 31u);
    EXPECT_EQ(m[0].tag, "R-");
    EXPECT_EQ(m[0].caption, label + " ......");
    EXPECT_EQ(m[1].tag, "R11");
    // The tag carries the index counted from 0, the caption the number counted from 1.
    EXPECT_EQ(m[1].caption, label + " 12: R11");
    EXPECT_EQ(m[28].tag, "R38");
    EXPECT_EQ(m[29].tag, "R+");
    EXPECT_EQ(m[30].tag, "RN");
    EXPECT_EQ(m[30].caption, app::res_txt(3365));
    for (size_t j = 0; j < m.size(); ++j) EXPECT_EQ(m[j].checked, m[j].tag == "R20") << j;
    // Filling the menu also rewrites the selection mask, which ends at the current route: twenty
    // zeros, then the "1" for index 20.
    EXPECT_EQ(state().route_auswahl, std::string(20, '0') + "1");

    // Starting ten before index 43 would run past the 45 routes, so the window moves back to start
    // at 45 - 30 = 15. The last slot then shows the real last route, 44, and no forward entry is
    // needed.
    state().route_akt = 43;
    model::route_list_fill();
    ASSERT_EQ(win().m_rlist.size(), 31u);
    EXPECT_EQ(win().m_rlist[0].tag, "R-");  // in place of index 15
    EXPECT_EQ(win().m_rlist[1].tag, "R16");
    EXPECT_EQ(win().m_rlist[29].tag, "R44");
    EXPECT_EQ(win().m_rlist[30].tag, "RN");
}

TEST_F(RouteTest, RouteMenuOfFewRoutesAndOfNone) {
    add_route("  First ", "A$");
    add_route("Second", "B$");
    add_route("Third", "C$");
    state().routen_offen = true;
    state().route_akt = 2;
    model::route_list_fill();
    const auto& m = win().m_rlist;
    ASSERT_EQ(m.size(), 4u);
    // The number in the caption has at least two digits, and the name appears without its outer
    // blanks.
    EXPECT_EQ(m[0].caption, app::res_txt(3260) + " 01: First");
    EXPECT_EQ(m[0].tag, "R0");
    EXPECT_TRUE(m[2].checked);
    EXPECT_FALSE(m[3].checked);
    EXPECT_EQ(state().route_auswahl, "001");

    // A current route not created yet checks the new-route entry.
    state().route_akt = 3;
    // Index 3 is one past the last of the three routes, which is how a route still to be created
    // is expressed.
    model::route_list_fill();
    EXPECT_TRUE(win().m_rlist[3].checked);

    // Without routes the menu holds only the new-route entry.
    state().route.clear();
    // route_max is the highest index, not a count, so an empty list needs -1. It is stored apart
    // from the vector and must be changed together with it.
    state().route_max = -1;
    state().route_akt = 0;
    model::route_list_fill();
    ASSERT_EQ(win().m_rlist.size(), 1u);
    EXPECT_EQ(win().m_rlist[0].tag, "RN");

    // Closed window: nothing changes.
    state().routen_offen = false;
    state().route_auswahl = "x";
    model::route_list_fill();
    EXPECT_EQ(state().route_auswahl, "x");
}

TEST_F(RouteTest, PanelRouteListFollowsTheMaskAndPaintsColourMarks) {
    add_route("  One  ", "A$", "", "", "", 3);
    add_route("Two", "B$", "", "", "", 4);
    add_route("Three", "C$", "", "", "", 0);
    // Position in the mask is the route index: '0' leaves "One" unselected and '1' selects "Two".
    state().route_auswahl = "01"; // route 2 lies beyond the mask: not selected
    model::route_list_zeich();    // the drawing is closed: nothing happens
    EXPECT_TRUE(route_standin().zeich_st.routen_m.empty());

    app::state().zeich_offen = true;
    state().routen_offen = true;
    model::route_list_zeich();
    const auto& z = route_standin().zeich_st;
    EXPECT_EQ(z.routen_m, (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(z.routen_m_selected, (std::vector<bool>{false, true, false}));
    // Filling the list also writes the trimmed name back into the record, padded again to sixteen
    // characters.
    EXPECT_EQ(state().route[0].name, "One             ");
    // This test presets no value for the box and finds 2 afterwards; the next test presets 1 and
    // finds it kept.
    EXPECT_EQ(z.zeigen_r, 2);
    EXPECT_EQ(z.route_farbe[0], static_cast<uint32_t>(app::color_rgb(3)));
    EXPECT_EQ(z.route_farbe[1], static_cast<uint32_t>(app::color_rgb(4)));
    // Colour 0 is passed on as it is. The default by index that route_color_show would put in, 4
    // for index 2, is not applied here.
    EXPECT_EQ(z.route_farbe[2], static_cast<uint32_t>(app::color_rgb(0)));
    EXPECT_EQ(z.route_farbe[3], static_cast<uint32_t>(app::color_rgb(0))); // beyond the routes
    // The drawing reads the same: routes shown, the same rows chosen.
    const app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    EXPECT_EQ(st.zeigen_r.value, 2);
    EXPECT_EQ(st.routen_m_selected, z.routen_m_selected);
}

TEST_F(RouteTest, PanelRouteListKeepsTheRoutesBoxOfTheProfile) {
    add_route("One", "A$", "", "", "", 3);
    app::state().zeich_offen = true;
    app::state().zeich_einst.zeich_st.zeigen_r.value = 1;
    model::route_list_zeich();
    EXPECT_EQ(route_standin().zeich_st.zeigen_r, 1);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_r.value, 1);
}

// The key lists all differ and none is another one reversed, so the only box is the one for the
// route without points. The two "<3>" routes show that the new number comes from the position and
// not from the old name. Leg values lose what stands before the first '$', so "12$15$" becomes
// "$15$", and a list of nothing but '$' becomes empty.
TEST_F(RouteTest, CheckRepairsNamesAndClearsItemZero) {
    struct Case {
        std::string name, keys, speeds;
        std::string name_after, speeds_after;
    } cases[] = {
        {"A_B", "P$", "", "A B", ""},
        {"<3>", "P$Q$", "", "02--------------", ""}, // route index 1: numbered 02
        {"<3>", "P$R$", "", "03--------------", ""},
        {"   lead", "P$S$", "12$15$", "lead", "$15$"},
        {"\x01", "T$", "$$$", "05--------------", ""}, // never set, with points: numbered
        {"keep", "", "", "keep", ""},                    // no points: kept, reported
    };
    for (const Case& c : cases) add_route(c.name, c.keys, c.speeds);
    boxes->answer(platform::vbOK); // routes without points
    model::routes_check();
    ASSERT_EQ(state().route_max, 5);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model::route_name(state().route[i]), cases[i].name_after);
        // The stored field must be the padded form too, not merely look right once trimmed.
        EXPECT_EQ(state().route[i].name, model::route_name_fix(cases[i].name_after));
        EXPECT_EQ(state().route[i].speeds, cases[i].speeds_after);
    }
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1750));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbExclamation);
}

// Routes 1 and 2 have neither name nor points and go. Their mask characters go with them, so
// "0101" shrinks to "01" and D, moving from index 3 to 1, stays selected.
TEST_F(RouteTest, CheckRemovesRoutesWithoutNameAndPoints) {
    add_route("A", "P$");
    add_route("\x01", "");
    add_route("  ", "");
    add_route("D", "Q$");
    state().route_auswahl = "0101";
    model::routes_check();
    ASSERT_EQ(state().route_max, 1);
    ASSERT_EQ(state().route.size(), 2u);
    EXPECT_EQ(model::route_name(state().route[1]), "D");
    // The selection stays with the routes that moved down.
    EXPECT_EQ(state().route_auswahl, "01");
    // Removed routes do not count as routes without points, so no report appears.
    EXPECT_TRUE(boxes->asked.empty());
}

// The rule is not symmetric: with equal points, a later route without leg values duplicates an
// earlier one that has them, but a later route with values beside an earlier one without is kept
// as different.
TEST_F(RouteTest, CheckReportsDuplicates) {
    struct Case {
        const char* what;
        std::string sp_q, sp_r;
        bool duplicate;
    } cases[] = {
        {"the later one has no per-leg values", "$10$", "", true},
        {"only the earlier one has no per-leg values", "", "$10$", false},
        {"speeds differ", "$10$", "$12$", false},
        {"all equal", "$10$", "$10$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::reset_state();
        add_route("First", "A$B$", c.sp_q);
        add_route("Second", "A$B$", c.sp_r);
        if (c.duplicate) boxes->answer(platform::vbOK);
        model::routes_check();
        if (c.duplicate) {
            ASSERT_EQ(boxes->asked.size(), 1u);
            // The report names the later route first, then the earlier one it repeats.
            EXPECT_EQ(boxes->asked[0].text, app::res_txt(1760) + "\r\nSecond, First");
            EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
        } else {
            EXPECT_TRUE(boxes->asked.empty());
        }
        EXPECT_EQ(state().route_max, 1); // duplicates are kept
        // The box recorder outlives the pass, so its list is emptied for the count in the next
        // case.
        boxes->asked.clear();
    }
}

TEST_F(RouteTest, CheckShowsTheReversalNoticeOnce) {
    add_route("Out", "A$B$C$");
    add_route("Back", "C$B$A$");
    add_route("Again", "A$B$C$", "$5$5$"); // reversed copy of Back, duplicate-free of Out
    boxes->answer(platform::vbOK);
    model::routes_check();
    // Back and Again are a second reversed pair, so a count of one shows that only the first pair
    // found is announced.
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1740, "Out", "Back"));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbInformation);
}

TEST_F(RouteTest, CheckMakesNamesDistinctForReceiversThatNeedIt) {
    // Only the first 13 characters are compared, "ROUTE-ABCDEFG" for both, so the differing last
    // digit does not help. The prefix makes 17 characters, and the cut to sixteen drops that
    // digit.
    add_route("ROUTE-ABCDEFGH1", "A$");
    add_route("ROUTE-ABCDEFGH2", "B$");
    add_route("OTHER", "C$");
    app::state().gps_routen_eindeutig = true;
    model::routes_check();
    EXPECT_EQ(model::route_name(state().route[0]), "01ROUTE-ABCDEFGH");
    EXPECT_EQ(model::route_name(state().route[1]), "02ROUTE-ABCDEFGH");
    EXPECT_EQ(model::route_name(state().route[2]), "OTHER");

    // Without the receiver option the names stay.
    model::reset_state();
    add_route("ROUTE-ABCDEFGH1", "A$");
    add_route("ROUTE-ABCDEFGH2", "B$");
    app::state().gps_routen_eindeutig = false;
    model::routes_check();
    EXPECT_EQ(model::route_name(state().route[0]), "ROUTE-ABCDEFGH1");
}

// The route check as one comparison of every route with every earlier one: the reference the
// indexed check must agree with, in names, report and notices.
void pairwise_check(std::vector<model::route_rec>& routes, bool eindeutig, std::string& doppelt,
                    std::string& umgekehrt) {
    const auto name = [](const model::route_rec& r) { return model::route_name(r); };
    const auto anfang = [](const model::route_rec& r) { return platform::Left(platform::LTrim(r.name), 13); };
    const auto leer = [](const model::route_rec& r) { return r.speeds.empty() && r.korr.empty() && r.instr.empty(); };
    // The loop order is part of the result: names change during the run, so later comparisons see
    // the new ones, and the order of pairs fixes the order of the report.
    for (size_t r = 0; r < routes.size(); ++r) {
        model::route_rec& rr = routes[r];
        for (size_t q = 0; q < r; ++q) {
            model::route_rec& rq = routes[q];
            // An earlier route without points is passed over altogether, for the name comparison
            // as well.
            if (rq.keys.empty()) continue;
            if (rq.keys == rr.keys && ((rq.speeds == rr.speeds && rq.korr == rr.korr && rq.instr == rr.instr) || leer(rr))) {
                if (!doppelt.empty()) doppelt += ", ";
                doppelt += name(rr) + ", " + name(rq);
            } else if (rr.keys == app::dollar_list_reverse(rq.keys) && umgekehrt.empty()) {
                // Only the first reversed pair is kept. A palindrome reaches this branch too:
                // "A$B$A$" with speeds "$10$" and again with "$12$" is no duplicate, yet its keys
                // equal their own reversal.
                umgekehrt = app::res_txt(1740, name(rq), name(rr));
            }
            if (eindeutig && anfang(rq) == anfang(rr)) {
                model::route_name_set(rr, platform::Format(static_cast<double>(r + 1), "00") + name(rr));
                model::route_name_set(rq, platform::Format(static_cast<double>(q + 1), "00") + name(rq));
            }
        }
    }
}

TEST_F(RouteTest, CheckAgreesWithComparingEveryPair) {
    // Routes drawn from few key lists (equal, reversed, palindromes, none), leg values and
    // names with shared beginnings, with and without unique names.
    const char* keys[] = {"A$B$", "B$A$", "A$B$C$", "C$B$A$", "A$", "A$B$A$", "B$C$", "A$B"};
    // "01ROUTE-ABCDEF" shares its first 13 characters with "01ROUTE-ABCDEFGH", the name a renamed
    // first route gets, so renaming can bring about new collisions. "TOUR" and "TOUR " are the
    // same once trimmed.
    const char* names[] = {"ROUTE-ABCDEFGHX", "ROUTE-ABCDEFGHY", "01ROUTE-ABCDEF", "TOUR", "TOUR ", "0", "01"};
    const char* speeds[] = {"", "$10$", "$12$"};
    uint32_t zufall = 12345;
    const auto naechste = [&zufall](uint32_t n) {
        // The seed is fixed, so runs repeat. Unsigned arithmetic wraps by definition, and the
        // upper half is used because the low bits of such a generator repeat quickly.
        zufall = zufall * 1103515245u + 12345u;
        return (zufall >> 16) % n;
    };
    for (bool eindeutig : {false, true}) {
        for (int runde = 0; runde < 20; ++runde) {
            SCOPED_TRACE(std::to_string(runde) + (eindeutig ? " unique" : ""));
            model::reset_state();
            boxes->asked.clear();
            const int n = 2 + static_cast<int>(naechste(40));
            for (int i = 0; i < n; ++i)
                add_route(names[naechste(std::size(names))], keys[naechste(std::size(keys))],
                          speeds[naechste(std::size(speeds))]);
            // Copying the finished list keeps the comparison valid whatever was drawn, even though
            // C++ leaves open in which order the three arguments above are evaluated.
            std::vector<model::route_rec> erwartet = state().route;
            // The steps before the comparisons, as the check takes them.
            for (model::route_rec& r : erwartet) model::route_name_set(r, platform::Trim(r.name));
            for (model::route_rec& r : erwartet) {
                for (std::string* l : {&r.speeds, &r.korr, &r.instr}) {
                    const size_t p = l->find('$');
                    if (p != std::string::npos) l->erase(0, p);
                    if (l->find_first_not_of('$') == std::string::npos) l->clear();
                }
            }
            std::string doppelt, umgekehrt;
            pairwise_check(erwartet, eindeutig, doppelt, umgekehrt);
            app::state().gps_routen_eindeutig = eindeutig;
            // How many boxes appear depends on the routes drawn, so none can be answered in
            // advance; the recorded texts are compared afterwards instead.
            boxes->on_unexpected = nullptr;
            model::routes_check();
            // Every drawn route has a name and points, so the check may not remove one.
            ASSERT_EQ(state().route_max + 1, static_cast<int32_t>(erwartet.size()));
            for (size_t i = 0; i < erwartet.size(); ++i) EXPECT_EQ(state().route[i].name, erwartet[i].name) << i;
            std::vector<std::string> texte;
            // The reversal notice comes before the report of duplicates, and the comparison below
            // includes that order.
            if (!umgekehrt.empty()) texte.push_back(umgekehrt);
            if (!doppelt.empty()) texte.push_back(app::res_txt(1760) + "\r\n" + doppelt);
            std::vector<std::string> gefragt;
            for (const auto& a : boxes->asked) gefragt.push_back(a.text);
            EXPECT_EQ(gefragt, texte);
        }
    }
}

TEST_F(RouteTest, CheckShowsItsStatusInTheOperationsWindow) {
    app::reset_jobs();
    app::HeadlessJobWindows& op = app::headless_job_windows();
    op = app::HeadlessJobWindows{};
    int hourglass = 0;
    // Counts +1 for on and -1 for off, so 0 at the end means that every switch on was matched by a
    // switch off.
    model::standin().hourglass = [&](bool on) { hourglass += on ? 1 : -1; };
    add_route("A", "P$");
    // No job runs: the operations window is left alone.
    model::routes_check();
    EXPECT_EQ(op.anz, "");
    // Inside a job.
    app::jobs().job_laeuft = true;
    // Set beforehand so that the check clearing it becomes visible.
    op.abbr = true;
    model::routes_check();
    app::jobs().job_laeuft = false;
    EXPECT_EQ(op.anz, app::res_txt(1741));
    EXPECT_FALSE(op.abbr);
    EXPECT_EQ(hourglass, 0);
    app::reset_jobs();
}

} // namespace
} // namespace routetest
