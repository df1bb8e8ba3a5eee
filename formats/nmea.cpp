// NMEA 0183 logs as receivers send them and loggers store them line by line: the "$GPRMC"
// sentences give the points, the "$GPGGA" sentences the altitude.
#include <string>
#include <string_view>
#include <vector>

#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/fields.h"
#include "formats/track_imports.h"
#include "formats/track_text.h"
#include "geo/koord_parse.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/number.h"

namespace formats {

namespace {

constexpr int txt_nicht_lesbar = 8600;
constexpr int16_t posform_grad_min = 1;

// The comma-separated fields of a line; fields[0] is the sentence name.
void felder_teilen(std::string_view line, std::vector<std::string_view>& felder) {
    felder.clear();
    size_t start = 0;
    while (true) {
        const size_t k = line.find(',', start);
        if (k == std::string_view::npos) {
            felder.push_back(line.substr(start));
            return;
        }
        felder.push_back(line.substr(start, k - start));
        start = k + 1;
    }
}

std::string_view feld(const std::vector<std::string_view>& f, size_t n) {
    return n < f.size() ? f[n] : std::string_view();
}

// Characters from (0-based) of a field, at most len of them.
std::string_view teil(std::string_view s, size_t from, size_t len = std::string_view::npos) {
    return from < s.size() ? s.substr(from, len) : std::string_view();
}

void punkt_speichern(TrackLeseJob& job, const std::vector<std::string_view>& f, int16_t hoehe,
                     bool& luecke) {
    const std::string_view t = feld(f, 1);
    int stunde = 0, minute = 0, sekunde = 0;
    if (!t.empty()) {
        stunde = feld_ganzzahl(teil(t, 0, 2));
        minute = feld_ganzzahl(teil(t, 2, 2));
        sekunde = feld_ganzzahl(teil(t, 4, 2));
    }
    const std::string_view la = feld(f, 3), lo = feld(f, 5);
    const std::string lat_text =
        std::string(feld(f, 4)) + std::string(teil(la, 0, 2)) + "\xB0" + std::string(teil(la, 2));
    const std::string lon_text =
        std::string(feld(f, 6)) + std::string(teil(lo, 0, 3)) + "\xB0" + std::string(teil(lo, 3));
    geo::pos_rec pos;
    geo::koord_parse("", lon_text, lat_text, pos, posform_grad_min, -1);

    const std::string_view datum = feld(f, 9);
    int jahr = feld_ganzzahl(teil(datum, 4, 2));
    const int monat = feld_ganzzahl(teil(datum, 2, 2));
    const int tag = feld_ganzzahl(teil(datum, 0, 2));
    jahr += jahr < 30 ? 2000 : 1900;
    const int32_t zeit = sekunden_seit_basis(jahr, monat, tag, stunde, minute, sekunde);

    const bool erster = !job.erster_punkt;
    draw::trackp_rec& p = punkt_anhaengen(job);
    p.lat = pos.lat;
    p.lon = pos.lon;
    p.time = zeit;
    p.seg_start = erster || luecke ? -1 : 0;
    p.trk_start = erster ? 1 : 0;
    p.alt = hoehe;
    p.colour = 1;
    p.scr_x = 0;
    p.trk_no = draw::state().track_max;
    job.erster_punkt = true;
    luecke = false;
}

} // namespace

TrackLeseEnde nmea_lesen(TrackLeseJob& job) {
    const app::AppState& a = app::state();
    std::string daten;
    if (!platform::read_file(a.job_datei, daten)) {
        track_datei_meldung(txt_nicht_lesbar, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    sanduhr(true);
    job.laenge = static_cast<double>(daten.size());
    int16_t hoehe = draw::alt_none;
    bool luecke = true;
    std::vector<std::string_view> f;
    std::string line;
    Zeilen zeilen(daten);
    while (zeilen.naechste(line)) {
        if (line.starts_with("$GPGGA,") || line == "$GPGGA") {
            felder_teilen(line, f);
            const double h = platform::round_half_even(platform::Val(feld(f, 9)));
            if (h >= -32768 && h < 32768) hoehe = static_cast<int16_t>(h);
        } else if (line.starts_with("$GPRMC,") || line == "$GPRMC") {
            felder_teilen(line, f);
            if (!feld(f, 3).empty() && !feld(f, 5).empty())
                punkt_speichern(job, f, hoehe, luecke);
            else
                luecke = true;
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

} // namespace formats
