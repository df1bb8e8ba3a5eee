#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/times.h"
#include "geo/pos_text.h"
#include "list_fixture.h"
#include "model/track_view.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/locale.h"
#include "platform/number.h"
#include "platform/text.h"

using modeltest::ListTest;
using modeltest::semi;

namespace {

const std::string deg = "\xB0";
const std::string dot = "\xB7 ";

// Five waypoints with distinct values in every sortable field (reference point 0/0):
//   0 CAMP-2  (10, 10)    no comment  100 m   time 1000  prox 0
//   1 Camp    (0, 0.5)    "zulu"      none    time 500   prox 50
//   2 ALPHA   (0.5, -5)   "bravo"     -10 m   time 2000  prox 5
//   3 camp    (-20, 3)    no comment  100 m   time 0     prox -3
//   4 Zed     (1, 0.2)    "@X12"      5000 m  time 1500  prox 120
class SortTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        struct W {
            const char* name;
            const char* comment;
            double lat, lon;
            int16_t alt;
            int32_t time;
            int16_t prox;
        };
        const W ws[] = {{"CAMP-2", "", 10, 10, 100, 1000, 0},
                        {"Camp", "zulu", 0, 0.5, model::alt_none, 500, 50},
                        {"ALPHA", "bravo", 0.5, -5, -10, 2000, 5},
                        {"camp", "", -20, 3, 100, 0, -3},
                        {"Zed", "@X12", 1, 0.2, 5000, 1500, 120}};
        for (const W& w : ws) {
            int32_t i = add_wp(w.name, w.comment, w.lat, w.lon);
            model::wayp_rec& r = model::state().wayp[i];
            r.alt = w.alt;
            r.time = w.time;
            r.prox = w.prox;
        }
        model::ModelState& s = model::state();
        s.route.resize(3);
        s.route[0].keys = "ALPHA$Zed@X12$";
        s.route[1].keys = "camp$";
        s.route[2].keys = "ALPHA$";
        s.route_max = 2;
        model::standin().form1.sort = 0;
        add_rows();
    }

    // Chooses a sort order as the sort list's handler does and returns the names in row order.
    std::vector<std::string> sort_by_order(int order) {
        model::standin().form1.sort = static_cast<int16_t>(order);
        model::wayp_sort(model::sort_order_column(order));
        return names_in_row_order();
    }
    std::string cell(int32_t i, int k) const {
        const platform::ListView& lv = model::state().Waypl2;
        return lv.cell(lv.Find(model::row_key(i)), k).text;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(NameKey, IsTakenApartAtEveryDash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Camp-2", "CAMP 2 "}, {"A--B", "A  B "}, {"CAMP-", "CAMP "}, {"", ""},
        {"-x", " X "},         {"\xE9t\xE9", "\xC9T\xC9 "}};
    for (const auto& [name, key] : cases) EXPECT_EQ(model::name_key(name), key) << name;
}

TEST(SortOrders, ColumnOfEachOrder) {
    const int cols[] = {0, 3, 1, 2, 4, 4, 4, 6, 5, 5, 4, 4, 4, 4};
    for (int o = 0; o < model::sort_orders; ++o) EXPECT_EQ(model::sort_order_column(o), cols[o]);
    EXPECT_EQ(model::sort_order_column(-1), -1);
    EXPECT_EQ(model::sort_order_column(14), -1);
}

