#pragma once
// Common helpers of the position service tests: a fresh state, positions from degrees, and
// a datum table read from a small datum file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "support/semicircles.h"

namespace geotest {

using testsupport::semi;
inline double deg(int32_t semi) { return semi * 180.0 / 2147483648.0; }
inline geo::pos_rec pos(double lat_deg, double lon_deg) {
    geo::pos_rec p;
    p.lat = semi(lat_deg);
    p.lon = semi(lon_deg);
    return p;
}

// The data lines of a fixture in tests/data (lines starting with "#" are comments).
inline std::vector<std::string> fixture_lines(const std::string& name) {
    std::ifstream in(std::string(PELMORO_TEST_DATA) + "/" + name);
    std::vector<std::string> r;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') r.push_back(line);
    return r;
}

// Datums the projection tests work on (name, da, df x 10^4, shift).
inline const char* test_datums =
    "WGS 84,WGS 84,WGS 84,WGS 84,WGS 84,Bessel,Bessel,NTF,Airy,Airy,Intl\r\n"
    "NTF,-112.2,-0.54738855,-168,-60,320\r\n"
    "GRS80,0,-0.0000000000164,0,0,0\r\n"
    "Intl,-251,-0.14192702,84,-22,209\r\n"
    "WGS 84,0,0,0,0,0\r\n";

class GeoTest : public ::testing::Test {
protected:
    void SetUp() override {
        geo::reset_state();
        app::reset_state();
    }
    void TearDown() override {
        geo::reset_state();
        app::reset_state();
    }

    // Reads the given datum file text; expects no message.
    void lies(const std::string& text) {
        const std::string p = dir.write("Datum.ini", text);
        geo::posform_builtin_fill();
        ASSERT_TRUE(geo::datum_datei_lesen(p));
    }
    // Selects the datum list entry with this name.
    void waehle(const std::string& name) {
        auto& st = geo::state();
        for (size_t i = 0; i < st.datum_liste.size(); ++i)
            if (st.datum_liste[i] == name) st.datum = static_cast<int16_t>(i);
    }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
};

} // namespace geotest
