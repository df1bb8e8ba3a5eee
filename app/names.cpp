// Receiver name rules and colour numbers.
#include "app/names.h"

#include <cstring>

#include "app/state.h"
#include "platform/text.h"

namespace app {

namespace {

// The accented letters that setting -3 keeps (codes 192 to 255 without the multiplication and
// division signs and the small y with acute).
const char kAccented[] =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6"
    "\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE"
    "\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFE\xFF";

// Each entry takes three characters, single letters padded with a blank, so an entry's number is
// its position divided by 3.
const char kColorSuffixes[] = "&BL&DR&DG&DY&DB&DM&DC&LA&DA&R &G &Y &B &M &C &W ";

} // namespace

// Cuts ch to one character and puts a dash for what the setting does not allow; -4 skips
// everything but the waypoint rule for "$".
void gps_char_filter(std::string& ch, int16_t kind) {
    if (ch.empty()) return;
    // "$" ends an entry of a route's key list: a waypoint name holding it would break every
    // route through the waypoint, whatever the receiver accepts.
    if (ch[0] == '$' && kind == kNameWaypoint) {
        ch = "-";
        return;
    }
    const int s = state().gps_zeichensatz;
    if (s == -4) return;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    if (s == 0 || s == -1) c = platform::ucase_char(c);
    ch.assign(1, static_cast<char>(c));
    // Control codes pass unchanged; returning here also keeps 0 away from strchr, which would
    // match the string's terminator.
    if (c < 32) return;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-') return;
    if (c >= 'a' && c <= 'z') return;
    const std::string dash = "-";
    if (c == ' ') {
        if (kind == kNameWaypoint && s == 0) ch = dash;
        return;
    }
    if (c == '+') {
        if (s == 0) ch = dash;
        return;
    }
    if (std::strchr("&',.():;$?!#", c) != nullptr) {
        // Settings of -2 and below keep these marks in every kind of name, -1 only outside
        // waypoint and route names, 0 nowhere.
        bool keep = s <= -2 || (s != 0 && kind != kNameWaypoint && kind != kNameRoute);
        if (!keep) ch = dash;
        return;
    }
    if (!(s <= -3 && std::strchr(kAccented, c) != nullptr)) ch = dash;
}

// Splits a letter into a pair: for Ä, first gets A and ch gets E. From setting -3 down it touches
// neither string, so the caller must pass first empty.
void umlaut_subst(std::string& ch, std::string& first) {
    const int s = state().gps_zeichensatz;
    if (s <= -3) return;
    first.clear();
    if (ch.empty()) return;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    if (s == 0 || s == -1) {
        c = platform::ucase_char(c);
        ch.assign(1, static_cast<char>(c));
    }
    const char* pair = nullptr;
    switch (c) {
    case 0xC4: pair = "AE"; break;  // Ä
    case 0xD6: pair = "OE"; break;  // Ö
    case 0xDC: pair = "UE"; break;  // Ü
    case 0xC5: pair = "AA"; break;  // Å
    case 0xD8: pair = "OE"; break;  // Ø
    case 0xC6: pair = "AE"; break;  // Æ
    case 0xE4: pair = "ae"; break;  // ä
    case 0xF6: pair = "oe"; break;  // ö
    case 0xFC: pair = "ue"; break;  // ü
    case 0xE5: pair = "aa"; break;  // å
    case 0xF8: pair = "oe"; break;  // ø
    case 0xE6: pair = "ae"; break;  // æ
    case 0xDF: pair = s == -2 ? "ss" : "SS"; break;  // ß
    default: return;
    }
    first.assign(1, pair[0]);
    ch.assign(1, pair[1]);
}

std::string gps_name(const std::string& name_in, int16_t mode) {
    std::string name = platform::Trim(name_in);
    for (size_t i = 0; i < name.size(); ++i) {
        std::string c(1, name[i]);
        if (mode == kNameComment && i == 0 && c == "@") continue;
        std::string first;
        umlaut_subst(c, first);
        // Only the pair's first letter is used, so the name keeps its length: under setting -2, Ä
        // becomes A, not AE.
        if (!first.empty()) c = first;
        gps_char_filter(c, mode);
        name[i] = c.empty() ? name[i] : c[0];
    }
    return name;
}

int16_t name_color_suffix(std::string& name) {
    name = platform::Trim(name);
    size_t p = name.rfind('&');
    // A lone "&" at the end would match the last table entry and give 15, so it counts as no
    // suffix.
    if (p == std::string::npos || p + 1 == name.size()) return 255;
    std::string_view table(kColorSuffixes);
    // Searching from the end lets "&B", its padding blank trimmed off, match at 36 and give 12
    // instead of finding "&BL" at 0.
    size_t k = table.rfind(std::string_view(name).substr(p));
    if (k == std::string::npos) return 255;
    name.erase(p);
    return static_cast<int16_t>(k / 3);
}

// Entries 1 to 6 match the digits after the alpha pair in kml_color; entry 0 is grey here but
// white there.
int32_t color_rgb(int16_t n) {
    static const int32_t table[] = {0xC0C0C0, 0x000000, 0x00FF00, 0xFF0000, 0x0000FF, 0xFFFF00, 0xFF00FF};
    return (n >= 0 && n <= 6) ? table[n] : 0xFFFFFF;
}

// KML orders a colour as alpha, blue, green, red, so entry 3 is opaque blue.
std::string kml_color(int16_t n) {
    static const char* const table[] = {"ffffffff", "ff000000", "ff00ff00", "ffff0000",
                                        "ff0000ff", "ffffff00", "ffff00ff"};
    return (n >= 0 && n <= 6) ? table[n] : "ffffffff";
}

} // namespace app
