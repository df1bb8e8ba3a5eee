/*
 * Turns overlay text or a coordinate list into track points of the shared draw state, and a range
 * of those points back into overlay text. Reading picks one of two line-by-line parsers by file
 * extension; both append points through punkt_anhaengen, mark where tracks start, and end with
 * track_lese_schluss. Writing buffers one track's coordinates at a time and adds them to job.daten
 * as a numbered symbol. Progress calls inside the loops can stop any of these runs early, and what
 * was handled until then is kept.
 */
#include "formats/geogrid_track.h"

#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/garlink_track.h"
#include "formats/jobs.h"
#include "formats/zeilen_felder.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// The notice after the first export of a run.
bool& hinweis_gezeigt() {
    static bool gezeigt = false;
    return gezeigt;
}

// The value of a "key=value" line: the text after the first "=", up to a further "=".
double wert(const std::string& zeile) {
    // get_token takes the token off its argument, so it works on a copy: "XKoord0=8.5" leaves
    // "8.5" after the first call, and the second returns it.
    std::string rest = zeile;
    app::get_token(rest, "=");
    return platform::Val(app::get_token(rest, "="));
}

std::string grad8(int32_t semi) {
    return platform::Format(semi * geo::semi_rad / (geo::PI / 180), "0.00000000", '.');
}

// The number gets a leading blank, so 12 points appear as "Punkte= 12"; the number in the
// "[Symbol" heading is written without one.
std::string zahl(int32_t n) {
    return " " + std::to_string(n);
}

