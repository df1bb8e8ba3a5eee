// Speed and pace texts, and numbers typed as hours and minutes.
#include <gtest/gtest.h>

#include <string>

#include "app/state.h"
#include "app/tempo.h"
#include "platform/locale.h"

namespace {

// Unit and number format are global settings that tempo_text reads, so they are reset before and
// after a test; a decimal comma set in one would otherwise show up in the next.
class Tempo : public ::testing::Test {
protected:
    Tempo() {
        app::reset_state();
        platform::locale() = platform::Locale{};
    }
    ~Tempo() override {
        app::reset_state();
        platform::locale() = platform::Locale{};
    }
    static void einheit(int16_t e, const char* name) {
        app::state().einheit_speed = e;
        app::state().einheit_speed_text = name;
    }
};

TEST_F(Tempo, PaceUnitsShowMinutesAndSecondsPerUnit) {
    einheit(3, "min/km");
    struct Fall { float v; const char* text; };
    // The pace is 60 / v minutes: 10.5 gives 5.714 minutes, or 05:43. Zero and negative speeds
    // show 60:00 instead of dividing. The text "-" leaves out the unit but keeps the blank.
    for (const Fall f : {Fall{12, "05:00 "}, Fall{10.5f, "05:43 "}, Fall{1, "60:00 "},
                         Fall{0, "60:00 "}, Fall{-4, "60:00 "}, Fall{100, "00:36 "},
                         // 5.995 minutes: the seconds round up into the next minute
                         Fall{60.0f / 5.995f, "06:00 "}, Fall{60.0f / 5.99f, "05:59 "}})
        EXPECT_EQ(app::tempo_text(f.v, 1000, "-"), f.text) << f.v;
    EXPECT_EQ(app::tempo_text(12, 1000, ""), "05:00 min/km");
    einheit(4, "min/mi");
    EXPECT_EQ(app::tempo_text(12, 1000, "/x"), "05:00 min/mi/x");
}

TEST_F(Tempo, SpeedUnitsShowOneDecimalBelowTheLimit) {
    einheit(0, "km/h");
    EXPECT_EQ(app::tempo_text(8.24f, 1000, "-"), "8.2 ");
    EXPECT_EQ(app::tempo_text(1234.4f, 1000, "-"), "1234 ");
    // The limit is compared before rounding: 999.96 is still below 1000, keeps its decimal and
    // becomes "1000.0".
    EXPECT_EQ(app::tempo_text(999.96f, 1000, "-"), "1000.0 ");
    EXPECT_EQ(app::tempo_text(8.24f, 1000, ""), "8.2 km/h");
    einheit(2, "kt");
    EXPECT_EQ(app::tempo_text(20, 1000, " avg"), "20.0 kt avg");
    platform::locale().decimal = ',';
    EXPECT_EQ(app::tempo_text(8.24f, 1000, "-"), "8,2 ");
}

TEST_F(Tempo, HoursAndMinutesParse) {
    struct Fall { const char* text; float wert; };
    // The sign must be taken from the text, because the hours of "-0:30" are zero and carry none.
    // Hours may have a decimal comma, so "1,5:30" is 1.5 + 0.5 = 2. A third part such as seconds
    // is ignored.
    for (const Fall f : {Fall{"5:30", 5.5f}, Fall{"-1:30", -1.5f}, Fall{"2,5", 2.5f}, Fall{"7", 7},
                         Fall{"1:30:15", 1.5f}, Fall{"1:", 1}, Fall{"0:30", 0.5f},
                         Fall{"-0:30", -0.5f}, Fall{" -0:45", -0.75f}, Fall{"0:00", 0},
                         Fall{"", 0}, Fall{"abc", 0}, Fall{":30", 0.5f}, Fall{"1,5:30", 2.0f},
                         Fall{"12h", 12}})
        EXPECT_FLOAT_EQ(app::std_min_parse(f.text), f.wert) << f.text;
}

} // namespace
