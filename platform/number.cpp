#include "platform/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/locale.h"

namespace platform {

namespace {

bool val_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "&H" / "&O" numbers: values that fit 16 bits are read as a 16-bit integer, values that fit
// 32 bits as a 32-bit integer (so "&HFFFF" is -1 and "&H10000" is 65536).
double radix_value(uint64_t v, bool too_long) {
    if (too_long || v > 0xFFFFFFFFull) return static_cast<double>(v);
    if (v <= 0xFFFFull) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// A finite non-zero number as its decimal digits: value = 0.digits x 10^exp, digits without
// leading or trailing zeros. An empty digit string is zero.
struct Decimal {
    std::string digits;
    int exp = 0;
};

Decimal decimal_form(double v, int significant) {
    Decimal d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    std::string_view t(buf, static_cast<size_t>(r.ptr - buf));
    size_t e = t.find('e');
    for (size_t i = 0; i < e; ++i)
        if (t[i] != '.') d.digits += t[i];
    int ex = 0;
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), ex);
    d.exp = ex + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds to `decimals` digits after the point, halves away from zero.
void round_decimal(Decimal& d, int decimals) {
    int keep = d.exp + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The digits before the point ("" when the integer part is zero).
std::string integer_digits(const Decimal& d) {
    if (d.digits.empty() || d.exp <= 0) return {};
    std::string s = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.exp)));
    s.append(static_cast<size_t>(d.exp) - s.size(), '0');
    return s;
}

// Digit j (from 0) after the point.
char fraction_digit(const Decimal& d, int j) {
    long idx = static_cast<long>(d.exp) + j;
    if (idx < 0 || idx >= static_cast<long>(d.digits.size())) return '0';
    return d.digits[static_cast<size_t>(idx)];
}

std::string non_finite_text(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// The ordinary text form of a number: up to `significant` digits, no trailing zeros, the
// exponent form "1E+20" / "1E-05" only for very large and very small magnitudes.
std::string general_text(double v, int significant, char decimal, bool leading_zero) {
    if (!std::isfinite(v)) return non_finite_text(v);
    Decimal d = decimal_form(v, significant);
    if (d.digits.empty()) return "0";
    std::string out = v < 0 ? "-" : "";
    int e = d.exp - 1; // power of ten of the first digit
    if (e >= significant || e < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += decimal;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += e < 0 ? '-' : '+';
        int ae = e < 0 ? -e : e;
        if (ae < 10) out += '0';
        out += std::to_string(ae);
        return out;
    }
    if (e >= 0) {
        out += integer_digits(d);
        if (d.digits.size() > static_cast<size_t>(d.exp)) {
            out += decimal;
            out.append(d.digits, static_cast<size_t>(d.exp));
        }
    } else {
        if (leading_zero) out += '0';
        out += decimal;
        out.append(static_cast<size_t>(-d.exp), '0');
        out += d.digits;
    }
    return out;
}

std::string str_text(double v, int significant) {
    std::string t = general_text(v, significant, '.', false);
    return (v < 0 && t[0] == '-') ? t : " " + t;
}

// --- Format patterns -------------------------------------------------------------------

struct Token {
    enum Kind { Literal, Digit, Point, Percent } kind;
    std::string text; // literal text, or '0' / '#' for a digit
};

// Splits a pattern into its sections at ";" outside quotes and escapes.
std::vector<std::string> split_sections(std::string_view pattern) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quoted) {
            if (c == '"') quoted = false;
            out.back() += c;
        } else if (c == '"') {
            quoted = true;
            out.back() += c;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

struct Section {
    std::vector<Token> tokens;
    bool grouping = false;
    bool percent = false;
    int decimals = 0;
};

Section parse_section(std::string_view p) {
    Section sec;
    bool after_point = false;
    auto literal = [&](std::string t) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Literal)
            sec.tokens.back().text += t;
        else
            sec.tokens.push_back({Token::Literal, std::move(t)});
    };
    auto digit_ahead_in_integer_part = [&](size_t from) {
        for (size_t k = from; k < p.size(); ++k) {
            if (p[k] == '0' || p[k] == '#') return true;
            if (p[k] == '.' || p[k] == '"' || p[k] == '\\') return false;
        }
        return false;
    };
    bool digit_seen = false;
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') {
            size_t end = p.find('"', i + 1);
            if (end == std::string_view::npos) end = p.size();
            literal(std::string(p.substr(i + 1, end - i - 1)));
            i = end;
        } else if (c == '\\') {
            if (i + 1 < p.size()) literal(std::string(1, p[++i]));
        } else if (c == '0' || c == '#') {
            sec.tokens.push_back({Token::Digit, std::string(1, c)});
            digit_seen = true;
            if (after_point) ++sec.decimals;
        } else if (c == '.' && !after_point) {
            sec.tokens.push_back({Token::Point, ""});
            after_point = true;
        } else if (c == '%') {
            sec.tokens.push_back({Token::Percent, ""});
            sec.percent = true;
        } else if (c == ',' && !after_point && digit_seen && digit_ahead_in_integer_part(i + 1)) {
            sec.grouping = true;
        } else {
            literal(std::string(1, c));
        }
    }
    return sec;
}

