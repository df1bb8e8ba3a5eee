#include "formats/streetatlas.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_text.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/text.h"

namespace formats {

namespace {

// The file names no datum: both directions show the positions in decimal degrees on the
// datum the user keeps, and put the main window's format and datum back at their end.
void dezimalgrad(int16_t datum) {
    form1_posform_setzen(0);
    geo::state().datum = datum;
}

} // namespace

void streetatlas_schreiben(SchreibJob& job) {
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    dezimalgrad(job.datum_alt);
    datum_schreiben("");
    schreiben_anzeigen("StreetAtlas");

    std::string out;
    const bool abbruch = wegpunkte_schreiben(job, false, [&](const model::wayp_rec& w, int32_t) {
        std::string lat, lon;
        grad5_texte(w, lat, lon);
        out += lat.substr(1) + "," + lon.substr(1) + "," + platform::Trim(w.name) + " " +
               platform::Trim(w.comment) + "\r\n";
    });
    datei_schreiben(app::state().job_datei, out);
    fremd_abschluss(job, abbruch);
}

LeseEnde streetatlas_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text = datei_text(datei);
    sanduhr(true);
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    dezimalgrad(job.datum_alt);
    // The file names no datum; away from WGS 84 the user may switch to it for the read.
    if (geo::state().datum != geo::state().datum_wgs84) geo::datum_select("-", "");
    lese_anfang(job, text);

    Zeilen zeilen(text);
    std::string zeile;
    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        // A blank line holds no waypoint.
        if (!platform::Trim(zeile).empty()) {
            const std::string lat = app::get_token(zeile, ",");
            const std::string lon = app::get_token(zeile, ",");
            w = model::wayp_io_rec{};
            w.name = platform::Trim(platform::UCase(zeile));
            w.comment = w.name;
            geo::pos_rec pos;
            geo::koord_parse("", lon, lat, pos, 0, -1);
            w.lat = pos.lat;
            w.lon = pos.lon;
            wp_uebergeben(job, job.import_modus, false);
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    return LeseEnde::geschlossen;
}

// --- Track files ---

TrackLeseEnde streetatlas_track_lesen(TrackLeseJob& job) {
    const std::string text = datei_text(app::state().job_datei);
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    dezimalgrad(job.datum_alt);
    // The file names no datum: the user is always told which one the positions are taken on.
    geo::datum_select("-", "");
    track_lese_anfang(job, text);

    const int16_t track = draw::state().track_max;
    Zeilen zeilen(text);
    std::string zeile;
    bool erster = true;
    while (zeilen.naechste(zeile)) {
        // A blank line holds no position: it would become a point at 0 degrees, 0 degrees.
        if (!platform::Trim(zeile).empty()) {
            const std::string lat = app::get_token(zeile, ",");
            const std::string lon = app::get_token(zeile, ",");
            geo::pos_rec pos;
            geo::koord_parse("", lon, lat, pos, -1, -1);
            draw::trackp_rec& p = punkt_neu(job, pos.lat, pos.lon, 0, draw::alt_none, track);
            p.text = platform::Trim(zeile);
            p.seg_start = erster ? -1 : 0;
            p.trk_start = erster ? 1 : 0;
            erster = false;
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void streetatlas_track_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    dezimalgrad(job.datum_alt);
    datum_schreiben("");
    app::op_anz(dateiart("StreetAtlas"));
    platform::DoEvents();

    std::string out;
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string lat, lon;
        grad5_texte(p.lat, p.lon, lat, lon);
        out += lat.substr(1) + "," + lon.substr(1) + "," + p.text + "\r\n";
        if (track_schreib_fortschritt(job, i)) break;
    }
    job.daten = std::move(out);
    track_schreib_schluss(job);
}

} // namespace formats
