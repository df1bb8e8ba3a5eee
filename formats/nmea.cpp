// NMEA 0183 logs as receivers send them and loggers store them line by line: the RMC
// sentences give the points, the GGA sentence of the same fix (the same UTC time, before or
// after its RMC) the altitude. Receivers with several satellite systems send them with their
// own talker ids ($GNRMC, $GLGGA ...).
#include <string>
#include <string_view>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/nmea_satz.h"
#include "formats/fields.h"
#include "formats/track_imports.h"
#include "formats/track_text.h"
#include "geo/koord_parse.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"

namespace formats {

namespace {

constexpr int txt_nicht_lesbar = 8600;
constexpr int16_t posform_grad_min = 1;

std::string_view feld(const std::vector<std::string_view>& f, size_t n) {
    return n < f.size() ? f[n] : std::string_view();
}

// Characters from (0-based) of a field, at most len of them.
std::string_view teil(std::string_view s, size_t from, size_t len = std::string_view::npos) {
    return from < s.size() ? s.substr(from, len) : std::string_view();
}

// The sentence of a line when it is an RMC or GGA of a known talker: "RMC", "GGA" or empty.
std::string_view satz(std::string_view line) {
    if (line.size() < 6 || line[0] != '$' || (line.size() > 6 && line[6] != ',')) return {};
    return nmea_satzart(line.substr(1, 5));
}

// The time and position of an RMC sentence with a position.
struct Fix {
    int32_t lat = 0, lon = 0;
    int32_t zeit = 0;
};

// A field part read as a whole number; false when it holds none.
bool ganzzahl(std::string_view s, int& n) {
    if (!platform::IsNumeric(s)) return false;
    n = feld_ganzzahl(s);
    return true;
}

// Reads the fix of an RMC sentence; false when its time, date or position does not read
// (the sentence is then passed over).
bool fix_lesen(const std::vector<std::string_view>& f, Fix& fix) {
    const std::string_view t = feld(f, 1);
    int stunde = 0, minute = 0, sekunde = 0;
    if (!t.empty() && !(ganzzahl(teil(t, 0, 2), stunde) && ganzzahl(teil(t, 2, 2), minute) &&
                        ganzzahl(teil(t, 4, 2), sekunde)))
        return false;
    const std::string_view datum = feld(f, 9);
    int jahr = 0, monat = 0, tag = 0;
    if (!ganzzahl(teil(datum, 4, 2), jahr) || !ganzzahl(teil(datum, 2, 2), monat) ||
        !ganzzahl(teil(datum, 0, 2), tag))
        return false;
    jahr += jahr < 30 ? 2000 : 1900;
    const std::string_view la = feld(f, 3), lo = feld(f, 5);
    const std::string lat_text =
        std::string(feld(f, 4)) + std::string(teil(la, 0, 2)) + "\xB0" + std::string(teil(la, 2));
    const std::string lon_text =
        std::string(feld(f, 6)) + std::string(teil(lo, 0, 3)) + "\xB0" + std::string(teil(lo, 3));
    geo::pos_rec pos;
    try {
        geo::koord_parse("", lon_text, lat_text, pos, posform_grad_min, -1);
        fix.zeit = sekunden_seit_basis(jahr, monat, tag, stunde, minute, sekunde);
    } catch (const platform::Error&) {
        return false;
    }
    fix.lat = pos.lat;
    fix.lon = pos.lon;
    return true;
}

void punkt_speichern(TrackLeseJob& job, const Fix& fix, int16_t hoehe, bool luecke) {
    const bool erster = !job.erster_punkt;
    draw::trackp_rec& p = punkt_anhaengen(job);
    p.lat = fix.lat;
    p.lon = fix.lon;
    p.time = fix.zeit;
    p.seg_start = erster || luecke ? -1 : 0;
    p.trk_start = erster ? 1 : 0;
    p.alt = hoehe;
    p.colour = 1;
    p.scr_x = 0;
    p.trk_no = draw::state().track_max;
    job.erster_punkt = true;
}

// The RMC sentence of a fix whose GGA may still follow.
struct Offen {
    bool da = false;
    Fix fix;
    std::string zeit;
    bool luecke = false;
};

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
    int16_t hoehe = draw::alt_none;   // the altitude of the last GGA sentence
    std::string hoehe_zeit;           // and its UTC time
    bool hoehe_da = false;
    bool luecke = true;
    Offen offen;
    int32_t uebergangen = 0;          // RMC sentences with a position whose fields do not read
    std::vector<std::string_view> f;
    // The waiting RMC becomes a point: with the altitude of its own GGA when that came, else
    // with the last altitude known before it.
    const auto offen_speichern = [&](int16_t h) {
        if (!offen.da) return;
        punkt_speichern(job, offen.fix, h, offen.luecke);
        offen.da = false;
    };
    std::string line;
    Zeilen zeilen(daten);
    while (zeilen.naechste(line)) {
        const std::string_view art = satz(line);
        if (art == "GGA") {
            felder_teilen(line, ',', f);
            const std::string_view zeit = fix_zeit(feld(f, 1));
            const double h = platform::round_half_even(platform::Val(feld(f, 9)));
            const bool gueltig = h >= -32768 && h < 32768;
            if (offen.da && offen.zeit == zeit) {
                offen_speichern(gueltig ? static_cast<int16_t>(h) : hoehe);
            } else {
                offen_speichern(hoehe);
            }
            if (gueltig) hoehe = static_cast<int16_t>(h);
            hoehe_zeit = std::string(zeit);
            hoehe_da = true;
        } else if (art == "RMC") {
            offen_speichern(hoehe);
            felder_teilen(line, ',', f);
            if (!feld(f, 3).empty() && !feld(f, 5).empty()) {
                // A damaged sentence is passed over and does not cut the segment.
                Fix fix;
                if (!fix_lesen(f, fix)) {
                    ++uebergangen;
                } else {
                    const std::string_view zeit = fix_zeit(feld(f, 1));
                    if (hoehe_da && hoehe_zeit == zeit) {
                        // Its GGA came first.
                        punkt_speichern(job, fix, hoehe, luecke);
                    } else {
                        offen.da = true;
                        offen.fix = fix;
                        offen.zeit = std::string(zeit);
                        offen.luecke = luecke;
                    }
                    luecke = false;
                }
            } else {
                luecke = true;
            }
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    offen_speichern(hoehe);
    track_lese_schluss(job);
    if (uebergangen > 0) platform::MsgBox(app::res_txt(10001, zahl(uebergangen)), platform::vbExclamation);
    return TrackLeseEnde::A;
}

} // namespace formats
