// NMEA 0183 logs as receivers send them and loggers store them line by line: the RMC
// sentences give the points, the GGA sentence of the same fix (the same UTC time, before or
// after its RMC) the altitude. Receivers with several satellite systems send them with their
// own talker ids ($GNRMC, $GLGGA ...). A sentence whose checksum does not match, or whose
// fields cannot be what they say, is passed over and counted; it does not cut the segment.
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
constexpr int txt_saetze_uebergangen = 10001;   // "#" damaged sentences passed over
constexpr int txt_ein_satz_uebergangen = 10240; // one of them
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

// Reads the fix of an RMC sentence; false when a field it takes cannot be what it says (a
// time, date or position that does not read, or one that no place or day has) or the
// position reading refuses it (the sentence is then passed over).
bool fix_lesen(const std::vector<std::string_view>& f, Fix& fix) {
    int stunde = 0, minute = 0, sekunde = 0;
    if (!nmea_zeit_feld(feld(f, 1), stunde, minute, sekunde)) return false;
    int jahr = 0, monat = 0, tag = 0;
    if (!nmea_datum_feld(feld(f, 9), jahr, monat, tag)) return false;
    // A two-digit year from 00 to 29 is this century, from 30 on the last.
    jahr += jahr < 30 ? 2000 : 1900;
    const std::string_view la = feld(f, 3), lo = feld(f, 5);
    if (!nmea_winkel_feld(la, feld(f, 4), false) || !nmea_winkel_feld(lo, feld(f, 6), true)) return false;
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

// The sentence of a line without its checksum, when the checksum is there and matches (or
// there is none); blanks at the end of the line do not count. False for a damaged sentence.
bool ohne_pruefsumme(std::string_view& line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (!nmea_pruefsumme_ok(line.substr(1), false)) return false;
    line = line.substr(0, line.find('*'));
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
    int32_t uebergangen = 0;          // damaged sentences passed over
    std::vector<std::string_view> f;
    // The waiting RMC becomes a point: with the altitude of its own GGA when that came, else
    // with the last altitude known before it.
    const auto offen_speichern = [&](int16_t h) {
        if (!offen.da) return;
        punkt_speichern(job, offen.fix, h, offen.luecke);
        offen.da = false;
    };
    std::string zeile;
    Zeilen zeilen(daten);
    while (zeilen.naechste(zeile)) {
        std::string_view line = zeile;
        const std::string_view art = satz(line);
        if (art.empty()) {
            // Not a sentence that is read.
        } else if (!ohne_pruefsumme(line)) {
            // A sentence whose checksum does not match is passed over as if it were not there:
            // a GGA gives no altitude, an RMC neither a point nor a cut.
            ++uebergangen;
        } else if (art == "GGA") {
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
        } else {
            felder_teilen(line, ',', f);
            Fix fix;
            if (!feld(f, 3).empty() && f.size() < 7) {
                // A latitude, but the sentence ends before its longitude's hemisphere.
                ++uebergangen;
            } else if (feld(f, 3).empty() || feld(f, 5).empty()) {
                // No fix: the next point begins a segment.
                offen_speichern(hoehe);
                luecke = true;
            } else if (!fix_lesen(f, fix)) {
                // A damaged sentence is passed over and does not cut the segment.
                ++uebergangen;
            } else {
                offen_speichern(hoehe);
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
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    offen_speichern(hoehe);
    track_lese_schluss(job);
    if (uebergangen > 0)
        platform::MsgBox(app::res_txt_anzahl(uebergangen, txt_ein_satz_uebergangen, txt_saetze_uebergangen),
                         platform::vbExclamation);
    return TrackLeseEnde::A;
}

} // namespace formats
