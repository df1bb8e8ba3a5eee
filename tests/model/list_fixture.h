#pragma once
// Common set-up of the waypoint list tests: fresh model, application and position states,
// the shipped language texts and datum file (WGS 84, degrees and minutes selected), scripted
// message boxes, and helpers that put waypoints into the list the way the import does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "geo/datum.h"
#include "geo/geodesy.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "support/semicircles.h"

namespace modeltest {

using testsupport::semi;

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        app::headless_job_windows() = app::HeadlessJobWindows{};
        geo::reset_state();
        model::reset_state();
        testsupport::load_shipped_texts();
        geo::posform_builtin_fill();
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
    }
    void TearDown() override {
        model::reset_state();
        geo::reset_state();
        app::reset_jobs();
        app::reset_state();
    }

    // Appends a waypoint to the list with its distance from the reference point, without a row.
    int32_t add_wp(const std::string& name, const std::string& comment = "", double lat = 0,
                   double lon = 0) {
        model::ModelState& s = model::state();
        model::wayp_rec w;
        w.name = name;
        w.comment = comment;
        w.lat = semi(lat);
        w.lon = semi(lon);
        geo::dist_int(geo::pos_rec{w.lat, w.lon}, geo::pos_rec{s.ref_point.lat, s.ref_point.lon},
                      w.dist, w.bearing);
        s.wayp.push_back(w);
        s.wayp_max = static_cast<int32_t>(s.wayp.size()) - 1;
        return s.wayp_max;
    }
    // Adds the rows of every waypoint in index order.
    void add_rows() {
        for (int32_t i = 0; i <= model::state().wayp_max; ++i) model::waypl_einfueg(i, false);
    }
    // Waypoint names in the order of the rows.
    std::vector<std::string> names_in_row_order() const {
        std::vector<std::string> r;
        const model::ModelState& s = model::state();
        for (long p = 0; p < s.Waypl2.Count(); ++p)
            r.push_back(s.wayp[model::lv_wp_index(static_cast<int32_t>(p))].name);
        return r;
    }
    // Every row has its waypoint, every waypoint its row, keys unique.
    void expect_rows_match_waypoints() const {
        const model::ModelState& s = model::state();
        ASSERT_EQ(s.Waypl2.Count(), s.wayp_max + 1);
        std::vector<int> seen(static_cast<size_t>(s.wayp_max + 1), 0);
        for (long p = 1; p <= s.Waypl2.Count(); ++p) {
            const std::string& key = s.Waypl2.Key(p);
            ASSERT_EQ(key[0], 'I');
            int32_t i = model::lv_wp_index(static_cast<int32_t>(p - 1));
            ASSERT_GE(i, 0);
            ASSERT_LE(i, s.wayp_max);
            EXPECT_EQ(key, model::row_key(i));
            ++seen[static_cast<size_t>(i)];
        }
        for (int n : seen) EXPECT_EQ(n, 1);
    }

    testsupport::ScriptedBoxesScope boxes;
};

} // namespace modeltest