TEST_F(SortTest, EachOfTheFourteenOrders) {
    // Order 11 measures against the legs of the first route (ALPHA - Zed).
    model::state().route_spalte_auswahl = "100";
    // Order 12: a track along 3 to 3.299 degrees east at 20 degrees south.
    modeltest::TrackPunkte track;
    for (int k = 0; k < 300; ++k) track.punkte.push_back({semi(-20), semi(3 + k * 0.001)});

    struct Case {
        int order;
        Names expected;
    };
    const std::vector<Case> cases = {
        // equal name keys (Camp, camp) keep their previous order
        {0, {"ALPHA", "Camp", "camp", "CAMP-2", "Zed"}},
        // without a symbol set the symbol column sorts by name
        {1, {"ALPHA", "Camp", "camp", "CAMP-2", "Zed"}},
        // waypoints with a comment first, by comment; "@" before letters
        {2, {"Zed", "ALPHA", "Camp", "camp", "CAMP-2"}},
        // by altitude, ties by name, no altitude last
        {3, {"ALPHA", "camp", "CAMP-2", "Zed", "Camp"}},
        {4, {"Camp", "Zed", "ALPHA", "CAMP-2", "camp"}},
        {5, {"Zed", "CAMP-2", "Camp", "camp", "ALPHA"}},
        // Camp and Zed are each other's nearest: same distance, then by name
        {6, {"Camp", "Zed", "ALPHA", "CAMP-2", "camp"}},
        {7, {"camp", "Camp", "CAMP-2", "Zed", "ALPHA"}},
        // route numbers right-aligned; waypoints in no route last, by name
        {10, {"Zed", "camp", "ALPHA", "Camp", "CAMP-2"}},
        // both ends of the chosen leg at distance 0, by name
        {11, {"ALPHA", "Zed", "Camp", "CAMP-2", "camp"}},
        {12, {"camp", "Camp", "Zed", "ALPHA", "CAMP-2"}},
        // no proximity first (negative counts as none), then 0.5, 5.0, 12.0 km
        {13, {"camp", "CAMP-2", "ALPHA", "Camp", "Zed"}},
    };
    for (const Case& c : cases) {
        // Start every order from the same row order, so that ties are comparable.
        sort_by_order(0);
        EXPECT_EQ(sort_by_order(c.order), c.expected) << "order " << c.order;
        expect_rows_match_waypoints();
        EXPECT_FALSE(app::jobs().job_laeuft);
    }
    // The route column's texts.
    sort_by_order(10);
    EXPECT_EQ(cell(2, 4), "1,3");
    EXPECT_EQ(cell(4, 4), "1");
    EXPECT_EQ(cell(1, 4), "");
    EXPECT_EQ(cell(2, 7), std::string(17, ' ') + "1,3ALPHA ");
    EXPECT_EQ(cell(0, 7), std::string(20, '-') + "CAMP 2 ");
    EXPECT_EQ(model::state().Waypl2.header(5).text, app::res_txt(1450));
}

// Order 11 chosen again with no route (none ticked, or no routes left): every distance is
// 0, not one measured against the routes of an earlier choice.
TEST_F(SortTest, TheKeyAloneIsTheKeyOfTheCellParts) {
    // Edge values beside the five: the altitude limits, times before 1970 and the largest.
    const struct {
        const char* name;
        int16_t alt;
        int32_t time;
    } mehr[] = {{"lo-w", -32768, -1}, {"h\xE4he", 32767, 2147483647}, {"t-", 0, -2000000000}};
    for (const auto& m : mehr) {
        const int32_t i = add_wp(m.name, "", 3, 4);
        model::state().wayp[i].alt = m.alt;
        model::state().wayp[i].time = m.time;
    }
    const model::ModelState& s = model::state();
    for (int order = 0; order < model::sort_orders; ++order) {
        model::standin().form1.sort = static_cast<int16_t>(order);
        for (int16_t oben : {0, 1})
            for (bool mark : {false, true})
                for (int32_t i = 0; i <= s.wayp_max; ++i)
                    for (int k = 0; k <= 6; ++k) {
                        model::standin().form1.sort_oben = oben;
                        EXPECT_EQ(model::wp_spalte_key(i, k, mark), model::wp_spalte_parts(i, k, mark, false).key)
                            << "order " << order << " column " << k << " waypoint " << i;
                    }
    }
    model::standin().form1.sort_oben = 0;
}

