/*
 * Writes waypoints and routes as a table of text columns and reads such a table back. The writer
 * settles separator, column order and widths in one Spalten that its row helpers share, and
 * gathers the whole text before storing it. The reader takes position format and datum from the
 * header line before it parses any row, because the columns depend on the format, and then hands
 * on one waypoint or route at a time through job.wp and job.rt. Both sides rely on the same marks:
 * a line with a blank first field holds no data, and "<" ends the points of a route.
 */
#include "formats/txt_file.h"

#include <cmath>
#include <unordered_map>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "app/tempo.h"
#include "formats/fields.h"
#include "geo/datum.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* crlf = "\r\n";

// A negative count gives an empty text; cast to size_t unchecked it would ask for a huge string.
std::string blanks(int32_t n) {
    return std::string(static_cast<size_t>(n > 0 ? n : 0), ' ');
}

// A text at the start of 12 blanks; a longer text is cut at 12 characters.
std::string feld12(const std::string& s) {
    std::string f = s.substr(0, 12);
    f.resize(12, ' ');
    return f;
}

// Left-aligned in n characters; a longer text stays whole.
std::string links(const std::string& s, int32_t n) {
    return static_cast<int32_t>(s.size()) >= n ? s : s + blanks(n - static_cast<int32_t>(s.size()));
}

std::string rechts(const std::string& s, int w) {
    return app::pad_left(std::string_view(s), w, " ");
}

std::string replace_all(std::string s, char von, char nach) {
    for (char& c : s)
        if (c == von) c = nach;
    return s;
}

// Rounds a half to the even neighbour, so 2.5 becomes 2. What is not finite or does not fit, such
// as 40000, gives sonst instead of a wrapped value.
int16_t in_int16(double v, int16_t sonst) {
    if (!std::isfinite(v)) return sonst;
    const double r = platform::round_half_even(v);
    return r >= -32768 && r <= 32767 ? static_cast<int16_t>(r) : sonst;
}

