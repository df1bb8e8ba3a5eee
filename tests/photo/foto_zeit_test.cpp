// Capture times, the camera clock correction of a folder and the track point search.
#include "photo/foto_fixture.h"

#include "photo/jpeg_bau.h"
#include "platform/files.h"

#include <random>

using photo::foto_get_korr;
using photo::foto_zeit;
using photo::trackp_zeit_suchen;

class FotoZeit : public FotoFixture {};

TEST_F(FotoZeit, CaptureTimeIsLocalTimeUnderTheZoneRule) {
    app::state().zeitzone_liste = "+1 L3 L10";
    const std::string p = dir_.write("a.jpg", fotobau::foto("2010:06:01 12:00:00"));
    EXPECT_EQ(foto_zeit(p, false), utc(2010, 6, 1, 10));
    const std::string w = dir_.write("w.jpg", fotobau::foto("2010:01:15 12:00:00", false));
    EXPECT_EQ(foto_zeit(w, false), utc(2010, 1, 15, 11));
    // The exiftool photos in both byte orders.
    const std::string d = std::string(PELMORO_TEST_DATA) + "/photo/";
    EXPECT_EQ(foto_zeit(d + "intel.jpg", false), utc(2010, 6, 1, 10));
    EXPECT_EQ(foto_zeit(d + "motorola.jpg", false), utc(2010, 6, 1, 10));
}

TEST_F(FotoZeit, NoCaptureTime) {
    fotobau::Jpeg ohne;
    ohne.ifd0 = {fotobau::ascii(0x010F, "Cam")};
    EXPECT_EQ(foto_zeit(dir_.write("a.jpg", fotobau::jpeg(ohne)), false), 0);
    EXPECT_EQ(foto_zeit(dir_.file("fehlt.jpg"), true), 0);
    EXPECT_EQ(foto_zeit(dir_.write("n.jpg", fotobau::foto("0000:00:00 00:00:00")), false), 0);
    EXPECT_EQ(foto_zeit(dir_.write("b.jpg", fotobau::foto("    :  :     :  :  ")), false), 0);
    // Fields out of range roll over as calendar dates do.
    EXPECT_EQ(foto_zeit(dir_.write("r.jpg", fotobau::foto("2010:13:00 24:00:00")), false), utc(2011, 1, 1));
}

TEST_F(FotoZeit, FolderCorrectionIsApplied) {
    const std::string p = dir_.write("a.jpg", fotobau::foto("2010:06:01 12:00:00"));
    const int32_t t0 = foto_zeit(p, false);
    struct Fall { const char* korr; int32_t diff; };
    for (const Fall& f : {Fall{"-0:30", -1800}, Fall{"1d2:05", 93900}, Fall{"0:00:27", 27}, Fall{"", 0},
                          Fall{"-1d0:00", -86400}, Fall{" - 2 d 1 : 75 : 3 ", -(2 * 86400 + 3600 + 75 * 60 + 3)},
                          Fall{"0:00", 0}, Fall{"10000:00", 36000000}}) {
        photo::reset_state();
        const std::string ini = dir_.file("Pelmoro_korr.ini");
        if (*f.korr) dir_.write("Pelmoro_korr.ini", std::string("[Pelmoro time correction]\r\ncorr=") + f.korr + "\r\n");
        else platform::remove_file(ini);
        EXPECT_EQ(foto_zeit(p, true) - t0, f.diff) << f.korr;
        EXPECT_EQ(foto_zeit(p, false), t0) << f.korr;
    }
}

TEST_F(FotoZeit, CorrectionFileStoreRemoveAndCache) {
    const std::string ini = dir_.file("Pelmoro_korr.ini");
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "");
    EXPECT_EQ(foto_get_korr(dir_.path(), "-2:00"), "");
    EXPECT_EQ(dir_.read("Pelmoro_korr.ini"), "[Pelmoro time correction]\r\ncorr=-2:00\r\n");
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "-2:00");
    // Zero removes the correction and the then empty file.
    foto_get_korr(dir_.path(), "0:00");
    EXPECT_FALSE(platform::file_exists(ini));
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "");
    // A blank removes it too; other sections stay.
    dir_.write("Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=1:00\r\n[mine]\r\nx=1\r\n");
    foto_get_korr(dir_.path(), " ");
    EXPECT_EQ(dir_.read("Pelmoro_korr.ini"), "[mine]\r\nx=1\r\n");
    // Text with letters is no correction: it removes the stored one, and the cache holds what
    // the file says, not the text (which would otherwise be applied for the rest of the run).
    foto_get_korr(dir_.path(), "1:00");
    foto_get_korr(dir_.path(), "ab:cd");
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "");
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(FotoZeit, CacheRereadsAtEveryChangeOfFolder) {
    testsupport::TempDir b;
    const std::string ini = dir_.write("Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=1:00\r\n");
    ASSERT_TRUE(platform::set_file_mtime(ini, 1.0e9));
    b.write("Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=2:00\r\n");
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "1:00");
    // The same time and size: the entry holds, the file is not read again.
    dir_.write("Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=3:00\r\n");
    ASSERT_TRUE(platform::set_file_mtime(ini, 1.0e9));
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "1:00");  // cached
    EXPECT_EQ(foto_get_korr(b.path(), ""), "2:00");
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "3:00");
}