// The distance key is written as Format writes the distance: rounding at the third decimal
// of the float's 7-digit form, large and tiny values, values Format writes otherwise, and a
// comma as the decimal separator.
TEST_F(SortTest, DistanceKeysAreWrittenAsFormatWritesThem) {
    std::vector<float> werte = {0.0f, -0.0f, 1e-7f, 0.0004999f, 0.0005f, 0.000999f, 0.0125f, 0.0135f, 0.9995f,
                                1.0005f, 2.5f, 123.4565f, 12345.678f, 99999.99f, 1234567.8f, 9999999.9f,
                                5e7f, 99999990.0f, 1e8f, 3e9f, -1.5f, std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    unsigned seed = 5;
    for (int n = 0; n < 4000; ++n) {
        seed = seed * 1103515245u + 12345u;
        const float teil = static_cast<float>((seed >> 8) % 1000000) / 1000000.0f;
        werte.push_back(teil * std::pow(10.0f, static_cast<float>(n % 12 - 4)));
    }
    model::standin().form1.sort = 4;
    model::wayp_rec& w = model::state().wayp[0];
    const char alt = platform::locale().decimal;
    for (const char decimal : {'.', ','}) {
        platform::locale().decimal = decimal;
        for (const float v : werte) {
            w.dist = v;
            EXPECT_EQ(model::wp_spalte_key(0, 4, false), model::wp_spalte_parts(0, 4, false, false).key)
                << decimal << " " << v;
        }
    }
    platform::locale().decimal = alt;
}

TEST_F(SortTest, RouteDistancesWithNoRouteChosenAreZero) {
    model::route_spalte_waehlen("100");
    sort_by_order(11);
    EXPECT_NE(cell(3, 4), "0.00") << "camp lies far from the chosen leg";
    for (const char* maske : {"000", ""}) {
        SCOPED_TRACE(maske);
        model::route_spalte_waehlen(maske);
        sort_by_order(11);
        for (int32_t i = 0; i <= model::state().wayp_max; ++i) EXPECT_EQ(cell(i, 4), "0.00") << i;
        model::route_spalte_waehlen("100");
        sort_by_order(11);
    }
}

TEST_F(SortTest, PositionOrdersSortByTheCoordinateValues) {
    // Shown texts sort badly: "N 0.6" before "N 83", then "S 1" before "S 78", and E before W.
    // The orders go by value instead, south to north and west to east, in every format.
    model::ModelState& s = model::state();
    s.wayp.clear();
    s.wayp_max = -1;
    s.Waypl2.Clear();
    add_wp("N83", "", 83, -120.5);
    add_wp("S1", "", -1, 4);
    add_wp("N06", "", 0.6, 179);
    add_wp("S78", "", -78, -3);
    add_wp("N2", "", 2, 30);
    add_rows();
    for (int16_t f : {0, 1, 2}) {
        geo::state().posform = f;
        EXPECT_EQ(sort_by_order(9), (Names{"S78", "S1", "N06", "N2", "N83"})) << "format " << f;
        EXPECT_EQ(sort_by_order(8), (Names{"N83", "S78", "S1", "N2", "N06"})) << "format " << f;
        expect_rows_match_waypoints();
    }
    // The position column still shows latitude first in a degree format.
    std::string z, x, y;
    geo::pos_text(geo::pos_rec{s.wayp[0].lat, s.wayp[0].lon}, z, x, y, -1, -1);
    EXPECT_EQ(s.Waypl2.SubItem(s.Waypl2.Find("I0"), 5), y + "  " + x);

    // In a grid the zone comes first, then the value: two points of one UTM zone, the one
    // with the smaller easting first, even where its text would sort after the other's.
    s.wayp.clear();
    s.wayp_max = -1;
    s.Waypl2.Clear();
    add_wp("EAST", "", 48.1, 11.9);
    add_wp("WEST", "", 48.1, 9.2);
    add_wp("OTHER", "", 48.1, 13.5);
    add_rows();
    geo::state().posform = 3;
    EXPECT_EQ(sort_by_order(8), (Names{"WEST", "EAST", "OTHER"}));
    geo::pos_text(geo::pos_rec{s.wayp[0].lat, s.wayp[0].lon}, z, x, y, -1, -1);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(s.Waypl2.SubItem(s.Waypl2.Find("I0"), 5), z + "  " + x + "  " + y);
    EXPECT_EQ(s.Waypl2.SubItem(s.Waypl2.Find("I0"), 7).substr(0, z.size() + 2), z + "  ");
}

TEST_F(SortTest, MarkedRowsToTheTop) {
    platform::ListView& lv = model::state().Waypl2;
    model::standin().form1.sort = 0;
    lv.set_selected(lv.Find("I0"), true);
    lv.set_selected(lv.Find("I4"), true);
    model::standin().form1.sort_oben = 1;
    model::sort_oben_do(1);
    EXPECT_EQ(names_in_row_order(), (Names{"CAMP-2", "Zed", "ALPHA", "Camp", "camp"}));
    EXPECT_EQ(cell(0, 0), "* CAMP-2");
    EXPECT_EQ(cell(0, 7), "* CAMP 2 ");
    EXPECT_EQ(cell(2, 0), dot + "ALPHA");
    EXPECT_EQ(lv.last_ensure_visible(), lv.Key(1));

    // Running it again changes nothing.
    model::sort_oben_do(1);
    EXPECT_EQ(cell(0, 0), "* CAMP-2");
    EXPECT_EQ(cell(2, 7), dot + "ALPHA ");

    // A later sort keeps the prefix on the key of the sorted column.
    EXPECT_EQ(sort_by_order(3), (Names{"CAMP-2", "Zed", "ALPHA", "camp", "Camp"}));
    EXPECT_EQ(cell(4, 7), "* 037768ZED ");

    // A row marked after the prefix was written gets its new prefix from sort_oben_do.
    lv.set_selected(lv.Find("I1"), true);
    model::sort_oben_do(1);
    EXPECT_EQ(cell(1, 0), "* CAMP");

    // Off: both kinds of prefix go.
    model::standin().form1.sort_oben = 0;
    model::state().wayp_akt = 2;
    model::sort_oben_do(0);
    for (int32_t i = 0; i <= 4; ++i) {
        EXPECT_NE(cell(i, 0).substr(0, 2), "* ");
        EXPECT_NE(cell(i, 0).substr(0, 2), dot);
    }
    EXPECT_EQ(names_in_row_order(), (Names{"ALPHA", "camp", "CAMP-2", "Zed", "Camp"}));
    // Scrolled to four rows below the current waypoint (ALPHA, row 1), at most the last row.
    EXPECT_EQ(lv.last_ensure_visible(), lv.Key(5));
}

TEST_F(SortTest, ANewOrderShowsTheCurrentRowOrTheTop) {
    platform::ListView& lv = model::state().Waypl2;
    // No current waypoint and no focus: the list goes back to its top.
    model::state().wayp_akt = -1;
    lv.EnsureVisible(lv.Count());
    sort_by_order(7);
    EXPECT_EQ(lv.last_ensure_visible(), lv.Key(1));
    // The focused row when there is no current waypoint.
    lv.set_focus(lv.Find("I0"));
    sort_by_order(0);
    EXPECT_EQ(lv.last_ensure_visible(), lv.Key(std::min<long>(lv.Find("I0") + 4, lv.Count())));
    // The current waypoint's row first (ALPHA is row 1 by name: rows 1 to 5 are kept in view).
    model::state().wayp_akt = 2;
    sort_by_order(0);
    EXPECT_EQ(lv.Find("I2"), 1);
    EXPECT_EQ(lv.last_ensure_visible(), lv.Key(5));
}

TEST_F(SortTest, StopDuringTheSortKeepsOldKeysAndReports) {
    // Ten waypoints; the abort button acts at the first progress showing, after waypoint 0.
    for (int n = 0; n < 5; ++n) {
        int32_t i = add_wp("N" + std::to_string(n), "", 1 + n, 1);
        model::waypl_einfueg(i, false);
    }
    model::standin().form1.sort = 3;
    QTimer::singleShot(0, [] { app::jobs().job_abbruch = 1; });
    boxes->answer(platform::vbOK);
    model::wayp_sort(2);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2190, 10));
    EXPECT_EQ(cell(0, 2), "100 ");
    for (int32_t i = 1; i <= 9; ++i) {
        EXPECT_EQ(cell(i, 2), app::res_txt(2210)) << i;
        EXPECT_EQ(model::state().Waypl2.cell(model::state().Waypl2.Find(model::row_key(i)), 2).tooltip, "");
    }
    // Waypoint 0 got its altitude key, the others kept their name keys; all rows remain.
    EXPECT_EQ(cell(0, 7), "032868CAMP 2 ");
    EXPECT_EQ(cell(1, 7), "CAMP ");
    expect_rows_match_waypoints();
}

