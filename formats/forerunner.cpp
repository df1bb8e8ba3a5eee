// Garmin training history files: an XML file whose first "History" element holds runs, each
// with tracks of track points (position, altitude, time). Laps and everything else are
// skipped.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/xml.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/track_imports.h"
#include "formats/track_text.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr int txt_nicht_lesbar = 8600;
constexpr int32_t pause_sekunden = 28800;     // 8 hours
constexpr int64_t pause_semicircles = 100000000; // about 8.38 degrees

// The next child element of x: its name and content; false when none is left.
bool naechstes(app::XmlText& x, std::string& name, std::string& inhalt) {
    inhalt = app::xml_get(x, "", false);
    if (inhalt == "\t") return false;
    name = app::get_token(inhalt, "\t");
    return true;
}

int32_t grad_zu_semicircles(const std::string& text) {
    return platform::CLng(platform::Val(text) * geo::PI / 180.0 / geo::semi_rad);
}

// The number of characters from..from+len of t (1-based, as the file's fixed layout counts).
int zahl_an(const std::string& t, long from, long len) {
    return platform::CInt(platform::Val(platform::Mid(t, from, len)));
}

// "yyyy-mm-ddThh:mm:ss" read by character positions; what follows the seconds is ignored.
int32_t zeit_lesen(const std::string& t) {
    if (t.empty()) return 0;
    return sekunden_seit_basis(zahl_an(t, 1, 4), zahl_an(t, 6, 2), zahl_an(t, 9, 2),
                               zahl_an(t, 12, 2), zahl_an(t, 15, 2), zahl_an(t, 18, 2));
}

void trackpoint_lesen(TrackLeseJob& job, std::string tp, bool& segment_offen) {
    const app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    // Every field is read before the point is taken in, so a bad value adds nothing.
    std::string pos = app::xml_get(tp, "Position", false);
    const int32_t lat = grad_zu_semicircles(app::xml_get(pos, "Latitude", false));
    const int32_t lon = grad_zu_semicircles(app::xml_get(pos, "Longitude", false));
    const std::string alt = app::xml_get(pos, "Altitude", false);
    const int16_t hoehe = alt.empty() ? draw::alt_none : platform::CInt(platform::Val(alt));
    const int32_t zeit = zeit_lesen(app::xml_get(tp, "Time", false));

    draw::trackp_rec& p = punkt_anhaengen(job);
    p.lat = lat;
    p.lon = lon;
    p.alt = hoehe;
    p.time = zeit;
    p.seg_start = segment_offen ? 0 : -1;
    p.trk_start = d.trackp_max == 0 ? 1 : 0;
    p.scr_x = 0;
    p.trk_no = draw::state().track_max;
    segment_offen = true;
    if (d.trackp_max > 0 && a.zeich_einst.track_teilen) {
        const draw::trackp_rec& v = d.trackp[static_cast<size_t>(d.trackp_max - 1)];
        if (std::abs(int64_t{p.time} - v.time) >= pause_sekunden ||
            std::abs(int64_t{p.lat} - v.lat) >= pause_semicircles ||
            std::abs(int64_t{p.lon} - v.lon) >= pause_semicircles)
            p.trk_start = 1;
    }
    job.erster_punkt = true;
}

} // namespace

TrackLeseEnde forerunner_lesen(TrackLeseJob& job) {
    const app::AppState& a = app::state();
    sanduhr(true);
    std::string daten;
    if (!platform::read_file(a.job_datei, daten)) {
        sanduhr(false);
        track_datei_meldung(txt_nicht_lesbar, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    // Comments, empty elements, line breaks, TABs and attribute spellings of other writers
    // all read alike.
    std::string flach = app::xml_normalize(daten);
    daten.clear();
    job.laenge = static_cast<double>(flach.size());
    app::XmlText history(app::xml_get(flach, "History", false));
    flach.clear();
    if (history.empty()) {
        sanduhr(false);
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    app::op_anz("");

    std::string name, inhalt;
    bool gestoppt = false;
    while (!gestoppt && naechstes(history, name, inhalt)) {
        if (name != "Run") continue;
        app::XmlText run(std::move(inhalt));
        while (!gestoppt && naechstes(run, name, inhalt)) {
            if (name != "Track") continue;
            app::XmlText track(std::move(inhalt));
            bool segment_offen = false;
            while (!gestoppt && naechstes(track, name, inhalt)) {
                if (name != "Trackpoint") continue;
                trackpoint_lesen(job, std::move(inhalt), segment_offen);
                const double rest = static_cast<double>(history.size() + run.size() + track.size());
                gestoppt = track_lese_fortschritt(job, std::max(0.0, job.laenge - rest));
            }
        }
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

} // namespace formats
