#pragma once
// Times, dates and time zones of the program's time values (seconds since 1989-12-31 UTC).
// 0 and 2147483647 mean "no time"; a negative value or one whose remainder by 86400 is 0 or 1
// is a date without a time of day.
#include <cstdint>
#include <string>
#include "platform/date.h"

namespace app {

// The day number of 1989-12-31 in the platform date type (days since 1899-12-30).
inline constexpr int32_t zeit_basis = 32873;

// The stored value that says "no time" besides 0.
inline constexpr int32_t keine_zeit = 2147483647;
// True when t is a moment in time: not 0, not keine_zeit and not a date without a time of
// day (a negative value). Speeds, durations and time differences use only such times.
inline constexpr bool has_time(int32_t t) { return t > 0 && t != keine_zeit; }

// Local date and time text of t. mode 0 and 3: short date, blank, short time; 1 and 4: short
// date; 2: general date; modes 3 and 4 read a negative t as a time before 1989-12-31.
std::string time_text(int32_t t, int16_t mode);
// General date text of t, local unless utc.
std::string date_text(int32_t t, bool utc);
// What kind of value t is (no time, date only, UTC time).
std::string time_kind_text(int32_t t);

// The local date and time of t (platform date type), by the list's time-zone rule.
platform::Date time_to_local(int32_t t);

// Whether a time-zone rule can be one: its offset from UTC in hours (the first word, before
// summer time adds its hour) lies within 24 hours either way. A word that is no number is the
// offset 0. A rule beyond counts as absent as a whole, as an empty one.
bool zeitzone_regel_gilt(const std::string& regel);
// A rule as it reads, the form in which it is shown and kept: its offset as the evaluation
// takes it, written with a sign and a point ("+0", "-5", "+5.5"), then its other words as typed
// (runs of blanks as one). "" for an empty rule and one that cannot be one (see
// zeitzone_regel_gilt).
std::string zeitzone_regel_form(const std::string& regel);

// The offset (in days) to add to the UTC date d for local time by the list's rule
// state().zeitzone_liste; explain shows the rule's meaning in a message box. A rule that
// cannot be one is taken as an empty rule.
platform::Date zeitzone(platform::Date d, bool explain);

// "dd-MMM-yy hh:mm[:ss][AM|PM]" to a time value (no zone shift); 0 when unreadable.
int32_t datum_text_sek(const std::string& s);
// "MM/DD/YYYY hh:mm[:ss]" to a time value; 0 when the month is not 1 to 12.
int32_t datum_mdy_sek(const std::string& s);
// Decimal hours as "hh:mm " (minutes rounded, with a trailing blank).
std::string std_min_text(float h);

} // namespace app
