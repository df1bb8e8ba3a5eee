/*
 * Translates waypoints between the receiver's binary records and the program's own records.
 * wpt_dekodieren checks a frame, lets the layout number choose the field offsets, and then sends
 * all layouts through one common ending that settles time, name, comment, symbol and altitude.
 * wpt_kodieren goes the other way and returns only the data bytes, without a frame around them.
 * Colour, depth and aviation class travel inside the comment text as a "&" suffix, a "$" part and
 * an "@" tag, so both directions have to agree on these forms. Settings come from app::state(),
 * and the flags of dtyp_warnungen limit the message about an unknown layout to one per direction.
 */
#include "gps/wpt_records.h"

#include <cmath>

#include "app/helpers.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "app/times.h"
#include "gps/fields.h"
#include "gps/protocol.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_dtyp_unbekannt = 1115;
// Each entry takes exactly three characters, short ones padded with a blank, because the decoder
// indexes by colour number times 3: colour 9 starts at 27 and gives "&R ". There are 16 entries,
// 48 characters in all.
constexpr const char* farben = "&BL&DR&DG&DY&DB&DM&DC&LA&DA&R &G &Y &B &M &C &W ";

// The result has exactly n bytes, cut or padded, which the fixed record offsets depend on.
std::string fix(const std::string& s, size_t n, char pad = ' ') {
    std::string r = s.substr(0, std::min(n, s.size()));
    r.resize(n, pad);
    return r;
}

std::string u8(int v) { return std::string(1, static_cast<char>(v & 0xFF)); }
// Low byte first: 0x1234 becomes the bytes 34 12. Higher bits are dropped.
std::string u16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string f32(float v) { return single_to_bytes(v); }

// An empty string gives false.
bool nur_zeichen(const std::string& s, char c) {
    return !s.empty() && s.find_first_not_of(c) == std::string::npos;
}

std::string bis_nul(const std::string& s) {
    const size_t p = s.find('\0');
    return p == std::string::npos ? s : s.substr(0, p);
}

// The flag belongs to the caller and stays set, so a download of many records shows one box
// instead of one per record.
void warnen(bool& flag, int16_t dtype) {
    if (flag) return;
    flag = true;
    platform::MsgBox(app::res_txt(txt_dtyp_unbekannt, "D" + std::to_string(dtype)), platform::vbCritical);
}

// One program unit is 100 units of the record, the reverse of the factor in wpt_kodieren. An input
// of -32768 ends as -328, which the decoder turns into 0.
int16_t prox_aus(const std::string& bytes) {
    return static_cast<int16_t>(platform::round_half_even(hoehe_float(bytes) / 100.0));
}

// The letter list of the aviation classes of the older aviation types.
const char* klassen(int16_t dtype) {
    // The position of a letter is the class number in the record: in "AINV RT" the R is class 5,
    // and the blank at 4 marks a class without a letter.
    switch (dtype) {
    case 150:
    case 450: return "AINV RT";
    case 151: return "AV";
    case 152:
    case 155: return "AINV";
    case 154: return "AINV RTDS";
    default: return "";
    }
}

// The receiver's symbol number of a program symbol code.
int32_t geraete_symbol(int16_t code) { return app::symb_ext(code, 2).num; }

} // namespace

DtypWarnungen& dtyp_warnungen() {
    static DtypWarnungen w;
    return w;
}

// Builds the comment field of exactly 40 bytes: text, a zero byte, then blanks. A text of 5
// characters is followed by the zero byte and 34 blanks; one of 40 fills the field and has no zero
// byte. A blank text goes out as 16 underscores, which the decoder turns back into an empty
// comment.
std::string kommentar_feld(const std::string& text) {
    std::string f = fix(app::gps_name(text, 1), 40);
    if (platform::Trim(f).empty()) f = std::string(16, '_');
    return fix(platform::Trim(f) + std::string(1, '\0'), 40);
}

