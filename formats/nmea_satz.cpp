#include "formats/nmea_satz.h"

#include <cstdint>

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

bool nmea_pruefsumme_ok(std::string_view rumpf, bool pflicht) {
    const size_t stern = rumpf.find('*');
    if (stern == std::string_view::npos) return !pflicht;
    if (stern + 3 != rumpf.size()) return false;
    uint8_t x = 0;
    for (size_t i = 0; i < stern; ++i) x ^= static_cast<uint8_t>(rumpf[i]);
    const auto ziffer = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    const int h = ziffer(rumpf[stern + 1]), l = ziffer(rumpf[stern + 2]);
    return h >= 0 && l >= 0 && h * 16 + l == x;
}

} // namespace formats
