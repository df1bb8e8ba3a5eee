/*
 * Shared building blocks for the file formats: taking text apart, checking and converting numbers,
 * dates and positions, and the common frame of a read or write job. A reader typically loads the
 * text, lets Zeilen deliver it line by line and turns degrees into 32-bit semicircles, where 2^31
 * stands for 180 degrees. A writer announces itself, walks the waypoint list with a callback and
 * ends with the closing step. The parsers report bad input through their result and leave the
 * output argument untouched, while an unreadable file throws.
 */
#include "formats/fields.h"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/jobs.h"
#include "formats/route_append.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

// The fields are views into zeile and are valid only as long as its text lives unchanged. There is
// at least one field, even for an empty line, and empty fields are kept: with ';' as separator,
// "a;;b" gives three and "a;" gives two.
void felder_teilen(std::string_view zeile, char trenner, std::vector<std::string_view>& felder) {
    felder.clear();
    size_t a = 0;
    while (true) {
        const size_t e = zeile.find(trenner, a);
        if (e == std::string_view::npos) {
            felder.push_back(zeile.substr(a));
            return;
        }
        felder.push_back(zeile.substr(a, e - a));
        a = e + 1;
    }
}

namespace {

constexpr int txt_dateiart = 10173; // "# file": a format's name and the word for a file

bool nur_ziffern(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

} // namespace

// Stricter than Val, which accepts trailing text: only a sign, digits and one point may occur, so
// "-.5" passes while "47,5" and "1e3" fail. The limit is inclusive and applies to the magnitude.
bool grad_feld(const std::string& feld, double grenze, double& grad) {
    const std::string t = platform::Trim(feld);
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t ziffern = 0;
    bool punkt = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            ++ziffern;
        } else if (t[i] == '.' && !punkt) {
            punkt = true;
        } else {
            return false;
        }
    }
    if (ziffern == 0) return false;
    const double v = platform::Val(t);
    // The negated form also turns away a value that is not a number.
    if (!(std::fabs(v) <= grenze)) return false;
    grad = v;
    return true;
}

void beschaedigt_melden(const std::string& datei, int32_t zeilen) {
    std::string text = datei + "\r\n" + app::res_txt(2430);
    if (zeilen > 0) text += "\r\n" + app::res_txt(9051, std::to_string(zeilen));
    platform::MsgBox(text, platform::vbCritical);
}

bool datum_tag_zuerst(const std::string& text, double& d) {
    std::string rest = platform::Trim(text);
    const std::string datum = app::get_token(rest, " ");
    const std::string zeit = platform::Trim(rest);
    // The first separator found has to serve for both gaps. In "1.2/2020" the rest "2/2020" is no
    // plain number and the date is refused.
    const size_t t1 = datum.find_first_of("./");
    if (t1 == std::string::npos) return false;
    const char trenn = datum[t1];
    std::string teile = datum;
    const std::string sep(1, trenn);
    const std::string tt = app::get_token(teile, sep);
    const std::string mm = app::get_token(teile, sep);
    const std::string jj = teile;
    if (!nur_ziffern(tt) || !nur_ziffern(mm) || !nur_ziffern(jj) || tt.size() > 2 || mm.size() > 2 ||
        (jj.size() != 2 && jj.size() != 4))
        return false;
    // The digit and length tests above keep stoi from throwing or overflowing.
    const int tag = std::stoi(tt), monat = std::stoi(mm);
    int jahr = std::stoi(jj);
    // Two-digit years turn at 30: 29 becomes 2029, 30 becomes 1930.
    if (jj.size() == 2) jahr += jahr < 30 ? 2000 : 1900;
    if (monat < 1 || monat > 12 || tag < 1 || tag > 31) return false;
    platform::Date tagwert = platform::DateSerial(jahr, monat, tag);
    // A day beyond the month's end rolls over into the next month, 31 April to 1 May, so a changed
    // day reveals the bad date.
    if (platform::Day(tagwert) != tag) return false;
    if (!zeit.empty()) {
        std::string z = zeit;
        const std::string h = app::get_token(z, ":");
        const std::string m = app::get_token(z, ":");
        // Seconds may be missing: "12:30" counts as 12:30:00. A fourth part or a fraction stays in
        // z and fails the digit test.
        const std::string s = z.empty() ? std::string("0") : z;
        if (!nur_ziffern(h) || !nur_ziffern(m) || !nur_ziffern(s) || h.size() > 2 || m.size() > 2 ||
            s.size() > 2)
            return false;
        const int hh = std::stoi(h), mi = std::stoi(m), ss = std::stoi(s);
        if (hh > 23 || mi > 59 || ss > 59) return false;
        tagwert += platform::TimeSerial(hh, mi, ss);
    }
    d = tagwert;
    return true;
}