// The cached correction holds only while the folder's file is as it was read: a file that
// appeared, changed (another time or another size) or went away is read again.
TEST_F(FotoZeit, TheCacheHoldsOnlyWhileTheFileIsUnchanged) {
    const std::string ini = dir_.file("Pelmoro_korr.ini");
    const auto schreiben = [&](const std::string& korr, double zeit) {
        dir_.write("Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=" + korr + "\r\n");
        ASSERT_TRUE(platform::set_file_mtime(ini, zeit));
    };
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "");
    schreiben("1:03", 1.0e9);
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "1:03") << "appeared";
    schreiben("2:03", 1.0e9 + 60);
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "2:03") << "another time";
    schreiben("-12:03", 1.0e9 + 60);
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "-12:03") << "another size";
    schreiben("-13:03", 1.0e9 + 60);
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "-12:03") << "the same time and size";
    platform::remove_file(ini);
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "") << "went away";
    // A store is what the file then says, and holds until the file changes.
    foto_get_korr(dir_.path(), "0:30");
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "0:30");
    schreiben("0:45", 1.0e9 + 120);
    EXPECT_EQ(foto_get_korr(dir_.path(), ""), "0:45");
    EXPECT_TRUE(boxes_->asked.empty());
}

// A correction that does not fit (no correction's form, fields that are not whole numbers,
// seconds beyond the time range, or a time taken beyond it) is no correction: the photo keeps
// its time, and that the folder's correction file could not be read is said once, naming the
// file, in the chosen language, until the file says something else.
TEST_F(FotoZeit, ACorrectionThatDoesNotFitIsSaidOnceAndAppliesNone) {
    const std::string p = dir_.write("a.jpg", fotobau::foto("2010:06:01 12:00:00"));
    const int32_t t0 = foto_zeit(p, false);
    const std::string ini = dir_.file("Pelmoro_korr.ini");
    for (const char* korr : {"99999999:00", "abc:xyz", "1x:30", "1:3o", "5", "1d", "--1:00", "1:00-", "1.5:00",
                             "1:00:00:00", "+1:00", "1:", ":30", "1e3:00", "1D2:00", "596523:14:08", "500000:00"}) {
        SCOPED_TRACE(korr);
        photo::reset_state();
        boxes_->asked.clear();
        dir_.write("Pelmoro_korr.ini", std::string("[Pelmoro time correction]\r\ncorr=") + korr + "\r\n");
        boxes_->answer(platform::vbOK);
        EXPECT_EQ(foto_zeit(p, true), t0);
        EXPECT_EQ(foto_zeit(p, true), t0);
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(10300, ini));
        EXPECT_EQ(boxes_->asked[0].flags & platform::vbExclamation, platform::vbExclamation);
    }
    // The file's next state is read and applied; a bad one again is said again.
    dir_.write("Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=0:10\r\n");
    ASSERT_TRUE(platform::set_file_mtime(ini, 1.0e9));
    EXPECT_EQ(foto_zeit(p, true), t0 + 600);
    dir_.write("Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=0:1O\r\n");
    ASSERT_TRUE(platform::set_file_mtime(ini, 1.0e9 + 1));
    boxes_->asked.clear();
    app::state().sprache = 1;
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(foto_zeit(p, true), t0);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "Die Datei " + ini +
                                         " mit der Korrektur der Kamerauhr konnte nicht gelesen werden. Die Fotos "
                                         "werden ohne Korrektur platziert.");
    // Without the correction asked for, nothing is read or said.
    photo::reset_state();
    boxes_->asked.clear();
    EXPECT_EQ(foto_zeit(p, false), t0);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(FotoZeit, StoreThatDoesNotTakeEffectIsReported) {
    testsupport::TempDir d;
    const std::string ordner = d.file("nicht_da");
    boxes_->answer(1);
    foto_get_korr(ordner, "1:00");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_NE(boxes_->asked[0].text.find("Pelmoro_korr.ini"), std::string::npos);
}

