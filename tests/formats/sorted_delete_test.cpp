// Deleting from a sorted list and saving it: a GPX file of 30 waypoints in three routes, read,
// sorted, some waypoints deleted where a waypoint with a late index stands above them, then
// written and read back. Every waypoint left must be in the list, in its row and in the file.
#include <algorithm>
#include <string>
#include <vector>

#include "formats_fixture.h"
#include "gpx_fixture.h"
#include "model/list_rows.h"
#include "model/wayp_delete.h"
#include "platform/boxes.h"

using formatstest::FormatsTest;
using gpxtest::fixture;

namespace {

class SortedDeleteTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "GPS";
        app::state().gps_name_len = 20;
    }
    std::vector<std::string> sorted(std::vector<std::string> v) const {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::vector<std::string> rows() const { return names_in_row_order(); }
};

TEST_F(SortedDeleteTest, EveryWaypointLeftIsInItsRowAndInTheSavedFile) {
    struct Case {
        const char* what;
        bool new_waypoint;              // MYNEW added after reading (the last index)
        int16_t order;                  // 0 by name, 2 by comment
        std::vector<std::string> gone;  // marked and deleted
    };
    const Case cases[] = {
        {"a new waypoint sorted first, WP03 and WP04 deleted", true, 0, {"WP03", "WP04"}},
        {"by comment, comment 30 before comment 4, WP04 deleted", false, 2, {"WP04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leeren();
        boxes->asked.clear();
        lesen(fixture("thirty_three_routes.gpx"));
        ASSERT_EQ(anzahl(), 30);
        ASSERT_EQ(model::state().route_max, 2);
        if (c.new_waypoint) {
            imp(io("MYNEW", "", 47.5, 8.5), -1);
            end_batch();
            ASSERT_EQ(wp(30).name, "MYNEW");
        }
        model::standin().form1.sort = c.order;
        model::wayp_sort_do(model::sort_order_column(c.order));
        const std::vector<std::string> before = rows();
        ASSERT_EQ(before.size(), static_cast<size_t>(anzahl()));
        if (c.new_waypoint) EXPECT_EQ(before.front(), "MYNEW");
        platform::ListView& lv = model::state().Waypl2;
        for (long p = 1; p <= lv.Count(); ++p)
            lv.set_selected(p, std::find(c.gone.begin(), c.gone.end(), before[static_cast<size_t>(p - 1)]) != c.gone.end());
        boxes->answer(platform::vbOK); // delete these?
        boxes->answer(platform::vbOK); // they are in routes

        model::wayp_loesch(-1);

        std::vector<std::string> left;
        for (const std::string& n : before)
            if (std::find(c.gone.begin(), c.gone.end(), n) == c.gone.end()) left.push_back(n);
        ASSERT_EQ(anzahl(), static_cast<int32_t>(left.size()));
        expect_rows_match_waypoints();
        if (HasFatalFailure()) continue; // a row names no waypoint: nothing more to compare
        EXPECT_EQ(rows(), left);
        EXPECT_EQ(sorted(names()), sorted(left));
        // A waypoint added afterwards gets a row of its own.
        imp(io("LATER", "", 47.6, 8.6), -1);
        end_batch();
        left.push_back("LATER");
        expect_rows_match_waypoints();

        const std::string path = dir.file("saved.gpx");
        ASSERT_TRUE(schreiben(path, "WR"));
        EXPECT_TRUE(gpxtest::wohlgeformt(path));
        leeren();
        lesen(path);
        EXPECT_EQ(sorted(names()), sorted(left));
        for (int32_t r = 0; r <= model::state().route_max; ++r)
            for (const std::string& g : c.gone)
                EXPECT_EQ(("$" + model::state().route[static_cast<size_t>(r)].keys).find("$" + g + "$"), std::string::npos);
    }
}

} // namespace
