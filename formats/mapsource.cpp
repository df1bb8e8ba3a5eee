#include "formats/mapsource.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/fields.h"
#include "formats/mapsource_text.h"
#include "formats/route_append.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

LeseEnde mapsource_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text = datei_text(datei);
    Zeilen zeilen(text);
    auto ablehnen = [&datei](int nr) {
        platform::MsgBox(datei + "\r\n" + app::res_txt(nr), platform::vbCritical);
        return LeseEnde::frueh;
    };

    // The grid line fixes the degree format of the whole file.
    std::string zeile;
    zeilen.naechste(zeile);
    if (zeile.find("Grid") == std::string::npos) return ablehnen(2430);
    const int16_t f = mapsource_format(zeile);
    if (f < 0) return ablehnen(2470);
    form1_posform_setzen(f);
    geo::state().datum = job.datum_alt;

    zeile.clear();
    zeilen.naechste(zeile);
    if (app::get_token(zeile, "\t") != "Datum") return ablehnen(2430);
    geo::datum_select(zeile, "WGS 84");

    lese_beginn(job);
    model::route_rec& r = job.rt;
    r = model::route_rec{};
    // Route points before the first route line collect into a route without a name.
    r.name = std::string(16, ' ');
    job.total = static_cast<double>(text.size());
    app::op_anz("");
    // Every waypoint gets the day of the import, 00:00:01.
    const int32_t heute = heute_zeit();

    // The columns taken: of a waypoint its name, description, position and altitude; of a
    // route its name; of a route point the waypoint's name.
    enum { wegpunkt, route, routenpunkt };
    MapsourceSpalten spalten({{"Waypoint", {{"Name", 1}, {"Description", 2}, {"Position", 4}, {"Altitude", 5}}, 2},
                              {"Route", {{"Name", 1}}, 0},
                              {"Route Waypoint", {{"Waypoint Name", 1}}, 0}});
    std::vector<std::string_view> felder;
    int32_t positionen_falsch = 0;
    int32_t ohne_position = 0; // lines after a header without the position column
    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        felder_teilen(zeile, '\t', felder);
        const int art = spalten.satz(felder);
        if (art == MapsourceSpalten::kein_schluessel) {
            ++ohne_position;
        } else if (art == wegpunkt) {
            geo::pos_rec pos;
            // A line whose position does not read gives no waypoint.
            if (mapsource_position(spalten.feld(art, felder, 2), f, pos)) {
                w = model::wayp_io_rec{};
                w.name = app::gps_name(spalten.feld(art, felder, 0), 0);
                w.comment = app::gps_name(platform::Trim(spalten.feld(art, felder, 1)), 1);
                w.lat = pos.lat;
                w.lon = pos.lon;
                w.alt = mapsource_hoehe(spalten.feld(art, felder, 3));
                w.time = heute;
                wp_uebergeben(job, job.import_modus, true);
            } else {
                ++positionen_falsch;
            }
        } else if (art == route) {
            route_abgeben(r);
            std::string name = platform::UCase(spalten.feld(art, felder, 0));
            if (platform::Trim(name).empty()) name = "_";
            name.resize(16, ' ');
            r.name = name;
        } else if (art == routenpunkt) {
            r.keys += app::gps_name(spalten.feld(art, felder, 0), 0) + "$";
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }

    lese_abschluss(job, 2);
    route_abgeben(r);
    anzeige_zurueck(job.posform_alt, job.datum_alt);
    uebergangen_melden(datei, txt_position_falsch, txt_positionen_falsch, positionen_falsch);
    uebergangen_melden(datei, txt_kopf_ohne_position, txt_koepfe_ohne_position, ohne_position);
    return LeseEnde::geschlossen;
}

} // namespace formats
