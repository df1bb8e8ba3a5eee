// The map catalogue of the map folder: listing, pictures, the calibration cache and the
// choice of the best maps for the view.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "draw/ansicht.h"
#include "draw/karte_cal.h"
#include "draw/karten_wahl.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "platform/events.h"
#include "platform/files.h"
#include "projektion_fixture.h"
#include "support/language_texts.h"
#include "support/temp_dir.h"

namespace {

using geotest::pos;

// A text calibration file whose reference points lie on the picture's lower-left and
// upper-right corners, so that the corners are the given positions.
std::string cal_text(const std::string& titel, geo::pos_rec sw, geo::pos_rec ne, int w = 1000, int h = 1000) {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "PELmoro cal\r\n201\r\n%s\r\n%d %d\r\n0 0 %d %d a\r\n%d %d %d %d b\r\n0 0\r\n0\r\n", titel.c_str(), w,
                  h, sw.lat, sw.lon, w, h, ne.lat, ne.lon);
    return buf;
}

class KartenWahlTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        draw::reset_kalibrierung();
        draw::karten_cache_leeren();
        app::reset_jobs();
        geo::state().proj_modus = 2;
        box(47.0, 11.0, 47.2, 11.3);
        draw::kalibrierung().cal_datei = dir.file("a.cal");
    }
    void TearDown() override {
        draw::karten_cache_leeren();
        draw::reset_kalibrierung();
        DrawTest::TearDown();
    }
    const std::vector<draw::karte_rec>& karten() { return draw::ansicht().karten; }
    int kmax() { return draw::ansicht().karten_max; }
    std::vector<std::string> titel() {
        std::vector<std::string> t;
        for (int i = 0; i <= kmax(); ++i) t.push_back(karten()[static_cast<size_t>(i)].title);
        return t;
    }
    // The view's lower-left and upper-right corners, as the drawing gives them.
    void sicht(geo::pos_rec& a, geo::pos_rec& b) {
        const auto& z = draw::state().zeichnung;
        draw::xy_to_wgs(0, z.feld_hoehe, a, -1);
        draw::xy_to_wgs(z.feld_breite, 0, b, -1);
    }
    // A position at the fractions fx, fy of the view.
    geo::pos_rec in_sicht(double fy, double fx) {
        geo::pos_rec a, b;
        sicht(a, b);
        return geo::pos_rec{static_cast<int32_t>(a.lat + fy * (static_cast<double>(b.lat) - a.lat)),
                            static_cast<int32_t>(a.lon + fx * (static_cast<double>(b.lon) - a.lon))};
    }
};