TEST_F(ListTest, ColumnTextsTooltipsAndKeys) {
    model::Standins& st = model::standin();
    int32_t i = add_wp("Hut-1", "Old", 0, 0);
    model::wayp_rec& w = model::state().wayp[i];
    struct Case {
        const char* what;
        std::function<void()> set;
        int order, column;
        std::string text, tooltip, key;
    };
    const std::vector<Case> cases = {
        {"name, receiver upper case", [] {}, 0, 0, "HUT-1", "HUT-1", "HUT 1 "},
        {"name as stored", [] { app::state().gps_zeichensatz = -2; }, 0, 0, "Hut-1", "Hut-1", "HUT 1 "},
        {"comment lower case", [] { app::state().gps_zeichensatz = 0; }, 2, 1, "old", "old", " OldHUT 1 "},
        {"no key outside the order's column", [] {}, 0, 1, "old", "old", ""},
        {"empty comment", [&] { w.comment = ""; }, 2, 1, "", "", "HUT 1 "},
        {"altitude 0", [&] { w.alt = 0; }, 3, 2, "0 ", "0 m", "032768HUT 1 "},
        {"altitude in feet", [&] { w.alt = 100; app::state().fakt_hoehe = 0.3048f; app::state().einheit_hoehe_text = "ft"; },
         3, 2, "328 ", "328 ft", "032868HUT 1 "},
        {"no altitude", [&] { w.alt = model::alt_none; }, 3, 2, " ", "", "999999"},
        {"no symbol set", [] {}, 1, 3, "", "", "HUT 1 "},
        {"distance km", [&] { w.dist = 12.3456f; w.bearing = 45; }, 4, 4, "12.35",
         "045" + deg + "  12.35", "00000012.346HUT 1 "},
        {"distance ft", [&] { app::state().einheit_dist = 3; w.dist = 1234.5f; }, 4, 4, "1230",
         "045" + deg + "  1230", "00001234.500HUT 1 "},
        {"bearing", [&] { w.dist = 3.2f; w.bearing = 7; }, 5, 4, "007" + deg + "  3.20",
         "007" + deg + "  3.20", "007HUT 1 "},
        {"distance shown under the name order", [&] { app::state().einheit_dist = 0; }, 0, 4, "3.20",
         "007" + deg + "  3.20", ""},
        {"nearest with a single waypoint", [] {}, 6, 4, "0.00", "0.00", "00000000.000HUT 1 "},
        {"no chosen route", [] {}, 11, 4, "0.00", "0.00", "00000000.000HUT 1 "},
        {"no track", [] {}, 12, 4, "0.00", "0.00", "00000000.000HUT 1 "},
        {"no proximity", [&] { w.prox = 0; }, 13, 4, "-.-", "-.-", "'''HUT 1 "},
        {"negative proximity", [&] { w.prox = -4; }, 13, 4, "-.-", "-.-", "'''HUT 1 "},
        {"proximity 500 m", [&] { w.prox = 5; }, 13, 4, "0.5", "0.5", "0000.5HUT 1 "},
        {"time", [&] { w.time = 86400 * 7; }, 7, 6, app::time_text(86400 * 7, 1),
         app::time_text(86400 * 7, 0), "00000604800HUT 1 "},
    };
    for (const Case& c : cases) {
        c.set();
        st.form1.sort = static_cast<int16_t>(c.order);
        model::SpalteParts p = model::wp_spalte_parts(i, c.column, false);
        EXPECT_EQ(p.text, c.text) << c.what;
        EXPECT_EQ(p.tooltip, c.tooltip) << c.what;
        EXPECT_EQ(p.key, c.key) << c.what;
        // The joined form carries the same four parts.
        EXPECT_EQ(model::wp_spalte(i, c.column, false),
                  p.text + "|" + p.tooltip + "|" + p.key + "|" + p.header)
            << c.what;
    }
}

