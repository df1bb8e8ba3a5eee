/*
 * Checks dates held as a double: whole days counted from 1899-12-30, with the time of day as the
 * fraction. Serials are built from parts, taken apart again, turned into Unix seconds and back,
 * and written as text by pattern. Rounding to the second and the special form of negative dates
 * run through all of these, so the same moments are tried from several sides. The clock and the
 * locale are shared state: a test that changes them must put them back, by a scope object or by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/date.h"
#include "platform/locale.h"

using namespace platform;

// Months and days outside their range carry over: month 25 of 2005 is 24 months after January
// 2005, hence January 2007, and February 30 of 2004 is one day past the 29th, hence March 1.
TEST(Date, DateSerialDayNumbers) {
    struct Case {
        int y, m, d;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0},
        {1899, 12, 31, 1},
        {1900, 1, 1, 2},
        {1899, 12, 29, -1},
        {1989, 12, 31, 32873}, // the program's time base
        {2000, 2, 29, 36585},
        {2000, 3, 1, 36586},
        {1970, 1, 1, 25569},
        // normalisation
        {2005, 13, 1, 38718},  // 2006-01-01
        {2006, 0, 31, 38717},  // month 0 is December of the year before
        {2005, 4, 0, 38442},   // day 0 is the last day of the month before (2005-03-31)
        {2009, 11, 0, 40117},  // 2009-10-31
        {2005, 1, -1, 38351},  // 2004-12-30
        {2005, -1, 1, 38292},  // 2004-11-01
        {2005, 25, 1, 39083},  // 2007-01-01
        {2004, 2, 30, 38047},  // 2004-03-01 (leap year)
    };
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(DateSerial(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Date, PartsOfADate) {
    Date d = DateSerial(2005, 3, 27) + TimeSerial(1, 2, 3);
    EXPECT_EQ(Year(d), 2005);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 27);
    EXPECT_EQ(Hour(d), 1);
    EXPECT_EQ(Minute(d), 2);
    EXPECT_EQ(Second(d), 3);
    // Weekdays run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(Weekday(d), 1); // a Sunday
    EXPECT_EQ(Weekday(0), 7); // 1899-12-30 was a Saturday
    EXPECT_EQ(Weekday(1), 1);
    // Day -1 is a Friday. A plain remainder of a negative number would be negative, so days before
    // the start need care.
    EXPECT_EQ(Weekday(-1), 6);
    EXPECT_EQ(Weekday(DateSerial(2009, 11, 1)), 1);
    EXPECT_EQ(Weekday(DateSerial(1600, 1, 1)), 7);
}

TEST(Date, TimeIsRoundedToTheSecond) {
    // 23:59:59.6 is the next day at 00:00:00
    Date d = DateSerial(2004, 12, 31) + (86399.6 / 86400.0);
    // 86399.6 seconds round to 86400, a full day, so the carry must reach the day, the month and
    // the year.
    EXPECT_EQ(Year(d), 2005);
    EXPECT_EQ(Month(d), 1);
    EXPECT_EQ(Day(d), 1);
    EXPECT_EQ(Hour(d), 0);
    EXPECT_EQ(Second(d), 0);
    // time values built from seconds come back exactly
    for (int s : {0, 1, 59, 3599, 43200, 86399}) {
        // Most such fractions have no exact binary form and can lie a hair below the second;
        // cutting off instead of rounding could then lose one.
        Date t = 32873 + s / 86400.0;
        EXPECT_EQ(Hour(t) * 3600 + Minute(t) * 60 + Second(t), s) << s;
    }
    Date t = 32873 + 500000000 / 86400.0;
    // 500000000 seconds are 5787 days and 3200 seconds, which is 53:20 after midnight.
    EXPECT_EQ(FormatDate(t, "yyyy-mm-dd hh:mm:ss"), "2005-11-04 00:53:20");
}

TEST(Date, NegativeDatesCountTimeFromMidnight) {
    // -1.25: the day 1899-12-29, 06:00
    EXPECT_EQ(Year(-1.25), 1899);
    // The sign belongs to the day alone: -1 is the 29th, and the .25 still counts forward from its
    // midnight, giving 06:00.
    EXPECT_EQ(Month(-1.25), 12);
    EXPECT_EQ(Day(-1.25), 29);
    EXPECT_EQ(Hour(-1.25), 6);
    EXPECT_EQ(FormatDate(-1.25, "yyyy-mm-dd hh:mm"), "1899-12-29 06:00");
    // -0.5 and 0.5 are the same moment
    EXPECT_EQ(FormatDate(-0.5, "yyyy-mm-dd hh:mm"), "1899-12-30 12:00");
    // Day -2 is the 28th, and .75 of a day is 18:00.
    EXPECT_EQ(FormatDate(-2.75, "yyyy-mm-dd hh:mm"), "1899-12-28 18:00");
}

// The parts are simply added up and not wrapped at a day: 25 hours stay 25/24, and one hour less
// 30 minutes is half an hour.
TEST(Date, TimeSerialOverflowsAndNegatives) {
    EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(TimeSerial(0, 90, 0), 1.5 / 24);
    EXPECT_DOUBLE_EQ(TimeSerial(25, 0, 0), 25.0 / 24);
    EXPECT_DOUBLE_EQ(TimeSerial(1, -30, 0), 0.5 / 24);
    EXPECT_DOUBLE_EQ(TimeSerial(0, 0, 86400), 1);
}

TEST(Date, UnixConversionRoundTrips) {
    // 25569 is the serial of 1970-01-01, where Unix time starts.
    EXPECT_DOUBLE_EQ(date_from_unix(0), 25569);
    EXPECT_DOUBLE_EQ(date_from_unix(86400 * 1.5), 25570.5);
    EXPECT_DOUBLE_EQ(unix_from_date(25569.25), 21600);
    // before 1899-12-30: the classic encoding of negative dates
    double s = unix_from_date(-1.25);
    // Day -1 begins 25570 days before 1970, and its quarter day adds 21600 seconds. Multiplying
    // -1.25 straight through would put the moment half a day too early.
    EXPECT_DOUBLE_EQ(s, (-25569.0 - 1) * 86400 + 21600);
    EXPECT_DOUBLE_EQ(date_from_unix(s), -1.25);
    // A tolerance is needed because a double counting days cannot hold every second exactly. -3e9
    // lies before 1899-12-30 and so takes the negative form both ways: it becomes about -9154.78.
    for (double x : {0.0, 1e9, -3e9, 123456.5})
        EXPECT_NEAR(unix_from_date(date_from_unix(x)), x, 1e-4) << x;
}

TEST(Date, NowIsNearTheSystemClock) {
    Date u = NowUtc();
    EXPECT_GT(u, DateSerial(2020, 1, 1));
    // the local time differs from UTC by less than a day
    EXPECT_LT(std::fabs(NowLocal() - u), 1.0);
}

TEST(Date, AStandingClockGivesItsMomentUntilItEnds) {
    {
        // While this object lives, NowUtc and NowLocal take their moment from it instead of from
        // the machine.
        FesteUhr uhr(1623752430.25); // 2021-06-15 10:20:30.25 UTC
        const Date u = NowUtc();
        EXPECT_DOUBLE_EQ(u, DateSerial(2021, 6, 15) + (10 * 3600 + 20 * 60 + 30.25) / 86400);
        // A second reading gives the identical value, as this clock does not run on.
        EXPECT_EQ(NowUtc(), u);
        // The local time is that moment in the system's zone.
        std::time_t t = 1623752430;
        std::tm lokal{};
        localtime_r(&t, &lokal);
        // tm_gmtoff is the offset in seconds east of UTC valid at that moment, summer time
        // included, so the test holds in any zone.
        EXPECT_DOUBLE_EQ(NowLocal(), u + static_cast<double>(lokal.tm_gmtoff) / 86400);
        // The moment can be moved while the clock stands; the next reading follows it.
        uhr.sekunden += 86400;
        EXPECT_DOUBLE_EQ(NowUtc(), u + 1);
    }
    // The machine's clock again, which is past both moments.
    EXPECT_GT(NowUtc(), DateSerial(2021, 6, 17));
}

TEST(Date, FormatPatterns) {
    // Month, day, hour, minute and second all differ, so a mixed-up field shows. mm means minutes
    // next to hours or seconds and the month elsewhere; y is the day of the year, 31 + 28 + 5 =
    // 64.
    Date d = DateSerial(2005, 3, 5) + TimeSerial(7, 8, 9);
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"hh:mm", "07:08"},
        {"h:mm", "7:08"},
        {"hh:mm:ss", "07:08:09"},
        {"h:mm:ss", "7:08:09"},
        {"dd.mm.", "05.03."},
        {"d.m.yy", "5.3.05"},
        {"yyyy-mm-dd", "2005-03-05"},
        {"mmm", "Mar"},
        {"dd-mmm-yyyy", "05-Mar-2005"},
        {"mmmm", "March"},
        {"ddd dddd", "Sat Saturday"},
        {"hh:nn", "07:08"},
        {"mm:ss", "08:09"},
        {"y", "64"},
        {"HH:MM", "07:08"},
        {"h:mm AM/PM", "7:08 AM"},
        {"hh \"Uhr\"", "07 Uhr"},
        {"\\d\\d d", "dd 5"},
    };
    for (auto& c : cases) EXPECT_EQ(FormatDate(d, c.pattern), c.expected) << c.pattern;
    Date pm = DateSerial(2005, 3, 5) + TimeSerial(12, 30, 0);
    EXPECT_EQ(FormatDate(pm, "h:mm am/pm"), "12:30 pm");
    // Half a day after 12:30 is 00:30, which the twelve-hour clock writes as 12:30 A. The marker
    // takes its length and case from the pattern.
    EXPECT_EQ(FormatDate(pm + 0.5, "h:mm A/P"), "12:30 A");
    EXPECT_EQ(FormatDate(pm + 0.125, "h:mm AM/PM"), "3:30 PM");
}

TEST(Date, DurationTimeOfDay) {
    // the time of day of 93900 seconds (one day, 2:05)
    EXPECT_EQ(FormatDate(93900 / 86400.0, "hh:mm"), "02:05");
    EXPECT_EQ(FormatDate(3900 / 86400.0, "h:mm"), "1:05");
    EXPECT_EQ(FormatDate(0, "h:mm"), "0:00");
    // Whole days drop out, so exactly one day shows as midnight and not as 24:00:00.
    EXPECT_EQ(FormatDate(86400 / 86400.0, "hh:mm:ss"), "00:00:00");
}

TEST(Date, SystemTexts) {
    Date d = DateSerial(2005, 10, 30) + TimeSerial(1, 0, 5);
    EXPECT_EQ(short_date_text(d), "2005-10-30");
    EXPECT_EQ(short_time_text(d), "01:00");
    EXPECT_EQ(long_time_text(d), "01:00:05");
    EXPECT_EQ(general_date_text(d), "2005-10-30 01:00:05");
    // At midnight the time is left out, and on day 0 the date is. The value 0 is both and shows
    // the time, so the text is not empty.
    EXPECT_EQ(general_date_text(DateSerial(2005, 10, 30)), "2005-10-30");
    EXPECT_EQ(general_date_text(TimeSerial(13, 5, 0)), "13:05:00");
    EXPECT_EQ(general_date_text(0), "00:00:00");
    // half a second before midnight rounds to the next day's date alone
    EXPECT_EQ(general_date_text(DateSerial(2005, 10, 30) + 86399.7 / 86400), "2005-10-31");
}

TEST(Date, GarbageValuesDoNotCrash) {
    const double inf = std::numeric_limits<double>::infinity();
    // No results are compared, since these values are no real dates; the calls must merely return
    // without an exception.
    for (double v : {std::nan(""), inf, -inf, 1e300, -1e300}) {
        EXPECT_NO_THROW(FormatDate(v, "yyyy-mm-dd hh:mm:ss")) << v;
        EXPECT_NO_THROW(Weekday(v)) << v;
        EXPECT_NO_THROW(date_from_unix(v * 86400)) << v;
    }
}

// A date the user types: the short date form always, the user's own form too (here the
// German one), with an optional time; anything else, and days beyond their month, refused.
TEST(DateRecognize, TheUsersOwnFormBesideTheShortForm) {
    const platform::Locale vorher = platform::locale();
    // The locale is shared by the whole program, hence the copy above and its return at the end.
    platform::locale().datum_folge = "dmy";
    platform::locale().datum_trenn = '.';
    const platform::Date tag = platform::DateSerial(2024, 6, 15);
    const platform::Date mit_zeit = tag + platform::TimeSerial(12, 38, 0);
    struct Fall {
        const char* text;
        bool gelesen;
        platform::Date d;
    };
    // The year may have two digits, 24 being 2024, or four, but not three. A slash is refused
    // because the separator is set to a dot, and June 31, month 13 and hour 25 are out of range.
    for (const Fall& f : {Fall{"15.06.2024 12:38:00", true, mit_zeit}, Fall{"15.6.24 12:38", true, mit_zeit},
                          Fall{"2024-06-15 12:38:00", true, mit_zeit}, Fall{" 15.06.2024 ", true, tag},
                          Fall{"31.06.2024", false, 0}, Fall{"15.13.2024", false, 0}, Fall{"15.06.202", false, 0},
                          Fall{"15/06/2024", false, 0}, Fall{"15.06.2024 25:00", false, 0},
                          Fall{"15.06.2024x", false, 0}, Fall{"", false, 0}}) {
        SCOPED_TRACE(f.text);
        // No case expects -1 as a date, so it shows that a refused text leaves the caller's value
        // untouched.
        platform::Date d = -1;
        EXPECT_EQ(platform::date_recognize_user(f.text, d), f.gelesen);
        EXPECT_DOUBLE_EQ(d, f.gelesen ? f.d : -1);
    }
    // The short date form alone takes no other.
    platform::Date d = -1;
    // The German order is still set here, so the refusal shows that this function does not look at
    // it.
    EXPECT_FALSE(platform::date_recognize("15.06.2024 12:38:00", d));
    platform::locale() = vorher;
}