TEST_F(FotoZeit, SearchRuleTieBreakAndEnds) {
    track({100, 200, 300});
    struct Fall { int32_t t; bool enden; int32_t soll; int32_t gap; };
    for (const Fall& f : {Fall{200, false, 1, 0}, Fall{240, false, 1, 0}, Fall{260, false, 2, 0},
                          Fall{250, false, 1, 0}, Fall{50, false, -1, 0}, Fall{50, true, 0, 3600},
                          Fall{0, true, 0, 3600}, Fall{300, true, 2, 3600}, Fall{350, false, -1, 0},
                          Fall{100, true, 0, 3600}, Fall{100, false, 0, 0}}) {
        float dist = -1;
        int32_t gap = -1;
        EXPECT_EQ(trackp_zeit_suchen(f.t, dist, gap, f.enden, 0), f.soll) << f.t;
        EXPECT_EQ(gap, f.gap) << f.t;
    }
}

TEST_F(FotoZeit, SearchSecondPassSkipsPointsWithoutTime) {
    // The no-time value 2147483647 takes no part, like 0 and date-only values.
    track({100, 0, 200, 2147483647, -8640000, 300, 400, 500});
    draw::state().akt_trackp = 6;
    float dist = 0;
    int32_t gap = 0;
    EXPECT_EQ(trackp_zeit_suchen(150, dist, gap, false, 0), 0);
    EXPECT_EQ(trackp_zeit_suchen(160, dist, gap, false, 0), 2);
    EXPECT_EQ(trackp_zeit_suchen(390, dist, gap, false, 0), 6);
    EXPECT_EQ(trackp_zeit_suchen(260, dist, gap, false, 0), 5);
    EXPECT_EQ(trackp_zeit_suchen(480, dist, gap, false, 0), 7);
    track({100, 200, 2147483647});
    EXPECT_EQ(trackp_zeit_suchen(250, dist, gap, false, 0), -1);
    // A last point without time is no end to go to.
    EXPECT_EQ(trackp_zeit_suchen(250, dist, gap, true, 0), -1);
}

TEST_F(FotoZeit, SearchDistanceAgainstToleranceAndPauses) {
    track({100, 200}, 50);
    float dist = 0;
    int32_t gap = 0;
    trackp_zeit_suchen(140, dist, gap, false, 35);
    EXPECT_NEAR(dist, 0.05, 0.001);
    trackp_zeit_suchen(140, dist, gap, false, 60);
    EXPECT_EQ(dist, 0);
    trackp_zeit_suchen(200, dist, gap, false, 35);
    EXPECT_EQ(dist, 0);
    for (const int32_t pause : {7200, 3540}) {
        track({1000, 1000 + pause});
        draw::state().trackp[1].seg_start = -1;
        trackp_zeit_suchen(1000 + pause / 2 + 10, dist, gap, false, 0);
        EXPECT_EQ(gap, pause >= 3600 ? pause : 0);
    }
    track({});
    EXPECT_EQ(trackp_zeit_suchen(100, dist, gap, true, 0), -1);
}

// The bisection over the listed timed points gives what the scan gives, for rising times
// (with repeated times, points without time and segment starts) and for times that fall back.
TEST_F(FotoZeit, IndexedSearchGivesTheScansResult) {
    std::mt19937 zufall(7);
    for (int runde = 0; runde < 40; ++runde) {
        std::vector<int32_t> z;
        int32_t t = 1000;
        const bool ruecksprung = runde % 4 == 3;
        for (int k = 0; k < 60; ++k) {
            const unsigned w = zufall() % 10;
            if (w == 0) z.push_back(0);
            else if (w == 1) z.push_back(2147483647);
            else {
                t += static_cast<int32_t>(zufall() % 3 == 0 ? 0 : zufall() % 5000);
                if (ruecksprung && w == 2) t -= 3000;
                z.push_back(t);
            }
        }
        track(z, 20);
        for (size_t k = 0; k < z.size(); k += 7) draw::state().trackp[k].seg_start = -1;
        const photo::ZeitIndex index;
        if (!ruecksprung) {
            EXPECT_TRUE(index.steigend()) << runde;
        }
        for (int n = 0; n < 200; ++n) {
            draw::state().akt_trackp = static_cast<int32_t>(zufall() % z.size());
            const int32_t such = 500 + static_cast<int32_t>(zufall() % static_cast<unsigned>(t + 1000));
            const bool enden = zufall() % 2 == 0;
            float d1 = 0, d2 = 0;
            int32_t g1 = 0, g2 = 0;
            const int32_t a = trackp_zeit_suchen(such, d1, g1, enden, 0);
            const int32_t b = trackp_zeit_suchen(such, d2, g2, enden, 0, &index);
            ASSERT_EQ(a, b) << runde << " " << such;
            EXPECT_EQ(d1, d2);
            EXPECT_EQ(g1, g2);
        }
    }
}