// CR LF, a lone LF and a lone CR each end a line. Blank lines are delivered, a last line without
// an end is too, but a final line end adds no extra empty line.
bool Zeilen::naechste(std::string& zeile) {
    if (pos_ >= s_.size()) return false;
    size_t e = s_.find_first_of("\r\n", pos_);
    if (e == std::string::npos) e = s_.size();
    zeile.assign(s_, pos_, e - pos_);
    if (e < s_.size() && s_[e] == '\r' && e + 1 < s_.size() && s_[e + 1] == '\n') ++e;
    pos_ = e < s_.size() ? e + 1 : e;
    return true;
}

// Wraps around the globe instead of overflowing: 270 degrees gives 3221225472, less 2^32 is
// -1073741824, the value of -90. Likewise 180 becomes -2147483648, the same as -180. After fmod
// the magnitude is below 2^32, so one correction is enough to make the cast valid.
int32_t semikreise(double grad) {
    if (!std::isfinite(grad)) return 0;
    // fmod leaves a value below the divisor as it is: most are.
    const double r = platform::round_half_even(grad * (2147483648.0 / 180.0));
    double v = std::fabs(r) < 4294967296.0 ? r : std::fmod(r, 4294967296.0);
    if (v >= 2147483648.0) v -= 4294967296.0;
    if (v < -2147483648.0) v += 4294967296.0;
    return static_cast<int32_t>(v);
}

void tracks_melden(const std::string& datei) {
    app::AppState& a = app::state();
    app::op2_anz2(app::res_txt(2414));
    if (a.wayp_datei_offen.empty() || a.wayp_datei_offen.back() == '|') a.track_datei_offen = datei;
}

void route_abgeben(model::route_rec& r) {
    r.color = 0;
    route_anhaengen(r);
}

int32_t heute_zeit() {
    // One second past today's local midnight, in seconds from zeit_basis.
    return static_cast<int32_t>((std::floor(platform::NowLocal()) - app::zeit_basis) * 86400) + 1;
}

std::unordered_map<std::string, int32_t> erste_wegpunkte() {
    const model::ModelState& m = model::state();
    std::unordered_map<std::string, int32_t> erster;
    // emplace keeps an existing entry, so among equal keys the lowest index wins. The indices hold
    // only until the list changes.
    for (int32_t j = 0; j <= m.wayp_max; ++j) erster.emplace(model::wayp_key(j), j);
    return erster;
}

void grad5_texte(const model::wayp_rec& w, std::string& lat, std::string& lon) {
    grad5_texte(w.lat, w.lon, lat, lon);
}

void grad5_texte(int32_t lat_semi, int32_t lon_semi, std::string& lat, std::string& lon) {
    std::string zone, x, y;
    // Absolute texts: the waypoint editor's relative mode never reaches a file.
    geo::pos_text(geo::pos_rec{lat_semi, lon_semi}, zone, x, y, -1, 0);
    // The cutting below fits decimal degrees only, so the caller must have set that format. "S
    // 47.50000°" becomes " -47.50000"; a text too short to cut becomes a single blank.
    x = app::comma_to_point(x);
    y = app::comma_to_point(y);
    // "N 47.50000°" and "E008.25000°" lose their letters, "°" and the latitude's blank.
    lat = y.size() >= 3 ? std::string(" ") + (y[0] == 'S' ? "-" : "") + y.substr(2, y.size() - 3) : " ";
    lon = x.size() >= 2 ? std::string(" ") + (x[0] == 'W' ? "-" : "") + x.substr(1, x.size() - 2) : " ";
}

void anzeige_zurueck(int16_t posform, int16_t datum) {
    form1_posform_setzen(posform);
    geo::state().datum = datum;
}

std::string datei_text(const std::string& datei) {
    std::string text;
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    return text;
}

void lese_anfang(LeseJob& job, const std::string& text) {
    lese_beginn(job);
    // The total is in bytes, the same unit as the read position of Zeilen that is reported as
    // progress.
    job.total = static_cast<double>(text.size());
    app::op_anz("");
}

void fremd_abschluss(SchreibJob& job, bool abbruch) {
    schreib_abschluss(job, false);
    if (abbruch) app::jobs().akt.clear();
}

std::string dateiart(const std::string& format) { return app::res_txt(txt_dateiart, format); }

