#pragma once
// Builds small JPEG files with an EXIF block for the photo tests: the TIFF block in Intel or
// Motorola order with IFD0 and an Exif sub-directory, optionally behind a JFIF and an XMP
// segment, followed by a little picture data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/date.h"

namespace fotobau {

// Seconds since 1989-12-31 00:00 of a date and time (UTC), and the EXIF text of such a
// moment (under the zone rule "+0" it is the photo's local time).
inline int32_t utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return static_cast<int32_t>((platform::DateSerial(y, mo, d) + platform::TimeSerial(h, mi, s) - 32873) * 86400.0 + 0.5);
}
inline std::string exif_zeit(int32_t t) { return platform::FormatDate(32873 + t / 86400.0, "yyyy:mm:dd hh:nn:ss"); }

struct Eintrag {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::string bytes;  // the values in the block's byte order (any length)
};

struct Jpeg {
    bool intel = true;
    bool jfif = false;          // a JFIF APP0 segment first
    bool xmp_davor = false;     // an XMP APP1 segment before the EXIF one
    std::vector<Eintrag> ifd0;
    std::vector<Eintrag> sub;   // non-empty: a pointer 0x8769 is appended to IFD0
    size_t bilddaten = 64;      // bytes of picture data after the start of scan
};

inline std::string u16(bool intel, uint32_t v) {
    std::string s(2, '\0');
    s[intel ? 0 : 1] = static_cast<char>(v & 0xFF);
    s[intel ? 1 : 0] = static_cast<char>(v >> 8 & 0xFF);
    return s;
}
inline std::string u32(bool intel, uint32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[intel ? k : 3 - k] = static_cast<char>(v >> (8 * k) & 0xFF);
    return s;
}
inline Eintrag ascii(uint16_t tag, const std::string& text) {
    return {tag, 2, static_cast<uint32_t>(text.size() + 1), text + std::string(1, '\0')};
}
inline Eintrag kurz(bool intel, uint16_t tag, uint32_t v) { return {tag, 3, 1, u16(intel, v) + std::string(2, '\0')}; }
inline Eintrag lang(bool intel, uint16_t tag, uint32_t v) { return {tag, 4, 1, u32(intel, v)}; }
inline Eintrag rational(bool intel, uint16_t tag, uint32_t z, uint32_t n) { return {tag, 5, 1, u32(intel, z) + u32(intel, n)}; }

// The TIFF block: header, IFD0, sub-directory, then the values that do not fit a field.
inline std::string tiff(const Jpeg& j) {
    const bool in = j.intel;
    std::vector<Eintrag> ifd0 = j.ifd0;
    if (!j.sub.empty()) ifd0.push_back({0x8769, 4, 1, std::string(4, '\0')});
    const uint32_t ifd0_pos = 8;
    const uint32_t sub_pos = ifd0_pos + 2 + 12 * static_cast<uint32_t>(ifd0.size()) + 4;
    uint32_t daten_pos = sub_pos + (j.sub.empty() ? 0 : 2 + 12 * static_cast<uint32_t>(j.sub.size()) + 4);
    std::string daten;
    auto ifd = [&](const std::vector<Eintrag>& es, bool mit_zeiger) {
        std::string s = u16(in, static_cast<uint32_t>(es.size()));
        for (const Eintrag& e : es) {
            s += u16(in, e.tag) + u16(in, e.type) + u32(in, e.count);
            if (mit_zeiger && e.tag == 0x8769) {
                s += u32(in, sub_pos);
            } else if (e.bytes.size() <= 4) {
                s += e.bytes + std::string(4 - e.bytes.size(), '\0');
            } else {
                s += u32(in, daten_pos + static_cast<uint32_t>(daten.size()));
                daten += e.bytes;
                if (daten.size() % 2) daten += '\0';
            }
        }
        return s + u32(in, 0);
    };
    std::string s = (in ? std::string("II") : std::string("MM")) + u16(in, 42) + u32(in, ifd0_pos);
    s += ifd(ifd0, true);
    if (!j.sub.empty()) s += ifd(j.sub, false);
    return s + daten;
}

inline std::string segment(unsigned code, const std::string& data) {
    const size_t n = data.size() + 2;
    return std::string{'\xFF', static_cast<char>(code), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + data;
}

inline std::string jpeg(const Jpeg& j) {
    std::string s = "\xFF\xD8";
    if (j.jfif) s += segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    if (j.xmp_davor)
        s += segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                               "<x:xmpmeta><!-- \xFF\xE1 Exif --></x:xmpmeta>");
    s += segment(0xE1, std::string("Exif\0\0", 6) + tiff(j));
    s += segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    for (size_t k = 0; k < j.bilddaten; ++k) s += static_cast<char>(k * 7 % 255);
    return s + "\xFF\xD9";
}

// A photo taken at the given EXIF date text ("2010:06:01 12:00:00").
inline std::string foto(const std::string& zeit, bool intel = true) {
    Jpeg j;
    j.intel = intel;
    j.jfif = true;
    j.ifd0 = {ascii(0x010F, "Pelmoro"), kurz(intel, 0x0112, 1)};
    j.sub = {ascii(0x9003, zeit), ascii(0x9004, zeit)};
    return jpeg(j);
}

} // namespace fotobau