// Takes the time from the first source that yields one: the record's own bytes, a date written in
// the comment, or today. Exceptions in the first two are swallowed, so a garbled field does not
// stop the import.
int32_t wpdat(const std::string& time_bytes, const std::string& comment) {
    int32_t t = 0;
    try {
        const std::string b = time_bytes.substr(0, std::min<size_t>(4, time_bytes.size()));
        if (!platform::Trim(b).empty()) t = str_long(b);
    } catch (const std::exception&) {
    }
    try {
        if (t == 0) {
            t = app::datum_text_sek(comment);
            // A date in the comment counts as local time when gps_lokalzeit is set. The offset is
            // in days and is looked up for that very date: 1/24 takes 3600 seconds off t.
            if (t > 0 && app::state().gps_lokalzeit) {
                double d = app::zeit_basis + t / 86400.0;
                d -= app::zeitzone(d, false);
                t = static_cast<int32_t>(platform::round_half_even((d - app::zeit_basis) * 86400.0));
            }
        }
    } catch (const std::exception&) {
    }
    if (t == 0) {
        const double heute = std::floor(platform::NowLocal());
        // Today's local midnight plus one second.
        t = static_cast<int32_t>((heute - app::zeit_basis) * 86400.0) + 1;
    }
    return t;
}

// Takes a leading altitude such as "350M" out of the comment. Without one, alt is -32768 and the
// comment is only trimmed.
void alt_from_kom(std::string& comment, int16_t& alt) {
    alt = -32768;
    comment = platform::Trim(comment);
    const size_t i = comment.find_first_not_of("0123456789-");
    // Stops when the text consists of digits and hyphens alone, so that no unit follows, or when
    // it does not begin with a number.
    if (i == std::string::npos || i == 0) return;
    // einheit is both the kind of unit and its length in characters, 1 for M and 2 for FT; the cut
    // at the end relies on that. Only capitals directly behind the number match.
    int einheit = 0;
    if (comment[i] == 'M') einheit = 1;
    else if (comment.compare(i, 2, "FT") == 0) einheit = 2;
    if (einheit == 0) return;
    const std::string n = comment.substr(0, i);
    const size_t ziffern = n[0] == '-' ? 1 : 0;
    // A hyphen counts only as a leading sign: "-M" and "12-3M" are left in the comment.
    if (n.size() == ziffern || n.find('-', ziffern) != std::string::npos) return;
    // "1000FT" gives 304.8 and is stored as 305. The range check comes before the cast because a
    // larger value would not fit into alt.
    const float h = static_cast<float>(platform::Val(n) * (einheit == 1 ? 1.0 : 0.3048));
    if (h < -32768.0f || h > 32767.0f) return;
    alt = static_cast<int16_t>(platform::round_half_even(h));
    comment = comment.substr(i + static_cast<size_t>(einheit));
}

// The depth is shown in the user's height unit: with a fakt_hoehe of 0.3048, 3.048 metres read
// "10.0". The leading "$" is what tiefe_lesen looks for.
std::string tiefe_text(float metres) {
    const app::AppState& a = app::state();
    return "$ " + platform::Format(metres / a.fakt_hoehe, "0.0 ") + a.einheit_hoehe_text + " ";
}

// Finds the "$" depth in a comment and hands back the comment without it. On false, metres is
// untouched and ohne holds the whole trimmed comment.
bool tiefe_lesen(const std::string& comment, float& metres, std::string& ohne) {
    const size_t p = comment.find('$');
    ohne = platform::Trim(comment);
    if (p == std::string::npos) return false;
    const std::string klein = platform::LCase(comment);
    const size_t pm = klein.find('m', p);
    const size_t pf = klein.find("ft", p);
    size_t ende;
    double faktor;
    // The unit that comes first behind the "$" decides, so in "$ 10 ft mooring" the m of the last
    // word does not turn feet into metres.
    if (pf != std::string::npos && (pm == std::string::npos || pf < pm)) {
        ende = pf + 2;
        faktor = 0.3048;
    } else if (pm != std::string::npos) {
        ende = pm + 1;
        faktor = 1.0;
    } else {
        return false;
    }
    metres = static_cast<float>(platform::Val(app::comma_to_point(comment.substr(p + 1))) * faktor);
    // The cut, made in the trimmed comment with the positions of the stored one.
    const size_t vorne = comment.size() - platform::LTrim(comment).size();
    // For "  Reef $ 3.0 m x" the two leading blanks move the cut from 7 and 14 to 5 and 12, which
    // leaves "Reef  x".
    const std::string t = ohne;
    const size_t a = p >= vorne ? p - vorne : 0;
    const size_t e = ende >= vorne ? ende - vorne : 0;
    ohne = t.substr(0, std::min(a, t.size())) + (e < t.size() ? t.substr(e) : std::string());
    return true;
}

