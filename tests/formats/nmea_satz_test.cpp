// The talker ids whose RMC and GGA sentences the track log reader and the live position take.
#include <gtest/gtest.h>

#include "formats/nmea_satz.h"

TEST(NmeaSatzart, EveryPositionTalkerAndNoOther) {
    struct Fall {
        const char* name;
        const char* art;
    };
    const Fall faelle[] = {
        {"GPRMC", "RMC"}, {"GPGGA", "GGA"}, {"GNRMC", "RMC"}, {"GNGGA", "GGA"}, {"GLRMC", "RMC"},
        {"GAGGA", "GGA"}, {"GBRMC", "RMC"}, {"BDGGA", "GGA"},
        // Unknown talkers, other sentences, cut or longer names.
        {"XXRMC", ""}, {"GPGSV", ""}, {"PGRMM", ""}, {"GPRM", ""}, {"GPRMCX", ""}, {"", ""},
        {"gprmc", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(formats::nmea_satzart(f.name), f.art);
    }
}