// The sections of a pattern, each as text and parsed. A program uses a few dozen patterns,
// formatted again and again (every row of a long list), so each is parsed once per thread.
using ParsedPattern = std::vector<std::pair<std::string, Section>>;

const ParsedPattern& parsed_pattern(std::string_view pattern) {
    thread_local std::unordered_map<std::string, ParsedPattern> cache;
    auto it = cache.find(std::string(pattern));
    if (it != cache.end()) return it->second;
    ParsedPattern parsed;
    for (std::string& sec : split_sections(pattern)) {
        Section parsed_sec = parse_section(sec);
        parsed.emplace_back(std::move(sec), std::move(parsed_sec));
    }
    // Patterns built from data could grow the cache without end; start afresh then.
    if (cache.size() >= 1024) cache.clear();
    return cache.emplace(std::string(pattern), std::move(parsed)).first->second;
}

std::string format_section(const Section& sec, double v, int significant, char decimal, char group,
                           bool with_sign) {
    if (sec.percent) v *= 100;
    Decimal d = decimal_form(v, significant);
    round_decimal(d, sec.decimals);
    std::string idigits = integer_digits(d);

    // Placeholders of the integer part, left to right.
    std::vector<size_t> int_slots;
    size_t point_index = sec.tokens.size();
    for (size_t i = 0; i < sec.tokens.size(); ++i) {
        if (sec.tokens[i].kind == Token::Point) {
            point_index = i;
            break;
        }
        if (sec.tokens[i].kind == Token::Digit) int_slots.push_back(i);
    }

    // What each integer placeholder writes: digits are placed from the right, the leftmost
    // placeholder takes all digits that do not fit.
    std::vector<std::string> slot_text(int_slots.size());
    const long n = static_cast<long>(int_slots.size());
    const long len = static_cast<long>(idigits.size());
    for (long k = 0; k < n; ++k) {
        long di = k - (n - len);
        std::string t;
        if (k == 0 && len > n) t = idigits.substr(0, static_cast<size_t>(len - n + 1));
        else if (di >= 0) t = std::string(1, idigits[static_cast<size_t>(di)]);
        else if (sec.tokens[int_slots[static_cast<size_t>(k)]].text == "0") t = "0";
        slot_text[static_cast<size_t>(k)] = t;
    }
    long int_digit_total = 0;
    for (auto& t : slot_text) int_digit_total += static_cast<long>(t.size());

    // Fraction: digits are written up to the last "0" placeholder or the last non-zero digit.
    int last_zero = -1, last_nonzero = -1, j = 0;
    for (size_t i = point_index; i < sec.tokens.size(); ++i) {
        if (sec.tokens[i].kind != Token::Digit) continue;
        if (sec.tokens[i].text == "0") last_zero = j;
        if (fraction_digit(d, j) != '0') last_nonzero = j;
        ++j;
    }
    const int frac_last = std::max(last_zero, last_nonzero);

    std::string out;
    if (with_sign && !d.digits.empty()) out += '-';
    long digits_left = int_digit_total; // integer digits still to be written (for grouping)
    size_t slot = 0;
    j = 0;
    for (size_t i = 0; i < sec.tokens.size(); ++i) {
        const Token& t = sec.tokens[i];
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Percent: out += '%'; break;
        case Token::Point:
            // No integer placeholders at all: the integer digits still stand before the point.
            if (int_slots.empty() && !idigits.empty()) out += idigits;
            out += decimal;
            break;
        case Token::Digit:
            if (i < point_index) {
                for (char c : slot_text[slot]) {
                    out += c;
                    --digits_left;
                    if (sec.grouping && digits_left > 0 && digits_left % 3 == 0) out += group;
                }
                ++slot;
            } else {
                if (j <= frac_last) out += fraction_digit(d, j);
                ++j;
            }
            break;
        }
    }
    return out;
}

