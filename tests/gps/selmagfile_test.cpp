// The choice of GPX files on receiver drives and in phone folders.
#include <gtest/gtest.h>

#include "app/ini.h"
#include "gps/selmagfile.h"
#include "gps_fixture.h"

using namespace gps;

namespace {

// Fixture with two directories standing in for drives: D holds two GPX files and one in a
// subfolder, E one GPX file and a text file. A test scripts the user's steps with benutzer, calls
// gpx_datei_waehlen and compares the lists recorded in gezeigt.
class Wahl : public GpsFixture {
protected:
    Wahl() {
        d_ = dir_.path() + "/D";
        e_ = dir_.path() + "/E";
        dir_.write("D/a.gpx", "x");
        dir_.write("D/B.GPX", "x");
        dir_.write("D/sub/deep.gpx", "x");
        dir_.write("E/only.gpx", "x");
        dir_.write("E/text.txt", "x");
        platform::set_removable_drives(std::vector<std::string>{d_, e_});
        // The window's state outlives a single test, so each one starts from a fresh SelMagfile.
        selmagfile() = SelMagfile{};
    }
    // The hook set by benutzer holds this fixture's pointer and must not outlast it.
    ~Wahl() override { selmagfile_zeigen() = nullptr; }
    // The user's actions while the window shows.
    void benutzer(std::vector<std::function<void(SelMagfile&)>> schritte) {
        // Each showing records the list first and then runs the next step, so gezeigt holds what
        // the user saw before acting. Once the steps are used up, a showing is only recorded.
        selmagfile_zeigen() = [this, schritte, n = size_t{0}]() mutable {
            gezeigt.push_back(selmagfile().List1);
            if (n < schritte.size()) schritte[n++](selmagfile());
        };
    }
    // Grows over all benutzer calls of a test; a second call does not empty it.
    std::vector<std::vector<std::string>> gezeigt;
    std::string d_, e_;
};

} // namespace

TEST_F(Wahl, TheStoredDriveIsPreselectedAndADriveChangeReadsTheOtherOne) {
    dir_.write("pelmoro.ini", "[Main]\r\nDrive_mag=e\r\n");
    // Index 0 is D, the first drive set. The click leads to a second showing, where OK takes the
    // preset first entry.
    benutzer({[](SelMagfile& s) { s.drv_Click(0); }, [](SelMagfile& s) { s.OKButton_Click(); }});
    EXPECT_EQ(gpx_datei_waehlen("L", "DE", true, "/"), "a.gpx");
    ASSERT_EQ(gezeigt.size(), 2u);
    EXPECT_EQ(gezeigt[0], (std::vector<std::string>{"only.gpx"}));
    EXPECT_EQ(gezeigt[1], (std::vector<std::string>{"a.gpx", "B.GPX"})); // the root only, sorted
    EXPECT_EQ(app::ini_read("Main", "Drive_mag"), "D");
    EXPECT_EQ(selmagfile().Label1_left, 1080);
    EXPECT_EQ(selmagfile().Label1, app::res_txt(1002, "GPX", d_));
}

TEST_F(Wahl, CancelLeavesTheStoredDrive) {
    dir_.write("pelmoro.ini", "[Main]\r\nDrive_mag=X\r\n");
    benutzer({[](SelMagfile& s) { s.CancelButton_Click(); }});
    EXPECT_EQ(gpx_datei_waehlen("L", "DE", true, "/"), "");
    EXPECT_EQ(gezeigt[0], (std::vector<std::string>{"a.gpx", "B.GPX"})); // unknown letter: the first drive
    EXPECT_EQ(app::ini_read("Main", "Drive_mag"), "X");
}

// The third argument decides what a click on entry 1 does to the preset entry 0: with false it
// replaces it, with true both stay selected.
TEST_F(Wahl, OneOrSeveralEntries) {
    benutzer({[](SelMagfile& s) {
        s.List1_Click(1, true);
        s.OKButton_Click();
    }});
    EXPECT_EQ(gpx_datei_waehlen("L", "D", false, "/"), "B.GPX");
    EXPECT_EQ(selmagfile().List1_selected, (std::vector<bool>{false, true}));
    // A new script is needed because the counter of the first has already passed its only step.
    benutzer({[](SelMagfile& s) {
        s.List1_Click(1, true);
        s.OKButton_Click();
    }});
    gpx_datei_waehlen("L", "D", true, "/");
    EXPECT_EQ(selmagfile().List1_selected, (std::vector<bool>{true, true}));
}

TEST_F(Wahl, APhoneFolderListsItsSubfoldersToo) {
    benutzer({[](SelMagfile& s) { s.OKButton_Click(); }});
    EXPECT_EQ(gpx_datei_waehlen("L", "", true, d_), "a.gpx");
    // Entries below the folder carry their path relative to it.
    EXPECT_EQ(gezeigt[0], (std::vector<std::string>{"a.gpx", "B.GPX", "sub/deep.gpx"}));
    EXPECT_FALSE(selmagfile().drv_visible);
    EXPECT_EQ(selmagfile().Label1_left, 240);
}

TEST_F(Wahl, NoGpxFileToRead) {
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(gpx_datei_waehlen("L", "", true, dir_.path() + "/E/none"), "");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2670, "GPS"));
}

TEST_F(Wahl, ANameToWriteAndTheAppendChoice) {
    benutzer({[](SelMagfile& s) {
        EXPECT_TRUE(s.filnam_visible);
        EXPECT_TRUE(s.anh_visible); // the first entry is preset
        s.filnam_Change("new");
        EXPECT_FALSE(s.anh_visible);
        // The match with the listed a.gpx ignores case, so appending is offered again.
        s.filnam_Change("A.GPX");
        EXPECT_TRUE(s.anh_visible);
        s.filnam_Change("trip");
        s.OKButton_Click();
    }});
    // A name without the extension gets .gpx; keep.GPX below already has it and keeps its
    // capitals.
    EXPECT_EQ(gpx_datei_waehlen("S", "D", false, "/"), "trip.gpx");
    benutzer({[](SelMagfile& s) {
        s.filnam_Change("keep.GPX");
        s.OKButton_Click();
    }});
    EXPECT_EQ(gpx_datei_waehlen("S", "D", false, "/"), "keep.GPX");
}
