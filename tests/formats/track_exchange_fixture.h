#pragma once
// Set-up of the tests of the exchange text formats for tracks (OziExplorer, StreetAtlas, PCX5,
// Waypoint+): the track job fixture with the sample track these tests share, times in the
// track's seconds, and the damaged-input run.
#include <cstdlib>
#include <string>

#include "app/times.h"
#include "formats/track_fixture.h"
#include "geo/state.h"
#include "model/list_fixture.h"
#include "platform/boxes.h"
#include "platform/date.h"

namespace formatstest {

class TrackExchangeTest : public TrackTest {
protected:
    // Seconds since 1989-12-31 of a UTC date and time.
    static int32_t sek(int y, int mo, int d, int h, int mi, int s) {
        const double tag = platform::DateSerial(y, mo, d) - app::zeit_basis;
        return static_cast<int32_t>(tag * 86400 + h * 3600 + mi * 60 + s);
    }
    // Two segments: a point in the north east with altitude and time that starts the track, a
    // point in the south west without either, and a second segment of one point.
    static void beispiel_track() {
        track_setzen({punkt(modeltest::semi(47.5), modeltest::semi(8.25), sek(2005, 7, 14, 8, 30, 5), "Start", 400),
                      punkt(modeltest::semi(-47.5), modeltest::semi(-8.25), 0),
                      punkt(modeltest::semi(7.5), modeltest::semi(0.25), sek(1998, 1, 2, 16, 40, 5), "", -12)});
        draw::state().trackp[2].seg_start = -1;
    }
    // After the datum question on a file of one point at 47.5 N 8.25 E: Yes reads it on WGS 84,
    // No on the main window's European 1950 (some 100 m apart); the list is back on ed50.
    static void datum_frage_gelesen(int antwort, int16_t ed50) {
        ASSERT_EQ(draw::state().trackp_max, 0);
        if (antwort == platform::vbYes)
            EXPECT_NEAR(tp(0).lat, modeltest::semi(47.5), 300);
        else
            EXPECT_GT(std::abs(tp(0).lat - modeltest::semi(47.5)) + std::abs(tp(0).lon - modeltest::semi(8.25)),
                      1000);
        EXPECT_EQ(geo::state().datum, ed50);
    }
    // Every beginning of a good file (in steps of schritt bytes) and its head followed by
    // binary garbage are read without a crash or a hang; every message is answered as closed.
    void beschaedigt_lesen_t(const std::string& ganz, size_t schritt, const std::string& kopf,
                             const std::string& key) {
        for (size_t n = 0; n < ganz.size(); n += schritt) {
            draw::reset_state();
            lesen(dir.write("cut.txt", ganz.substr(0, n)), key);
        }
        std::string muell = kopf;
        for (int i = 0; i < 500; ++i) muell += static_cast<char>((i * 37 + 11) & 0xFF);
        draw::reset_state();
        lesen(dir.write("junk.txt", muell), key);
        EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(draw::state().trackp_max + 1));
    }
};

} // namespace formatstest