TEST_F(ListTest, HeadersFollowTheirSettings) {
    model::Standins& st = model::standin();
    add_wp("A");
    add_wp("B");
    st.form1.sort = 13;
    model::waypl_einfueg(0, false);
    const platform::ListView& lv = model::state().Waypl2;
    EXPECT_EQ(lv.header(1).text, app::res_txt(1650));
    EXPECT_EQ(lv.header(2).text, app::res_txt(180));
    EXPECT_EQ(lv.header(3).text, app::res_txt(2345));
    EXPECT_EQ(lv.header(4).text, app::res_txt(8266));
    EXPECT_EQ(lv.header(5).text, app::res_txt(8267));
    EXPECT_EQ(lv.header(6).text, app::res_txt(2650));
    EXPECT_EQ(lv.header(7).text, app::res_txt(2260));
    EXPECT_EQ(lv.header(8).width, 0);
    EXPECT_TRUE(lv.header(3).right);
    EXPECT_TRUE(lv.header(5).right);
    // A change of the order rewrites the headers with the next row.
    st.form1.sort = 4;
    model::waypl_einfueg(1, true);
    EXPECT_EQ(lv.header(5).text, app::state().einheit_dist_text);
    EXPECT_TRUE(lv.Selected(2));
    // A second row with the same key is refused with a message; the list keeps one row.
    boxes->answer(platform::vbOK);
    model::waypl_einfueg(1, false);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" in waypl_einf\xFCg"), std::string::npos);
    EXPECT_EQ(lv.Count(), 2);
}

