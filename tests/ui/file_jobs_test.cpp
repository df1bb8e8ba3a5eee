// The waypoint file jobs started through the operations window: saving with W_C and the
// letters behind the code, opening with W_O, the rename lists emptied afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/files.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/main/op.h"

namespace {

// Runs waypoint jobs by their code string: the path goes into app::state().job_datei,
// app::job_starten does the work, and the outcome is read back from model::state(), app::jobs()
// and the disk. All of these are globals, so the fixture resets them before and after each test.
class FileJobsTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, but TearDown still runs, with
    // windows_ possibly null.
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        geo::reset_state();
        model::reset_state();
        model::reset_import_batch();
        formats::reset_state();
        geo::posform_builtin_fill();
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
        windows_ = std::make_unique<ui::JobWindowsScope>();
    }
    void TearDown() override {
        // Released by hand, because as a member it would otherwise outlive the resets below.
        windows_.reset();
        formats::reset_state();
        model::reset_import_batch();
        model::reset_state();
        geo::reset_state();
        app::reset_jobs();
        app::reset_state();
    }

    testsupport::ScriptedBoxesScope boxes_;
    testsupport::TempDir dir_;
    std::unique_ptr<ui::JobWindowsScope> windows_;
};

TEST_F(FileJobsTest, SaveWithWCAndOpenWithWO) {
    model::wayp_io_rec r;
    r.name = "CAMP";
    r.comment = "tent";
    r.lat = 123456;
    r.lon = -654321;
    model::wayp_import(r, -1);
    model::wayp_import(r, 1);
    model::state().wayp_geaendert = true;
    model::state().wayp_format = "Waypoints";
    const std::string path = dir_.file("list.wp");

    app::state().job_datei = path;
    EXPECT_TRUE(app::job_starten("W_CWR"));
    EXPECT_TRUE(platform::file_exists(path));
    EXPECT_FALSE(model::state().wayp_geaendert);

    // A partial save gives no "OK".
    app::state().job_datei = dir_.file("part.wp");
    // False does not mean that nothing was written: the file must exist all the same.
    EXPECT_FALSE(app::job_starten("W_CW"));
    EXPECT_TRUE(platform::file_exists(dir_.file("part.wp")));

    // Empties the list so that the values checked below can only come from the file.
    model::reset_state();
    model::reset_import_batch();
    model::standin().form1.sort = 0;
    model::state().wayp_format = "Waypoints";
    app::state().job_datei = path;
    // Filled beforehand, so that the empty strings checked below prove the open job cleared them.
    app::jobs().umbenannt_alt = "X$";
    app::jobs().umbenannt_neu = "Y$";
    app::job_starten("W_O");
    // wayp_max is the highest index, so 0 means one waypoint; the assertion also guards the
    // wayp[0] reads.
    ASSERT_EQ(model::state().wayp_max, 0);
    EXPECT_EQ(model::state().wayp[0].name, "CAMP");
    EXPECT_EQ(model::state().wayp[0].comment, "tent");
    EXPECT_EQ(model::state().wayp[0].lon, -654321);
    EXPECT_EQ(app::jobs().umbenannt_alt, "");
    EXPECT_EQ(app::jobs().umbenannt_neu, "");
    EXPECT_TRUE(boxes_->asked.empty());
}

} // namespace
