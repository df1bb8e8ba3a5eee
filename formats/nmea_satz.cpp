#include "formats/nmea_satz.h"

namespace formats {

namespace {
constexpr std::string_view talker[] = {"GP", "GN", "GL", "GA", "GB", "BD"};
}

std::string_view nmea_satzart(std::string_view name) {
    if (name.size() != 5) return {};
    const std::string_view art = name.substr(2, 3);
    if (art != "RMC" && art != "GGA") return {};
    for (std::string_view t : talker)
        if (name.starts_with(t)) return art;
    return {};
}

std::string_view fix_zeit(std::string_view t) {
    const size_t punkt = t.find('.');
    return punkt == std::string_view::npos ? t : t.substr(0, punkt);
}

} // namespace formats
