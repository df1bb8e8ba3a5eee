// Times, dates and time zones.
#include "app/times.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace app {

namespace {

platform::Date day_of(double t) { return zeit_basis + t / 86400.0; }

// Remainder with the sign of the dividend, as the integer Mod does.
int32_t mod86400(int32_t t) { return t % 86400; }

// The blank-separated words of a rule (runs of blanks count as one).
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) w.push_back(s.substr(i, j - i));
        i = j;
    }
    return w;
}

// The Sunday that a rule word names in the given year; false when its month is not 1 to 12.
bool rule_sunday(const std::string& word, int year, platform::Date& day) {
    if (word.empty()) return false;
    double m = platform::round_half_even(platform::Val(word.substr(1)));
    if (m < 1 || m > 12) return false;
    int month = static_cast<int>(m);
    char letter = static_cast<char>(platform::ucase_char(static_cast<unsigned char>(word[0])));
    if (letter == 'L') {
        // Day 0 of the following month is the last day of this one. From there it goes back to the
        // Sunday: a last day that is a Wednesday (4) gives x - 3, a Sunday (1) gives x itself.
        platform::Date x = platform::DateSerial(year, month + 1, 0);
        day = x - platform::Weekday(x) + 1;
        return true;
    }
    platform::Date x = platform::DateSerial(year, month, 1);
    int w = platform::Weekday(x);
    // With the 1st a Wednesday (w = 4) the default gives the 5th, S the 12th and T the 19th. A 1st
    // that is a Sunday needs its own case, since x + 8 - w would skip it and give the 8th.
    switch (letter) {
    case 'S': day = (w == 1) ? x + 7 : x + 15 - w; break;
    case 'T': day = (w == 1) ? x + 14 : x + 22 - w; break;
    default: day = (w == 1) ? x : x + 8 - w; break;
    }
    return true;
}

// An hour offset as its float reads: seven significant digits, 0 without a sign.
double offset_wert(float h) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(h), std::chars_format::general, 7);
    double v = 0;
    std::from_chars(buf, r.ptr, v);
    // -0 compares equal to 0 and leaves as plain 0, so that no text reads "+-0".
    return v == 0 ? 0.0 : v;
}

// An hour offset as "+1", "-5", "+5.5" (decimal separator of the locale).
std::string offset_text(float h) {
    const double v = offset_wert(h);
    std::string s = platform::CStr(v);
    return v >= 0 ? "+" + s : s;
}

// The offset of a rule's first word in hours; 0 for a rule without words or a word that is no
// number.
double regel_offset(const std::vector<std::string>& w) { return w.empty() ? 0.0 : platform::Val(w[0]); }

// Fills the cache for one rule and year. valid is set first and kind starts at 0, so a rule with
// an unreadable summer-time word keeps its offset, has no summer time and shows its message once,
// not at each conversion, until the rule or the year changes.
void zeitzone_compute(AppState::ZeitzoneCache& zz, const std::string& rule, int year) {
    zz.valid = true;
    zz.rule = rule;
    zz.year = year;
    zz.kind = 0;
    std::vector<std::string> w = words(rule);
    if (!zeitzone_regel_gilt(rule)) w.clear();
    zz.offset = static_cast<float>(regel_offset(w));
    if (w.size() < 2) return;
    platform::Date start = 0, end = 0;
    if (!rule_sunday(w[1], year, start)) {
        platform::MsgBox(res_txt(1830, w[1]), platform::vbCritical);
        return;
    }
    std::string end_word = w.size() > 2 ? w[2] : std::string();
    if (!rule_sunday(end_word, year, end)) {
        platform::MsgBox(res_txt(1830, end_word), platform::vbCritical);
        return;
    }
    // 1 when summer time lies within the year, -1 when it runs over the turn of the year, as in
    // the southern hemisphere.
    zz.kind = start < end ? 1 : -1;
    zz.start_day = start;
    zz.end_day = end;
    // The switch happens at 02:00 local standard time; in UTC that is 00:00 minus
    // (offset - 2) hours. The offset is taken exactly so that half-hour zones switch on time.
    double shift = (static_cast<double>(zz.offset) - 2.0) / 24.0;
    // For offset 1 the shift is -1/24, so both switches fall at 01:00 UTC: 02:00 standard time at
    // the start, 03:00 summer time at the end.
    zz.start = start - shift;
    zz.end = end - shift;
}

