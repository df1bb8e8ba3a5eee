#pragma once
// Clean state for the trim tests: no points, distances in kilometres.
#include <gtest/gtest.h>

#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/state.h"

class TrimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        geo::reset_state();
        draw::reset_state();
        app::state().fakt_dist = 1000;
    }
    void TearDown() override { draw::reset_state(); }
};