TEST_F(KartenWahlTest, ListingPicturesAndMapFiles) {
    dir.write("b.cal", cal_text("B", pos(47, 11), pos(47.1, 11.1)));
    dir.write("a.cal", cal_text("A", pos(47, 11), pos(47.1, 11.1)));
    dir.write("a.JPG", "x");
    dir.write("a.gif", "x");
    dir.write("b.map", "not read: a .cal file is there");
    dir.write("notes.txt", "x");
    boxes->answer(platform::vbOK);
    draw::karten_wahl(false);
    // Two pictures of one name are reported while the calibration is read.
    ASSERT_EQ(boxes->asked.size(), 1u);
    boxes->asked.clear();
    ASSERT_EQ(kmax(), 1);
    EXPECT_EQ(titel(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(karten()[0].cal_file, dir.file("a.cal"));
    EXPECT_EQ(karten()[0].image, dir.file("a.JPG"));  // ".jpg" before ".gif", any letter case
    EXPECT_EQ(karten()[1].image, "");
    EXPECT_NEAR(geotest::deg(karten()[1].posWH.lat), 47.1, 1e-3);

    // Only ".map" files: each entry names the ".cal" file beside it.
    platform::remove_file(dir.file("a.cal"));
    platform::remove_file(dir.file("b.cal"));
    dir.write("c.map", "");
    draw::karten_wahl(false);
    ASSERT_EQ(kmax(), 1);
    EXPECT_EQ(karten()[0].cal_file, dir.file("b.cal"));
    EXPECT_EQ(karten()[1].cal_file, dir.file("c.cal"));
    EXPECT_EQ(karten()[1].title, "map import");
}

TEST_F(KartenWahlTest, APngPictureBelongsToItsCalibration) {
    dir.write("a.cal", cal_text("A", pos(47, 11), pos(47.1, 11.1)));
    dir.write("A.PNG", "x");
    draw::karten_wahl(false);
    ASSERT_EQ(kmax(), 0);
    EXPECT_EQ(karten()[0].image, dir.file("A.PNG"));
}

TEST_F(KartenWahlTest, CoverageRanksTheMapsAndDropsThoseOutside) {
    // Listed in name order; covering the view wholly, half, a quarter and not at all.
    dir.write("m1.cal", cal_text("quarter", in_sicht(-0.5, -0.5), in_sicht(0.5, 0.5)));
    dir.write("m2.cal", cal_text("outside", in_sicht(2, 2), in_sicht(3, 3)));
    dir.write("m3.cal", cal_text("half", in_sicht(-1, -1), in_sicht(2, 0.5)));
    dir.write("m4.cal", cal_text("whole", in_sicht(-1, -1), in_sicht(2, 2)));
    dir.write("m5.cal", cal_text("whole too", in_sicht(-0.1, -0.1), in_sicht(1.1, 1.1)));
    draw::karten_wahl(true);
    EXPECT_EQ(titel(), (std::vector<std::string>{"whole", "whole too", "half", "quarter"}));
    ASSERT_EQ(kmax(), 3);
    EXPECT_FLOAT_EQ(karten()[0].score, 1);
    EXPECT_NEAR(karten()[2].score, 0.5, 0.01);
    EXPECT_NEAR(karten()[3].score, 0.25, 0.01);
    EXPECT_EQ(karten().size(), 4u);
}

TEST_F(KartenWahlTest, CentreModeAndNoMapForTheView) {
    const geo::pos_rec m = geo::state().box_mitte;
    const int32_t d = 1000000;
    dir.write("a.cal", cal_text("off centre", geo::pos_rec{m.lat - d / 2, m.lon - d / 4}, geo::pos_rec{m.lat + d, m.lon + d}));
    dir.write("b.cal", cal_text("centred", geo::pos_rec{m.lat - d, m.lon - d}, geo::pos_rec{m.lat + d, m.lon + d}));
    app::state().zeich_einst.best_karte_opt[0] = 1;
    draw::karten_wahl(true);
    ASSERT_EQ(kmax(), 1);
    EXPECT_EQ(karten()[0].title, "centred");
    EXPECT_GT(karten()[0].score, 1e10);

    // Nothing overlaps: no map, one blank element.
    box(10, 10, 10.2, 10.3);
    draw::karten_wahl(true);
    EXPECT_EQ(kmax(), -1);
    EXPECT_EQ(karten().size(), 1u);
    EXPECT_EQ(karten()[0].cal_file, "");
}

TEST_F(KartenWahlTest, CacheNoticesRecalibrationAndSettings) {
    const std::string p = dir.write("a.cal", cal_text("first", pos(47, 11), pos(47.1, 11.1)));
    draw::karten_wahl(false);
    EXPECT_EQ(karten()[0].title, "first");

    // Same size and time: the cached calibration is used.
    const double t = *platform::file_mtime(p);
    dir.write("a.cal", cal_text("other", pos(47, 11), pos(47.1, 11.1)));
    platform::set_file_mtime(p, t);
    draw::karten_wahl(false);
    EXPECT_EQ(karten()[0].title, "first");

    // A change of the position format, the datum or the projection reads it again.
    geo::state().posform = 1;
    draw::karten_wahl(false);
    EXPECT_EQ(karten()[0].title, "other");
    dir.write("a.cal", cal_text("third", pos(47, 11), pos(47.1, 11.1)));
    platform::set_file_mtime(p, t);
    geo::state().proj_modus = 1;
    draw::karten_wahl(false);
    EXPECT_EQ(karten()[0].title, "third");

    // A recalibrated file (new time) is read again.
    dir.write("a.cal", cal_text("fourth", pos(47, 11), pos(47.1, 11.1)));
    platform::set_file_mtime(p, t + 10);
    draw::karten_wahl(false);
    EXPECT_EQ(karten()[0].title, "fourth");
}

// The cache's key holds each file's time and size: a file rewritten with another size under
// the same time is read again, and so is one with a name outside ASCII (stored in UTF-8 on
// disk) whose time changed.
TEST_F(KartenWahlTest, CacheKeysOnTimeAndSizeOfEveryName) {
    struct Fall {
        std::string auf_platte, im_programm;
    } faelle[] = {{"a.cal", "a.cal"}, {"\xC3\xA4rger.cal", "\xE4rger.cal"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.auf_platte);
        draw::karten_cache_leeren();
        testsupport::TempDir ordner;
        draw::kalibrierung().cal_datei = ordner.file(f.im_programm);
        ordner.write(f.auf_platte, cal_text("first", pos(47, 11), pos(47.1, 11.1)));
        draw::karten_wahl(false);
        ASSERT_EQ(kmax(), 0);
        EXPECT_EQ(karten()[0].title, "first");
        const double t = *platform::file_mtime(ordner.file(f.im_programm));

        // Same time, another size.
        ordner.write(f.auf_platte, cal_text("second, longer", pos(47, 11), pos(47.1, 11.1)));
        ASSERT_TRUE(platform::set_file_mtime(ordner.file(f.im_programm), t));
        draw::karten_wahl(false);
        EXPECT_EQ(karten()[0].title, "second, longer");

        // Same size, another time.
        ordner.write(f.auf_platte, cal_text("third, longer!", pos(47, 11), pos(47.1, 11.1)));
        ASSERT_TRUE(platform::set_file_mtime(ordner.file(f.im_programm), t + 10));
        draw::karten_wahl(false);
        EXPECT_EQ(karten()[0].title, "third, longer!");
    }
}

TEST_F(KartenWahlTest, AbortDuringTheBuildKeepsWhatWasRead) {
    for (int i = 0; i < 5; ++i)
        dir.write("k" + std::to_string(i) + ".cal", cal_text("K" + std::to_string(i), pos(47, 11), pos(47.1, 11.1)));
    // Every clock reading is a second later; the event pump asks to abort.
    int n = 0;
    platform::ZeitHooks alt = platform::set_zeit_hooks(
        {[&] { return (n++) * 1.0; }, [] { app::jobs().job_abbruch = 1; }, nullptr});
    draw::karten_wahl(true);
    platform::set_zeit_hooks(alt);
    EXPECT_EQ(kmax(), 4);  // not trimmed, no choice
    EXPECT_EQ(karten()[1].title, "K1");
    EXPECT_EQ(karten()[2].title, "");
}

} // namespace