std::string format_number(double v, int significant, std::string_view pattern, char decimal) {
    if (!std::isfinite(v)) return non_finite_text(v);
    char group = locale().thousands;
    if (group == decimal) group = decimal == '.' ? ',' : '.';
    const ParsedPattern& sections = parsed_pattern(pattern);
    const ParsedPattern::value_type* chosen = &sections[0];
    bool with_sign = v < 0;
    if (v < 0 && sections.size() >= 2 && !sections[1].first.empty()) {
        chosen = &sections[1];
        with_sign = false;
    } else if (v == 0 && sections.size() >= 3 && !sections[2].first.empty()) {
        chosen = &sections[2];
    }
    if (chosen->first.empty()) return general_text(v, significant, decimal, true);
    return format_section(chosen->second, std::fabs(v), significant, decimal, group, with_sign);
}

} // namespace

namespace {

bool val_digit(char c) { return c >= '0' && c <= '9'; }

// The usual number at once: a sign at most, digits, perhaps a point and more digits, ended by
// the end of the text or by a character that ends every number (no blank, point, digit or
// exponent letter). False for every other form.
bool val_plain(std::string_view s, double& v) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const size_t a = i;
    while (i < s.size() && val_digit(s[i])) ++i;
    if (i == a) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && val_digit(s[i])) ++i;
    }
    if (i - a > 300) return false;
    if (i < s.size()) {
        const char c = s[i];
        if (val_blank(c) || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd') return false;
    }
    if (std::from_chars(s.data() + a, s.data() + i, v).ec != std::errc()) return false;
    if (negative) v = -v;
    return true;
}

} // namespace

double Val(std::string_view s) {
    double v = 0;
    ValNumber(s, v);
    return v;
}