// The cases only lift raw fields into locals; what they mean is settled once behind the switch. A
// frame that fails the checks gives a default record without any message.
model::wayp_io_rec wpt_dekodieren(const std::string& frame, int16_t dtype) {
    model::wayp_io_rec r;
    // The size byte is the low byte of the data length: a USB frame carries records over
    // 255 bytes (the transport checked their whole length against the packet header).
    if (frame.size() < 6 || frame[0] != '\x10' ||
        (frame.size() - 6) % 256 != static_cast<size_t>(static_cast<uint8_t>(frame[2])))
        return r;
    const int id = static_cast<uint8_t>(frame[1]);
    // The ids are written in L001 numbering and go through garmin_pid, because the link in use may
    // number its packets differently.
    if (id != garmin_pid(19) && id != garmin_pid(35) && id != garmin_pid(30)) return r;
    const std::string daten = frame.substr(3, frame.size() - 6);
    // Fixed fields beyond a short record read as zero bytes instead of past its end.
    std::string d = daten;
    // The furthest fixed field read below is byte 126. A layout reaching past 130 needs a larger
    // number here, or reading it would throw.
    if (d.size() < 130) d.resize(130, '\0');
    const app::AppState& a = app::state();
    auto at = [&](size_t off, size_t n) { return d.substr(off, n); };
    // Strings come from the received data without the padding, so the added zero bytes never count
    // as text.
    auto strings_ab = [&](size_t off) { return off < daten.size() ? daten.substr(off) : std::string(); };
    bool handled = true;
    std::string name, kom, zeit;
    int32_t lat = 0, lon = 0;
    int16_t prox = 0, alt = -32768, sym = 0, disp = 0;
    bool symbol_fragen = false;
    // Many layouts begin with these 58 bytes, so their own fields start at offset 58.
    auto d100 = [&] {
        name = at(0, 6);
        lat = str_long(at(6, 4));
        lon = str_long(at(10, 4));
        zeit = at(14, 4);
        kom = at(18, 40);
    };
    switch (dtype) {
    case 100: d100(); break;
    case 101: d100(); prox = prox_aus(at(58, 4)); sym = static_cast<uint8_t>(d[62]); symbol_fragen = true; break;
    case 102: d100(); prox = prox_aus(at(58, 4)); sym = str_int(at(62, 2)); symbol_fragen = true; break;
    case 103: d100(); sym = static_cast<uint8_t>(d[58]); disp = static_cast<uint8_t>(d[59]); symbol_fragen = true; break;
    case 104:
        d100(); prox = prox_aus(at(58, 4)); sym = str_int(at(62, 2)); disp = static_cast<uint8_t>(d[64]);
        symbol_fragen = true;
        break;
    case 107: {
        d100();
        sym = static_cast<uint8_t>(d[58]);
        disp = static_cast<uint8_t>(d[59]);
        prox = prox_aus(at(60, 4));
        symbol_fragen = true;
        const int farbe = static_cast<uint8_t>(d[64]);
        if (farbe >= 1 && farbe <= 3) {
            const std::string k = platform::Trim(bis_nul(kom));
            // The cut to 38 leaves room for the two characters of the colour within the 40 of a
            // comment field. wpt_kodieren takes the same suffix off again.
            kom = k.substr(0, std::min<size_t>(38, k.size())) + (farbe == 1 ? "&R" : farbe == 2 ? "&G" : "&B");
        }
        break;
    }
    case 400: d100(); prox = prox_aus(at(58, 4)); break;
    case 403:
        d100(); sym = static_cast<uint8_t>(d[58]); disp = static_cast<uint8_t>(d[59]); prox = prox_aus(at(60, 4));
        symbol_fragen = true;
        break;
    case 105: {
        lat = str_long(at(0, 4));
        lon = str_long(at(4, 4));
        sym = str_int(at(8, 2));
        symbol_fragen = true;
        std::string s = strings_ab(10);
        kom = nul_token(s);
        // This layout has one string for both purposes, so the name is its beginning, as long as
        // the receiver's name length allows. A negative length counts as 0.
        name = kom.substr(0, std::min<size_t>(static_cast<size_t>(std::max<int16_t>(a.gps_name_len, 0)), kom.size()));
        break;
    }
    case 106: {
        lat = str_long(at(14, 4));
        lon = str_long(at(18, 4));
        sym = str_int(at(22, 2));
        symbol_fragen = true;
        std::string s = strings_ab(24);
        // The strings lie one behind the other and each nul_token call takes the next one from s,
        // so the order of the calls is the order in the record.
        const std::string ident = nul_token(s);
        const std::string link = nul_token(s);
        kom = link.empty() ? ident : ident + "-" + link;
        name = kom.substr(0, std::min<size_t>(static_cast<size_t>(std::max<int16_t>(a.gps_name_len, 0)), kom.size()));
        break;
    }
    case 108:
    case 109:
    case 110: {
        // The fixed part grows from layout to layout, by 4 bytes for 109 and by 10 for 110, and
        // the strings start right behind it.
        const size_t str_off = dtype == 108 ? 48 : dtype == 109 ? 52 : 62;
        lat = str_long(at(24, 4));
        lon = str_long(at(28, 4));
        alt = hoehe_float(at(32, 4));
        prox = prox_aus(at(40, 4));
        sym = str_int(at(4, 2));
        // Layouts 109 and 110 pack display and colour into one byte: 0x5F has 2 in bits 5 and 6,
        // which becomes disp 5, and 31 in the low five bits, which means no colour.
        const int dv = dtype == 108 ? static_cast<uint8_t>(d[2]) : (static_cast<uint8_t>(d[2]) >> 5) & 3;
        disp = dv == 0 ? 3 : dv == 1 ? 1 : dv == 2 ? 5 : 3;
        symbol_fragen = true;
        if (dtype == 110) zeit = at(56, 4);
        std::string s = strings_ab(str_off);
        name = platform::Trim(nul_token(s));
        const std::string kommentar = nul_token(s);
        const std::string facility = nul_token(s);
        const std::string city = nul_token(s);
        std::string tiefe;
        const std::string tb = at(36, 4);
        // Both the marker kein_single and four zero bytes count as no depth.
        if (tb != kein_single && tb != std::string(4, '\0')) tiefe = tiefe_text(bytes_to_single(tb));
        // A comment that begins with a control character is dropped, but the depth text is kept.
        kom = (!kommentar.empty() && static_cast<uint8_t>(kommentar[0]) >= 32) ? kommentar + tiefe : tiefe;
        int farbe = dtype == 108 ? static_cast<uint8_t>(d[1]) : (static_cast<uint8_t>(d[2]) & 31);
        if (dtype != 108 && farbe == 31) farbe = 255;
        if (farbe != 255) {
            // 37 characters plus a three-character entry make 40. Colour numbers from 16 on lie
            // behind the table and add nothing.
            kom = kom.substr(0, std::min<size_t>(37, kom.size()));
            const size_t pos = static_cast<size_t>(farbe) * 3;
            if (pos < 48) kom += std::string(farben + pos, 3);
        }
        const int klasse = static_cast<uint8_t>(d[dtype == 108 ? 0 : 1]);
        // Class 0x42 picks index 2 of the letters, N. The two bytes behind the letter are the
        // country, so the tag has the form "@N", country, blank.
        if (klasse >= 0x40 && klasse <= 0x46 && a.gps_avd) {
            kom = "@" + std::string(1, "AINVRTD"[klasse - 0x40]) + at(46, 2) + " " + kom;
            // The tag alone is 5 characters long, so this is true only when the record brought no
            // comment; the other fields then supply the text.
            if (kom.size() < 6) {
                const std::string state = at(44, 2);
                if (state != "  ") kom += state + " ";
                kom += city;
                if (facility != city) kom += " " + facility;
                const int16_t h = hoehe_float(at(32, 4));
                if (kom.size() > 1 && kom[1] == 'A' && h != 0 && h != -32768) kom += platform::Str(h) + "M";
            }
        }
        break;
    }
    case 150:
    case 450: {
        // Layout 450 is layout 150 behind two extra bytes, with the proximity at the end. The
        // shift o lets both share one set of offsets.
        const size_t o = dtype == 450 ? 2 : 0;
        name = at(o, 6);
        lat = str_long(at(o + 9, 4));
        lon = str_long(at(o + 13, 4));
        alt = str_int(at(o + 17, 2));
        kom = at(o + 75, 40);
        if (dtype == 450) prox = prox_aus(at(117, 4));
        const int klasse = static_cast<uint8_t>(d[o + 8]);
        // Class 4 is the blank in the list, and from 7 on the index would run past its end.
        if (klasse != 4 && klasse < 7 && a.gps_avd)
            kom = "@" + std::string(1, klassen(dtype)[klasse]) + at(o + 6, 2) + " " + bis_nul(kom);
        break;
    }
    case 151:
    case 152:
    case 154:
    case 155: {
        d100();
        prox = prox_aus(at(58, 4));
        alt = str_int(at(118, 2));
        if (dtype >= 154) {
            sym = str_int(at(124, 2));
            symbol_fragen = true;
            if (dtype == 155) disp = static_cast<uint8_t>(d[126]);
        }
        const std::string liste = klassen(dtype);
        const size_t klasse = static_cast<uint8_t>(d[123]);
        // A class beyond the list or on a blank gives no letter, and the received comment then
        // stays as it is.
        const std::string buchstabe = klasse < liste.size() ? platform::Trim(liste.substr(klasse, 1)) : std::string();
        if (!buchstabe.empty() && a.gps_avd) {
            // With a known class the received comment is replaced by a text built from the
            // record's own fields.
            kom = "@" + buchstabe + at(120, 2) + " ";
            const std::string state = at(116, 2);
            if (state != "  ") kom += state + " ";
            const std::string city = platform::Trim(bis_nul(at(92, 24)));
            const std::string fac = platform::Trim(bis_nul(at(62, 30)));
            kom += city;
            if (fac != city) kom += " " + fac;
            if (kom.size() > 1 && kom[1] == 'A') kom += platform::Str(alt) + "M";
        }
        break;
    }
    default:
        // An unknown layout is read as layout 100, so position and name may still arrive; the
        // warning follows at the end.
        d100();
        handled = false;
        break;
    }
    r.lat = lat;
    r.lon = lon;
    // Layouts 150 and 450 have no time field, and their comment is not searched for a date either.
    r.time = wpdat(zeit, (dtype == 150 || dtype == 450) ? std::string() : kom);
    // Both values are all-ones patterns, 0x7FFFFFFF and 0xFFFFFFFF, and are stored as no time.
    if (r.time == 2147483647 || r.time == -1) r.time = 0;
    r.name = app::gps_name(name, 0);
    kom = platform::Trim(bis_nul(kom));
    if (nur_zeichen(kom, '_')) kom.clear();
    r.comment = kom;
    r.prox = prox == -328 ? 0 : prox;
    r.alt = alt;
    // Has to follow the name assignment, because the lookup is given r.name.
    if (symbol_fragen) r.mode_symbol = app::symb_frage(sym, disp, r.name);
    // The comment is searched only if the record itself had no altitude; a find is also cut out of
    // r.comment.
    if (r.alt == -32768 && a.gps_hoehe_kom) alt_from_kom(r.comment, r.alt);
    if (!handled) warnen(dtyp_warnungen().dekodieren, dtype);
    return r;
}

