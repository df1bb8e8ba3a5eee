#include "gps/clock.h"

#include "gps/fields.h"
#include "gps/link.h"
#include "platform/date.h"

namespace gps {

namespace {

constexpr int16_t cmd_transfer_time = 5;
constexpr int16_t pid_date_time_data = 14;

// Days from 1970-01-01 of a date of the Gregorian calendar.
bool schaltjahr(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monatstage(int y, int m) {
    static const int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && schaltjahr(y) ? 29 : tage[m - 1];
}

} // namespace

int32_t datum_zeit_sekunden(const std::string& r) {
    // Frame bytes (from 1): 4 month, 5 day, 6-7 year, 8 hour (low byte), 10 minute, 11 second.
    if (r.size() < 11) return 0;
    const auto b = [&r](size_t pos) { return static_cast<int>(static_cast<uint8_t>(r[pos - 1])); };
    const int monat = b(4), tag = b(5), stunde = b(8), minute = b(10), sekunde = b(11);
    const int jahr = static_cast<uint16_t>(str_int(std::string_view(r).substr(5)));
    // A date the calendar does not have would give a time far from the receiver's.
    if (monat < 1 || monat > 12 || tag < 1 || tag > monatstage(jahr, monat) || stunde > 23 || minute > 59 ||
        sekunde > 59)
        return 0;
    const int64_t s = (int64_t{platform::days_from_civil(jahr, monat, tag)} - platform::days_from_civil(1989, 12, 31)) * 86400 +
                      stunde * 3600 + minute * 60 + sekunde;
    if (s < INT32_MIN || s > INT32_MAX) return 0;
    return static_cast<int32_t>(s);
}

int32_t garmin_time() {
    const std::string r = garmin_comm(pid_command_data, cmd_transfer_time, pid_date_time_data, false);
    if (r.empty()) return 0;
    // Acknowledged like every packet of the receiver, with the id as it arrived.
    if (r.size() >= 2) garmin_comm(pid_ack, static_cast<int16_t>(static_cast<uint8_t>(r[1])), nur_senden, false);
    return datum_zeit_sekunden(r);
}

} // namespace gps
