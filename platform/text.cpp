/*
 * Converts the program's one-byte text to and from UTF-16 and UTF-8, and provides case mapping and
 * 1-based string functions on it. The conversions share one 32-entry list for 0x80..0x9F: decoding
 * uses a 256-entry table built from it at compile time, while encoding searches the list itself.
 * Decoding cannot fail; encoding puts '?' where a character has no byte. The string functions work
 * on bytes, which are characters here, and reject bad arguments before casting them to unsigned
 * sizes.
 */
#include "platform/text.h"

#include <array>

#include "platform/error.h"

namespace platform {

namespace {

// The Unicode character of every Windows-1252 byte. Only 0x80..0x9F differ from
// Latin-1; the five bytes the code page leaves undefined keep their control code.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

// Starts with every byte mapped to its own code, as in Latin-1, then overwrites the 32 entries
// from 0x80 on. So 0xE4 stays 0xE4, while 0x80 becomes 0x20AC.
constexpr std::array<char16_t, 256> make_table() {
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<char16_t>(i);
    for (int i = 0; i < 32; ++i) t[0x80 + i] = kHigh[i];
    return t;
}

constexpr std::array<char16_t, 256> kTable = make_table();

[[noreturn]] void invalid_call() { throw Error("Invalid procedure call or argument"); }

// Three bytes are enough because the input comes from kTable, whose values are all below 0x10000.
// For example 0x20AC gives E2 82 AC.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

char32_t cp1252_to_unicode(unsigned char c) { return kTable[c]; }

unsigned char unicode_to_cp1252(char32_t u) {
    // 0x80..0x9F must not pass straight through, since those bytes stand for other characters. The
    // search finds just the five control codes kept in kHigh: U+0081 gives 0x81, but U+0085 gives
    // '?'.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

QString to_qstring(std::string_view cp1252) {
    QString s;
    s.reserve(static_cast<qsizetype>(cp1252.size()));
    // The cast to unsigned char matters wherever char is signed: byte 0xE4 would otherwise be a
    // negative index.
    for (char c : cp1252) s.append(QChar(kTable[static_cast<unsigned char>(c)]));
    return s;
}

std::string from_qstring(const QString& s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t u = s.at(i).unicode();
        // The bound on i + 1 keeps a high surrogate at the very end from reading past the string.
        // A lone surrogate falls through to the lookup, which also gives '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            ++i; // one character outside the code page, one '?'
            out += '?';
            continue;
        }
        out += static_cast<char>(unicode_to_cp1252(u));
    }
    return out;
}

std::string utf8_from_cp1252(std::string_view cp1252) {
    std::string out;
    // This is only the lower bound: a byte from 0x80 up grows to two or three bytes.
    out.reserve(cp1252.size());
    for (char c : cp1252) append_utf8(out, kTable[static_cast<unsigned char>(c)]);
    return out;
}

std::string cp1252_from_utf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The lead byte gives the length and the top bits of the character. A stray continuation
        // byte or a lead from 0xF8 up matches no case, so len stays 0 and the sequence counts as
        // broken. E2 82 AC starts with u = 2, goes to 0x82 and ends at 0x20AC, which is byte 0x80.
        int len = 0;
        char32_t u = 0;
        if ((b & 0xE0) == 0xC0) { len = 2; u = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { len = 3; u = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { len = 4; u = b & 0x07; }
        // A sequence cut off by the end of the text must fail here, before the loop reads its
        // continuation bytes.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cb = static_cast<unsigned char>(utf8[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            else u = (u << 6) | (cb & 0x3F);
        }
        // Overlong forms and surrogates are not characters.
        if (ok && ((len == 2 && u < 0x80) || (len == 3 && u < 0x800) || (len == 4 && u < 0x10000) ||
                   (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF))
            ok = false;
        if (!ok) {
            out += '?'; // a broken sequence: one '?' for its first byte, then go on
            ++i;
            continue;
        }
        out += static_cast<char>(unicode_to_cp1252(u));
        i += len;
    }
    return out;
}

unsigned char ucase_char(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // The accented letters lie 32 apart like a to z. 0xF7 is the division sign and has no case.
    // 0xFF is left to the switch, because subtracting 32 would turn it into 0xDF (ß).
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A; // š
    case 0x9C: return 0x8C; // œ
    case 0x9E: return 0x8E; // ž
    case 0xFF: return 0x9F; // ÿ
    default: return c;
    }
}

