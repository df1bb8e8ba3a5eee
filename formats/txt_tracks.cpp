/*
 * Writes track points as lines of a separated text table, and turns such a table back into points
 * of the draw state. Both directions rely on one column order: the zone if the position format has
 * one, two coordinates, time, flag, text, altitude and pulse; the reader leaves the distance,
 * duration and speed after them unread. Position format and datum live in the global geo state.
 * The writer takes them as they are, while the reader sets them from the header before it parses a
 * coordinate, since the format decides the number and order of the position columns.
 */
#include "formats/txt_tracks.h"

#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/jobs.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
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

namespace {

constexpr const char* crlf = "\r\n";
// Marks a point without a time. The writer leaves it blank in the date form, and the reader turns
// the number into 0.
constexpr int32_t zeit_keine = 2147483647;

// The position formats with a zone column: UTM, Swiss grid, Lambert, British grid.
bool mit_zone(int16_t f) { return f == 3 || f == 6 || f == 7 || f == 8; }
// In these formats the table has latitude before longitude; in the others x comes before y.
bool grad_format(int16_t f) { return f >= 0 && f <= 2; }

// A text at the start of 12 blanks; a longer text is cut at 12 characters.
std::string feld12(const std::string& s) {
    std::string f = s.substr(0, 12);
    f.resize(12, ' ');
    return f;
}

// A text longer than six characters stays whole, so a large distance widens its column but loses
// no digit.
std::string rechts6(const std::string& s) {
    return s.size() >= 6 ? s : std::string(6 - s.size(), ' ') + s;
}

// An index outside the list gives an empty text instead of a read past its end.
std::string listentext(const std::vector<std::string>& l, int16_t i) {
    return i >= 0 && static_cast<size_t>(i) < l.size() ? l[static_cast<size_t>(i)] : std::string();
}

// A point's text cannot hold the separator or a line end: they would split the line.
std::string feldtext(std::string t, char sep) {
    // One character replaces one, so the length stays: with ";" as separator "a;b" becomes "a b".
    for (char& c : t)
        if (c == sep || c == '\r' || c == '\n') c = ' ';
    return t;
}

// Halves go to the even neighbour, so 2.5 gives 2. NaN and infinity give 0. The limits are tested
// before the cast, because casting a double outside the int32 range is undefined.
int32_t rund32(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = platform::round_half_even(v);
    if (r <= -2147483648.0) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// A whole number for a 16-bit field; one that does not fit counts as none.
int16_t rund16(double v, int16_t keine) {
    // The range is tested after rounding: 32767.4 still fits, 32768 gives keine. Unlike rund32,
    // nothing is clamped to the limit.
    const double r = platform::round_half_even(v);
    return std::isfinite(r) && r >= -32768 && r <= 32767 ? static_cast<int16_t>(r) : keine;
}

// Takes out the first degree sign, the single byte B0; a text without one stays unchanged.
void entferne_grad(std::string& s) {
    if (const size_t p = s.find('\xb0'); p != std::string::npos) s.erase(p, 1);
}

} // namespace

void txt_track_schreiben(TrackSchreibJob& job) {
    // Has to come before the loop, which prints cum_dist and cum_time of the points.
    draw::track_kumuliert_sichern();
    const app::AppState& a = app::state();
    const geo::GeoState& g = geo::state();
    const draw::DrawState& d = draw::state();
    const char sep = a.selfil.Trenn == 1 ? ';' : a.selfil.Trenn == 2 ? ',' : '\t';
    const std::string s(1, sep);
    // With Zeitf 0 the time column holds the plain number of seconds, otherwise a date text.
    const bool datum_form = a.selfil.Zeitf != 0;
    const int16_t f = g.posform;
    const bool grad = grad_format(f), zone = mit_zone(f);

    // A reference, so the lines collect directly in the job and nothing is left to hand over
    // before track_schreib_schluss.
    std::string& out = job.daten;
    out = "Track " + listentext(g.posform_liste, f) + " " + listentext(g.datum_liste, g.datum) + crlf;
    std::string h1 = feld12(app::res_txt(grad ? 940 : 960));
    const std::string h2 = feld12(app::res_txt(grad ? 930 : 950));
    // The zone heading goes in front, as the zone does in the point lines, so that headings and
    // columns stay aligned.
    if (zone) h1 = "Zone " + s + h1;
    // In the date form the time heading is 8 + 9 = 17 characters wide, the same as the blanks
    // written for a point without a time.
    out += h1 + s + h2 + s + "Time    " + (datum_form ? std::string(9, ' ') : std::string()) + s + " Flag" + s +
           "Descr." + s + "Alt" + s + "Pulse" + s + "    " + a.einheit_dist_text + s + "   hh:mm" + s +
           app::pad_left(a.einheit_speed_text, 6, " ") + crlf;
    app::op_anz(dateiart("TXT"));
    platform::DoEvents();

    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string z, x, y;
        geo::pos_text(geo::pos_rec{p.lat, p.lon}, z, x, y, -1, -1);
        if (zone) out += z + s;
        if (grad) out += feld12(y) + s + feld12(x) + s;
        else out += feld12(x) + s + feld12(y) + s;
        if (!datum_form) out += std::to_string(p.time);
        else if (p.time == 0 || p.time == zeit_keine) out += std::string(17, ' ');
        else out += app::date_text(p.time, true);
        // Packs both marks into one number: seg_start is -1 at a segment start and so adds 1,
        // trk_start counts double. A point with trk_start 1 and seg_start -1 gives 3; a segment
        // start inside a track gives 1.
        const int flag = 2 * p.trk_start - p.seg_start;
        out += s + (flag < 0 ? "" : " ") + std::to_string(flag) + " " + s;
        out += feldtext(p.text, sep) + s;
        // A missing altitude or pulse leaves its field empty, but the separator is still written,
        // otherwise the later columns would move to the left.
        if (p.alt != draw::alt_none) out += std::to_string(p.alt);
        out += s;
        if (p.pulse != draw::pulse_none) out += std::to_string(p.pulse);
        out += s + rechts6(app::format_sig3(p.cum_dist, false)) + s + app::duration_text(p.cum_time, false) + s;
        float v = 0;
        std::string wert;
        // Without a value for this point the text stays empty and rechts6 makes six blanks of it.
        if (draw::trackp_wert(i, v)) {
            wert = a.einheit_speed >= 3 ? platform::Trim(app::std_min_text(v))
                                         : platform::Trim(app::format_dec(v, 100));
        }
        out += rechts6(wert) + crlf;
        // An abort ends the loop after a complete line; track_schreib_schluss still runs.
        if (track_schreib_fortschritt(job, i)) break;
    }
    track_schreib_schluss(job);
}