TEST_F(ListTest, RowLookupsAndCount) {
    for (int n = 0; n < 12; ++n) add_wp("W" + std::to_string(n));
    add_rows();
    model::ModelState& s = model::state();
    platform::ListView& lv = s.Waypl2;
    model::standin().form1.sort = 0;
    s.wayp[0].name = "Z";
    model::wayp_sort(0); // waypoint 0 moves to the end
    EXPECT_EQ(model::wp_lv_pos(0), 11);
    EXPECT_EQ(model::lv_wp_index(11), 0);
    EXPECT_EQ(model::wp_lv_pos(99), 0);
    EXPECT_THROW(model::wp_lv_selected(99), platform::Error);

    // One marked row: only the total, the snapshot stays.
    lv.set_selected(12, true);
    s.klick_zeit = 5;
    model::wp_count_show();
    EXPECT_EQ(model::standin().form1.anz, "12");
    EXPECT_EQ(s.wayp_markiert, 1);
    EXPECT_EQ(s.mark_gesichert.size(), 1u);
    EXPECT_EQ(s.klick_zeit, 0);
    EXPECT_TRUE(model::wp_lv_selected(0));
    EXPECT_TRUE(model::lv_selected(11));

    for (long p : {1L, 3L, 5L, 7L}) lv.set_selected(p, true);
    model::wp_count_show();
    EXPECT_EQ(model::standin().form1.anz, "5 /12");
    // Saved per waypoint: rows 1, 3, 5, 7 show W1, W11, W3, W5 (by name), row 12 waypoint 0.
    std::vector<int32_t> snap(12, 0);
    for (int i : {0, 1, 3, 5, 11}) snap[i] = -1;
    EXPECT_EQ(s.mark_gesichert, snap);

    // Rows and waypoints out of step: nothing changes.
    add_wp("extra");
    s.klick_zeit = 7;
    model::wp_count_show();
    EXPECT_EQ(model::standin().form1.anz, "5 /12");
    EXPECT_EQ(s.klick_zeit, 7);
}

TEST_F(ListTest, RefreshingOneRowMovesItToTheEndWithItsMark) {
    model::ModelState& s = model::state();
    add_wp("A", "", 1, 1);
    add_wp("B", "", 2, 2);
    add_rows();
    s.Waypl2.set_selected(1, true);
    s.wayp[0].scr_x = 12;
    s.ref_point = model::refp_rec{"R", semi(1), semi(1)};
    model::wp_abst_neu(0);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(model::wp_lv_selected(0));
    EXPECT_EQ(s.wayp[0].dist, 0);
    EXPECT_EQ(s.wayp[0].scr_x, 0);
    expect_rows_match_waypoints();
}

// A waypoint moved on the drawing keeps its row where it stands: its cells and its sort key
// are made anew there, its mark stays, and a window showing the list hears of its cells.
TEST_F(ListTest, RefreshingOneRowInPlaceKeepsItsPlaceMarkAndNewKey) {
    struct Zaehler : platform::ListViewObserver {
        std::vector<std::pair<long, int>> zellen;
        int andere = 0;
        void lv_cell_changed(long pos, int column) override { zellen.emplace_back(pos, column); }
        void lv_inserted(long) override { ++andere; }
        void lv_removed(long) override { ++andere; }
        void lv_reset() override { ++andere; }
    };
    model::ModelState& s = model::state();
    model::standin().form1.sort = 4; // by the distance from the reference point
    add_wp("A", "", 1, 1);
    add_wp("B", "", 2, 2);
    add_wp("C", "", 3, 3);
    add_rows();
    platform::ListView& lv = s.Waypl2;
    lv.set_selected(1, true);
    s.ref_point = model::refp_rec{"R", semi(1), semi(1)};
    const std::string key_vorher = lv.SubItem(1, 7);
    Zaehler z;
    lv.add_observer(&z);
    s.wayp[0].lat = semi(4);
    s.wayp[0].scr_x = 12;
    model::wp_abst_neu(0, true);
    lv.remove_observer(&z);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(lv.Selected(1));
    EXPECT_FALSE(lv.Selected(2));
    EXPECT_EQ(s.wayp[0].scr_x, 0);
    EXPECT_GT(s.wayp[0].dist, 0);
    EXPECT_NE(lv.SubItem(1, 7), key_vorher);
    EXPECT_EQ(lv.SubItem(1, 7), model::wp_spalte_key(0, 4, true));
    EXPECT_EQ(lv.SubItem(1, 4), model::wp_spalte_parts(0, 4, true).text);
    EXPECT_EQ(z.andere, 0);
    for (int c = 0; c <= 6; ++c)
        EXPECT_NE(std::find(z.zellen.begin(), z.zellen.end(), std::pair<long, int>{1, c}), z.zellen.end()) << c;
    expect_rows_match_waypoints();
}