void schreiben_anzeigen(const std::string& format) {
    sanduhr(true);
    app::op_anz(dateiart(format));
    // Lets the window show the new text before the writing loop occupies the program.
    platform::DoEvents();
}

// Returns true when the user broke off, the value fremd_abschluss expects. The count is raised
// before the callback, which thus sees 1 for the first waypoint if it started at 0.
bool wegpunkte_schreiben(SchreibJob& job, bool mit_routenpunkten,
                         const std::function<void(const model::wayp_rec& w, int32_t i)>& eintragen) {
    const model::ModelState& m = model::state();
    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        const int32_t i = zeile_gewaehlt(job, row, mit_routenpunkten);
        if (i >= 0) {
            ++job.wp_anz;
            eintragen(m.wayp[static_cast<size_t>(i)], i);
        }
        if (schreib_fortschritt(job, row)) return true;
    }
    return false;
}

std::string grad_text(int32_t semi) {
    // Six decimals, rounded as printf's "%.6f" rounds (std::to_chars gives the same digits,
    // faster, which counts in lists of a million points).
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, static_cast<double>(semi) / (2147483648.0 / 180.0),
                                 std::chars_format::fixed, 6);
    std::string s(b, r.ptr);
    // Values from -1 to -5 semicircles round to zero but keep their minus sign.
    if (s == "-0.000000") s = "0.000000";
    return s;
}

std::string gaenseweg(const std::string& feld) {
    if (feld.size() < 2 || feld.front() != '"' || feld.back() != '"') return feld;
    std::string out;
    out.reserve(feld.size() - 2);
    for (size_t i = 1; i + 1 < feld.size(); ++i) {
        // A doubled quote yields one: "a""b" in quotes becomes a"b. The bound i + 2 keeps the
        // closing quote from being taken as the second of a pair.
        out += feld[i];
        if (feld[i] == '"' && i + 2 < feld.size() && feld[i + 1] == '"') ++i;
    }
    return out;
}

std::string datum_schreiben(const std::string& wgs_name) {
    geo::GeoState& g = geo::state();
    // Reads the datum at each call, so after a yes it names the new one. An index outside the list
    // gives an empty name.
    auto gezeigt = [&g] {
        return g.datum >= 0 && static_cast<size_t>(g.datum) < g.datum_liste.size()
                   ? g.datum_liste[static_cast<size_t>(g.datum)]
                   : std::string();
    };
    if (g.datum != g.datum_wgs84 &&
        platform::MsgBox(app::res_txt(3010, gezeigt()), platform::vbYesNo | platform::vbExclamation) ==
            platform::vbYes)
        g.datum = g.datum_wgs84;
    if (wgs_name.empty() || g.datum != g.datum_wgs84) return gezeigt();
    return wgs_name;
}

namespace {

// A word of a position: its first character one of erste, exactly one ".", and a number
// after the first character.
bool koord_wort(const std::string& w, const char* erste) {
    if (w.size() < 2 || std::string_view(erste).find(w[0]) == std::string_view::npos) return false;
    if (app::token_count(w, ".") != 2) return false;
    const std::string rest = w.substr(1);
    bool ziffer = false;
    for (char c : rest) {
        if (c >= '0' && c <= '9') ziffer = true;
        else if (c != '.') return false;
    }
    return ziffer;
}

} // namespace

int32_t koord_lesen(const std::string& zeile) {
    const int32_t n = static_cast<int32_t>(zeile.size());
    // Lines under 24 characters never enter the loop; n is signed so that n - 20 may go negative.
    // The result is the index of the blank before the latitude, and 0 can mean "not found" because
    // the search starts at 4.
    for (int32_t i = 4; i <= n - 20; ++i) {
        // Character i + 1 (1-based) is zeile[i].
        if (zeile[static_cast<size_t>(i)] != ' ' || i + 1 >= n) continue;
        std::string rest = zeile.substr(static_cast<size_t>(i));
        const std::string t1 = app::get_token(rest, " ");
        const std::string t2 = app::get_token(rest, " ");
        if (koord_wort(t1, "NS+-") && koord_wort(t2, "EW+-")) return i;
    }
    return 0;
}

std::string endung_ersetzen(const std::string& pfad, const std::string& ext) {
    const size_t schnitt = pfad.rfind('/');
    const size_t punkt = pfad.rfind('.');
    // A point inside a folder name is no extension: "/a.b/track" gets ext appended. ext must bring
    // its own point.
    if (punkt == std::string::npos || (schnitt != std::string::npos && punkt < schnitt)) return pfad + ext;
    return pfad.substr(0, punkt) + ext;
}

} // namespace formats
