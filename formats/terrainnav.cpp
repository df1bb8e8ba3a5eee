/*
 * Turns text lines of latitude, longitude and quoted track name into track points and back. The
 * format has no mark for a track's start, so the reader infers one from a change of name, and the
 * writer repeats the current name on each point's line.
 */
#include "formats/terrainnav.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_text.h"
#include "geo/state.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// Radians per degree as the format's programs store it.
constexpr double rad_pro_grad = 0.017453292519943278;

// Semicircles go through radians to degrees, so 1073741824 gives 90.0000000. The decimal sign is
// fixed as a point because commas separate the fields.
std::string grad7(int32_t semi) {
    return platform::Format(semi * geo::semi_rad / rad_pro_grad, "00.0000000", '.');
}

} // namespace

TrackLeseEnde terrainnav_lesen(TrackLeseJob& job) {
    const std::string text = datei_text(app::state().job_datei);
    job.laenge = static_cast<double>(text.size());
    const int32_t track = draw::state().track_max;
    Zeilen zeilen(text);
    std::string zeile, vorher;
    bool erster = true;
    while (zeilen.naechste(zeile)) {
        std::string rest = zeile;
        const std::string breite = app::get_token(rest, ",");
        if (!platform::Trim(breite).empty()) {
            const std::string laenge = app::get_token(rest, ",");
            std::string feld = app::get_token(rest, ",");
            app::get_token(feld, "\"");
            const std::string name = app::get_token(feld, "\"");
            draw::trackp_rec& p = punkt_neu(job, semikreise(platform::Val(breite)),
                                            semikreise(platform::Val(laenge)), 0, draw::alt_none, track);
            // Names A, A, B, A start tracks at the first, third and fourth points. Without erster,
            // a first point with an empty name would start none, since vorher is empty too.
            if (erster || name != vorher) {
                p.seg_start = -1;
                p.trk_start = 1;
                p.text = name;
                vorher = name;
            }
            erster = false;
            job.erster_punkt = true;
        }
        // Runs for skipped lines too; a stop keeps the points read so far.
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void terrainnav_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    app::op_anz(dateiart("TerrainNavigator"));
    platform::DoEvents();
    int32_t nummer = 1;
    std::string name;
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        if (p.trk_start != 0) {
            name = p.text.empty() ? "Trk" + std::to_string(nummer) : p.text;
            // Named tracks count as well: an unnamed one after one named track becomes Trk2.
            ++nummer;
        }
        job.daten += grad7(p.lat) + ", " + grad7(p.lon) + ", \"" + name + "\", ff\r\n";
        if (track_schreib_fortschritt(job, i)) break;
    }
    track_schreib_schluss(job);
}

} // namespace formats
