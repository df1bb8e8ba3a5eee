// The new piece of a recorded track, drawn straight into the drawing window's picture: the
// circle of the track's first point and the line from each further point back to the one
// before, with no drawing pass.
#include <QImage>

#include "draw/projektion.h"
#include "live_fixture.h"
#include "ui/drawing/zeich.h"

namespace {

using livetest::LiveTest;
using livetest::t0;
using livetest::Zeitraffer;
using testsupport::GarminSim;

class LiveBild : public LiveTest {};

TEST_F(LiveBild, TheRecordedPieceIsDrawnIntoTheWindowsPicture) {
    // The drawing window with a white picture in pixels (no drawing pass yet).
    ui::zeich& z = ui::zeich_fenster();
    z.resize(600, 400);
    z.show();
    app::state().zeich_einst.zeich_status = 2;
    z.bild().groesse_setzen(600, 400);
    z.bild().cls();
    app::state().zeich_einst.font_size[14] = 1;
    app::state().zeich_einst.font_size[20] = 25;  // circles of 5 pixels
    // The receiver moves on to the next place each time the panel shows something new: a
    // first fix after a cycle without data counts as unchanged and is not recorded.
    std::vector<geo::pos_rec> orte(6);
    for (size_t i = 0; i < orte.size(); ++i) draw::xy_to_wgs(60 + 60.0f * i, 80, orte[i], 0);
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    app::state().gps_pos_protokoll = 0;
    intervall(1);
    Zeitraffer zeit;
    size_t k = 0;
    std::string text;
    laufen(zeit, [&] { return draw::state().trackp_max >= 1; }, 30, [&] {
        // The view stays on the picture drawn (Follow track point unticked).
        panel().auto_pan->setChecked(false);
        if (pos_text() != text) {
            text = pos_text();
            k = std::min(k + 1, orte.size() - 1);
        }
        sim.position_setzen(orte[k].lat * M_PI / 2147483648.0, orte[k].lon * M_PI / 2147483648.0);
        sim.uhr_setzen(t0 + static_cast<int32_t>(zeit.vergangen()));
    });
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 1);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    draw::wgs_to_screen(geo::pos_rec{d.trackp[0].lat, d.trackp[0].lon}, x0, y0, -1);
    draw::wgs_to_screen(geo::pos_rec{d.trackp[1].lat, d.trackp[1].lon}, x1, y1, -1);
    ASSERT_NEAR(y0, 80, 0.5);
    ASSERT_NEAR(x1 - x0, 60, 0.5);
    const QImage& bild = z.bild().bild();
    bild.save(QStringLiteral("live_stueck.png"));
    auto dunkel = [&](double x, double y) {
        return qGray(bild.pixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)))) < 128;
    };
    auto dunkel_nahe = [&](double x, double y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dunkel(x + dx, y + dy)) return true;
        return false;
    };
    // The circle around the first point (a track start), hollow.
    EXPECT_TRUE(dunkel_nahe(x0, y0 - 5)) << "circle";
    EXPECT_TRUE(dunkel_nahe(x0, y0 + 5)) << "circle";
    EXPECT_FALSE(dunkel(x0, y0 - 2.5));
    // The line between the two points; no circle at the second.
    EXPECT_TRUE(dunkel_nahe((x0 + x1) / 2, (y0 + y1) / 2)) << "line";
    EXPECT_FALSE(dunkel_nahe(x1, y1 + 5));
    EXPECT_FALSE(dunkel_nahe((x0 + x1) / 2, y0 + 20));
}

}  // namespace