bool ValNumber(std::string_view s, double& out) {
    out = 0;
    if (val_plain(s, out)) return true;
    size_t i = 0;
    const size_t n = s.size();
    auto peek = [&]() -> int {
        while (i < n && val_blank(s[i])) ++i;
        return i < n ? static_cast<unsigned char>(s[i]) : -1;
    };

    int c = peek();
    if (c == '&') {
        ++i;
        c = peek();
        int radix = (c == 'H' || c == 'h') ? 16 : (c == 'O' || c == 'o') ? 8 : 0;
        if (radix == 0) return false;
        ++i;
        uint64_t v = 0;
        bool too_long = false, any_digit = false;
        while (true) {
            c = peek();
            if (c < 0) break;
            int dv = hex_digit(static_cast<char>(c));
            if (dv < 0 || dv >= radix) break;
            if (v > (std::numeric_limits<uint64_t>::max() >> 4)) too_long = true;
            else v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(dv);
            any_digit = true;
            ++i;
        }
        out = radix_value(v, too_long);
        return any_digit;
    }

    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        ++i;
    }
    std::string mant;
    bool any_digit = false;
    while ((c = peek()) >= '0' && c <= '9') {
        mant += static_cast<char>(c);
        any_digit = true;
        ++i;
    }
    if (c == '.') {
        ++i;
        mant += '.';
        while ((c = peek()) >= '0' && c <= '9') {
            mant += static_cast<char>(c);
            any_digit = true;
            ++i;
        }
    }
    if (!any_digit) return false;

    long exponent = 0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        ++i;
        bool eneg = false;
        c = peek();
        if (c == '-' || c == '+') {
            eneg = c == '-';
            ++i;
        }
        while ((c = peek()) >= '0' && c <= '9') {
            if (exponent < 100000000) exponent = exponent * 10 + (c - '0');
            ++i;
        }
        if (eneg) exponent = -exponent;
    }
    std::string text = mant + "e" + std::to_string(exponent);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives infinity (a later integer conversion then reports the overflow),
        // too small gives 0. Which of the two it is follows from the place of the first
        // digit that is not 0, counted from the point, and the exponent: a long row of
        // digits before the point is large, one of zeros after it small.
        const size_t erste = mant.find_first_of("123456789");
        if (erste == std::string::npos) {
            v = 0.0;
        } else {
            const size_t punkt = std::min(mant.find('.'), mant.size());
            const long long stelle = erste < punkt ? static_cast<long long>(punkt - erste)
                                                   : -static_cast<long long>(erste - punkt - 1);
            v = stelle + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
    }
    out = negative ? -v : v;
    return true;
}

double round_half_even(double v) {
    if (!std::isfinite(v)) return v;
    double f = std::floor(v);
    double diff = v - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

int16_t CInt(double v) {
    if (!std::isfinite(v)) throw Overflow();
    double r = round_half_even(v);
    if (r < -32768.0 || r > 32767.0) throw Overflow();
    return static_cast<int16_t>(r);
}

int32_t CLng(double v) {
    if (!std::isfinite(v)) throw Overflow();
    double r = round_half_even(v);
    if (r < -2147483648.0 || r > 2147483647.0) throw Overflow();
    return static_cast<int32_t>(r);
}

int32_t IntDiv(double a, double b) {
    int32_t x = CLng(a), y = CLng(b);
    if (y == 0) throw Error("Division by zero");
    if (x == std::numeric_limits<int32_t>::min() && y == -1) throw Overflow();
    return x / y;
}

int32_t Mod(double a, double b) {
    int32_t x = CLng(a), y = CLng(b);
    if (y == 0) throw Error("Division by zero");
    if (y == -1) return 0;
    return x % y;
}

double Int(double v) { return std::floor(v); }
double Fix(double v) { return std::trunc(v); }

std::string Str(double v) { return str_text(v, 15); }
std::string CStr(double v) { return general_text(v, 15, locale().decimal, true); }
std::string CStrPoint(double v) { return general_text(v, 15, '.', true); }

std::string Format(double v, std::string_view pattern) {
    return format_number(v, 15, pattern, locale().decimal);
}
std::string Format(double v, std::string_view pattern, char decimal) {
    return format_number(v, 15, pattern, decimal);
}

namespace detail {
char locale_decimal() { return locale().decimal; }
std::string str_single(float v) { return str_text(v, 7); }
std::string cstr_single(float v) { return general_text(v, 7, locale().decimal, true); }
std::string cstr_point_single(float v) { return general_text(v, 7, '.', true); }
std::string format_single(float v, std::string_view pattern, char decimal) {
    return format_number(v, 7, pattern, decimal);
}
} // namespace detail

bool IsNumeric(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool ziffer = false, punkt = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ziffer = true;
        } else if (c == '.' && !punkt) {
            punkt = true;
        } else {
            return false;
        }
    }
    return ziffer;
}

} // namespace platform