// IsNumeric-like reading of a short field: blanks around, an optional sign, digits.
bool field_number(const std::string& s, int& n) {
    size_t i = 0, e = s.size();
    while (i < e && s[i] == ' ') ++i;
    while (e > i && s[e - 1] == ' ') --e;
    if (i == e) return false;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') {
        neg = s[i] == '-';
        ++i;
    }
    if (i == e) return false;
    int v = 0;
    for (size_t k = i; k < e; ++k) {
        if (s[k] < '0' || s[k] > '9') return false;
        v = v * 10 + (s[k] - '0');
    }
    n = neg ? -v : v;
    return true;
}

bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

// An empty rule has offset 0 and passes. The summer-time words are not looked at here;
// zeitzone_compute reports those it cannot read.
bool zeitzone_regel_gilt(const std::string& regel) {
    const double h = regel_offset(words(regel));
    return std::isfinite(h) && std::fabs(h) <= 24.0;
}

std::string zeitzone_regel_form(const std::string& regel) {
    if (!zeitzone_regel_gilt(regel)) return std::string();
    const std::vector<std::string> w = words(regel);
    if (w.empty()) return std::string();
    // The offset as the rule's evaluation reads it, with a point.
    const double h = offset_wert(static_cast<float>(regel_offset(w)));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, h);
    std::string form = (h >= 0 ? "+" : "") + std::string(buf, r.ptr);
    // The summer-time words as typed.
    for (size_t i = 1; i < w.size(); ++i) form += " " + w[i];
    return form;
}

platform::Date zeitzone(platform::Date d, bool explain) {
    AppState& st = state();
    AppState::ZeitzoneCache& zz = st.zz;
    int year = platform::Year(d);
    if (!zz.valid || zz.year != year || zz.rule != st.zeitzone_liste)
        zeitzone_compute(zz, st.zeitzone_liste, year);

    // start and end are UTC like d. The start belongs to summer time and the end does not; with
    // kind -1 summer is the two outer parts of the year, hence the "or".
    bool summer = (zz.kind == 1 && zz.start <= d && d < zz.end) ||
                  (zz.kind == -1 && (d >= zz.start || d < zz.end));
    double hours = static_cast<double>(zz.offset) + (summer ? 1.0 : 0.0);

    if (explain) {
        std::string msg;
        if (zz.kind != 0) {
            msg = res_txt(1840, offset_text(zz.offset));
            // Text 1850 takes the message built so far, so the order counts: outside summer time
            // it gets the standard line alone, in summer time both lines.
            if (!summer) msg = res_txt(1850, msg);
            msg += "\r\n" + res_txt(1860, offset_text(zz.offset + 1.0f));
            if (summer) msg = res_txt(1850, msg);
            msg += "\r\n\r\n" + res_txt(1870, " " + std::to_string(zz.year),
                                        platform::FormatDate(zz.start_day, "dd.mm."),
                                        platform::FormatDate(zz.end_day, "dd.mm."));
        } else {
            msg = res_txt(1880, offset_text(zz.offset));
        }
        platform::MsgBox(msg, platform::vbExclamation, res_txt(1890));
    }
    return hours / 24.0;
}

platform::Date time_to_local(int32_t t) {
    platform::Date d = day_of(t);
    return d + zeitzone(d, false);
}

std::string time_text(int32_t t, int16_t mode) {
    if (t == 0 || t == keine_zeit) return res_txt(1590);
    // A date can be stored as the negative of its seconds: -86400 with mode 0 gives 1990-01-01,
    // without a zone shift.
    if (t < 0 && mode < 3) return platform::short_date_text(day_of(-static_cast<double>(t)));
    // The remainder of a negative t is 0 or less, so modes 3 and 4 need the separate test to reach
    // the zone shift.
    if (t < 0 || mod86400(t) > 1) {
        platform::Date d = day_of(t);
        d += zeitzone(d, false);
        switch (mode) {
        case 0:
        case 3: return platform::short_date_text(d) + " " + platform::short_time_text(d);
        case 1:
        case 4: return platform::short_date_text(d);
        case 2: return platform::general_date_text(d);
        default: return std::string();
        }
    }
    // Remainder 0 or 1 is a date only; adding the zone offset could move it to a neighbouring day.
    return platform::short_date_text(day_of(t));
}

std::string date_text(int32_t t, bool utc) {
    if (t == 0 || t == keine_zeit) return res_txt(1590);
    if (t < 0) return platform::short_date_text(day_of(-static_cast<double>(t)));
    platform::Date d = day_of(t);
    if (!utc) d += zeitzone(d, false);
    return platform::general_date_text(d);
}