TEST_F(ListTest, DistanceUpdateRefreshesOnlyWhenColumnFourShowsDistances) {
    model::ModelState& s = model::state();
    add_wp("A", "", 0, 1);
    add_wp("B", "", 0, 2);
    model::standin().form1.sort = 6;
    add_rows();
    const std::string before = s.Waypl2.SubItem(1, 4);
    s.ref_point = model::refp_rec{"R", semi(0), semi(2)};
    model::wp_dist_update();
    EXPECT_EQ(s.wayp[1].dist, 0);
    EXPECT_EQ(s.Waypl2.SubItem(1, 4), before);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"A", "B"}));

    model::standin().form1.sort = 4;
    model::wp_dist_update();
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(s.Waypl2.SubItem(1, 4), "0.00");
}

TEST_F(ListTest, SortRequestDoesNothingOnAnEmptyListOrDuringAFileJob) {
    model::wayp_sort(0);
    EXPECT_EQ(app::jobs().akt, "");
    add_wp("B");
    add_wp("A");
    add_rows();
    model::standin().datei_job_aktiv = 1;
    model::wayp_sort(0);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"B", "A"}));
    // Inside a running job it sorts at once.
    model::standin().datei_job_aktiv = 0;
    app::jobs().op_sichtbar = true;
    model::wayp_sort(0);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(app::jobs().akt, "");
    EXPECT_TRUE(app::headless_job_windows().abbr);
    EXPECT_EQ(app::headless_job_windows().anz, app::res_txt(2200, 2));
}

TEST_F(ListTest, TrackDistanceFindsThePointBetweenTheCoarseSteps) {
    // The nearest track point (index 57) is not on the coarse grid of every tenth point.
    modeltest::TrackPunkte track;
    for (int k = 0; k < 120; ++k) {
        const double lat = k == 57 ? 5.0 : 0.0;
        track.punkte.push_back({semi(lat), semi(k * 0.01)});
    }
    // 0.1 degrees of latitude (11.13 km) from point 57; the coarse points are over 500 km away.
    int32_t i = add_wp("W", "", 4.9, 0.57);
    model::standin().form1.sort = 12;
    EXPECT_EQ(model::wp_spalte_parts(i, 4, false).text.substr(0, 4), "11.1");
}

TEST_F(ListTest, SymbolColumnWithASymbolSet) {
    testsupport::TempDir dir;
    testsupport::CurrentFolderScope here(dir.path());
    dir.write("SYMBOL_2.INI", "00 dot Dot\r\n01 house House\r\n");
    app::state().gps_symbolsatz = 1;
    model::standin().form1.sort = 1;
    struct Case {
        const char* name;
        int16_t symbol, mode;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"D", 1, 0, "house"},       // mode 0: the code text alone
        // mode 1: an apostrophe in front of the code text as the table pads it
        {"B", 0, 1, "'  dot"},
        {"C", 1, 2, "\"house"},     // mode 2: a double quote in front
        {"A", 0, 3, "dot"},         // other modes: no mark
    };
    for (const Case& c : cases) {
        int32_t i = add_wp(c.name);
        model::state().wayp[i].symbol = c.symbol;
        model::state().wayp[i].mode = c.mode;
        model::SpalteParts p = model::wp_spalte_parts(i, 3, false);
        EXPECT_EQ(p.text, c.text) << c.name;
        EXPECT_EQ(p.key, c.text + model::name_key(c.name)) << c.name;
        EXPECT_NE(p.tooltip.find(c.symbol == 0 ? "Dot" : "House"), std::string::npos) << p.tooltip;
    }
    add_rows();
    model::wayp_sort(3);
    // By the mark and code text: "\"house" < "'  dot" < "dot" < "house".
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"C", "B", "A", "D"}));
}