TrackLeseEnde txt_track_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    geo::GeoState& g = geo::state();
    std::string text;
    if (!platform::read_file(a.job_datei, text)) {
        track_datei_meldung(8600, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    Zeilen zeilen(text);
    std::string zeile;
    zeilen.naechste(zeile);
    // The header may have passed through a spreadsheet, so TABs count as blanks here.
    zeile = gaenseweg(platform::Trim(platform::Replace(zeile, "\t", " ")));
    if (zeile.compare(0, 9, "Waypoints") == 0) {
        // No message in this case: the flag tells the caller that the table holds waypoints, not a
        // track.
        job.wegpunkte = true;
        return TrackLeseEnde::B;
    }
    if (zeile.compare(0, 5, "Track") != 0) {
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    // The position format is the longest format name the header holds; the datum follows it
    // after one blank.
    std::string rest = zeile.size() > 6 ? zeile.substr(6) : std::string();
    // The sign is taken out of the header and the list names alike, so they match with or without
    // it, and laenge stays a valid offset into rest.
    entferne_grad(rest);
    const int16_t datum = g.datum;
    size_t laenge = 0;
    // A longer match replaces a shorter one at once; of two names with equal length the first
    // stays. Each better match switches the main window's format, so the last switch is the one
    // that counts.
    for (size_t k = 0; k < g.posform_liste.size(); ++k) {
        std::string e = g.posform_liste[k];
        entferne_grad(e);
        if (!e.empty() && rest.find(e) != std::string::npos && e.size() > laenge) {
            form1_posform_setzen(static_cast<int16_t>(k));
            laenge = e.size();
        }
    }
    // Puts back the datum from before the search, whatever the format switches did to it.
    g.datum = datum;
    // If no format name was found, the user may go on with the format already selected or cancel.
    if (laenge == 0 && platform::MsgBox(a.job_datei + crlf + app::res_txt(2440),
                                        platform::vbOKCancel | platform::vbExclamation) == platform::vbCancel)
        return TrackLeseEnde::B;
    // The datum starts after the format name and one blank: a name of 3 characters puts it at
    // index 4. A header that ends earlier gives an empty datum text.
    geo::datum_select(rest.size() > laenge + 1 ? rest.substr(laenge + 1) : std::string(), "");

    sanduhr(true);
    const int16_t f = g.posform;
    const bool grad = grad_format(f), zone = mit_zone(f);
    job.laenge = static_cast<double>(text.size());
    app::op_anz("");
    std::string sep;
    const draw::DrawState& d = draw::state();
    while (zeilen.naechste(zeile)) {
        // The first line that holds a separator, normally the heading, settles it for the rest of
        // the file. TAB is tried before ";" and "," because those may also occur inside a field.
        if (sep.empty()) {
            if (zeile.find('\t') != std::string::npos) sep = "\t";
            else if (zeile.find(';') != std::string::npos) sep = ";";
            else if (zeile.find(',') != std::string::npos) sep = ",";
        }
        const std::string zweites =
            sep.empty() ? std::string() : platform::Replace(app::get_token_n(zeile, sep, 2), "\"", "");
        // Tells point lines from headings by the second character of the second field: "E011 23.4"
        // has the digit 0 there and passes, "Longitude" has a letter and is skipped.
        if (zweites.size() >= 2 && (zweites[1] == ' ' || (zweites[1] >= '0' && zweites[1] <= '9'))) {
            draw::trackp_rec& p = punkt_anhaengen(job);
            // Every get_token call cuts the first field off zeile, so the calls from here on must
            // keep the column order.
            const std::string z = zone ? app::get_token(zeile, sep) : std::string();
            const std::string k1 = gaenseweg(platform::UCase(app::get_token(zeile, sep)));
            const std::string k2 = gaenseweg(platform::UCase(app::get_token(zeile, sep)));
            const std::string zeit = app::get_token(zeile, sep);
            platform::Date dt = 0;
            // A date becomes seconds since zeit_basis: 1.5 days after it gives 129600. Anything
            // else is read as the plain number of seconds.
            p.time = platform::date_recognize(zeit, dt) ? rund32((dt - app::zeit_basis) * 86400.0)
                                                        : rund32(platform::Val(zeit));
            // A number too large for 32 bits was clamped to this same value by rund32 and so also
            // ends as 0.
            if (p.time == zeit_keine) p.time = 0;
            const int32_t flag = rund32(platform::Val(app::get_token(zeile, sep)));
            // Undoes the writer's packing: 3 is odd, so a segment starts, and 3 / 2 = 1 gives
            // trk_start. The first point starts a segment and a track whatever its flag says.
            p.seg_start = flag % 2 != 0 || !job.erster_punkt ? -1 : 0;
            p.trk_start = static_cast<int16_t>(std::max(0, std::min(flag / 2, 32767)));
            if (p.trk_start == 0 && !job.erster_punkt) p.trk_start = 1;
            p.text = platform::Trim(app::get_token(zeile, sep));
            const std::string alt = app::get_token(zeile, sep);
            p.alt = platform::Trim(alt).empty() ? draw::alt_none : rund16(platform::Val(alt), draw::alt_none);
            const std::string puls = app::get_token(zeile, sep);
            // A field with a decimal point or comma, such as 12.3, counts as no pulse and is not
            // rounded to one.
            p.pulse = !platform::Trim(puls).empty() && puls.find_first_of(".,") == std::string::npos
                          ? rund16(platform::Val(puls), draw::pulse_none)
                          : draw::pulse_none;
            p.scr_x = 0;
            p.trk_no = d.track_max;
            // Accepts degree columns in either order: an N or S in the second field means that the
            // longitude came first. UCase above makes a small "n" count as well.
            const bool lon_zuerst = grad && k2.find_first_of("NS") != std::string::npos;
            const std::string& x = !grad || lon_zuerst ? k1 : k2;
            const std::string& y = !grad || lon_zuerst ? k2 : k1;
            geo::pos_rec pos{p.lat, p.lon};
            geo::koord_parse(z, x, y, pos, -1, -1);
            p.lat = pos.lat;
            p.lon = pos.lon;
            job.erster_punkt = true;
        }
        // Also called for skipped lines, so the progress follows the position in the text; true
        // ends the reading early, with the closing step still to come.
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

} // namespace formats
