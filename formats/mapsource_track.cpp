// The track points of MapSource text files: TAB-separated lines, the position format named in
// the first line ("Grid"), the datum in the second ("Datum"), then one "Trackpoint" line per
// point, its columns in the order the "Header" line before them names. Every other line ends
// a segment.
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/jobs.h"
#include "formats/mapsource_text.h"
#include "formats/track_imports.h"
#include "formats/track_text.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr int txt_nicht_lesbar = 8600;
constexpr int txt_zeiten_falsch = 9050; // times that cannot be read, with their count
constexpr int txt_zeit_falsch = 10245;  // one of them
constexpr int32_t pause_sekunden = 28800; // 8 hours

// The time field: a date and time in the system's format, in ISO form or day first (dd/mm/yyyy,
// as MapSource writes it in many countries, or dd.mm.yyyy), optionally with a zone note
// "(UTC+2)"; without one the text is local time by the program's time-zone rules. A text that
// is no date, or whose date, time and zone give no time the track can hold, is no time and
// counts in nicht_lesbar (an empty one is no time, not an error).
int32_t zeit_lesen(std::string t, int32_t& nicht_lesbar) {
    const size_t utc = t.find("(UTC");
    bool mit_zone = false;
    double offset_stunden = 0;
    if (utc != std::string::npos) {
        mit_zone = true;
        offset_stunden = platform::round_half_even(platform::Val(std::string_view(t).substr(utc + 4)));
        t.resize(utc);
    }
    platform::Date d;
    if (!platform::date_recognize(t, d) && !datum_tag_zuerst(t, d)) {
        if (!platform::Trim(t).empty()) ++nicht_lesbar;
        return 0;
    }
    double sek = (d - app::zeit_basis) * 86400.0;
    if (mit_zone)
        sek -= offset_stunden * 3600;
    else
        sek -= platform::round_half_even(app::zeitzone(std::floor(d), false) * 86400.0);
    sek = platform::round_half_even(sek);
    // The zone's hours are a 16-bit number, the time a 32-bit one.
    if (!(offset_stunden >= -32768 && offset_stunden <= 32767 && sek >= INT32_MIN && sek <= INT32_MAX)) {
        ++nicht_lesbar;
        return 0;
    }
    return static_cast<int32_t>(sek);
}

} // namespace

TrackLeseEnde mapsource_lesen(TrackLeseJob& job) {
    std::string daten;
    if (!platform::read_file(app::state().job_datei, daten)) {
        track_datei_meldung(txt_nicht_lesbar, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    Zeilen zeilen(daten);
    std::string zeile;
    if (!zeilen.naechste(zeile) || zeile.find("Grid") == std::string::npos) {
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    const int16_t format = mapsource_format(zeile);
    if (format < 0) {
        track_datei_meldung(2470, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    form1_posform_setzen(format);
    geo::state().datum = job.datum_alt;
    std::string zweite;
    if (zeilen.naechste(zeile)) zweite = zeile;
    if (app::get_token(zweite, "\t") != "Datum") {
        form1_listen_zurueck(job.posform_alt, job.datum_alt);
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    geo::datum_select(zweite, "WGS 84");
    sanduhr(true);
    job.laenge = static_cast<double>(daten.size());
    app::op_anz("");

    const draw::DrawState& d = draw::state();
    bool trackpunkt_davor = false;
    int32_t zeiten_falsch = 0;
    int32_t positionen_falsch = 0;
    int32_t ohne_position = 0; // lines after a header without the position column
    // The columns of a track point: position, time and altitude.
    MapsourceSpalten spalten({{"Trackpoint", {{"Position", 1}, {"Time", 2}, {"Altitude", 3}}, 0}});
    std::vector<std::string_view> felder;
    while (zeilen.naechste(zeile)) {
        felder_teilen(zeile, '\t', felder);
        const int art = spalten.satz(felder);
        geo::pos_rec p_pos;
        if (art == MapsourceSpalten::kein_schluessel) {
            ++ohne_position;
        } else if (art < 0) {
            trackpunkt_davor = false;
        } else if (!mapsource_position(spalten.feld(art, felder, 0), format, p_pos)) {
            // A point line whose position does not read gives no point and leaves the segment
            // as it is.
            ++positionen_falsch;
        } else {
            const int32_t zeit = zeit_lesen(spalten.feld(art, felder, 1), zeiten_falsch);
            const int16_t hoehe = mapsource_hoehe(spalten.feld(art, felder, 2));
            const bool erster = !job.erster_punkt;
            draw::trackp_rec& p = punkt_anhaengen(job);
            p.lat = p_pos.lat;
            p.lon = p_pos.lon;
            p.time = zeit;
            p.alt = hoehe;
            p.seg_start = trackpunkt_davor ? 0 : -1;
            if (erster) {
                p.trk_start = 1;
            } else {
                const draw::trackp_rec& v = d.trackp[static_cast<size_t>(d.trackp_max - 1)];
                p.trk_start = int64_t{zeit} - v.time >= pause_sekunden ? 1 : 0;
            }
            p.scr_x = 0;
            p.trk_no = draw::state().track_max;
            job.erster_punkt = true;
            trackpunkt_davor = true;
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    form1_listen_zurueck(job.posform_alt, job.datum_alt);
    const std::string& datei = app::state().job_datei;
    uebergangen_melden(datei, txt_position_falsch, txt_positionen_falsch, positionen_falsch);
    uebergangen_melden(datei, txt_kopf_ohne_position, txt_koepfe_ohne_position, ohne_position);
    uebergangen_melden(datei, txt_zeit_falsch, txt_zeiten_falsch, zeiten_falsch);
    return TrackLeseEnde::A;
}

} // namespace formats
