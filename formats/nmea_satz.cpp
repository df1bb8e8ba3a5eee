/*
 * Decides which NMEA sentences are read and whether their checksum and fields hold. The log reader
 * asks for the sentence kind first, then tests the checksum, and only then splits the line and
 * checks time, date and angles. No state is kept between calls; returned views point into the
 * caller's text and must not outlive it.
 */
#include "formats/nmea_satz.h"

#include <algorithm>
#include <cstdint>

#include "platform/date.h"
#include "platform/number.h"

namespace formats {

namespace {
constexpr std::string_view talker[] = {"GP", "GN", "GL", "GA", "GB", "BD"};

bool ziffer(char c) { return c >= '0' && c <= '9'; }

// Two digits from (0-based) of s as a number.
int zwei_ziffern(std::string_view s, size_t from) { return (s[from] - '0') * 10 + (s[from + 1] - '0'); }
} // namespace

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
    // "123519.00" and "123519" give the same key.
    return punkt == std::string_view::npos ? t : t.substr(0, punkt);
}

bool nmea_pruefsumme_ok(std::string_view rumpf, bool pflicht) {
    const size_t stern = rumpf.find('*');
    if (stern == std::string_view::npos) return !pflicht;
    // The "*" must stand third from the end, which also keeps both digit reads below inside the
    // view.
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

bool nmea_zeit_feld(std::string_view t, int& stunde, int& minute, int& sekunde) {
    stunde = minute = sekunde = 0;
    if (t.empty()) return true;
    if (t.size() < 6 || (t.size() > 6 && t[6] != '.')) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (i != 6 && !ziffer(t[i])) return false;
    stunde = zwei_ziffern(t, 0);
    minute = zwei_ziffern(t, 2);
    sekunde = zwei_ziffern(t, 4);
    return stunde < 24 && minute < 60 && sekunde < 60;
}

bool nmea_datum_feld(std::string_view d, int& jahr, int& monat, int& tag) {
    if (d.size() != 6 || !std::all_of(d.begin(), d.end(), ziffer)) return false;
    tag = zwei_ziffern(d, 0);
    monat = zwei_ziffern(d, 2);
    jahr = zwei_ziffern(d, 4);
    // Month 13 has to fail here: DateSerial would roll it into the next year with the day
    // unchanged.
    if (monat < 1 || monat > 12 || tag < 1) return false;
    // DateSerial rolls a missing day over: 31 April becomes 1 May, and 1 differs from 31.
    return platform::Day(platform::DateSerial(2000 + jahr, monat, tag)) == tag;
}

bool nmea_winkel_feld(std::string_view wert, std::string_view hemi, bool laenge) {
    const size_t grad_stellen = laenge ? 3 : 2;
    const char* hemis = laenge ? "EW" : "NS";
    if (hemi.size() != 1 || (hemi[0] != hemis[0] && hemi[0] != hemis[1])) return false;
    if (wert.size() <= grad_stellen) return false;
    const std::string_view grad = wert.substr(0, grad_stellen), minuten = wert.substr(grad_stellen);
    if (!std::all_of(grad.begin(), grad.end(), ziffer)) return false;
    size_t punkte = 0, stellen = 0;
    // Val would also take signs, blanks and exponents, so they are refused beforehand.
    for (char c : minuten) {
        if (c == '.') ++punkte;
        else if (ziffer(c)) ++stellen;
        else return false;
    }
    if (punkte > 1 || stellen == 0) return false;
    const double m = platform::Val(minuten);
    // The sum is tested, not the degrees alone: "9000.000" N passes, "9000.001" is beyond the
    // pole.
    return m < 60 && platform::Val(grad) + m / 60 <= (laenge ? 180 : 90);
}

} // namespace formats