TrackLeseEnde overlay_lesen(TrackLeseJob& job, const std::string& text) {
    app::op_anz("");
    const int32_t track = draw::state().track_max;
    draw::DrawState& d = draw::state();
    int32_t offen = -1; // the point whose latitude is still to come
    Zeilen zeilen(text);
    std::string zeile;
    while (zeilen.naechste(zeile)) {
        if (zeile.rfind("[Symbol", 0) == 0) {
            job.erster_punkt = false;
        } else if (zeile.rfind("XKoord", 0) == 0) {
            // The point is appended as soon as its longitude is read; its other fields are filled
            // only when the matching YKoord line comes. A YKoord line with no open point is
            // skipped.
            draw::trackp_rec& p = punkt_anhaengen(job);
            p.lon = semikreise(wert(zeile));
            offen = d.trackp_max;
        } else if (zeile.rfind("YKoord", 0) == 0 && offen >= 0) {
            draw::trackp_rec& p = d.trackp[static_cast<size_t>(offen)];
            p.lat = semikreise(wert(zeile));
            // Despite its name, erster_punkt is true once a symbol has its first point. After a
            // "[Symbol" line it is false, so the next point gets seg_start -1 and trk_start 1, and
            // those following get 0 and 0.
            p.seg_start = job.erster_punkt ? 0 : -1;
            p.trk_start = p.seg_start != 0 ? 1 : 0;
            p.text.clear();
            p.time = 0;
            p.alt = draw::alt_none;
            p.scr_x = 0;
            p.trk_no = track;
            job.erster_punkt = true;
            offen = -1;
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    if (job.punkte == 0) track_datei_meldung(2431, platform::vbCritical);
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

TrackLeseEnde liste_lesen(TrackLeseJob& job, const std::string& text) {
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    Zeilen zeilen(text);
    std::string kopf;
    // Empty lines ahead of the header are passed over; a file with nothing else ends in the
    // EndOfFile exception.
    do {
        if (!zeilen.naechste(kopf)) throw platform::EndOfFile();
    } while (kopf.empty());
    const char* notationen[3] = {"Geographische Koordinaten (dezimal)", "Geographische Koordinaten (Grad/Min)",
                                 "Geographische Koordinaten (Grad/Min/Sek)"};
    int16_t format = -1;
    // The closing bracket belongs to each search text, so "(Grad/Min/Sek)" does not match the
    // "(Grad/Min)" entry and yields 2, not 1.
    for (int16_t k = 0; k < 3 && format < 0; ++k)
        if (kopf.find(notationen[k]) != std::string::npos) format = k;
    if (format < 0) {
        track_datei_meldung(2470, platform::vbCritical);
        track_lese_schluss(job);
        return TrackLeseEnde::A;
    }
    format_fuer_job(format, job.datum_alt);
    std::string datum;
    zeilen.naechste(datum);
    geo::datum_select(datum, "WGS84");
    bool hoehe = false;
    // The total is in bytes of text, the unit in which zeilen.pos() reports progress below.
    job.laenge = static_cast<double>(text.size());
    app::op_anz("");
    const int32_t track = draw::state().track_max;
    bool erster = true;
    std::string zeile;
    while (zeilen.naechste(zeile)) {
        std::string rest = zeile;
        std::string lon = app::get_token(rest, ",");
        // The marker is compared as single-byte text, with 0xF6 as the umlaut, which makes it
        // exactly 8 characters. It affects only the points after it; earlier ones keep alt_none.
        if (platform::Left(lon, 8) == "# H\xF6he=m") {
            hoehe = true;
        } else if (!platform::Trim(lon).empty()) {
            for (size_t p = lon.find("West"); p != std::string::npos; p = lon.find("West", p + 1))
                lon.replace(p, 4, "W");
            // The longitude ended at the comma, the latitude ends at the tab, and the altitude, if
            // announced, is the field after that.
            const std::string lat = app::get_token(rest, "\t");
            geo::pos_rec pos{};
            geo::koord_parse("", lon, lat, pos, -1, -1);
            draw::trackp_rec& p = punkt_anhaengen(job);
            p.lat = pos.lat;
            p.lon = pos.lon;
            p.alt = hoehe ? platform::CInt(platform::Val(app::get_token(rest, "\t"))) : draw::alt_none;
            // The whole list becomes one track: only its first point carries the start marks.
            p.seg_start = erster ? -1 : 0;
            p.trk_start = erster ? 1 : 0;
            p.time = 0;
            p.scr_x = 0;
            p.trk_no = track;
            erster = false;
            job.erster_punkt = true;
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

} // namespace

// The extension is compared in lower case, so ".OVL" also counts as an overlay; every other
// extension goes to the list parser.
TrackLeseEnde geogrid_track_lesen(TrackLeseJob& job) {
    const std::string text = datei_text(app::state().job_datei);
    if (platform::LCase(app::file_ext(app::state().job_datei)) == ".ovl") return overlay_lesen(job, text);
    sanduhr(true);
    return liste_lesen(job, text);
}

void geogrid_track_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    schreiben_anzeigen("GeogridViewer");
    std::vector<std::string> lon, lat;
    int32_t symbol = 1;
    int32_t geschrieben = 0;
    // Writes the buffered track as one symbol. Buffering is needed because the point count in
    // "Punkte=" stands ahead of the coordinates.
    auto symbol_schreiben = [&](int32_t farb_punkt) {
        if (lon.empty()) return;
        // An index outside the point array gives colour 0, which the next line turns into 1, as it
        // does for a point whose own colour is 0.
        int16_t farbe = farb_punkt >= 0 && farb_punkt <= d.trackp_max ? d.trackp[static_cast<size_t>(farb_punkt)].colour : 0;
        if (farbe == 0) farbe = 1;
        std::string& o = job.daten;
        o += "[Symbol " + std::to_string(symbol) + "]\r\nTyp=3\r\nGroup=1\r\nCol=" + zahl(farbe) +
             "\r\nZoom=1\r\nSize=102\r\nArt=1\r\nPunkte=" + zahl(static_cast<int32_t>(lon.size())) + "\r\n";
        for (size_t j = 0; j < lon.size(); ++j)
            o += "XKoord" + std::to_string(j) + "=" + lon[j] + "\r\nYKoord" + std::to_string(j) + "=" + lat[j] + "\r\n";
        o += "\r\n";
        geschrieben = symbol;
    };
    int32_t letzter_gepuffert = job.erster - 1;
    bool abbruch = false;
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        // A track start closes the track before it. The first point of the range is exempt, since
        // nothing is buffered yet.
        if (p.trk_start != 0 && i != job.erster) {
            symbol_schreiben(i - 1);
            lon.clear();
            lat.clear();
            ++symbol;
        }
        lon.push_back(grad8(p.lon));
        lat.push_back(grad8(p.lat));
        letzter_gepuffert = i;
        if (track_schreib_fortschritt(job, i)) {
            abbruch = true;
            break;
        }
    }
    // The last track has no following start to close it, so it is written here, also after a stop.
    symbol_schreiben(abbruch ? letzter_gepuffert - 1 : job.letzter);
    // The count comes last because a stop can lower it. Symbols are numbered from 1 without gaps,
    // so the last number written is the count, and 0 for an empty range.
    job.daten += "[Overlay] \r\nSymbols=" + zahl(geschrieben) + "\r\n";
    track_schreib_schluss(job);
    if (!hinweis_gezeigt()) {
        hinweis_gezeigt() = true;
        platform::MsgBox(app::res_txt(2432), platform::vbExclamation);
    }
}

} // namespace formats