// Unlike in_int16 this clamps to the nearest limit, and what is not finite gives 0. The limits are
// tested before the cast, which is undefined for a double outside the range.
int32_t in_int32(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = platform::round_half_even(v);
    if (r <= -2147483648.0) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// The writer's column layout for the main window's current position format.
struct Spalten {
    std::string sep;
    bool grad = true;   // degree formats: latitude, then longitude
    bool zone = false;  // a zone column before the coordinates
    std::string h1, h2; // the coordinate headings (h1 with the zone heading in front)
    int32_t n = 0;      // name width
    int32_t c = 0;      // comment width
};

// The comment width stays 0 here; txt_schreiben widens it to the longest chosen comment before it
// writes the headings.
Spalten spalten(const Optionen& opt) {
    Spalten s;
    const int16_t trenn = opt.ListIndex("Trenn");
    s.sep = trenn == 1 ? ";" : trenn == 2 ? "," : "\t";
    const int16_t f = geo::state().posform;
    s.grad = f >= 0 && f <= 2;
    s.zone = txt_zonenformat(f);
    s.h1 = feld12(app::res_txt(s.grad ? 940 : 960));
    s.h2 = feld12(app::res_txt(s.grad ? 930 : 950));
    // With the zone heading inside h1, the code that prints h1 and h2 needs no case of its own for
    // the zone column.
    if (s.zone) s.h1 = "Zone " + s.sep + s.h1;
    s.n = app::state().gps_name_len;
    return s;
}

// The coordinate columns of a waypoint, each followed by the separator.
std::string koordinaten(const Spalten& s, const model::wayp_rec& w) {
    std::string zone, x, y;
    geo::pos_text(geo::pos_rec{w.lat, w.lon}, zone, x, y, 0, -1);
    std::string out;
    if (s.zone) out += zone + s.sep;
    // pos_text delivers x before y. Degree formats put y, the latitude, first; the others keep x
    // first. txt_lesen undoes the same swap.
    if (s.grad) out += feld12(y) + s.sep + feld12(x) + s.sep;
    else out += feld12(x) + s.sep + feld12(y) + s.sep;
    return out;
}

std::string zeit_text(int32_t t, bool datum_form) {
    if (!datum_form) return std::to_string(t);
    // A waypoint without a time still fills its column: 17 blanks, as wide as the "Time" heading
    // of 8 characters plus the 9 blanks added for the date form.
    if (t == 0 || t == model::time_none) return blanks(17);
    return app::date_text(t, true);
}

// Display mode and symbol as a printed number: a blank or "-" in front, a blank behind.
std::string symbol_text(const model::wayp_rec& w) {
    // Mode 1 with symbol 18 gives 274, written as " 274 ". txt_lesen takes the number back whole
    // as mode_symbol.
    const int32_t v = w.mode * 256 + w.symbol;
    return (v < 0 ? "" : " ") + std::to_string(v) + " ";
}

// The name filled to the name width, then the comment column; in the route tables too the
// separator is replaced in the comment, so that a key tag that holds it reads back whole.
std::string name_kommentar(const Spalten& s, const model::wayp_rec& w) {
    // Each separator is a single character, so replacing sep[0] covers it completely.
    const std::string k = replace_all(platform::Trim(w.comment), s.sep[0], '-');
    return links(w.name, s.n) + s.sep + links(k, s.c) + s.sep;
}

std::string grad_text(int16_t b) {
    // The degree sign is the single byte B0, not a UTF-8 pair, so it takes up one column.
    return rechts(std::to_string(b), 3) + "\xb0";
}

std::string dist_text(float d) {
    return rechts(platform::Format(d, "0.0"), 6);
}

// Writes one route: its title, a heading, a line for each point found with the leg from the point
// before, then the "<end>" line with the sums and the "Direct" line. erster maps a route key to
// the index of its waypoint.
void route_block(std::string& out, const Spalten& s, int32_t nr, const model::route_rec& r,
                 const std::unordered_map<std::string, int32_t>& erster) {
    const model::ModelState& m = model::state();
    const app::AppState& a = app::state();
    out += crlf;
    out += "Route" + platform::Format(static_cast<double>(nr + 1), " 00") + s.sep + r.name + crlf;
    const std::string kopf = blanks(s.n) + s.sep + blanks(s.c) + s.sep + s.h1 + s.sep + s.h2 + s.sep;
    out += kopf + app::res_txt(2240) + s.sep + rechts(a.einheit_dist_text, 6);
    if (!r.speeds.empty()) out += s.sep + "   hh:mm" + s.sep + rechts(a.einheit_speed_text, 5);
    out += crlf;

    // These are working copies, because get_token takes each entry off the front. The three lists
    // run in step, one entry per point, separated by "$".
    std::string keys = r.keys, speeds = r.speeds, korr = r.korr;
    int32_t start = -1, vorher = -1;
    float summe = 0;
    float zeit_summe = 0;
    while (!keys.empty()) {
        const std::string key = app::get_token(keys, "$");
        const std::string speed = app::get_token(speeds, "$");
        const std::string k = app::get_token(korr, "$");
        const auto it = erster.find(key);
        // A key without a waypoint is dropped only after its speed and correction have been taken,
        // so the lists stay in step. The next leg then starts at the last point that was found.
        if (it == erster.end()) continue;
        const model::wayp_rec& q = m.wayp[static_cast<size_t>(it->second)];
        out += name_kommentar(s, q) + koordinaten(s, q);
        if (vorher >= 0) {
            const model::wayp_rec& p = m.wayp[static_cast<size_t>(vorher)];
            float d = 0;
            int16_t b = 0;
            geo::dist_int(geo::pos_rec{q.lat, q.lon}, geo::pos_rec{p.lat, p.lon}, d, b);
            out += grad_text(geo::angle_add(b, k)) + s.sep + dist_text(d);
            summe += d;
            const float v = static_cast<float>(platform::Val(speed));
            if (v > 0) {
                // The time of the leg in seconds: with fakt_dist 1000, a distance of 10 at speed 5
                // gives 10 / 5 * 1000 / 1000 * 3600 = 7200.
                const float t = d / v * a.fakt_dist / 1000.0f * 3600.0f;
                out += s.sep + app::duration_text(in_int32(t), false);
                out += s.sep + rechts(app::tempo_text(v * 1000.0f / a.fakt_speed, 1000, "-"), 5);
                if (zeit_summe >= 0) zeit_summe += t;
            } else {
                // One leg without a positive speed makes the total unknown. The -1 keeps later
                // legs from adding to it, and the sum line then shows no time.
                zeit_summe = -1;
            }
        } else {
            start = it->second;
        }
        vorher = it->second;
        out += crlf;
    }

    std::string ende = blanks(s.n) + s.sep + blanks(s.c) + s.sep;
    // The mark overwrites leading blanks instead of being put before them, so with a name width of
    // 5 or more the later columns keep their place. txt_lesen stops at its "<".
    ende.replace(0, std::min<size_t>(5, ende.size()), std::string("<end>").substr(0, std::min<size_t>(5, ende.size())));
    if (s.zone) ende += s.sep;
    ende += blanks(12) + s.sep + "Summ      " + s.sep + s.sep + dist_text(summe);
    if (zeit_summe > 0) ende += s.sep + app::duration_text(in_int32(zeit_summe), false);
    out += ende + crlf;

    // A route none of whose points is in the list has no start point, so no direct leg.
    if (start < 0) return;
    // The direct leg joins the first and the last point found; with a single point both are the
    // same waypoint.
    const model::wayp_rec& p = m.wayp[static_cast<size_t>(start)];
    const model::wayp_rec& q = m.wayp[static_cast<size_t>(vorher)];
    float d = 0;
    int16_t b = 0;
    geo::dist_int(geo::pos_rec{q.lat, q.lon}, geo::pos_rec{p.lat, p.lon}, d, b);
    std::string direkt = blanks(s.n) + s.sep + blanks(s.c) + s.sep;
    if (s.zone) direkt += s.sep;
    // The loop took one correction per key, so the next entry still in korr is the one for the
    // direct leg. The blank name field makes txt_lesen pass over this line.
    direkt += blanks(12) + s.sep + "Direct    " + s.sep +
              grad_text(geo::angle_add(b, app::get_token(korr, "$"))) + s.sep + dist_text(d);
    out += direkt + crlf;
}

// --- Reading ---

// A route line: its first field is "Route", or "Route" and a route number, so that a
// waypoint whose name only begins with "Route" stays a waypoint.
bool ist_routenzeile(const std::string& feld) {
    const std::string t = platform::Trim(feld);
    if (t.compare(0, 5, "Route") != 0) return false;
    // "Route" and "Route 01" pass. "Route66" fails for want of a blank after the word, "Route
    // Nord" because of its letters. A rest that is not empty also guarantees that t[5] exists.
    const std::string rest = platform::Trim(std::string_view(t).substr(5));
    if (!rest.empty() && t[5] != ' ') return false;
    for (char c : rest)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

// Writer and reader both ask here, so they agree on whether a row has a zone column before its
// coordinates.
bool txt_zonenformat(int16_t f) {
    return f == 3 || f == 4 || f == 7 || f == 8 || f == 9;
}

// Goes over the waypoints twice: first to find the comment width, which the heading line already
// needs, then to write the rows. Routes follow only if they were asked for and the waypoints were
// not aborted.
void txt_schreiben(SchreibJob& job) {
    const model::ModelState& m = model::state();
    const geo::GeoState& g = geo::state();
    Spalten s = spalten(*job.fenster);
    const bool datum_form = job.fenster->ListIndex("Zeitf") != 0;

    // An index outside the list, such as -1 for no choice, gives an empty text.
    auto listentext = [](const std::vector<std::string>& l, int16_t i) {
        return i >= 0 && static_cast<size_t>(i) < l.size() ? l[static_cast<size_t>(i)] : std::string();
    };
    // txt_lesen recognizes the file by the word "Waypoints" and finds the datum by the one blank
    // after the format text, so the spacing of this line matters.
    std::string out = "Waypoints " + listentext(g.posform_liste, g.posform) + " " +
                      listentext(g.datum_liste, g.datum) + crlf;

    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        const int32_t i = zeile_gewaehlt(job, row, true);
        // Only chosen rows widen the column. A route may list other waypoints with longer
        // comments; links leaves those whole, so they shift the columns but lose nothing.
        if (i >= 0) s.c = std::max(s.c, static_cast<int32_t>(platform::Trim(m.wayp[static_cast<size_t>(i)].comment).size()));
    }
    // The name column is blank here, so the reader skips this line as a waypoint, yet it is the
    // line from which it learns the separator.
    out += blanks(s.n) + s.sep + blanks(s.c) + s.sep + s.h1 + s.sep + s.h2 + s.sep + "Time    " +
           (datum_form ? blanks(9) : std::string()) + s.sep + "Symbol" + s.sep + "Alt" + crlf;
    schreiben_anzeigen("TXT");

    const bool abbruch = wegpunkte_schreiben(job, true, [&](const model::wayp_rec& w, int32_t) {
        out += name_kommentar(s, w) + koordinaten(s, w) + zeit_text(w.time, datum_form) + s.sep +
               symbol_text(w);
        // Without a height the separator is left out as well; the reader takes a row that ends
        // after the symbol as one with no height.
        if (w.alt != model::alt_none) out += s.sep + std::to_string(w.alt);
        out += crlf;
    });

    if (buchst_hat(job.buchst, "R") && !abbruch) {
        out += crlf;
        const auto erster = erste_wegpunkte();
        for (int32_t r = 0; r <= m.route_max && static_cast<size_t>(r) < m.route.size(); ++r) {
            if (!route_gewaehlt(job, r)) continue;
            ++job.rt_anz;
            route_block(out, s, r, m.route[static_cast<size_t>(r)], erster);
        }
    }
    datei_schreiben(app::state().job_datei, out);
    schreib_abschluss(job, true);
}

// The checks of the header come before lese_beginn, and each of them can end the job early with no
// row read. After that, every way out of the loop passes through lese_abschluss.
LeseEnde txt_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text = datei_text(datei);
    Zeilen zeilen(text);
    geo::GeoState& g = geo::state();

    std::string zeile;
    zeilen.naechste(zeile);
    zeile = gaenseweg(platform::Trim(replace_all(zeile, '\t', ' ')));
    if (zeile.compare(0, 5, "Track") == 0) {
        job.datei_hat_tracks = true;
        tracks_melden(datei);
        return LeseEnde::frueh;
    }
    // An empty file, like any other, is not a file of this type.
    if (zeile.compare(0, 9, "Waypoints") != 0) {
        platform::MsgBox(datei + crlf + app::res_txt(2430), platform::vbCritical);
        return LeseEnde::frueh;
    }

    // The position format is the longest format text that the header holds; the datum
    // follows it after one blank.
    std::string rest = zeile.size() > 10 ? zeile.substr(10) : std::string();
    // The degree sign is dropped here and from the list entries below, so a header matches with or
    // without it.
    if (const size_t p = rest.find('\xb0'); p != std::string::npos) rest.erase(p, 1);
    // Kept and put back after the loop, so that setting position formats on the way leaves the
    // datum as it was.
    const int16_t datum = g.datum;
    size_t laenge = 0;
    for (size_t k = 0; k < g.posform_liste.size(); ++k) {
        std::string e = g.posform_liste[k];
        if (const size_t p = e.find('\xb0'); p != std::string::npos) e.erase(p, 1);
        // One format text may be contained in another, so a later match counts only if it is
        // longer. The format set last is therefore the longest match, and of equally long ones the
        // first.
        if (!e.empty() && rest.find(e) != std::string::npos && e.size() > laenge) {
            form1_posform_setzen(static_cast<int16_t>(k));
            laenge = e.size();
        }
    }
    g.datum = datum;
    // With no known format in the header the user may go on with the format now set, or cancel
    // before anything is read.
    if (laenge == 0 &&
        platform::MsgBox(datei + crlf + app::res_txt(2440), platform::vbOKCancel | platform::vbExclamation) ==
            platform::vbCancel)
        return LeseEnde::frueh;
    // With a format text of 9 characters the blank stands at index 9 and the datum starts at index
    // 10. If nothing follows, the name passed is empty.
    geo::datum_select(rest.size() > laenge + 1 ? rest.substr(laenge + 1) : std::string(), "");

    lese_beginn(job);
    // Read only now, since the header may have changed the format, and the format decides the
    // order and number of columns.
    const int16_t f = g.posform;
    const bool grad = f >= 0 && f <= 2;
    const bool zone = txt_zonenformat(f);
    job.total = static_cast<double>(text.size());
    app::op_anz("");

    std::string sep;
    model::wayp_io_rec& w = job.wp;
    model::route_rec& r = job.rt;
    while (zeilen.naechste(zeile)) {
        if (!platform::Trim(zeile).empty()) {
            // The first line that holds a tab, semicolon or comma settles the separator for the
            // rest of the file. Tab is tried first, so a comma inside a comment does not win over
            // it.
            if (sep.empty()) {
                if (zeile.find('\t') != std::string::npos) sep = "\t";
                else if (zeile.find(';') != std::string::npos) sep = ";";
                else if (zeile.find(',') != std::string::npos) sep = ",";
            }
            // get_token also shortens zeile, so the fields below must be taken in column order.
            std::string feld = sep.empty() ? std::string() : app::get_token(zeile, sep);
            if (sep.empty() || platform::Trim(feld).empty()) {
                // a heading, a "Direct" line or a line without a name
            } else if (ist_routenzeile(feld)) {
                std::string name = app::get_token(zeile, sep);
                name.resize(16, ' ');
                r.name = name.substr(0, 16);
                // job.rt serves every route of the file, so the keys of the one before must go
                // first.
                r.keys.clear();
                while (!zeile.empty()) {
                    const std::string k = app::get_token(zeile, sep);
                    if (!platform::Trim(k).empty()) r.keys += k + "$";
                }
                // Without points on the route line they follow on lines of their own, up to
                // the "<end>" line; only their names (and key tags) are read.
                if (r.keys.empty()) {
                    std::string pz;
                    // These lines are used up here, so the outer loop does not see a route's
                    // points as waypoints. The end of the file ends the list too.
                    while (zeilen.naechste(pz)) {
                        std::string pn = app::get_token(pz, sep);
                        if (!pn.empty() && pn[0] == '<') break;
                        // Skips the heading line that the writer puts above the points.
                        if (platform::Trim(pn).empty()) continue;
                        const std::string kom = app::get_token(pz, sep);
                        // A comment that starts with "@" carries a tag of up to four characters
                        // that belongs to the key: name "ABC" with comment "@123 Hut" gives
                        // "ABC@123". Blanks that pad the name stay in the key.
                        if (!kom.empty() && kom[0] == '@') pn += kom.substr(0, 4);
                        r.keys += pn + "$";
                    }
                }
                r.color = 0;
                rt_uebergeben(job);
            } else {
                w.name = gaenseweg(feld);
                // A name left blank by gaenseweg is numbered: with wp_anz at 4 it becomes "#5".
                if (platform::Trim(w.name).empty()) w.name = "#" + std::to_string(job.wp_anz + 1);
                w.name = app::gps_name(w.name, 0);
                w.comment = gaenseweg(platform::Trim(app::get_token(zeile, sep)));
                const std::string z = zone ? app::get_token(zeile, sep) : std::string();
                const std::string k1 = gaenseweg(platform::UCase(app::get_token(zeile, sep)));
                const std::string k2 = gaenseweg(platform::UCase(app::get_token(zeile, sep)));
                const std::string zeit = gaenseweg(app::get_token(zeile, sep));
                platform::Date d = 0;
                // Both time forms of the writer are accepted. A date is turned into seconds from
                // zeit_basis, so two days after it give 172800; anything else is read as that
                // number directly.
                if (platform::date_recognize(zeit, d))
                    w.time = in_int32((d - app::zeit_basis) * 86400.0);
                else
                    w.time = in_int32(platform::Val(zeit));
                w.mode_symbol = in_int16(platform::Val(app::get_token(zeile, sep)), 0);
                // An empty rest means no height, while a written 0 stays a height of 0. A value
                // beyond 16 bits also counts as no height.
                w.alt = platform::Trim(zeile).empty()
                            ? model::alt_none
                            : in_int16(platform::Val(app::get_token(zeile, sep)), model::alt_none);
                // Degree rows normally hold latitude, then longitude. An N or S in the second
                // field shows the reverse order, as in "E 10.5" before "N 48.2"; the upper-casing
                // above lets small letters count too.
                const bool lon_zuerst = grad && k2.find_first_of("NS") != std::string::npos;
                const std::string& x = !grad || lon_zuerst ? k1 : k2;
                const std::string& y = !grad || lon_zuerst ? k2 : k1;
                geo::pos_rec pos{w.lat, w.lon};
                geo::koord_parse(z, x, y, pos, -1, -1);
                w.lat = pos.lat;
                w.lon = pos.lon;
                wp_uebergeben(job, job.import_modus, true);
            }
        }
        // Asked for blank lines and routes as well, so a stop takes effect at any line; what was
        // handed on before it is still closed off below.
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }

    lese_abschluss(job, 1);
    return LeseEnde::geschlossen;
}

} // namespace formats
