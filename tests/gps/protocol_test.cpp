/*
 * Checks that packet ids and commands are translated according to the protocol numbers held in the
 * shared gps state, so each block sets the table before it calls garmin_pid or garmin_cmd.
 */
#include <gtest/gtest.h>

#include "gps/protocol.h"
#include "gps/state.h"

using namespace gps;

TEST(PacketNumbering, L002AndA011MapTheirIdsAndCommands) {
    gps::reset_state();
    // A table not yet filled, and L001 / A010, leave everything as it is.
    for (int16_t id : {6, 10, 14, 27, 35, -1, -2}) EXPECT_EQ(garmin_pid(id), id);
    EXPECT_EQ(garmin_cmd(7), 7);
    state().prot(-1, -1) = 1;
    state().prot(0, -1) = 10;
    EXPECT_EQ(garmin_pid(27), 27);
    EXPECT_EQ(garmin_cmd(4), 4);

    state().prot(-1, -1) = 2;
    struct Case {
        int16_t l001, l002;
    };
    // Translate an id only once: 27 becomes 35, but 35 is itself an L001 id and becomes 43.
    const Case ids[] = {{10, 11}, {14, 20}, {17, 24}, {27, 35}, {29, 37}, {30, 39}, {35, 43},
                        {6, 6},   {12, 12}, {19, 27}, {21, 21}, {34, 34}, {99, 99}, {-1, -1},
                        {-2, -2}, {11, 11}, {36, 36}, {9, 9}};
    for (const Case& c : ids) EXPECT_EQ(garmin_pid(c.l001), c.l002) << c.l001;

    state().prot(0, -1) = 11;
    // Here the two fields hold the A010 and A011 commands.
    const Case cmds[] = {{4, 8}, {5, 20}, {7, 21}, {8, 26}, {6, 6}, {3, 17}, {0, 0}, {255, 255}};
    for (const Case& c : cmds) EXPECT_EQ(garmin_cmd(c.l001), c.l002) << c.l001;
    gps::reset_state();
}
