#include "formats/atlas_bna.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/jobs.h"
#include "formats/track_text.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// An object's count is a 16-bit number.
constexpr int32_t objekt_max = 32767;

} // namespace

TrackLeseEnde atlas_lesen(TrackLeseJob& job) {
    const std::string text = datei_text(app::state().job_datei);
    track_lese_anfang(job, text);
    const int32_t track = draw::state().track_max;
    Zeilen zeilen(text);
    std::string zeile, zone;
    int32_t rest_punkte = 0;
    bool erster = true;
    bool beschaedigt = false;
    while (zeilen.naechste(zeile)) {
        const bool kopf = rest_punkte <= 0;
        if (kopf) {
            // The count is a 16-bit number: beyond that the file is damaged.
            const double zahl = platform::round_half_even(platform::Val(app::get_token_n(zeile, ",", 3)));
            if (!(zahl >= -32768 && zahl <= 32767)) {
                beschaedigt = true;
                break;
            }
            rest_punkte = -static_cast<int32_t>(zahl);
            // A header must be followed by the first point of its object: a file cut after
            // it keeps the objects before.
            if (!zeilen.naechste(zeile)) {
                beschaedigt = true;
                break;
            }
        }
        --rest_punkte;
        std::string x, y;
        std::string rest = zeile;
        if (app::token_count(zeile, ",") > 2) zone = app::get_token(rest, ",");
        x = app::get_token(rest, ",");
        y = rest;
        geo::pos_rec pos{};
        geo::koord_parse(zone, x, y, pos, -1, -1);
        draw::trackp_rec& p = punkt_neu(job, pos.lat, pos.lon, 0, draw::alt_none, track);
        p.seg_start = kopf ? -1 : 0;
        p.trk_start = erster ? 1 : 0;
        erster = false;
        job.erster_punkt = true;
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) {
            rest_punkte = 0;
            break;
        }
    }
    // The file ends inside an object: it was cut short. Its last line, without a line end,
    // may be cut too and is not taken.
    if (rest_punkte > 0 && !beschaedigt) {
        beschaedigt = true;
        if (!text.empty() && text.back() != '\n' && text.back() != '\r' && job.punkte > 0) punkt_entfernen(job);
    }
    track_lese_schluss(job);
    if (beschaedigt) beschaedigt_melden(app::state().job_datei, job.punkte);
    return TrackLeseEnde::A;
}

void atlas_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    app::op_anz(dateiart("BNA"));
    platform::DoEvents();
    const bool grad = geo::state().posform == 0;
    int32_t rest_punkte = 0;
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        if (rest_punkte == 0) {
            // A segment longer than an object can count goes on in a further object.
            int32_t n = 1;
            while (i + n <= job.letzter && n < objekt_max && d.trackp[static_cast<size_t>(i + n)].seg_start == 0) ++n;
            job.daten += "\"Track\",\"Track\",-" + std::to_string(n) + " \r\n";
            rest_punkte = n;
        }
        --rest_punkte;
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string zone, x, y;
        geo::pos_text(geo::pos_rec{p.lat, p.lon}, zone, x, y, -1, -1);
        if (grad) {
            x = platform::Left(x, 10);
            y = platform::Left(y, 10);
            y = (platform::Left(y, 1) == "S" ? "-" : "") + platform::Mid(y, 3);
            x = (platform::Left(x, 1) == "W" ? "-" : "") + platform::Mid(x, 2);
        }
        if (!zone.empty()) job.daten += zone + ",";
        job.daten += x + "," + y + "\r\n";
        if (track_schreib_fortschritt(job, i)) break;
    }
    track_schreib_schluss(job);
}

} // namespace formats