unsigned char lcase_char(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // The range ends at 0xDE so that ß (0xDF) does not become 0xFF; 0xD7 is the multiplication
    // sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(ucase_char(static_cast<unsigned char>(c)));
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(lcase_char(static_cast<unsigned char>(c)));
    return out;
}

std::string Left(std::string_view s, long n) {
    if (n < 0) invalid_call();
    // substr clips the count, so a length beyond the end gives the whole text.
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, long n) {
    if (n < 0) invalid_call();
    size_t k = static_cast<size_t>(n);
    // Must come before the subtraction, which would wrap around for a count larger than the text.
    if (k >= s.size()) return std::string(s);
    return std::string(s.substr(s.size() - k));
}

std::string Mid(std::string_view s, long start) {
    if (start < 1) invalid_call();
    size_t p = static_cast<size_t>(start - 1);
    if (p >= s.size()) return {};
    return std::string(s.substr(p));
}

std::string Mid(std::string_view s, long start, long len) {
    if (start < 1 || len < 0) invalid_call();
    size_t p = static_cast<size_t>(start - 1);
    // substr throws when its start lies past the end, hence the early return. A length that is too
    // large is merely clipped: Mid("abcdef", 3, 2) gives "cd" and Mid("abcdef", 5, 9) gives "ef".
    if (p >= s.size()) return {};
    return std::string(s.substr(p, static_cast<size_t>(len)));
}

long InStr(long start, std::string_view s, std::string_view find) {
    if (start < 1) invalid_call();
    size_t p = static_cast<size_t>(start - 1);
    // The position just behind the last character is still allowed: with an empty find, start 4 in
    // "abc" gives 4 and start 5 gives 0.
    if (p > s.size()) return 0;
    if (find.empty()) return start;
    size_t r = s.find(find, p);
    return r == std::string_view::npos ? 0 : static_cast<long>(r + 1);
}

long InStrText(long start, std::string_view s, std::string_view find) {
    // Case mapping replaces byte for byte, so a position found in the upper-case copy also holds
    // in the original.
    return InStr(start, UCase(s), UCase(find));
}

long InStrRev(std::string_view s, std::string_view find) {
    if (find.empty()) return static_cast<long>(s.size());
    size_t r = s.rfind(find);
    return r == std::string_view::npos ? 0 : static_cast<long>(r + 1);
}

std::string LTrim(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a));
}

std::string RTrim(std::string_view s) {
    size_t b = s.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}

std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    // A text of blanks only has to leave here, as the length below cannot be computed from npos.
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    // An empty find would match at pos again and again without advancing, and the loop would not
    // end.
    if (find.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (true) {
        size_t r = s.find(find, pos);
        if (r == std::string_view::npos) break;
        out.append(s.substr(pos, r - pos));
        out.append(with);
        // Continues behind the match in the source text, so matches do not overlap: replacing "aa"
        // by "b" in "aaa" gives "ba".
        pos = r + find.size();
    }
    out.append(s.substr(pos));
    return out;
}

std::string Space(long n) {
    if (n < 0) invalid_call();
    return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, char c) {
    if (n < 0) invalid_call();
    return std::string(static_cast<size_t>(n), c);
}

int Asc(std::string_view s) {
    if (s.empty()) invalid_call();
    return static_cast<unsigned char>(s[0]);
}

} // namespace platform
