#pragma once
// The platform's date type: days since 1899-12-30 as a double, the fraction being the time
// of day. Proleptic Gregorian calendar; no time-zone involvement (the program shifts times
// by its own rules).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

using Date = double;

// DateSerial normalises like the classic function: month 13 is January of the next year,
// day 0 is the last day of the month before, negative days count back.
Date DateSerial(int year, int month, int day);
// A time of day as a fraction of a day; hours, minutes and seconds may overflow or be negative.
Date TimeSerial(int hour, int minute, int second);

// The parts of a date: the time of day is first rounded to the nearest second (so 23:59:59.6
// counts as 00:00:00 of the next day). As in the classic type, the integer part (toward zero)
// of a negative value is the day and its fraction the time after midnight: -1.25 is
// 1899-12-29 06:00.
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
// 1 = Sunday ... 7 = Saturday.
int Weekday(Date d);

// The current moment as a Date, in UTC and in the system's local time.
Date NowUtc();
Date NowLocal();

// The wall clock NowUtc and NowLocal read, in seconds since 1970-01-01 UTC; an empty
// function is the machine's own clock. Installs the clock and returns the previous one.
using Wanduhr = std::function<double()>;
Wanduhr set_wanduhr(Wanduhr uhr);

// A wall clock standing at one moment for the lifetime of the object (`sekunden`, seconds
// since 1970-01-01 UTC, may be moved on), so that readings taken at different moments are
// the same; the local time is that moment in the system's time zone.
class FesteUhr {
public:
    explicit FesteUhr(double sekunden);
    ~FesteUhr();
    FesteUhr(const FesteUhr&) = delete;
    FesteUhr& operator=(const FesteUhr&) = delete;

    double sekunden;

private:
    Wanduhr vorher_;
};

// Conversion to and from seconds since 1970-01-01 (same time scale, no zone shift).
Date date_from_unix(double seconds);
double unix_from_date(Date d);

// Date patterns: "yyyy", "yy", "mm" / "m" (month, or minutes after "h"/"hh" or before "ss"),
// "dd" / "d", "hh" / "h", "nn" / "n" (minutes), "ss" / "s", "mmm" (three-letter English
// month), "AM/PM"; every other character is literal ("dd.mm." gives "05.03.").
std::string FormatDate(Date d, std::string_view pattern);

// The system's fixed date and time texts (chosen once for the program, see README):
// short date "yyyy-mm-dd", short time "hh:mm", long time "hh:mm:ss".
std::string short_date_text(Date d);
std::string short_time_text(Date d);
std::string long_time_text(Date d);
// General date: date and long time; the date alone at 00:00:00 and the time alone when the
// date part is 0 (1899-12-30).
std::string general_date_text(Date d);

// The system's date recognition: a text in the short date form, optionally followed by a
// blank (or "T") and a time "hh:mm" or "hh:mm:ss", blanks around it allowed. False, d
// unchanged, for any other text or a day, month or time out of range.
bool date_recognize(std::string_view s, Date& d);
// A date the user typed: the short date form above, or the date form of the user's locale
// (platform::locale(): its order of day, month and year and its separator, a year of two or
// four digits), each with an optional time as above.
bool date_recognize_user(std::string_view s, Date& d);

// The proleptic Gregorian calendar by day numbers from 1970-01-01 (month 1 .. 12).
long days_from_civil(long y, int m, int d);
struct Civil {
    long y;
    int m;
    int d;
};
Civil civil_from_days(long z);

} // namespace platform