std::string time_kind_text(int32_t t) {
    if (t == 0) return std::string();
    // Widened before the minus sign, because the lowest int32_t has no positive counterpart.
    if (t < 0) return res_txt(1600) + " (" + std::to_string(-static_cast<int64_t>(t) % 86400) + ")";
    switch (mod86400(t)) {
    case 0: return res_txt(1610);
    case 1: return res_txt(1620);
    default: return res_txt(1630);
    }
}

int32_t datum_text_sek(const std::string& s) {
    using platform::InStr;
    using platform::Mid;
    long d1 = InStr(s, "-");
    if (d1 < 3) return 0;
    long d2 = InStr(d1 + 1, s, "-");
    if (d2 < d1 + 4) return 0;
    long c = InStr(s, ":");
    if (c < 3) {
        c = InStr(d2 + 1, s, "-");
        if (c < 3) return 0;
    }
    int day = 0;
    if (!field_number(Mid(s, d1 - 2, 2), day) || day < 1 || day > 31) return 0;

    long p = platform::InStrText(1, state().monatsnamen, Mid(s, d1 + 1, 3));
    // Each name takes four characters in the list, so only a hit at 1, 5, 9 and so on starts one.
    // The remainder by 12 lets the list hold several sets of names: p = 57 gives 14, then 2, so
    // month 3.
    if (p == 0 || p % 4 != 1) return 0;
    int month = static_cast<int>(((p - 1) / 4) % 12) + 1;

    int year = 0;
    // In "05-MAR-24 10:30" y4 is "24 1", which is not all digits, so the two-digit reading below
    // applies.
    std::string y4 = Mid(s, d2 + 1, 4);
    std::string after = Mid(s, d2 + 5, 1);
    if (y4.size() == 4 && all_digits(y4) && (after.empty() || after == " ")) {
        // A four-digit year is taken as written, within the range of two-digit years.
        year = std::atoi(y4.c_str());
        if (year < 1980 || year > 2057) return 0;
    } else {
        int n = 0;
        if (!field_number(Mid(s, d2 + 1, 2), n) || n < 0) return 0;
        if (n <= 57) year = 2000 + n;
        else if (n < 80) return 0;
        else year = 1900 + n;
    }

    int hour = 0, minute = 0;
    if (!field_number(Mid(s, c - 2, 2), hour) || hour < 0 || hour > 23) return 0;
    if (!field_number(Mid(s, c + 1, 2), minute) || minute < 0 || minute > 59) return 0;
    // Without seconds 10 is used, so 00:00 has remainder 10 and time_text does not take it for a
    // date.
    int sec = 10;
    if (Mid(s, c + 3, 1) == ":") {
        if (!field_number(Mid(s, c + 4, 2), sec) || sec < 0 || sec > 59) sec = 0;
    }
    std::string tail = platform::Right(s, 2);
    if (tail == "AM" && hour == 12) hour = 0;
    if (tail == "PM" && hour < 12) hour += 12;

    platform::Date d = platform::DateSerial(year, month, day) + platform::TimeSerial(hour, minute, sec);
    // Days are fractions in a double, so the product can fall just under a whole second; a plain
    // cast would lose it.
    double v = platform::round_half_even((d - zeit_basis) * 86400.0);
    return static_cast<int32_t>(v);
}

int32_t datum_mdy_sek(const std::string& s) {
    int month = 0;
    if (!field_number(platform::Left(s, 2), month) || month < 1 || month > 12) return 0;
    static const std::string names = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    // Position 9 skips the first two digits of the year: "03/05/2024 10:30" becomes "05-MAR-24
    // 10:30", and datum_text_sek checks the rest.
    std::string t = platform::Mid(s, 4, 2) + "-" + names.substr((month - 1) * 3, 3) + "-" +
                    platform::Mid(s, 9);
    return datum_text_sek(t);
}

std::string std_min_text(float h) {
    // Round to whole minutes first, so that 1.999 hours is 02:00 and not 01:60.
    double v = static_cast<double>(h);
    bool neg = v < 0;
    // 1.999 gives 119.94, rounded to 120 minutes, which then splits into 2 and 0.
    double total = std::floor(std::fabs(v) * 60.0 + 0.5);
    double hours = std::floor(total / 60.0);
    double minutes = total - hours * 60.0;
    std::string s = platform::Format(hours, "00") + ":" + platform::Format(minutes, "00 ");
    // A value that rounds to nothing, such as -0.004, shows no minus sign.
    return neg && total > 0 ? "-" + s : s;
}

} // namespace app
