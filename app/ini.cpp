/*
 * Reads and writes the settings file and keeps the list of profiles stored in it in step with the
 * shared AppState. A stored text comes in through ini_read and is turned into a number by ini_zahl
 * or one of its wrappers, which give nothing or the caller's default when the text does not fit
 * the type. Writes pass through schreiben, which reports a failure once. Section "Main" holds the
 * active profile in Pr_act and the names in Pr_0, Pr_1 and so on without a gap; each name is also
 * the section with that profile's settings. profil_liste_lesen has to run before the other profile
 * functions, since they rely on profil and profil_max.
 */
#include "app/ini.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/draw_settings.h"
#include "app/finbox.h"
#include "app/helpers.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace app {

namespace {

// The settings file cannot be written.
constexpr int txt_ini_nicht_schreibbar = 10100;

// The classic read buffer: 1024 characters, of which 1023 carry text.
constexpr size_t ini_buffer = 1024;

// Returns a reference, not a copy: it is tied either to the caller's string or to the state, so a
// temporary argument lasts only to the end of the full expression.
const std::string& file_or_ini(const std::string& file) {
    return file.empty() ? state().ini_datei : file;
}

// The length 3 is needed: without it the constructor would stop at the NUL and leave it out of the
// set.
bool name_allowed(const std::string& name) {
    return name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// Column widths as the settings file holds them: each "0.0" with a point and a blank.
std::string widths_text(const std::vector<float>& widths) {
    std::string s;
    // Each width is closed by a blank, the last one too, so 50 and 12.5 give "50.0 12.5 ".
    // get_token takes the row apart again at these blanks.
    for (float w : widths) s += platform::Format(w, "0.0", '.') + " ";
    return s;
}

// The numbers of a list of widths, as many as it holds.
std::vector<float> widths_of(std::string s) {
    // get_token shortens s on each pass, which ends the loop. An item that is no number counts as
    // 0, so the widths after it keep their column.
    std::vector<float> out;
    while (!platform::Trim(s).empty()) out.push_back(static_cast<float>(ini_zahl(get_token(s, " "), ZahlTyp::Twips).value_or(0)));
    return out;
}

// The profile label shows the active profile only when there are two or more.
void profil_label_setzen() {
    AppState& st = state();
    // profil_max is the highest index, not a count: 0 means one profile, 1 means two.
    st.profil_anz = st.profil_max > 0 ? st.profil : std::string();
}

// Both lists are sized together so that one index serves both. At least one entry is kept, entries
// already there keep their values, and new ones start blank and unchecked.
void menu_groesse(int n) {
    AppState& st = state();
    st.prof_caption.resize(static_cast<size_t>(std::max(n, 1)));
    st.prof_checked.resize(static_cast<size_t>(std::max(n, 1)), false);
}

// An index that matches no entry clears all the check marks.
void menu_nur_pruefen(int i) {
    AppState& st = state();
    for (size_t k = 0; k < st.prof_checked.size(); ++k) st.prof_checked[k] = static_cast<int>(k) == i;
}

} // namespace

// A missing key and an empty value both come back as "", so callers cannot tell them apart and
// treat both as not set.
std::string ini_read(const std::string& section, const std::string& key, const std::string& file) {
    // Nothing reads the system-wide profile file: an empty section simply has no keys.
    if (section.empty()) return std::string();
    // The reader already keeps the value within the buffer's 1023 characters.
    std::string v = platform::GetPrivateProfileString(section, key, "", file_or_ini(file), ini_buffer);
    v = platform::Trim(v);
    if (!v.empty() && v.back() == '\0') v.pop_back();
    return v;
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// A whole number: an optional sign and decimal digits with blanks around them, nothing else;
// nothing when it is none or lies outside lo .. hi.
std::optional<double> ganze_zahl(std::string_view text, double lo, double hi) {
    size_t i = 0, e = text.size();
    while (i < e && blank(text[i])) ++i;
    while (e > i && blank(text[e - 1])) --e;
    bool negativ = false;
    if (i < e && (text[i] == '-' || text[i] == '+')) negativ = text[i++] == '-';
    // Reached with nothing left for an empty text, for blanks alone and for a lone sign.
    if (i == e) return std::nullopt;
    // The digits are gathered in a double, which holds each Long exactly. An overlong text
    // therefore cannot overflow; it just fails the range test below.
    double v = 0;
    for (; i < e; ++i) {
        // Blanks inside the number fall out here too, so "1 2", "- 5" and "3.5" give nothing
        // instead of a shortened or rounded value.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Beyond every whole type already: more digits only make it larger.
        if (v < 1e15) v = v * 10 + (text[i] - '0');
    }
    // The sign goes on before the range test because the limits are not symmetric: as an Integer
    // "-32768" is accepted and "32768" is not.
    if (negativ) v = -v;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

} // namespace

// Integer and Long take whole numbers only and are settled in the first switch. The other types
// may have a fraction; they go through ValNumber and then through the range test of their type, if
// it has one.
std::optional<double> ini_zahl(std::string_view text, ZahlTyp typ) {
    switch (typ) {
    case ZahlTyp::Integer: return ganze_zahl(text, -32768.0, 32767.0);
    case ZahlTyp::Long: return ganze_zahl(text, -2147483648.0, 2147483647.0);
    default: break;
    }
    double v = 0;
    // The test for a finite value has to come before the ranges: NaN compares false with both
    // limits and would pass them.
    if (!platform::ValNumber(text, v) || !std::isfinite(v)) return std::nullopt;
    switch (typ) {
    case ZahlTyp::Twips:
        // Twips must fit the range of a Long, but a fraction is kept and not rounded here.
        if (v < -2147483648.0 || v > 2147483647.0) return std::nullopt;
        break;
    case ZahlTyp::Single:
        // Converting a double beyond the float range to float is undefined in C++, so such a value
        // counts as no number.
        if (std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
        break;
    default:
        break;
    }
    return v;
}

// A blank item is a valid 0, while an item with text that cannot be read gives nothing. Callers
// can so tell a left-out item from a bad one.
std::optional<double> ini_posten(std::string_view item, ZahlTyp typ) {
    if (item.find_first_not_of(" \t") == std::string_view::npos) return 0.0;
    return ini_zahl(item, typ);
}

std::vector<float> col_main_standard_breiten() { return widths_of(col_main_standard); }

// The result has as many columns as widths; further items in row are ignored. With widths 100 200
// 300, standard 90 80 70 and the row "50 x", column 1 becomes 50 if mass.groesste allows it,
// column 2 falls back to 80 and is noted in ohne_zahl, and column 3, for which the row has no
// item, takes rest or else keeps 300.
Spaltenbreiten ini_spaltenbreiten(std::string row, std::vector<float> widths, const std::vector<float>& standard,
                                  const SpaltenMass& mass, std::optional<float> rest, size_t daten_ab) {
    Spaltenbreiten r;
    // The standard may be shorter than the row of columns; a column beyond its end keeps its own
    // width.
    const auto standard_von = [&standard](size_t k, float eigene) { return k < standard.size() ? standard[k] : eigene; };
    for (size_t k = 0; k < widths.size(); ++k) {
        if (platform::Trim(row).empty()) {
            if (rest) widths[k] = *rest;
            continue;
        }
        const std::optional<double> v = ini_zahl(get_token(row, " "), ZahlTyp::Twips);
        // Only the upper limit and the sign are tested per column. A width below mass.kleinste,
        // even 0, is accepted here and matters only in the test over the whole row below.
        if (v && *v >= 0 && *v <= mass.groesste) {
            widths[k] = static_cast<float>(*v);
        } else {
            // Column numbers are noted counting from 1.
            r.ohne_zahl.push_back(static_cast<int>(k) + 1);
            widths[k] = standard_von(k, widths[k]);
        }
    }
    // If no column from daten_ab on reaches mass.kleinste, the whole row goes back to the
    // standard, the columns before daten_ab included. With kleinste 10 and daten_ab 1, the widths
    // 500 0 5 are replaced, because the 500 does not count. std::min keeps the start inside the
    // vector; an empty range also selects the standard.
    r.standard = !standard.empty() &&
                 std::none_of(widths.begin() + static_cast<std::ptrdiff_t>(std::min(daten_ab, widths.size())),
                              widths.end(), [&mass](float w) { return w >= mass.kleinste; });
    if (r.standard)
        for (size_t k = 0; k < widths.size(); ++k) widths[k] = standard_von(k, widths[k]);
    r.breiten = std::move(widths);
    return r;
}

// ini_zahl has already held the value within -32768 .. 32767, so the cast loses nothing. "40000"
// gives fehlt.
int16_t ini_integer(std::string_view text, int16_t fehlt) {
    const std::optional<double> v = ini_zahl(text, ZahlTyp::Integer);
    return v ? static_cast<int16_t>(*v) : fehlt;
}

// fehlt is returned as it is, even when it lies outside min .. max, so a caller can use such a
// value to recognise a missing entry.
int16_t ini_integer(std::string_view text, int16_t fehlt, int min, int max) {
    const int16_t v = ini_integer(text, fehlt);
    return v >= min && v <= max ? v : fehlt;
}

int32_t ini_long(std::string_view text, int32_t fehlt) {
    const std::optional<double> v = ini_zahl(text, ZahlTyp::Long);
    return v ? static_cast<int32_t>(*v) : fehlt;
}

int ini_read_int(const std::string& section, const std::string& key, int def, ZahlTyp typ,
                 const std::string& file) {
    // The integer read gives an int: anything wider than Integer is read as a Long.
    const ZahlTyp t = typ == ZahlTyp::Integer ? ZahlTyp::Integer : ZahlTyp::Long;
    const std::optional<double> v = ini_zahl(ini_read(section, key, file), t);
    // The type decides about large values: "70000" gives def when read as Integer and 70000 when
    // read as Long.
    return v ? static_cast<int>(*v) : def;
}

namespace {

// One write of ini_datei; a write of names the file takes that fails is said once a run.
void schreiben(const std::string& section, const std::optional<std::string>& key,
               const std::optional<std::string>& value) {
    AppState& st = state();
    // Without a settings file, or with names the file does not take, the write is dropped without
    // a message.
    if (st.ini_datei.empty() || !platform::ProfileNamesAllowed(section, key)) return;
    // The profile writer itself cuts the value at its first line end.
    if (platform::WritePrivateProfileString(section, key, value, st.ini_datei)) return;
    // ini_schreibfehler is 0 before the first failure, 1 while the message is due and 2 once it
    // has been shown. Only 0 may move to 1, otherwise each failed write would bring the message
    // again.
    if (st.ini_schreibfehler == 0) st.ini_schreibfehler = 1;
    ini_schreibfehler_melden();
}

} // namespace

// Passing std::nullopt as value removes the key, which is how port_in_profile and profil_loeschen
// use it. An empty section or key is ignored.
void ini_write(const std::string& section, const std::string& key,
               const std::optional<std::string>& value) {
    if (!name_allowed(section) || !name_allowed(key) || section.empty() || key.empty()) return;
    schreiben(section, key, value);
}

void ini_delete_section(const std::string& section) {
    if (!name_allowed(section) || section.empty()) return;
    // No key at all, as opposed to an empty one, makes the writer remove the whole section.
    schreiben(section, std::nullopt, std::nullopt);
}

void ini_schreibfehler_melden() {
    AppState& st = state();
    // While sprache is below 0 the state stays 1, so a later call can still show the message once
    // a language is set.
    if (st.ini_schreibfehler != 1 || st.sprache < 0) return;
    // Set before the box opens, so that another failed write while it is showing does not open a
    // second one.
    st.ini_schreibfehler = 2;
    platform::MsgBox(res_txt(txt_ini_nicht_schreibbar, st.ini_datei), platform::vbExclamation);
}

// Gives the names as the fixed buffer would hold them, each counted with its closing NUL. With
// 1000 characters used, a name of 30 no longer fits in 1023, so its first 22 characters are
// returned and the list ends. profil_neu reads the keys directly to avoid this limit.
std::vector<std::string> ini_key_names(const std::string& section) {
    std::vector<std::string> out;
    size_t used = 0;
    // The buffer ends with an extra NUL after the last name.
    const size_t room = ini_buffer - 1;
    for (const std::string& k : platform::GetPrivateProfileKeys(section, state().ini_datei)) {
        if (used + k.size() + 1 > room) {
            // The last name that begins inside the buffer is cut off at its end.
            if (used + 1 < room) out.push_back(k.substr(0, room - used - 1));
            break;
        }
        out.push_back(k);
        used += k.size() + 1;
    }
    return out;
}

// The third text of an entry is the default that ini_read_key returns for a missing value; true at
// the end makes a zero count as missing too. The table is built on the first call, and the
// reference stays valid for the rest of the run.
const std::vector<IniKey>& ini_main_keys() {
    static const std::vector<IniKey> keys = {
        {"Month", "Month", "", false},
        {"Lang3", "Lang3", "-1", false},
        {"Lang", "Lang", "", false},
        {"Pr_act", "Pr_act", "", false},
        {"Pr_0", "Pr_0", "", false},
        {"Port", "Port", "0", false},
        {"Buf", "Buf", "-1", false},
        {"Scale", "scale", "50000", false},
        {"Opt", "Opt", "", false},
        {"pos_main", "pos_main", "", false},
        {"pos_mapc", "pos_mapc", "", false},
        {"pos_rou", "pos_rou", "", false},
        {"pos_wp", "pos_wp", "", false},
        {"pos_map", "pos_map", "", false},
        {"Last_W0", "Last_W0", "", false},
        {"Last_T0", "Last_T0", "", false},
        {"Last_K0", "Last_K0", "", false},
        {"Last_W7", "Last_W7", "", false},
        {"File_opt", "File_opt", "", false},
        {"user_form", "user_form", "none", false},
        {"track_depth", "track_depth", "", false},
        {"trackdate_nokorr", "trackdate_nokorr", "0", false},
        {"gpx_puls", "gpx_puls", "gpxtpx:hr", false},
        {"pcx5", "pcx5", "2.08", false},
        {"Drive_mag", "Drive_mag", "", false},
        {"Foto_opt", "Foto_opt ", "0 5/1", false},
        {"Foto_opt2", "Foto_opt2 ", "", false},
        {"Last_Foto", "Last_Foto", "", false},
        {"slide_foc", "slide_foc", "3", false},
        {"map_options", "map_options", "", false},
        {"K_MAXK", "K_MAXK", "20", true},
        {"ALT_SPIEL", "ALT_SPIEL", "5", true},
        {"wpmark", "wpmark", "", false},
        {"pause_inst", "pause_inst", "0", false},
        {"OSM1_URL", "OSM1_URL", "https://www.openstreetmap.org/#map=zzz/yyy/xxx", false},
        {"OSM2_URL", "OSM2_URL", "", false},
        {"OSM1_parse", "OSM1_parse", "map=|/|/", false},
        {"OSM2_parse", "OSM2_parse", "maps/@|,|,", false},
        {"OSM_dehn", "OSM_dehn", "1", true},
        {"Mouse_Radius", "Mouse_Radius", "2", true},
        {"PrinterProp", "PrinterProp", "", false},
        {"setup", "Setup ", "", false},
        {"web_site", "web_site", "", false},
        {"contact", "contact", "", false},
    };
    return keys;
}

// Same layout as ini_main_keys, but for the section of a profile. Port stands in both tables
// because port_in_profile moves it from "Main" into the profiles.
const std::vector<IniKey>& ini_profile_keys() {
    static const std::vector<IniKey> keys = {
        {"Flags", "Flags", "0", false},
        {"st_options3", "st_options3", "-1", false},
        {"st_options2", "st_options2", "0", false},
        {"st_options", "st_options", "", false},
        {"Units2", "Units2", "", false},
        {"Units", "Units", "-1", false},
        {"Garmin", "Garmin", "", false},
        {"Time", "Time", "", false},
        {"Port", "Port", "0", false},
        {"Start", "Start", "0", false},
        {"col_main", "col_main", col_main_standard, false},
        {"col_rou", "col_rou", "", false},
        {"Path_GPX", "Path_GPX", "C:\\GPS", false},
        {"Fugawi", "Fugawi", "2", false},
        {"track_defcol", "track_defcol", "", false},
        {"Track_dist", "Track_dist", "0.5", false},
        {"Trim", "Trim", "", false},
        {"Scan", "Scan", "", false},
        {"Printer", "Printer", "", false},
        {"fil_k", "fil_k", "", false},
        {"fil_t", "fil_t", "", false},
        {"fil_wp", "fil_wp", "", false},
        {"K_MAX", "K_MAX", "4", true},
        {"tracks_split", "tracks_split", "-1", false},
        {"map_flags", "map_flags", "", false},
        {"Diag_limits", "Diag_limits", "", false},
        {"Chart1", "Chart1", "0 0 0 0 0 0 1 0", false},
        {"Chart2", "Chart2", "", false},
        {"Chart3", "Chart3", "0 0 3", false},
        {"Chart4", "Chart4", "", false},
        {"Chart_t", "Chart_t", "10 0 30 0 30 0 30 0 100 0 0", false},
        {"Diag", "Diag", "", false},
        {"Map_bri", "Map_bri", "0", false},
        {"Map_play", "Map_play", "2", false},
        {"Map_rec", "Map_rec", "3", false},
        {"Map_vals", "Map_vals", "", false},
        {"Map_levels", "Map_levels", "", false},
        {"Font_size", "Font_size", "8 8 8 8 6 5 6 6 6 6 12 12 2 2 1 3 1 0 0 0 4 4", false},
        {"Print_head", "Print_head", "A", false},
    };
    return keys;
}

std::string ini_read_key(const std::string& section, const IniKey& key) {
    std::string v = ini_read(section, key.name);
    // With zero_is_default a text that is no number counts as 0 as well: K_MAXK gives "20" for
    // "0", while Port, without the flag, keeps its "0".
    if (v.empty() || (key.zero_is_default && ini_zahl(v, ZahlTyp::Zahl).value_or(0) == 0)) return key.def;
    return v;
}

// ---------------------------------------------------------------------------------------
// Profile list

std::string profil_key(int n) {
    return "Pr_" + std::to_string(n);
}

// Without a Pr_act entry the list is not read and profil stays empty, which is the sign for
// profil_erstellen_standard to create the first profile.
void profil_liste_lesen() {
    AppState& st = state();
    st.profil = ini_read("Main", "Pr_act");
    if (!st.profil.empty()) {
        st.profil_max = -1;
        for (int n = 0;; ++n) {
            std::string s = ini_read("Main", profil_key(n));
            // The first missing number ends the list, so a profile stored after a gap would not be
            // found. profil_loeschen therefore fills the gap it makes.
            if (s.empty()) break;
            st.profil_max = static_cast<int16_t>(n);
            menu_groesse(n + 1);
            st.prof_caption[static_cast<size_t>(n)] = s;
            st.prof_checked[static_cast<size_t>(n)] = s == st.profil;
            if (n > 0) st.prof_loesch_enabled = true;
        }
    }
    profil_label_setzen();
}

// Has to follow profil_liste_lesen: a profile name already in the state means there is nothing to
// create.
void profil_erstellen_standard() {
    AppState& st = state();
    if (!st.profil.empty()) return;
    st.profil = "Standard";
    st.profil_max = 0;
    ini_write("Main", "Pr_act", st.profil);
    ini_write("Main", profil_key(0), st.profil);
    ini_write(st.profil, "Time", std::string("+0"));
    menu_groesse(1);
    st.prof_caption[0] = st.profil;
    st.prof_checked[0] = true;
    profil_label_setzen();
}

void port_in_profile(int16_t& gps_port) {
    AppState& st = state();
    // A number that is no port is absent, as 0.
    int alt = ini_read_int("Main", "Port", 0, ZahlTyp::Integer);
    if (!port_gilt(alt)) alt = 0;
    if (alt == 0) return;
    // The old entry is removed before gps_port is looked at, so the move is not repeated at the
    // next start, and a port the caller already has wins over the old one.
    ini_write("Main", "Port", std::nullopt);
    if (gps_port != 0) return;
    gps_port = static_cast<int16_t>(alt);
    for (int n = 0; n <= st.profil_max; ++n) {
        std::string sec = ini_read("Main", profil_key(n));
        // Each listed profile gets the old port, and a Port entry it already has is overwritten.
        if (!sec.empty()) ini_write(sec, "Port", platform::Str(alt));
    }
}

void profil_waehlen(int i, const SpaltenMass& mass, const std::vector<float>& rou_standard) {
    AppState& st = state();
    if (i < 0 || i > st.profil_max) return;
    std::string name = ini_read("Main", profil_key(i));
    if (name.empty()) return;

    // All saving has to be done before st.profil changes, because the widths are written under
    // that name. Done later, the old profile's widths would overwrite those of the new one.
    if (st.zeich_offen) flags_zeich_write();
    ini_write(st.profil, "col_main", widths_text(st.waypl2_widths));
    if (st.routen_geladen) ini_write(st.profil, "col_rou", widths_text(st.w_liste2_widths));

    st.profil = name;
    menu_nur_pruefen(i);
    ini_write("Main", "Pr_act", st.profil);
    profil_label_setzen();

    flags__read();
    std::string col = ini_read(st.profil, "col_main");
    st.waypl2_widths = ini_spaltenbreiten(col.empty() ? std::string(col_main_standard) : col, st.waypl2_widths,
                                          col_main_standard_breiten(), mass)
                           .breiten;
    // rest is std::nullopt, so columns without a stored item keep the widths of the profile just
    // left. The 1 leaves the first column out of the test for the smallest width.
    if (st.routen_geladen)
        st.w_liste2_widths =
            ini_spaltenbreiten(ini_read(st.profil, "col_rou"), st.w_liste2_widths, rou_standard, mass, std::nullopt, 1)
                .breiten;
}

// Creates a profile as a copy of the active one and makes it active. The number in the prompt is
// profil_max + 2 because profil_max counts from 0: with one profile it shows 2. "Main" is refused
// as a name since that section holds the profile list itself.
void profil_neu() {
    AppState& st = state();
    std::string name = platform::Trim(finbox(res_txt(1240), res_txt(1250),
                                             res_txt(1260) + platform::Str(st.profil_max + 2), "",
                                             "", "", false));
    if (name.empty()) {
        platform::Beep();
        return;
    }
    // Section names match without regard to letter case, so a name that differs from an
    // existing one only in case would share its settings; and a name must fit on the
    // section's line of the file.
    bool refuse = platform::UCase(name) == "MAIN" ||
                  name.find_first_of(std::string("\r\n\0[]", 5)) != std::string::npos;
    for (int n = 0; n <= st.profil_max && !refuse; ++n) {
        refuse = platform::UCase(ini_read("Main", profil_key(n))) == platform::UCase(name);
    }
    if (refuse) {
        platform::MsgBox(res_txt(1270), platform::vbCritical);
        return;
    }

    // Raised first, because the menu size, the caption index and the Pr_ key below all use the new
    // value.
    st.profil_max = static_cast<int16_t>(st.profil_max + 1);
    menu_groesse(st.profil_max + 1);
    st.prof_caption[static_cast<size_t>(st.profil_max)] = name;
    menu_nur_pruefen(st.profil_max);

    ini_write("Main", "Pr_act", name);
    ini_write("Main", profil_key(st.profil_max), name);
    // Every key of the profile, however many there are (not only as many as a fixed buffer
    // of key names holds: the copy would lose settings and write a cut-off key name).
    for (const std::string& key : platform::GetPrivateProfileKeys(st.profil, st.ini_datei)) {
        std::string v = ini_read(st.profil, key);
        // A key with an empty value is not copied; reading it from the new section gives "" all
        // the same.
        if (!v.empty()) ini_write(name, key, v);
    }

    // Only now, since the copy above still reads from the section of the old profile.
    st.profil = name;
    profil_label_setzen();
    st.prof_loesch_enabled = true;
}

// Deletes the active profile and moves the last one into its place, so that the numbers stay
// without a gap. With A, B, C and A active, C moves to Pr_0 and becomes active, B stays at Pr_1
// and Pr_2 is removed. With C active, B becomes active and nothing moves.
void profil_loeschen() {
    AppState& st = state();
    // The last profile cannot be deleted (the command is disabled then).
    if (st.profil_max < 1) return;
    if (platform::MsgBox(res_txt(1230, st.profil), platform::vbOKCancel | platform::vbExclamation) !=
        platform::vbOK)
        return;

    int k = -1;
    for (int n = 0; n <= st.profil_max; ++n) {
        if (ini_read("Main", profil_key(n)) == st.profil) {
            k = n;
            break;
        }
    }
    // The active name is not in the stored list: nothing has been changed yet, so the call ends
    // here.
    if (k < 0) return;

    // Kept as a copy, since st.profil gets its new name before the old section is removed.
    std::string geloescht = st.profil;
    if (k == st.profil_max) {
        st.profil = ini_read("Main", profil_key(st.profil_max - 1));
        menu_nur_pruefen(st.profil_max - 1);
    } else {
        st.profil = ini_read("Main", profil_key(st.profil_max));
        ini_write("Main", profil_key(k), st.profil);
        // The check mark needs no change: entry k was the active one and stays so under its new
        // caption.
        st.prof_caption[static_cast<size_t>(k)] = st.profil;
    }
    ini_write("Main", "Pr_act", st.profil);
    ini_write("Main", profil_key(st.profil_max), std::nullopt);
    ini_delete_section(geloescht);

    // The old highest index equals the new number of profiles, so this has to come before the
    // decrement: with three profiles profil_max is 2, and two entries remain.
    menu_groesse(st.profil_max);
    st.profil_max = static_cast<int16_t>(st.profil_max - 1);
    st.prof_loesch_enabled = st.profil_max > 0;
    profil_label_setzen();

    // Comes last so that the flags are read with the new profile already set in the state.
    flags__read();
}

} // namespace app
