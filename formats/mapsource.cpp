#include "formats/mapsource.h"

#include <cmath>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/fields.h"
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

namespace {

int16_t hoehe(const std::string& feld) {
    const std::string t = platform::Trim(feld);
    double m;
    if (t.find(" m") != std::string::npos) m = platform::Val(t);
    else if (t.find(" ft") != std::string::npos) m = platform::Val(t) * 0.3048;
    else return model::alt_none;
    m = platform::round_half_even(m);
    return m > -32768 && m <= 32767 ? static_cast<int16_t>(m) : model::alt_none;
}

} // namespace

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
    int16_t f = -1;
    if (zeile.find("hddd.ddddd\xb0") != std::string::npos) f = 0;
    else if (zeile.find("hddd\xb0mm.mmm'") != std::string::npos) f = 1;
    else if (zeile.find("hddd\xb0mm'ss.s") != std::string::npos) f = 2;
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

    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        const std::string art = app::get_token(zeile, "\t");
        if (art == "Waypoint") {
            w = model::wayp_io_rec{};
            w.name = app::gps_name(app::get_token(zeile, "\t"), 0);
            w.comment = app::gps_name(platform::Trim(app::get_token(zeile, "\t")), 1);
            app::get_token(zeile, "\t");
            std::string position = app::get_token(zeile, "\t");
            std::string lat = app::get_token(position, " ");
            if (f >= 1) lat += "\xb0" + app::get_token(position, " ");
            std::string lon;
            if (f == 2) {
                lat += "'" + app::get_token(position, " ");
                lon = app::get_token(position, " ");
                lon += "\xb0" + app::get_token(position, " ");
                lon += "'" + app::get_token(position, " ");
            } else {
                lon = position;
            }
            geo::pos_rec pos;
            geo::koord_parse("", lon, lat, pos, -1, -1);
            w.lat = pos.lat;
            w.lon = pos.lon;
            w.alt = hoehe(app::get_token(zeile, "\t"));
            w.time = heute;
            wp_uebergeben(job, job.import_modus, true);
        } else if (art == "Route") {
            route_abgeben(r);
            std::string name = platform::UCase(app::get_token(zeile, "\t"));
            if (platform::Trim(name).empty()) name = "_";
            name.resize(16, ' ');
            r.name = name;
        } else if (art == "Route Waypoint") {
            r.keys += app::gps_name(app::get_token(zeile, "\t"), 0) + "$";
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }

    lese_abschluss(job, 2);
    route_abgeben(r);
    anzeige_zurueck(job.posform_alt, job.datum_alt);
    return LeseEnde::geschlossen;
}

} // namespace formats
