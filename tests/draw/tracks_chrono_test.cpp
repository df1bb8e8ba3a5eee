// Ordering the loaded tracks: the sort by the first times and the chaining after an append.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/tracks_chrono.h"
#include "draw/trackpoints.h"
#include "platform/boxes.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"

namespace {

struct Spur {
    std::vector<int32_t> zeiten;           // one point per time
    int32_t lat0 = 0, lon0 = 0;            // first point; each further point 1000 north
    int16_t trk_start = 1;
};

class TracksChronoTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        draw::reset_state();
    }
    void TearDown() override { draw::reset_state(); }

    // The tracks one after the other; each point's text names its track and place.
    void laden(const std::vector<Spur>& spuren) {
        draw::DrawState& d = draw::state();
        d.trackp.clear();
        for (size_t t = 0; t < spuren.size(); ++t) {
            const Spur& s = spuren[t];
            for (size_t i = 0; i < s.zeiten.size(); ++i) {
                draw::trackp_rec p;
                p.time = s.zeiten[i];
                p.lat = s.lat0 + static_cast<int32_t>(i) * 1000;
                p.lon = s.lon0;
                p.trk_start = i == 0 ? s.trk_start : 0;
                p.seg_start = i == 0 ? -1 : 0;
                p.trk_no = static_cast<int32_t>(t);
                p.text = std::to_string(t) + "." + std::to_string(i);
                d.trackp.push_back(p);
            }
        }
        d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
    }
    std::vector<std::string> texte() const {
        std::vector<std::string> v;
        for (const draw::trackp_rec& p : draw::state().trackp) v.push_back(p.text);
        return v;
    }
    testsupport::ScriptedBoxesScope boxes_;
};

using V = std::vector<std::string>;

TEST_F(TracksChronoTest, NothingToOrderAsksNothing) {
    struct Fall {
        std::vector<Spur> spuren;
        int16_t angehaengt;
    };
    const std::vector<Fall> faelle = {
        {{}, -1},
        {{{{5}}}, -1},
        {{{{5, 6, 7}}}, -1},                             // one track
        {{{{100, 101}}, {{200}, 0, 5000}}, 0},           // in order, not appended
        {{{{100}}, {{0, 0}}, {{50}}}, 0},                // 100, 0, 50: no pair counts
    };
    for (const Fall& f : faelle) {
        laden(f.spuren);
        const V vorher = texte();
        draw::tracks_chronologisch(f.angehaengt);
        EXPECT_TRUE(boxes_->asked.empty());
        EXPECT_EQ(texte(), vorher);
    }
}

TEST_F(TracksChronoTest, SortKeepsEqualKeysInOrderAndPutsUntimedLast) {
    // Keys: 300, 2147483647, 100 (first time 0: the next point's), -86400 (date only),
    // 100, 0 (no time at all).
    laden({{{300, 301}}, {{2147483647}}, {{0, 100}}, {{-86400}}, {{100, 105}}, {{0}}});
    boxes_->answer(platform::vbYes);
    draw::tracks_chronologisch(-1);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(draw::txt_sortieren));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbYesNo);
    EXPECT_EQ(texte(), (V{"3.0", "5.0", "2.0", "2.1", "4.0", "4.1", "0.0", "0.1", "1.0"}));
    // Every point moved whole, with its track number; nothing was lost.
    EXPECT_EQ(draw::state().trackp[0].trk_no, 3);
    EXPECT_EQ(draw::state().trackp_max, 8);
}

TEST_F(TracksChronoTest, SortDeclinedLeavesTheArrayAndOffersNoChain) {
    laden({{{300}}, {{100}, 0, 1000}});
    boxes_->answer(platform::vbNo);
    const V vorher = texte();
    draw::tracks_chronologisch(0);
    EXPECT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(texte(), vorher);
}

TEST_F(TracksChronoTest, ChainFollowsTheNearestStart) {
    // Track 0 ends at lat 2000; track 3 starts nearest (4000), then track 2 (50000) is
    // nearer to track 3's end than track 1 (900000).
    laden({{{10, 11, 12}, 0, 0}, {{20, 21}, 900000, 0}, {{30, 31}, 50000, 0}, {{40, 41}, 4000, 0}});
    boxes_->answer(platform::vbYes);
    draw::tracks_chronologisch(-1);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(draw::txt_verketten));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbYesNo | platform::vbDefaultButton2);
    EXPECT_EQ(texte(), (V{"0.0", "0.1", "0.2", "3.0", "3.1", "2.0", "2.1", "1.0", "1.1"}));
}

TEST_F(TracksChronoTest, ReversedTrackKeepsItsStartFlagAndColourAtItsNewStart) {
    // Track 0 ends at lat 1000; track 1 runs south from 9000 to 1500, so its last point is
    // nearest and it is turned round; track 2 (10000, 11000) then follows forwards.
    laden({{{10, 11}, 0, 0, 1}, {{20, 21, 22}, 9000, 0, 4}, {{30, 31}, 10000, 0, 6}});
    draw::DrawState& d = draw::state();
    d.trackp[2].lat = 9000;
    d.trackp[3].lat = 5000;
    d.trackp[4].lat = 1500;
    d.trackp[3].seg_start = -1; // a segment start inside the track moves with its point
    boxes_->answer(platform::vbYes);
    draw::tracks_chronologisch(-1);
    EXPECT_EQ(texte(), (V{"0.0", "0.1", "1.2", "1.1", "1.0", "2.0", "2.1"}));
    EXPECT_EQ(d.trackp[2].trk_start, 4);
    EXPECT_EQ(d.trackp[2].seg_start, -1);
    EXPECT_EQ(d.trackp[3].seg_start, -1);
    EXPECT_EQ(d.trackp[4].trk_start, 0);
    EXPECT_EQ(d.trackp[4].seg_start, 0);
    EXPECT_EQ(d.trackp[5].trk_start, 6);
}

TEST_F(TracksChronoTest, ChainInPlaceAsksNothingAndNoKeepsTheArray) {
    // Each next track starts right after the one before.
    laden({{{1, 2}, 0, 0}, {{3, 4}, 2000, 0}, {{5}, 4000, 0}});
    const V vorher = texte();
    draw::tracks_chronologisch(-1);
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(texte(), vorher);
    // Out of place, answered No: unchanged.
    laden({{{1, 2}, 0, 0}, {{3, 4}, 900000, 0}, {{5}, 2000, 0}});
    const V vorher2 = texte();
    boxes_->answer(platform::vbNo);
    draw::tracks_chronologisch(-1);
    EXPECT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(texte(), vorher2);
}

} // namespace
