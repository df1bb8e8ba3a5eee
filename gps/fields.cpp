/*
 * Builds numbers from receiver bytes with shifts, so the result does not depend on the machine's
 * byte order. The integer readers throw on short input, while those for floating-point values test
 * the length first and fall back to 0. bytes_to_single and single_to_bytes only reinterpret bits
 * and leave the byte order to str_long and long_to_bytes.
 */
#include "gps/fields.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "app/helpers.h"
#include "platform/error.h"
#include "platform/number.h"

namespace gps {

namespace {

// Plain char may be signed: without the cast a byte FF would become -1 and set all upper bits of
// the combined number.
uint8_t byte_at(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

void need(std::string_view s, size_t n) {
    if (s.size() < n) throw platform::Error("Invalid procedure call or argument");
}

// Reads a hexadecimal number from the front of a token, as a number reader stops at the
// first character that cannot continue it.
uint32_t hex_value(const std::string& t) {
    uint32_t v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else break;
        // v is at most FFFF before this step, so it cannot overflow however long the token is.
        // "1FF" gives 511, which hex_to_bytes refuses.
        v = v * 16 + static_cast<uint32_t>(d);
        if (v > 0xFFFF) break; // far beyond a byte already
    }
    return v;
}

} // namespace

int16_t str_int(std::string_view s) {
    need(s, 2);
    return static_cast<int16_t>(byte_at(s, 0) | (byte_at(s, 1) << 8));
}

int32_t str_long(std::string_view s) {
    need(s, 4);
    const uint32_t u = static_cast<uint32_t>(byte_at(s, 0)) | (static_cast<uint32_t>(byte_at(s, 1)) << 8) |
                       (static_cast<uint32_t>(byte_at(s, 2)) << 16) | (static_cast<uint32_t>(byte_at(s, 3)) << 24);
    return static_cast<int32_t>(u);
}

std::string long_to_bytes(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
}

float bytes_to_single(std::string_view s) {
    if (s.size() < 4) return 0;
    const uint32_t u = static_cast<uint32_t>(str_long(s));
    if (((u >> 23) & 0xFF) == 0xFF) return 0; // infinity or not a number
    return std::bit_cast<float>(u);
}

std::string single_to_bytes(float x) {
    if (x == 0) return std::string(4, '\0');
    if (!std::isfinite(x)) throw platform::Overflow();
    return long_to_bytes(static_cast<int32_t>(std::bit_cast<uint32_t>(x)));
}

int32_t bytes_to_double(std::string_view s) {
    if (s.size() < 8) return 0;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | byte_at(s, static_cast<size_t>(i));
    const double radians = std::bit_cast<double>(u);
    if (!std::isfinite(radians)) return 0;
    const float einfach = static_cast<float>(radians);
    if (!std::isfinite(einfach)) return 0;
    // The detour through single precision shows in the result: pi/2 gives 1073741854, not
    // 1073741824.
    const double semi = platform::round_half_even(static_cast<double>(einfach) /
                                                  (std::numbers::pi / 2147483648.0));
    // Tested before the cast, because converting a double outside the 32-bit range is undefined.
    if (semi > 2147483647.0 || semi < -2147483648.0) return 0;
    return static_cast<int32_t>(semi);
}

int16_t hoehe_float(std::string_view s) {
    const float f = bytes_to_single(s);
    // What passes rounds to -32767 up to 32767, so the cast fits and no real altitude turns into
    // the marker -32768.
    if (std::isnan(f) || f >= 32767.0f || f < -32767.0f) return -32768;
    return static_cast<int16_t>(platform::round_half_even(f));
}

std::string nul_token(std::string& s) {
    if (s.empty()) return std::string();
    const size_t p = s.find('\0');
    std::string t;
    // The last field may lack its NUL; it then takes the whole rest, so repeated calls on "AB",
    // NUL, "CD" give "AB" and then "CD".
    if (p == std::string::npos) {
        t.swap(s);
        return t;
    }
    t = s.substr(0, p);
    s.erase(0, p + 1);
    return t;
}

std::string hex_to_bytes(const std::string& text) {
    std::string rest = text;
    std::string out;
    while (!rest.empty()) {
        const std::string t = app::get_token(rest, " ");
        // An empty token with nothing behind it is no byte; hex_value would turn it into an extra
        // 0.
        if (t.empty() && rest.empty()) break;
        const uint32_t v = hex_value(t);
        if (v > 0xFF) throw platform::Overflow();
        out += static_cast<char>(v);
    }
    return out;
}

std::string hex_dump(std::string_view s, bool zeilen) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out, spalte;
    size_t in_line = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const uint8_t b = byte_at(s, i);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
        if (!zeilen) continue;
        spalte += (b >= ' ' && b <= 'z') ? static_cast<char>(b) : '\xB0';
        if (++in_line == 16) {
            out += " >" + spalte + "<";
            spalte.clear();
            in_line = 0;
            if (i + 1 < s.size()) out += "\r\n";
        }
    }
    // Each missing byte takes three columns: a last line of 5 bytes gets 33 blanks, which makes
    // the usual 48.
    if (zeilen && !spalte.empty()) out += std::string(3 * (16 - in_line), ' ') + " >" + spalte + "<";
    return out;
}

} // namespace gps
