/*
 * Finishes the points a read appended behind index alt_max: first their dates are checked and
 * shifted by whole days, then, with two or more track starts, the user may drop some of the
 * tracks. Both steps change the shared point array of draw::state() and leave the points up to
 * alt_max alone. The dates come first because the track list shows the start time of each track.
 */
#include <cmath>
#include <cstdlib>

#include "app/finbox.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "gps/trk_transfer.h"
#include "platform/date.h"
#include "platform/number.h"

namespace gps {

namespace {

constexpr int txt_punkte = 5524;
constexpr int txt_datum_frage = 5525;
constexpr int txt_auswahl = 6520;
constexpr double tag = 86400;

// floor keeps the result within one day for negative stamps too: -3600 gives 82800.
double tageszeit(double v) { return v - tag * std::floor(v / tag); }

// Repairs time stamps far from today or a year or more away from the point before them:
// the user names the right date, and the whole days between it and the stored date are
// added to the following points too.
void datum_korrigieren(int32_t alt_max) {
    draw::DrawState& d = draw::state();
    // A value that is no number (or beyond any) is as a missing key: 0, the dates are checked.
    if (app::ini_zahl(app::ini_read("Main", "trackdate_nokorr"), app::ZahlTyp::Zahl).value_or(0) != 0) {
        for (int32_t k = alt_max + 1; k <= d.trackp_max; ++k)
            if (d.trackp[static_cast<size_t>(k)].time < 0) d.trackp[static_cast<size_t>(k)].time = 0;
        return;
    }
    const double heute = std::floor(platform::NowLocal());
    const double heute_sek = (heute - app::zeit_basis) * tag;
    const double ende_heute = (heute - app::zeit_basis + 1) * tag;
    double offset = 0;
    bool aufgegeben = false;
    double zuletzt = 0;
    std::string vorschlag;
    for (int32_t k = alt_max + 1; k <= d.trackp_max; ++k) {
        draw::trackp_rec& p = d.trackp[static_cast<size_t>(k)];
        const double t = p.time;
        if (t == 0) continue;
        // After an empty answer no further question is asked: positive stamps stay as read,
        // negative ones become 0.
        if (aufgegeben) {
            if (t < 0) p.time = 0;
            continue;
        }
        const bool unplausibel = t + offset < 0 || t + offset > ende_heute;
        // Takes the offset back off the last corrected time, so that raw stamps are compared with
        // raw stamps: corrected day 15 with an offset of 10 days gives day 5. The first point with
        // a time is measured against today.
        const double bezug = zuletzt != 0 ? zuletzt - offset : heute_sek + offset;
        if (std::fabs(t - bezug) >= 365 * tag || unplausibel) {
            if (!vorschlag.empty()) {
                platform::Date v = 0;
                // A time of day earlier than the last one means midnight has passed, so 00:10
                // after 23:50 offers the day after the last answer.
                if (tageszeit(zuletzt) > tageszeit(t) && platform::date_recognize(vorschlag, v))
                    vorschlag = platform::short_date_text(std::floor(v) + 1);
            } else {
                const double dd = t < 0 || t > ende_heute ? heute_sek : t;
                vorschlag = app::time_text(static_cast<int32_t>(dd), 4);
            }
            for (;;) {
                const std::string antwort =
                    app::finbox(app::res_txt(txt_datum_frage, k + 1, app::time_text(p.time, 4)), "", vorschlag, "", "",
                                "", false);
                vorschlag = antwort;
                if (antwort.empty()) {
                    aufgegeben = true;
                    break;
                }
                platform::Date v = 0;
                if (platform::date_recognize(antwort, v)) {
                    // Whole days only, so the time of day stays. Stamp 90000 (day 1, 01:00) with
                    // day 10 answered gives 864000 - 86400 = 777600, and 867600 is day 10, 01:00.
                    // It replaces an earlier offset, as it is measured from the raw stamp.
                    offset = (std::floor(v) - app::zeit_basis) * tag - tag * std::floor(t / tag);
                    break;
                }
            }
            if (aufgegeben) {
                p.time = 0;
                offset = 0;
                continue;
            }
        }
        p.time = static_cast<int32_t>(std::nearbyint(t + offset));
        zuletzt = p.time;
    }
}

struct Track {
    int32_t erster = 0;
    int32_t punkte = 0;
    double laenge = 0;
    std::string zeit;
    std::string name;
};

std::string zeile(const Track& t) {
    const app::AppState& a = app::state();
    return t.zeit + platform::Format(t.laenge, "0") + " " + a.einheit_dist_text + "\t" +
           app::res_txt(txt_punkte, t.punkte) + "    " + t.name;
}

// SAVED opens the line of a track whose first point has no time; such tracks and those shorter
// than 1 distance unit start unselected.
bool vorgewaehlt(const Track& t) { return t.zeit.rfind("SAVED", 0) != 0 && t.laenge >= 1; }

// Lets the user keep only some of the downloaded tracks; the number of points removed.
int32_t tracks_waehlen(int32_t alt_max, bool einzeldatei) {
    draw::DrawState& d = draw::state();
    std::vector<Track> tracks;
    SelTrackListe l;
    l.sequence.clear();
    bool offen = false;
    Track akt;
    // Fills the three lists together, so that one index means the same track in each. For a single
    // file only the last track can be preselected.
    auto schliessen = [&](bool letzter) {
        l.Tracklist.push_back(zeile(akt));
        l.gewaehlt.push_back((!einzeldatei || letzter) && vorgewaehlt(akt));
        tracks.push_back(akt);
    };
    for (int32_t i = alt_max + 1; i <= d.trackp_max; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        if (i > alt_max + 1 && p.seg_start == 0) {
            const draw::trackp_rec& v = d.trackp[static_cast<size_t>(i) - 1];
            float dist = 0, bear = 0;
            geo::dist_bear({p.lat, p.lon}, {v.lat, v.lon}, dist, bear);
            akt.laenge += dist;
        }
        if (p.trk_start != 0) {
            if (offen) schliessen(false);
            // Drops what akt gathered from points before the first track start; they form no entry
            // in the list.
            akt = Track{};
            akt.erster = i;
            akt.zeit = p.time == 0 ? std::string("SAVED\t\t") : app::time_text(p.time, 3) + "\t";
            akt.name = p.text;
            offen = true;
        }
        ++akt.punkte;
    }
    if (offen) schliessen(true);
    l.Label1 = app::res_txt(txt_auswahl);
    l.incl_visible = false;
    // Without the choice every track stays.
    if (!trk_nachbarn().seltrack_zeigen) return 0;
    trk_nachbarn().seltrack_zeigen(l);

    // Keeps the chosen tracks and whatever stands before the first track start.
    std::vector<draw::trackp_rec> neu;
    neu.reserve(static_cast<size_t>(d.trackp_max + 1));
    neu.insert(neu.end(), d.trackp.begin(), d.trackp.begin() + (alt_max + 1));
    // With no track start at all this is the end, so every point is kept.
    const int32_t vor_erstem = tracks.empty() ? d.trackp_max + 1 : tracks.front().erster;
    neu.insert(neu.end(), d.trackp.begin() + (alt_max + 1), d.trackp.begin() + vor_erstem);
    for (size_t k = 0; k < tracks.size(); ++k) {
        if (k < l.gewaehlt.size() && !l.gewaehlt[k]) continue;
        const auto von = d.trackp.begin() + tracks[k].erster;
        neu.insert(neu.end(), von, von + tracks[k].punkte);
    }
    // Taken from trackp_max, because the vector may hold spare elements behind it; those are gone
    // afterwards.
    const int32_t entfernt = d.trackp_max + 1 - static_cast<int32_t>(neu.size());
    d.trackp = std::move(neu);
    d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
    return entfernt;
}

} // namespace

int32_t trk_nachbearbeiten(int32_t alt_max, int32_t starts, bool einzeldatei) {
    datum_korrigieren(alt_max);
    if (starts < 2) return 0;
    return tracks_waehlen(alt_max, einzeldatei);
}

} // namespace gps
