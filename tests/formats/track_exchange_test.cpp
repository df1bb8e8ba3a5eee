// What the four exchange text formats for tracks share through the track job frame: a file
// read onto a track already loaded becomes a new track, a stopped read keeps its points, a
// stopped save keeps the old file, and a save in a format that loses fields leaves the track
// marked changed; a comma as the system's decimal separator changes no byte of a file.
#include <gtest/gtest.h>

#include "app/restxt.h"
#include "formats/track_exchange_fixture.h"
#include "geo/state.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/locale.h"

namespace {

using formatstest::TrackExchangeTest;
using modeltest::semi;

class TrackExchangeFormats : public TrackExchangeTest {
protected:
    // The datum message of the StreetAtlas reader is answered; other formats ask nothing.
    void lesen_antwort(const std::string& pfad, const std::string& key) {
        if (key == "StreetAtlas") boxes->answer(platform::vbOK);
        lesen(pfad, key);
    }
};

const char* const kKeys[] = {"OziExplorer", "StreetAtlas", "PCX5", "Waypoint+"};

TEST_F(TrackExchangeFormats, AFileReadOntoATrackBecomesANewTrack) {
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        beispiel_track();
        ASSERT_TRUE(schreiben(dir.file("a.txt"), "", key));
        lesen_antwort(dir.file("a.txt"), key);
        ASSERT_EQ(draw::state().trackp_max, 5);
        EXPECT_EQ(draw::state().trackp.size(), 6u);
        EXPECT_EQ(tp(3).trk_start, 1);
        EXPECT_EQ(tp(3).seg_start, -1);
        EXPECT_EQ(tp(3).trk_no, 1);
        EXPECT_EQ(tp(2).trk_no, 0);
        EXPECT_NEAR(tp(3).lat, semi(47.5), 300);
        EXPECT_NEAR(tp(5).lon, semi(0.25), 300);
        boxes->asked.clear();
    }
}

TEST_F(TrackExchangeFormats, AStoppedReadKeepsItsPoints) {
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        beispiel_track();
        ASSERT_TRUE(schreiben(dir.file("s.txt"), "", key));
        draw::reset_state();
        boxes->asked.clear();
        app::jobs().job_abbruch = 1;
        app::jobs().fortschritt_zeit = 0; // the progress point is due at once
        lesen_antwort(dir.file("s.txt"), key);
        app::jobs().job_abbruch = 0;
        ASSERT_FALSE(meldungen().empty());
        EXPECT_EQ(meldungen().back(), app::res_txt(2420));
        EXPECT_LT(draw::state().trackp_max, 2) << "reading ends at the first progress point";
        EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(draw::state().trackp_max + 1));
        boxes->asked.clear();
    }
}

TEST_F(TrackExchangeFormats, AStoppedSaveKeepsTheOldFile) {
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        beispiel_track();
        dir.write("o.txt", "old content");
        boxes->asked.clear();
        app::jobs().job_abbruch = 1;
        app::jobs().fortschritt_zeit = 0; // the progress point is due at once
        EXPECT_FALSE(schreiben(dir.file("o.txt"), "", key));
        app::jobs().job_abbruch = 0;
        EXPECT_EQ(dir.read("o.txt"), "old content");
        EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2500)});
    }
}

TEST_F(TrackExchangeFormats, ASaveThatLosesFieldsLeavesTheTrackChanged) {
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        beispiel_track();
        model::save_state().track_geaendert = true;
        ASSERT_TRUE(schreiben(dir.file("c.txt"), "", key));
        EXPECT_TRUE(model::save_state().track_geaendert);
    }
}

TEST_F(TrackExchangeFormats, ACommaAsDecimalSeparatorChangesNothing) {
    const platform::Locale vorher = platform::locale();
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        app::state().selfil.posform = 3; // the PCX5 file in degrees, minutes and seconds
        beispiel_track();
        platform::locale().decimal = '.';
        ASSERT_TRUE(schreiben(dir.file("punkt.txt"), "", key));
        platform::locale().decimal = ',';
        ASSERT_TRUE(schreiben(dir.file("komma.txt"), "", key));
        EXPECT_EQ(dir.read("komma.txt"), dir.read("punkt.txt"));
        draw::reset_state();
        lesen_antwort(dir.file("komma.txt"), key);
        ASSERT_EQ(draw::state().trackp_max, 2);
        EXPECT_NEAR(tp(0).lat, semi(47.5), 300);
        EXPECT_NEAR(tp(1).lon, semi(-8.25), 300);
        boxes->asked.clear();
    }
    platform::locale() = vorher;
}

} // namespace
