#pragma once
// Set-up of the tests of the exchange text formats for tracks (OziExplorer, StreetAtlas, PCX5,
// Waypoint+): the track job fixture with the sample track these tests share, times in the
// track's seconds, and the damaged-input run.
#include <cstdlib>
#include <string>

#include "app/restxt.h"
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
    // The export asks whether to write on WGS 84 instead of the main window's European 1950
    // (ed50); answered antwort, the track goes to the file name in dir, whose text is returned
    // in text. The main window keeps its datum.
    void datum_export_schreiben(int antwort, const std::string& name, const std::string& key, int16_t ed50,
                                std::string& text) {
        geo::state().datum = ed50;
        boxes->asked.clear();
        boxes->answer(antwort);
        ASSERT_TRUE(schreiben(dir.file(name), "", key));
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_EQ(meldungen()[0], app::res_txt(3010, "European 1950"));
        text = dir.read(name);
    }
    // Read back on WGS 84 without a question, the exported file name in dir gives the sample
    // track's first position within toleranz again.
    void auf_wgs84_zurueck_lesen(const std::string& name, const std::string& key, int toleranz) {
        draw::reset_state();
        boxes->asked.clear();
        geo::state().datum = geo::state().datum_wgs84;
        lesen(dir.file(name), key);
        EXPECT_TRUE(meldungen().empty());
        EXPECT_NEAR(tp(0).lat, modeltest::semi(47.5), toleranz);
        EXPECT_NEAR(tp(0).lon, modeltest::semi(8.25), toleranz);
        EXPECT_EQ(geo::state().datum, geo::state().datum_wgs84);
    }
    // Reading the file at pfad on ed50 with antwort to the one question, which names the file's
    // datum dateidatum and the main window's; the outcome as datum_frage_gelesen checks it.
    void datum_frage_lesen(int antwort, const std::string& pfad, const std::string& key,
                           const std::string& dateidatum, int16_t ed50) {
        draw::reset_state();
        boxes->asked.clear();
        geo::state().datum = ed50;
        boxes->answer(antwort);
        lesen(pfad, key);
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_EQ(meldungen()[0], app::res_txt(3000, dateidatum, "European 1950"));
        ASSERT_NO_FATAL_FAILURE(datum_frage_gelesen(antwort, ed50));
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
