// The mean of the marked waypoints: weights of mean waypoints, the time that carries the
// date and the count, the far warning, and large weights that must not overflow.
#include <cmath>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "model/list_rows.h"
#include "model/wayp_mittel.h"

namespace {

using modeltest::ListTest;
using modeltest::semi;

class MittelTest : public ListTest {
protected:
    int32_t wp(const std::string& name, double lat, double lon, int32_t time, int16_t alt = model::alt_none) {
        const int32_t i = add_wp(name, "", lat, lon);
        model::state().wayp[static_cast<size_t>(i)].time = time;
        model::state().wayp[static_cast<size_t>(i)].alt = alt;
        return i;
    }
    void zeilen_markiert(const std::vector<int32_t>& markiert) {
        add_rows();
        for (int32_t i : markiert) model::state().Waypl2.set_selected(model::state().Waypl2.Find(model::row_key(i)), true);
    }
};

TEST_F(MittelTest, TwoWaypointsWithoutTimesGiveTheirMidpointAndCountTwo) {
    wp("A", 47.0, 8.0, 0, 400);
    wp("B", 47.002, 8.002, 0);
    wp("C", 10, 10, 0);
    zeilen_markiert({0, 1});
    const model::Mittelwert r = model::wp_mittelwert();
    EXPECT_EQ(r.n, 2);
    EXPECT_EQ(r.pos.lat, (semi(47.0) + semi(47.002) + 1) / 2);
    EXPECT_EQ(r.time, -2);
    EXPECT_FALSE(r.weit);
    EXPECT_TRUE(r.hat_hoehe);
    EXPECT_DOUBLE_EQ(r.hoehe, 400);
}

TEST_F(MittelTest, AMeanWaypointCountsWithItsPositions) {
    const int32_t tag = 20000 * 86400;
    wp("MEAN", 47.0, 8.0, -(tag + 5));
    wp("ONE", 47.006, 8.0, tag + 3600);
    wp("NONE", 47.5, 8.0, -tag); // seconds part 0: counts not at all
    zeilen_markiert({0, 1, 2});
    const model::Mittelwert r = model::wp_mittelwert();
    EXPECT_EQ(r.n, 6);
    EXPECT_NEAR(r.pos.lat, (5.0 * semi(47.0) + semi(47.006)) / 6, 1);
    EXPECT_EQ(r.time, -(tag + 6));
    EXPECT_TRUE(r.weit) << "NONE lies 55 km away from the first";
}

TEST_F(MittelTest, FewerThanTwoAndManyLargeWeights) {
    wp("A", 47.0, 8.0, 0);
    zeilen_markiert({0});
    EXPECT_EQ(model::wp_mittelwert().n, 1);

    // Many mean waypoints of 86000 positions each near the date line and the pole: no
    // overflow, the mean stays where they are and the count stops at 86000 in the time.
    model::reset_state();
    for (int k = 0; k < 40; ++k) wp("M" + std::to_string(k), 89.9, 179.9, -(86400 * 3 + 86000), 8000);
    std::vector<int32_t> alle;
    for (int32_t i = 0; i < 40; ++i) alle.push_back(i);
    zeilen_markiert(alle);
    const model::Mittelwert r = model::wp_mittelwert();
    EXPECT_EQ(r.n, 40LL * 86000);
    EXPECT_EQ(r.pos.lat, semi(89.9));
    EXPECT_EQ(r.pos.lon, semi(179.9));
    EXPECT_EQ(r.time, -(86400 * 3 + 86000));
    EXPECT_DOUBLE_EQ(r.hoehe, 8000);
}

} // namespace