// Each case has to put its fields at the offsets that wpt_dekodieren reads. An unknown layout
// gives "", and a symbol number that does not fit a one-byte field throws Overflow.
std::string wpt_kodieren(const model::wayp_rec& w, int16_t dtype, bool avd_in) {
    const app::AppState& a = app::state();
    std::string c = w.comment;
    if (a.gps_hoehe_kom) c = model::kom_hoehe(w.comment, w.alt, 1);
    const bool avd = avd_in && a.gps_avd;
    const std::string ident6 = fix(w.name, 6);
    const std::string pos = long_to_bytes(w.lat) + long_to_bytes(w.lon);
    const std::string null4(4, '\0');
    const std::string dist = f32(static_cast<float>(w.prox) * 100.0f);
    auto sym2 = [&] { return u16(geraete_symbol(w.symbol)); };
    auto sym1 = [&] {
        const int32_t s = geraete_symbol(w.symbol);
        // A symbol number of 300 throws for 103, 107 and 403, while layout 101 sends its low byte,
        // 44.
        if (dtype != 101 && (s < 0 || s > 255)) throw platform::Overflow();
        return u8(s);
    };
    const std::string disp = u8(w.mode);
    const std::string disp5 = u8(w.mode == 1 ? 1 : w.mode == 2 ? 5 : 3);
    const std::string d100 = ident6 + pos + null4;
    // Class and country of the older aviation types from the comment's tag.
    auto luftfahrt = [&](int user, std::string& land) {
        land = "  ";
        if (avd && w.comment.size() >= 2 && w.comment[0] == '@') {
            const std::string liste = klassen(dtype);
            const size_t p = liste.find(w.comment[1]);
            // The list itself contains blanks, so a blank behind the "@" would match and has to be
            // excluded. In layout 150 "@VDE" gives class 3 and country "DE".
            if (p != std::string::npos && w.comment[1] != ' ') {
                land = fix(w.comment.size() > 2 ? w.comment.substr(2, 2) : std::string(), 2);
                return static_cast<int>(p);
            }
        }
        return user;
    };
    switch (dtype) {
    case 100: return d100 + kommentar_feld(c);
    case 101: return d100 + kommentar_feld(c) + dist + sym1();
    case 102: return d100 + kommentar_feld(c) + dist + sym2();
    case 103: return d100 + kommentar_feld(c) + sym1() + disp;
    case 104: return d100 + kommentar_feld(c) + dist + sym2() + disp5;
    case 400: return d100 + kommentar_feld(c) + dist;
    case 403: return d100 + kommentar_feld(c) + sym1() + disp + dist;
    case 107: {
        // Works on w.comment instead of c, so the colour suffix is off the end before kom_hoehe
        // handles the altitude.
        std::string k = platform::Trim(w.comment);
        int farbe = 0;
        if (k.size() >= 2) {
            const std::string e = k.substr(k.size() - 2);
            farbe = e == "&R" ? 1 : e == "&G" ? 2 : e == "&B" ? 3 : 0;
            if (farbe) k.erase(k.size() - 2);
        }
        const std::string c7 = a.gps_hoehe_kom ? model::kom_hoehe(k, w.alt, 1) : k;
        return d100 + kommentar_feld(c7) + sym1() + disp + dist + u8(farbe);
    }
    // The limits keep the data within one size byte: 8 + 2 + 240 + 1 is 251 here, and layout 106
    // reaches 246.
    case 105: return pos + sym2() + platform::Trim(w.name).substr(0, 240) + std::string(1, '\0');
    case 106:
        return std::string(14, '\0') + pos + sym2() + platform::Trim(w.name).substr(0, 220) + std::string(2, '\0');
    case 108:
    case 109:
    case 110: {
        std::string out;
        if (dtype != 108) out += u8(1);
        int klasse = 0;
        std::string land = "  ";
        if (avd && c.size() >= 2 && c[0] == '@') {
            const size_t p = std::string("AINVRTD").find(c[1]);
            if (p != std::string::npos) {
                klasse = 0x40 + static_cast<int>(p);
                land = fix(c.size() > 2 ? c.substr(2, 2) : std::string(), 2);
            }
        }
        out += u8(klasse);
        // The suffix search gets a copy, so c still has its full text for the depth and the
        // strings below.
        std::string kopie = c;
        const int16_t slot = app::name_color_suffix(kopie);
        // Layout 108 has a byte each for colour and display; the others share one. Mode 2 without
        // a colour gives 64 + 31, or 0x5F.
        if (dtype == 108) out += u8(slot) + disp + u8(0x60);
        else out += u8(w.mode * 32 + (slot & 31)) + u8(dtype == 109 ? 0x70 : 0x80);
        out += sym2() + std::string(6, '\0') + std::string(12, '\xFF') + pos;
        out += w.alt > -32768 ? f32(static_cast<float>(w.alt)) : kein_single;
        float tiefe = 0;
        std::string text;
        // The depth leaves the text as it goes into its own field, so the receiver does not get it
        // twice.
        const bool hat_tiefe = tiefe_lesen(c, tiefe, text);
        out += hat_tiefe ? f32(tiefe) : kein_single;
        out += w.prox > 0 ? f32(static_cast<float>(w.prox) * 100.0f) : kein_single;
        out += "  " + land;
        if (dtype != 108) out += std::string(4, '\xFF');
        if (dtype == 110) out += kein_single + long_to_bytes(w.time) + std::string(2, '\0');
        // Tag and country are the four characters "@Xcc"; both already stand in fields of their
        // own.
        if (land != "  ") text.erase(0, std::min<size_t>(4, text.size()));
        if ((slot & 31) != 31 && slot != 255) {
            // Takes off a suffix of two or three characters: "Hut &R" loses both at once, "Hut
            // &DR" loses "DR" and then the "&".
            text.erase(text.size() >= 2 ? text.size() - 2 : 0);
            if (!text.empty() && text.back() == '&') text.pop_back();
        }
        text = app::gps_name(text, 1);
        std::string name = platform::Trim(w.name);
        // The size byte of a frame counts at most 255 data bytes: the comment gives way
        // first, then the name, so that the record keeps its closing strings.
        const size_t fest = out.size() + 2 + 4;
        if (fest + name.size() + text.size() > 255) {
            // For layout 110 fest is 62 + 6 = 68, so 187 bytes are left: with a name of 10
            // characters the text is cut to 177.
            const size_t platz = 255 - fest;
            if (name.size() > platz) name.resize(platz);
            text.resize(std::min(text.size(), platz - name.size()));
        }
        return out + name + std::string(1, '\0') + text + std::string(5, '\0');
    }
    case 150:
    case 450: {
        std::string land;
        // Class 4 is sent when there is no tag, and the decoder adds no letter for it.
        const int klasse = luftfahrt(4, land);
        std::string k = c;
        if (land != "  ") k.erase(0, std::min<size_t>(4, k.size()));
        const std::string rec = ident6 + land + u8(klasse) + pos + std::string(2, '\0') + std::string(56, ' ') +
                                kommentar_feld(k);
        return dtype == 150 ? rec : std::string(2, '\0') + rec + dist;
    }
    case 151:
    case 152:
    case 154:
    case 155: {
        std::string land;
        // The default is the class without a letter in each list: 2 lies just behind "AV", and 4
        // is behind "AINV" or on the blank.
        const int klasse = luftfahrt(dtype == 151 ? 2 : 4, land);
        std::string rec = d100 + kommentar_feld(w.comment) + dist + std::string(56, ' ') + std::string(2, '\0') +
                          land + std::string(1, '\0') + u8(klasse);
        if (dtype >= 154) rec += sym2();
        if (dtype == 155) rec += disp5;
        return rec;
    }
    default:
        // No record of an unknown layout goes to the receiver: the caller stops on "".
        warnen(dtyp_warnungen().kodieren, dtype);
        return std::string();
    }
}

} // namespace gps