namespace {

// A list long enough that the sort keys are made on several threads: every row's stored key
// is the one its cell parts give (positions in each degree format and in grids, names, comments,
// altitudes, distances, bearings, times), with marks on top or not, and the rows follow the
// keys. One case (marks on top or not, position format, sort order) a test, each on the list
// as it was built, so that no test of them needs the time of all.
struct LangeListeFall {
    int16_t oben, pf, order;
};
class LangeListe : public ListTest, public ::testing::WithParamInterface<LangeListeFall> {};

TEST_P(LangeListe, KeysOfALongListAreTheCellPartsKeys) {
    const auto [oben, pf, order] = GetParam();
    constexpr int n = 20500;
    for (int i = 0; i < n; ++i) {
        const int32_t j = add_wp((i % 7 == 0 ? "a-" : "Wp") + std::to_string(i * 7919 % n),
                                 i % 3 == 0 ? "" : "c" + std::to_string(i % 100),
                                 -80 + (int64_t{i} * 104729 % 160000) / 1000.0,
                                 -179 + (int64_t{i} * 7907 % 358000) / 1000.0);
        model::wayp_rec& w = model::state().wayp[static_cast<size_t>(j)];
        w.alt = i % 11 == 0 ? model::alt_none : static_cast<int16_t>(i % 9000 - 500);
        w.time = i % 13 == 0 ? -i : i * 4099;
    }
    model::standin().form1.sort = 0;
    add_rows();
    model::ModelState& s = model::state();
    for (long p = 1; p <= s.Waypl2.Count(); p += 5) s.Waypl2.set_selected(p, true);
    model::standin().form1.sort_oben = oben;
    geo::state().posform = pf;
    model::standin().form1.sort = order;
    const int k = model::sort_order_column(order);
    model::wayp_sort(k);
    const platform::ListView& lv = s.Waypl2;
    ASSERT_EQ(lv.Count(), n);
    // The keys the rows' cell parts give. Those of the position column are made on
    // several threads, each in a copy of the geo state of its own, as the list makes them
    // (the position texts keep notes in that state); the others here.
    std::vector<int32_t> index(n);
    std::vector<char> markiert(n);
    for (long p = 1; p <= n; ++p) {
        index[static_cast<size_t>(p - 1)] = model::lv_wp_index(static_cast<int32_t>(p - 1));
        markiert[static_cast<size_t>(p - 1)] = lv.Selected(p);
    }
    std::vector<std::string> soll(n);
    auto machen = [&](int von, int bis) {
        for (int r = von; r < bis; ++r)
            soll[static_cast<size_t>(r)] = model::wp_spalte_parts(index[static_cast<size_t>(r)], k,
                                                                  markiert[static_cast<size_t>(r)] != 0, false).key;
    };
    if (k == 5) {
        constexpr int teile = 4;
        std::vector<geo::GeoState> kopien(teile, geo::state());
        std::vector<std::thread> pool;
        for (int t = 0; t < teile; ++t)
            pool.emplace_back([&, t] {
                geo::StateOnThisThread eigener(&kopien[static_cast<size_t>(t)]);
                machen(n * t / teile, n * (t + 1) / teile);
            });
        for (std::thread& t : pool) t.join();
    } else {
        machen(0, n);
    }
    std::string vorher;
    for (long p = 1; p <= lv.Count(); ++p) {
        const std::string key = lv.SubItem(p, 7);
        ASSERT_EQ(key, soll[static_cast<size_t>(p - 1)]) << "format " << pf << " order " << order << " row " << p;
        ASSERT_LE(platform::UCase(vorher), platform::UCase(key)) << p;
        vorher = key;
    }
    model::standin().form1.sort_oben = 0;
}

INSTANTIATE_TEST_SUITE_P(ListTest, LangeListe,
                         ::testing::Values(LangeListeFall{0, 0, 9}, LangeListeFall{1, 2, 8}, LangeListeFall{0, 3, 9},
                                           LangeListeFall{1, 3, 8}, LangeListeFall{0, 5, 8}, LangeListeFall{1, 1, 0},
                                           LangeListeFall{1, 1, 2}, LangeListeFall{0, 1, 3}, LangeListeFall{1, 1, 4},
                                           LangeListeFall{0, 1, 5}, LangeListeFall{1, 1, 7}));

} // namespace
