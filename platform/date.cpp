/*
 * Converts between dates, calendar fields, Unix seconds and text. A date is a double counting days
 * from 1899-12-30, with the time of day in its fraction. The calendar fields, the weekday and the
 * formatted text take it apart through split, so they agree on the rounding to seconds. Calendar
 * arithmetic runs on days since 1970-01-01, shifted by kUnixEpochDay. Formatting turns a pattern
 * into tokens, kept per thread, and reading a text follows a given order of year, month and day.
 * The current time comes from a clock that can be replaced.
 */
#include "platform/date.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/locale.h"
#include "platform/text.h"

namespace platform {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
long days_from_civil(long y, int m, int d) {
    // The year is counted from March, so that a leap day is its last day; January and February
    // belong to the year before.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first to land in the era below.
    // An era is 400 years or 146097 days.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Five months from March on have 153 days, and the division spreads the 30s and 31s: for 1 May
    // it is (153 * 2 + 2) / 5 = 61, the days of March and April.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of days_from_civil, again with years that begin in March; day 0 gives 1970-01-01.
Civil civil_from_days(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, while without it 146000 / 365 would give
    // 400, outside the era.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

namespace {

// 1970-01-01 in days since 1899-12-30.
constexpr long kUnixEpochDay = 25569;

// The classic encoding: the integer part (toward zero) is the day, the fraction's distance
// from it is the time of day, also for negative values (-1.25 is 1899-12-29 06:00).
Date from_day_and_seconds(long day, double seconds) {
    double frac = seconds / 86400.0;
    return day >= 0 ? day + frac : day - frac;
}

// A date split into its day and the time of day rounded to the second.
struct Parts {
    long day;     // days since 1899-12-30
    long seconds; // 0..86399
};

// Far beyond any calendar the program shows; keeps the integer conversions defined.
constexpr double kMaxDays = 1e8;

Parts split(Date d) {
    // Infinite values and NaN read as day 0, midnight.
    if (!std::isfinite(d)) return {0, 0};
    d = std::clamp(d, -kMaxDays, kMaxDays);
    double day = std::trunc(d);
    // The distance from the whole day counts as time on either side of zero, so -0.5 and 0.5 are
    // both noon of day 0.
    double secs = std::floor(std::fabs(d - day) * 86400.0 + 0.5);
    Parts p{static_cast<long>(day), static_cast<long>(secs)};
    // From half a second before midnight on, the rounding reaches 86400 and must carry into the
    // next day. This holds for negative dates too: -1.999999 becomes day 0 at 00:00:00.
    if (p.seconds >= 86400) {
        p.seconds -= 86400;
        ++p.day;
    }
    return p;
}

Civil civil(Date d) { return civil_from_days(split(d).day - kUnixEpochDay); }

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string two(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

enum class Kind { Literal, Year4, Year2, DayOfYear, Month, Month2, MonthAbbr, MonthName, Day, Day2,
                  DayAbbr, DayName, Hour, Hour2, Minute, Minute2, Second, Second2, AmPm };

struct Tok {
    Kind kind;
    std::string text; // literal text, or the AM/PM marker as written
};

// Only s is converted to capitals, so w must be given in capitals. i must not exceed s.size(), or
// the subtraction wraps.
bool starts_with_nocase(std::string_view s, size_t i, std::string_view w) {
    if (s.size() - i < w.size()) return false;
    for (size_t k = 0; k < w.size(); ++k)
        if (ucase_char(static_cast<unsigned char>(s[i + k])) != static_cast<unsigned char>(w[k])) return false;
    return true;
}

size_t run_length(std::string_view s, size_t i, char upper) {
    size_t k = i;
    while (k < s.size() && ucase_char(static_cast<unsigned char>(s[k])) == static_cast<unsigned char>(upper)) ++k;
    return k - i;
}

// Splits a pattern in two passes: the first turns runs of letters, in either case, into fields and
// everything else into literal text, the second decides which m runs are minutes. "hh:mm" becomes
// Hour2, ":" and Minute2.
std::vector<Tok> tokenize(std::string_view p) {
    std::vector<Tok> out;
    auto literal = [&](std::string_view t) {
        if (!out.empty() && out.back().kind == Kind::Literal) out.back().text += t;
        else out.push_back({Kind::Literal, std::string(t)});
    };
    size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        unsigned char u = ucase_char(static_cast<unsigned char>(c));
        if (c == '"') {
            size_t end = p.find('"', i + 1);
            // An unclosed quote takes the rest of the pattern; i then passes the end, which stops
            // the loop.
            if (end == std::string_view::npos) end = p.size();
            literal(p.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\') {
            // The next character is literal even if it is a field letter; a backslash at the very
            // end gives nothing.
            if (i + 1 < p.size()) literal(p.substr(i + 1, 1));
            i += 2;
        } else if (starts_with_nocase(p, i, "AM/PM") || starts_with_nocase(p, i, "A/P")) {
            // Taken as a whole, so that the M's of the marker are not read as months.
            size_t n = starts_with_nocase(p, i, "AM/PM") ? 5 : 3;
            out.push_back({Kind::AmPm, std::string(p.substr(i, n))});
            i += n;
        } else if (u == 'Y') {
            size_t n = run_length(p, i, 'Y');
            // A run is used up in pieces of four, two and one: "yyy" gives a two-digit year
            // followed by the day of the year.
            for (size_t k = n; k > 0;) {
                if (k >= 4) { out.push_back({Kind::Year4, ""}); k -= 4; }
                else if (k >= 2) { out.push_back({Kind::Year2, ""}); k -= 2; }
                else { out.push_back({Kind::DayOfYear, ""}); k -= 1; }
            }
            i += n;
        } else if (u == 'M') {
            size_t n = run_length(p, i, 'M');
            Kind k = n >= 4 ? Kind::MonthName : n == 3 ? Kind::MonthAbbr : n == 2 ? Kind::Month2 : Kind::Month;
            out.push_back({k, ""});
            i += n;
        } else if (u == 'D') {
            size_t n = run_length(p, i, 'D');
            Kind k = n >= 4 ? Kind::DayName : n == 3 ? Kind::DayAbbr : n == 2 ? Kind::Day2 : Kind::Day;
            out.push_back({k, ""});
            i += n;
        } else if (u == 'H' || u == 'N' || u == 'S') {
            size_t n = run_length(p, i, static_cast<char>(u));
            bool wide = n >= 2;
            Kind k = u == 'H' ? (wide ? Kind::Hour2 : Kind::Hour)
                   : u == 'N' ? (wide ? Kind::Minute2 : Kind::Minute)
                              : (wide ? Kind::Second2 : Kind::Second);
            out.push_back({k, ""});
            i += n;
        } else {
            literal(p.substr(i, 1));
            ++i;
        }
    }
    // "m" / "mm" right after an hour or right before a second means minutes.
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k].kind != Kind::Month && out[k].kind != Kind::Month2) continue;
        // Literals are skipped on both sides, so separators don't matter. In "dd.mm hh:mm" the
        // first mm has a day before it and an hour after it and stays the month; the second
        // follows an hour and becomes minutes. An AM/PM marker counts as a field and ends the
        // search.
        auto prev = [&]() -> const Tok* {
            for (size_t j = k; j-- > 0;)
                if (out[j].kind != Kind::Literal) return &out[j];
            return nullptr;
        }();
        auto next = [&]() -> const Tok* {
            for (size_t j = k + 1; j < out.size(); ++j)
                if (out[j].kind != Kind::Literal) return &out[j];
            return nullptr;
        }();
        bool minute = (prev && (prev->kind == Kind::Hour || prev->kind == Kind::Hour2)) ||
                      (next && (next->kind == Kind::Second || next->kind == Kind::Second2));
        if (minute) out[k].kind = out[k].kind == Kind::Month ? Kind::Minute : Kind::Minute2;
    }
    return out;
}

} // namespace

// Months and days out of range carry over: month 0 of 2024 is December 2023, and 31 February 2023
// is 3 March 2023.
Date DateSerial(int year, int month, int day) {
    long y = year;
    long m0 = static_cast<long>(month) - 1; // months from January of `year`
    // Rounds down for negative months as well: month 0 gives m0 = -1 and -((11 + 1) / 12) = -1
    // year, then the remainder makes it month 12.
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    int m = static_cast<int>(((m0 % 12) + 12) % 12) + 1;
    long days = days_from_civil(y, m, 1) + kUnixEpochDay + static_cast<long>(day) - 1;
    return static_cast<Date>(days);
}

// The total is not wrapped at a day: 25 hours give a little more than 1, so adding it to a date
// moves on to the next day.
Date TimeSerial(int hour, int minute, int second) {
    long total = static_cast<long>(hour) * 3600 + static_cast<long>(minute) * 60 + second;
    return total / 86400.0;
}

// These functions go through split, so a time less than half a second before midnight belongs to
// the next day in each of them.
int Year(Date d) { return static_cast<int>(civil(d).y); }
int Month(Date d) { return civil(d).m; }
int Day(Date d) { return civil(d).d; }
int Hour(Date d) { return static_cast<int>(split(d).seconds / 3600); }
int Minute(Date d) { return static_cast<int>(split(d).seconds / 60 % 60); }
int Second(Date d) { return static_cast<int>(split(d).seconds % 60); }

int Weekday(Date d) {
    long day = split(d).day; // day 0, 1899-12-30, was a Saturday
    // Sunday is 1 and Saturday 7: day 0 gives 6 + 1 = 7. The second remainder lifts negative ones:
    // day -7 gives -1, then 6, and so 7 again.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

Date date_from_unix(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    // Keeps the conversion to long below defined for huge inputs.
    seconds = std::clamp(seconds, -kMaxDays * 86400.0, kMaxDays * 86400.0);
    // Rounding down keeps the rest from being negative before 1970: -1 second is day -1 with 86399
    // seconds left, so 1969-12-31 23:59:59.
    double day = std::floor(seconds / 86400.0);
    double rest = seconds - day * 86400.0;
    return from_day_and_seconds(static_cast<long>(day) + kUnixEpochDay, rest);
}

double unix_from_date(Date d) {
    double day = std::trunc(d);
    // The fraction counts forward from the day for negative dates too, as from_day_and_seconds
    // wrote it.
    double frac = std::fabs(d - day);
    return (day - kUnixEpochDay) * 86400.0 + frac * 86400.0;
}

namespace {
Wanduhr& wanduhr() {
    static Wanduhr u;
    return u;
}
double wanduhr_sekunden() {
    // An installed clock gives seconds since 1970 in UTC, like the system clock it stands in for.
    if (wanduhr()) return wanduhr()();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
} // namespace

// Hands back the earlier clock so that the caller can restore it; an empty one brings back the
// system clock. There is no lock, so no other thread may ask for the time during the exchange.
Wanduhr set_wanduhr(Wanduhr uhr) {
    Wanduhr vorher = std::move(wanduhr());
    wanduhr() = std::move(uhr);
    return vorher;
}

FesteUhr::FesteUhr(double s) : sekunden(s) {
    // The clock reads the member at each call, so a changed sekunden takes effect at once. It
    // holds this, so the object must stay in place while installed.
    vorher_ = set_wanduhr([this] { return sekunden; });
}

// Nested fixed clocks must end in reverse order, or an ended one would be put back.
FesteUhr::~FesteUhr() { set_wanduhr(std::move(vorher_)); }

Date NowUtc() { return date_from_unix(wanduhr_sekunden()); }

Date NowLocal() {
    const double secs = wanduhr_sekunden();
    // A bare cast would round toward zero and give the wrong second before 1970.
    const std::time_t t = static_cast<std::time_t>(std::floor(secs));
    std::tm local{};
    localtime_r(&t, &local);
    // The offset is the one in force at this moment, daylight saving included; the fraction of the
    // second is kept.
    return date_from_unix(secs + static_cast<double>(local.tm_gmtoff));
}

namespace {

// The tokens of a pattern, taken apart once per thread: the few patterns in use are
// formatted for every row of a long list.
const std::vector<Tok>& tokens_of(std::string_view pattern) {
    // One cache per thread needs no lock. A returned reference outlives later insertions but not
    // the clearing below, so it must be used before another pattern is asked for.
    thread_local std::unordered_map<std::string, std::vector<Tok>> cache;
    auto it = cache.find(std::string(pattern));
    if (it != cache.end()) return it->second;
    // Patterns built from data could grow the cache without end; start afresh then.
    if (cache.size() >= 1024) cache.clear();
    return cache.emplace(std::string(pattern), tokenize(pattern)).first->second;
}

} // namespace

std::string FormatDate(Date d, std::string_view pattern) {
    const Parts p = split(d);
    const Civil c = civil_from_days(p.day - kUnixEpochDay);
    const long hour = p.seconds / 3600, minute = p.seconds / 60 % 60, second = p.seconds % 60;
    const int wd = Weekday(d);
    const std::vector<Tok>& toks = tokens_of(pattern);
    // A marker at any place in the pattern turns the hours before it to twelve-hour form too, so
    // it is looked for before output starts. Hour 0 becomes 12 and 13 becomes 1.
    bool twelve = false;
    for (auto& t : toks)
        if (t.kind == Kind::AmPm) twelve = true;
    long h = hour;
    if (twelve) {
        h = hour % 12;
        if (h == 0) h = 12;
    }
    std::string out;
    for (auto& t : toks) {
        switch (t.kind) {
        case Kind::Literal: out += t.text; break;
        case Kind::Year4: out += std::to_string(c.y); break;
        // Negative years are brought into 0 .. 99 as well: -5 gives 95.
        case Kind::Year2: out += two(((c.y % 100) + 100) % 100); break;
        case Kind::DayOfYear:
            // The distance from 1 January plus one: 1 February gives 32.
            out += std::to_string(days_from_civil(c.y, c.m, c.d) - days_from_civil(c.y, 1, 1) + 1);
            break;
        case Kind::Month: out += std::to_string(c.m); break;
        case Kind::Month2: out += two(c.m); break;
        case Kind::MonthAbbr: out += std::string(kMonths[c.m - 1], 3); break;
        case Kind::MonthName: out += kMonths[c.m - 1]; break;
        case Kind::Day: out += std::to_string(c.d); break;
        case Kind::Day2: out += two(c.d); break;
        case Kind::DayAbbr: out += std::string(kDays[wd - 1], 3); break;
        case Kind::DayName: out += kDays[wd - 1]; break;
        case Kind::Hour: out += std::to_string(h); break;
        case Kind::Hour2: out += two(h); break;
        case Kind::Minute: out += std::to_string(minute); break;
        case Kind::Minute2: out += two(minute); break;
        case Kind::Second: out += std::to_string(second); break;
        case Kind::Second2: out += two(second); break;
        case Kind::AmPm: {
            // Uses the hour of 0 .. 23, since h may already be reduced to twelve hours.
            bool pm = hour >= 12;
            // The marker keeps the letter case it is written in ("am/pm" gives "am").
            bool lower = t.text[0] == 'a' || t.text[0] == 'p';
            std::string m = t.text.size() == 5 ? (pm ? "PM" : "AM") : (pm ? "P" : "A");
            out += lower ? LCase(m) : m;
            break;
        }
        }
    }
    return out;
}

std::string short_date_text(Date d) { return FormatDate(d, "yyyy-mm-dd"); }
std::string short_time_text(Date d) { return FormatDate(d, "hh:mm"); }
std::string long_time_text(Date d) { return FormatDate(d, "hh:mm:ss"); }

std::string general_date_text(Date d) {
    const Parts p = split(d);
    // Day 0 stands for a time without a date. It is tested before midnight is, so the value 0
    // gives 00:00:00.
    if (p.day == 0) return long_time_text(d);
    if (p.seconds == 0) return short_date_text(d);
    return short_date_text(d) + " " + long_time_text(d);
}

namespace {

// A date text of three numbers in the order `folge` ("ymd", "dmy", "mdy": year, month and day)
// joined by `trenn`, optionally followed by a blank (or "T") and a time "hh:mm" or
// "hh:mm:ss", blanks around it allowed. A year of two digits lies between 1930 and 2029;
// with `jahr4` only four-digit years are taken.
bool datum_lesen(std::string_view s, std::string_view folge, char trenn, bool jahr4, Date& d) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    size_t i = 0;
    // A run of 1 .. max digits at i as a number; -1 when there is none.
    auto zahl = [&s, &i](size_t min, size_t max) {
        size_t n = 0;
        int v = 0;
        while (i < s.size() && n < max && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        // i is not put back after too short a run; the text is refused in that case anyway.
        return n >= min ? v : -1;
    };
    auto zeichen = [&s, &i](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int y = -1, mo = -1, day = -1;
    for (size_t k = 0; k < folge.size(); ++k) {
        if (k > 0 && !zeichen(trenn)) return false;
        switch (folge[k]) {
        case 'y': {
            const size_t von = i;
            y = zahl(jahr4 ? 4 : 2, 4);
            // zahl also lets three digits through when short years are allowed; they are refused
            // here.
            if (y < 0 || (i - von != 2 && i - von != 4)) return false;
            // 29 becomes 2029 and 30 becomes 1930.
            if (i - von == 2) y += y < 30 ? 2000 : 1900;
            break;
        }
        case 'm': mo = zahl(1, 2); break;
        case 'd': day = zahl(1, 2); break;
        default: return false;
        }
    }
    if (y < 0 || mo < 1 || mo > 12 || day < 1 || day > 31) return false;
    // DateSerial carries surplus days into the next month, and the changed month gives them away:
    // 2023-02-30 becomes 2 March.
    Date r = DateSerial(y, mo, day);
    if (Month(r) != mo) return false; // the 31st of a shorter month
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T') return false;
        while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
        const int h = zahl(1, 2);
        if (h < 0 || h > 23 || !zeichen(':')) return false;
        const int mi = zahl(2, 2);
        if (mi < 0 || mi > 59) return false;
        int sec = 0;
        if (zeichen(':')) {
            sec = zahl(2, 2);
            if (sec < 0 || sec > 59) return false;
        }
        if (i != s.size()) return false;
        r += TimeSerial(h, mi, sec);
    }
    // Set only once the whole text has been accepted; on failure the caller's value stays as it
    // was.
    d = r;
    return true;
}

} // namespace

bool date_recognize(std::string_view s, Date& d) { return datum_lesen(s, "ymd", '-', true, d); }

bool date_recognize_user(std::string_view s, Date& d) {
    // The year-first form with hyphens comes first, so it reads the same under every locale. After
    // that the locale's order and separator apply, and two-digit years are allowed.
    if (date_recognize(s, d)) return true;
    const Locale& l = locale();
    return datum_lesen(s, l.datum_folge, l.datum_trenn, false, d);
}

} // namespace platform
