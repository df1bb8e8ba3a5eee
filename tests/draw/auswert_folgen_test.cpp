// Following the current point with the view: when the point leaves the inner drawing area
// the view keeps its extent and is centred on the point, or during playback on the box of
// the points ahead that fit into 80 % of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/projektion.h"
#include "draw/projektion_fixture.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"

namespace {

class AuswertFolgen : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        draw::reset_auswert();
        box(47.5, 10.5, 48.5, 12.5);
        app::state().zeich_einst.track_edit_aktiv = true;
        draw::auswert_panel().auto_pan = 1;
        vorher_zei = app::register_job("ZEI", [this](const std::string&) { ++neu_gezeichnet; });
    }
    void TearDown() override {
        app::register_job("ZEI", vorher_zei);
        draw::auswert_nachbarn() = draw::AuswertNachbarn{};
        draw::reset_auswert();
        app::res_txt_reset();
        DrawTest::TearDown();
    }
    static double mitte(int32_t a, int32_t b) { return (static_cast<double>(a) + b) / 2; }

    testsupport::ScriptedBoxesScope boxes;
    app::JobFn vorher_zei;
    int neu_gezeichnet = 0;
};

TEST_F(AuswertFolgen, TheViewIsCentredOnAPointThatLeftIt) {
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    ASSERT_GT(span.lon, 0);
    // Points east of the view, three tenths of its width apart.
    const double schritt = span.lon * 0.3 * 180.0 / 2147483648.0;
    for (int k = 0; k < 5; ++k) trackpunkt(48.0, 14.0 + k * schritt);
    const int32_t p0 = draw::state().trackp[0].lon;
    draw::trackp_akt_setzen(0);
    const geo::GeoState& g = geo::state();
    EXPECT_EQ(neu_gezeichnet, 1);
    EXPECT_TRUE(app::state().zeich_einst.zeich_st.Massstab_akt[2]);
    EXPECT_NEAR(mitte(g.box_min.lon, g.box_max.lon), p0, 1.0);
    EXPECT_EQ(static_cast<int64_t>(g.box_max.lon) - g.box_min.lon, span.lon);

    // During playback the box holds the points ahead as far as they fit into 80 % of the
    // view: points 0 .. 2 (six tenths), not point 3 (nine tenths).
    draw::auswert_nachbarn().play_aktiv = [] { return int16_t{1}; };
    box(47.5, 10.5, 48.5, 12.5);
    draw::bild_ausdehnung(span);
    draw::trackp_akt_setzen(1);
    draw::trackp_akt_setzen(0);
    const draw::DrawState& d = draw::state();
    EXPECT_NEAR(mitte(g.box_min.lon, g.box_max.lon), mitte(d.trackp[0].lon, d.trackp[2].lon), 1.0);
}

TEST_F(AuswertFolgen, APointInsideTheViewMovesNothing) {
    // Two points in the middle of the inner area, placed through the drawing's own
    // transform.
    for (float x : {130.0f, 140.0f}) {
        geo::pos_rec q;
        draw::xy_to_wgs(x, 90, q, 0);
        trackpunkt(q.lat * 180.0 / 2147483648.0, q.lon * 180.0 / 2147483648.0);
    }
    const geo::pos_rec vorher = geo::state().box_min;
    draw::trackp_akt_setzen(1);
    EXPECT_EQ(neu_gezeichnet, 0);
    EXPECT_EQ(geo::state().box_min.lon, vorher.lon);
    EXPECT_EQ(geo::state().box_min.lat, vorher.lat);
}

} // namespace
