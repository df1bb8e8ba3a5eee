/*
 * Turns what a GPS receiver sends into fixes, and fixes into a heading arrow and track points. A
 * LiveFix comes either from nmea_warten, which cuts the shared receive buffer into sentences for
 * nmea_satz, or from garmin_abfrage, whose polls garmin_takt spaces out. One LiveLauf carries the
 * memory between these steps. still_zaehlen has to run before kurs_berechnen and aufzeichnen,
 * because both decide by its counter. The arrow and the recorded points go into the global drawing
 * state.
 */
#include "ui/live/live_position.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/projektion.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "formats/nmea_satz.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "gps/clock.h"
#include "gps/fields.h"
#include "gps/link.h"
#include "gps/state.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/number.h"

namespace ui {

namespace {

constexpr int txt_datum_unbekannt = 6275;
constexpr int txt_kein_datum = 6276;
constexpr int txt_live_titel = 5690;
// Has to agree with the text rmc builds for koord_parse: whole degrees, a degree sign, then
// decimal minutes.
constexpr int16_t format_grad_min = 1;
constexpr double nmea_zeitlimit = 7.0;
constexpr int16_t pid_position_data = 17;
constexpr int16_t cmd_transfer_posn = 2;

draw::Zeichnung& zn() { return draw::state().zeichnung; }

// Empty fields are kept, so a field's number never shifts: "GPRMC,,V" gives three fields, the
// second empty. The views point into s and are valid only as long as its text.
std::vector<std::string_view> felder(std::string_view s) {
    std::vector<std::string_view> f;
    size_t start = 0;
    for (;;) {
        const size_t k = s.find(',', start);
        if (k == std::string_view::npos) {
            f.push_back(s.substr(start));
            return f;
        }
        f.push_back(s.substr(start, k - start));
        start = k + 1;
    }
}

// Field n (from 1, the sentence name being field 1); empty when missing.
std::string_view feld(const std::vector<std::string_view>& f, size_t n) {
    return n >= 1 && n <= f.size() ? f[n - 1] : std::string_view();
}

// Setting the counter to the limit makes the position stale at once, so aufzeichnen stores nothing
// and starts a new segment later. Restarting the clock keeps nmea_warten waiting while void
// sentences still arrive.
void void_fix(LiveLauf& l) {
    l.still_zaehler = still_grenze;
    zn().akt_pos_alt = -1;
    l.warte_start = platform::Timer();
}

// Without a PGRMM the first three sentences give no fix: the state goes from -4 to -3 to -2, then
// the third shows the message and sets -1.
bool rmc(LiveLauf& l, const std::vector<std::string_view>& f, LiveFix& fix) {
    if (l.datum_zustand < -2) {
        ++l.datum_zustand;
        return false;
    }
    if (l.datum_zustand == -2) {
        platform::MsgBox(app::res_txt(txt_kein_datum), platform::vbExclamation);
        // The wait runs on while the box is open; the 15 s added keep it from timing out as soon
        // as the box closes.
        l.warte_start += 15;
        l.datum_zustand = -1;
        return false;
    }
    if (feld(f, 3) != "A") {
        void_fix(l);
        return false;
    }
    const std::string_view t = feld(f, 2), d = feld(f, 10);
    // Too short a time or date only restarts the wait; unlike a void fix it leaves the still
    // counter as it is.
    if (t.size() < 6 || d.size() < 6) {
        l.warte_start = platform::Timer();
        return false;
    }
    // Fields that make no sense are a void fix, never the end of the live position: a time,
    // date or position that does not read, or one that no day or place has.
    const std::string_view la = feld(f, 4), ns = feld(f, 5), lo = feld(f, 6), ew = feld(f, 7);
    int stunde = 0, minute = 0, sekunde = 0, jahr = 0, monat = 0, tag = 0;
    // These checks have to precede the slicing below, since substr throws when its start lies
    // behind the end of the text.
    if (!formats::nmea_zeit_feld(t, stunde, minute, sekunde) || !formats::nmea_datum_feld(d, jahr, monat, tag) ||
        !formats::nmea_winkel_feld(la, ns, false) || !formats::nmea_winkel_feld(lo, ew, true)) {
        void_fix(l);
        return false;
    }
    // The time type starts at the end of 1989: two-digit years 90 to 99 are the 1990s.
    jahr += jahr >= 90 ? 1900 : 2000;
    // Day 1 is 1990-01-01, so ten seconds into that day gives 86410. The sum is 64 bits wide
    // because dates from 2058 on exceed the int32_t that LiveFix holds.
    const int64_t s = (int64_t{platform::days_from_civil(jahr, monat, tag)} - platform::days_from_civil(1989, 12, 31)) *
                          86400 + stunde * 3600 + minute * 60 + sekunde;
    if (s > INT32_MAX) {
        void_fix(l);
        return false;
    }
    // "4807.038" with "N" becomes N48°07.038. Longitude has three degree digits, so "01131.000"
    // with "E" becomes E011°31.000.
    const std::string lat = std::string(ns) + std::string(la.substr(0, 2)) + "\xB0" + std::string(la.substr(2));
    const std::string lon = std::string(ew) + std::string(lo.substr(0, 3)) + "\xB0" + std::string(lo.substr(3));
    geo::pos_rec pos{};
    // datum_zustand is -1 or more here, as the lower values returned above.
    geo::koord_parse("", lon, lat, pos, format_grad_min, l.datum_zustand);
    fix.da = true;
    fix.pos = pos;
    fix.zeit = static_cast<int32_t>(s);
    l.warte_start = platform::Timer();
    // A point recorded from the fix before waits no longer for its GGA.
    l.fix_zeit = std::string(formats::fix_zeit(t));
    l.hoehe_offen = -1;
    return true;
}

// Serves both orders of arrival: the altitude is kept for aufzeichnen, or written into the point
// that already waits for it. An empty altitude field leaves keine_hoehe.
void gga(LiveLauf& l, const std::vector<std::string_view>& f) {
    l.hoehe = keine_hoehe;
    l.hoehe_zeit = std::string(formats::fix_zeit(feld(f, 2)));
    const std::string_view h = feld(f, 10);
    if (!h.empty()) {
        const double v = platform::Val(h);
        // -32768 is left out because it marks a missing altitude; the other bounds keep the cast
        // in range.
        if (v > -32768 && v <= 32767) l.hoehe = static_cast<int16_t>(platform::round_half_even(v));
    }
    // The GGA of a point already recorded (its RMC came first).
    if (l.hoehe_offen < 0 || l.hoehe_zeit != l.fix_zeit) return;
    draw::DrawState& d = draw::state();
    const int32_t i = l.hoehe_offen;
    // Cleared before the checks, so a point is tried only once.
    l.hoehe_offen = -1;
    if (i > d.trackp_max || static_cast<size_t>(i) >= d.trackp.size()) return;
    draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
    // The track may have changed since the point was recorded; an index that now belongs to a
    // point of another time is left alone.
    if (p.time != l.hoehe_offen_zeit) return;
    p.alt = l.hoehe;
    // The altitude is used up, so the next recorded point can't take it again.
    l.hoehe = keine_hoehe;
    l.hoehe_zeit.clear();
    // The statistics showed the point before its altitude came.
    if (draw::trackp_akt() == i) draw::auswert();
}

// A name is looked up only when it changes, so the message about an unknown datum doesn't return
// with each sentence. An unknown name leaves the state at -1, which also ends the countdown in
// rmc.
void pgrmm(LiveLauf& l, const std::vector<std::string_view>& f) {
    const std::string name(feld(f, 2));
    if (name == l.datum_name) return;
    l.datum_name = name;
    l.datum_zustand = -1;
    const auto& tab = geo::state().datum_tab;
    for (size_t i = 0; i < tab.size(); ++i) {
        if (app::str_equal_alnum(tab[i].name, name)) {
            l.datum_zustand = static_cast<int16_t>(i);
            return;
        }
    }
    platform::MsgBox(app::res_txt(txt_datum_unbekannt, name), platform::vbCritical);
}

} // namespace

std::string nmea_settings(int16_t protokoll) {
    static const char* baud[] = {"4800", "9600", "19200", "38400", "57600", "115200", "128000"};
    if (protokoll < 1 || protokoll > 7) return std::string();
    return std::string(baud[protokoll - 1]) + ",n,8,1";
}

bool nmea_satz(LiveLauf& l, const std::string& satz, LiveFix& fix) {
    const size_t komma = satz.find(',');
    const std::string_view name = std::string_view(satz).substr(0, komma == std::string::npos ? satz.size() : komma);
    const std::string_view art = formats::nmea_satzart(name);
    const bool datum = name == "PGRMM";
    if (art.empty() && !datum) return false;
    // An unchecked sentence could move the position or switch the datum.
    if (!formats::nmea_pruefsumme_ok(satz, true)) return false;
    // Cutting at the star keeps the checksum out of the last field.
    const std::vector<std::string_view> f = felder(std::string_view(satz).substr(0, satz.find('*')));
    if (datum) {
        pgrmm(l, f);
        return false;
    }
    if (art == "GGA") {
        gga(l, f);
        return false;
    }
    // Whatever is neither PGRMM nor GGA is read as RMC, so a further kind from nmea_satzart would
    // need its own branch above.
    return rmc(l, f, fix);
}

// Returns at the first fix and leaves the rest of the buffer for the next call. The buffer fills
// while events run, which is why each round starts with DoEvents.
LiveFix nmea_warten(LiveLauf& l, const int16_t& stop) {
    std::string& puffer = gps::state().comm_puffer;
    LiveFix fix;
    for (;;) {
        platform::DoEvents();
        // A command that asked the loop to stop may have replaced the tracks meanwhile.
        if (stop != 0) return LiveFix{};
        while (!puffer.empty()) {
            // A leading "$" would otherwise end the token before it began.
            if (puffer[0] == '$') puffer.erase(0, 1);
            const std::string satz = app::get_token(puffer, "$");
            if (nmea_satz(l, satz, fix)) return fix;
        }
        const double jetzt = platform::Timer();
        if (jetzt > l.warte_start + nmea_zeitlimit) {
            // The next call gets the full time limit again.
            l.warte_start = jetzt;
            return LiveFix{};
        }
        // Sleeps until the next bytes (or any other event) come, 50 ms at most.
        platform::WaitEvents(0.05);
        if (stop != 0) return LiveFix{};
    }
}

LiveFix garmin_abfrage() {
    const std::string antwort = gps::garmin_comm(gps::pid_command_data, cmd_transfer_posn, pid_position_data, false);
    // The answer is acknowledged like every packet of the receiver.
    if (antwort.size() >= 2)
        gps::garmin_comm(gps::pid_ack, static_cast<int16_t>(static_cast<uint8_t>(antwort[1])), gps::nur_senden, false);
    // The clock is asked even when no position came; a time of 0 discards the position too.
    const int32_t zeit = gps::garmin_time();
    if (antwort.empty() || zeit == 0) return LiveFix{};
    // Two doubles need 16 data bytes; a shorter answer is no position.
    if (antwort.size() < 19 || static_cast<uint8_t>(antwort[2]) < 16) return LiveFix{};
    // Byte 2 holds the data length and the data start at byte 3: latitude in bytes 3 to 10,
    // longitude in 11 to 18, hence at least 19 bytes.
    const std::string_view d(antwort);
    const auto radiant = [](std::string_view b) {
        uint64_t u = 0;
        // The lowest byte comes first, so the value is put together from the last byte down,
        // whatever the byte order of the machine.
        for (int i = 7; i >= 0; --i) u = u << 8 | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
        double v;
        static_assert(sizeof v == sizeof u);
        std::memcpy(&v, &u, sizeof v);
        return v;
    };
    const double lat = radiant(d.substr(3, 8)), lon = radiant(d.substr(11, 8));
    // Garbage is no position.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > M_PI / 2 + 1e-9 || std::fabs(lon) > M_PI + 1e-9)
        return LiveFix{};
    LiveFix fix;
    fix.da = true;
    // The radians above serve only the range check; the same bytes are converted again into the
    // units of pos.
    fix.pos.lat = gps::bytes_to_double(d.substr(3, 8));
    fix.pos.lon = gps::bytes_to_double(d.substr(11, 8));
    fix.zeit = zeit;
    return fix;
}

namespace {

// Pauses until off seconds after warte_start, letting events run; a pause below 0 or above
// 10 s restarts the schedule from the present clock.
void pause_bis(LiveLauf& l, double off, const int16_t& stop) {
    double w = l.warte_start + off - platform::Timer();
    if (w > 10 || w < 0) {
        l.warte_start = platform::Timer();
        w = 0;
    }
    const double ziel = platform::Timer() + std::round(w * 1000) / 1000;
    while (stop == 0) {
        // WaitEvents may return early when an event comes, so the rest is worked out anew until
        // less than half a millisecond is left.
        const double rest = ziel - platform::Timer();
        if (rest < 0.0005) break;
        platform::WaitEvents(std::max(rest, 0.001));
    }
}

} // namespace

// With warte_start 100 and a poll done at 100.4 the pauses end at 101.5 and 102. If it is done at
// 101.8, the first pause is negative, the schedule restarts there and the second ends at 103.8.
void garmin_takt(LiveLauf& l, const int16_t& stop) {
    platform::DoEvents();
    pause_bis(l, 1.5, stop);
    platform::DoEvents();
    pause_bis(l, 2.0, stop);
    l.warte_start += 2;
    if (platform::Timer() > l.warte_start + 12) l.warte_start = platform::Timer();
}

// The counter starts at 13, so the first fix gives 14 and an unmoved second one 15, which is
// stale; a moved one gives 0.
void still_zaehlen(LiveLauf& l, const LiveFix& f) {
    if ((f.pos.lat == l.vorher.lat && f.pos.lon == l.vorher.lon) || !l.gezeigt) {
        if (l.still_zaehler < still_grenze) ++l.still_zaehler;
    } else {
        l.still_zaehler = 0;
    }
}

void kurs_berechnen(LiveLauf& l, const LiveFix& f) {
    draw::Zeichnung& z = zn();
    if (l.still_zaehler != 0 || f.zeit <= 0 || z.massstab <= 0) {
        z.akt_pos_weg = 0;
        return;
    }
    // Reached only when the position moved, so standing still doesn't push older fixes out.
    for (size_t i = 0; i < 5; ++i) {
        l.verlauf_pos[i] = l.verlauf_pos[i + 1];
        l.verlauf_zeit[i] = l.verlauf_zeit[i + 1];
    }
    l.verlauf_pos[5] = f.pos;
    l.verlauf_zeit[5] = f.zeit;
    // Looks for the newest entry at least 5 s old. With times 100, 102, 104 and 106 in entries 2
    // to 5 that is entry 2. An unused entry ends the search at the one after it; if that is the
    // new fix itself, dt is 0 and there is no arrow.
    size_t ref = 0;
    for (int i = 4; i >= 0; --i) {
        const int32_t t = l.verlauf_zeit[static_cast<size_t>(i)];
        if (t <= 0) {
            ref = static_cast<size_t>(i) + 1;
            break;
        }
        if (t <= f.zeit - 5) {
            ref = static_cast<size_t>(i);
            break;
        }
    }
    const double dt = static_cast<double>(f.zeit) - l.verlauf_zeit[ref];
    if (dt <= 0) {
        z.akt_pos_weg = 0;
        return;
    }
    float d = 0, b = 0;
    geo::dist_bear(f.pos, l.verlauf_pos[ref], d, b);
    // The distance is stretched from dt to 30 s: with dt 6 the arrow is five times the way
    // covered.
    z.akt_pos_weg = static_cast<float>(d * app::state().fakt_dist * 1000.0 / z.massstab * 30.0 / dt);
    z.akt_pos_kurs = static_cast<float>(b * M_PI / 180.0);
}

std::string live_trackname() { return "(" + app::res_txt(txt_live_titel) + ")"; }

void live_track_anlegen() { draw::trackname_anhaengen(live_trackname()); }

bool aufzeichnen(LiveLauf& l, const LiveFix& f, int16_t rec_sek, bool einzelpunkte,
                 const std::function<void(const LiveStueck&)>& zeichnen) {
    if (rec_sek == 0) {
        // The next recorded point then starts a new track.
        l.track_laeuft = false;
        return false;
    }
    const double jetzt = platform::Timer();
    // Half a second of tolerance keeps a slightly early cycle from being skipped: with 10 s and a
    // last time of 100, a point is due from 109.5.
    if (!(jetzt >= l.letzte_aufzeichnung + rec_sek - 0.5 || jetzt < l.letzte_aufzeichnung)) return false;
    // Set before the stale test, so a stale position uses up its interval too.
    l.letzte_aufzeichnung = jetzt;
    const bool stale = l.still_zaehler >= still_grenze;
    if (stale) {
        l.neues_segment = true;
        return false;
    }
    draw::DrawState& d = draw::state();
    // Has to come before track_max is read for the point's trk_no.
    if (d.track_max < 0) live_track_anlegen();
    const size_t n = static_cast<size_t>(d.trackp_max + 1);
    if (d.trackp.size() <= n) d.trackp.resize(std::max<size_t>(n + 1, d.trackp.size() * 2));
    draw::trackp_rec p;
    p.lat = f.pos.lat;
    p.lon = f.pos.lon;
    p.time = f.zeit;
    p.seg_start = !l.track_laeuft || l.neues_segment ? -1 : 0;
    p.trk_start = l.track_laeuft ? 0 : 2;
    // The GGA of the fix's time came before its RMC, or the point waits for it (a GGA of
    // another time gives none).
    const bool hoehe_da = l.hoehe_zeit == l.fix_zeit;
    // A Garmin run has both times empty, so they compare equal and hoehe still holds keine_hoehe.
    p.alt = hoehe_da ? l.hoehe : keine_hoehe;
    p.colour = 1;
    p.trk_no = d.track_max;
    // A receiver's position gives no heart rate (0 would be saved as one).
    p.pulse = draw::pulse_none;
    d.trackp[n] = std::move(p);
    d.trackp_max = static_cast<int32_t>(n);
    l.hoehe = keine_hoehe;
    l.hoehe_zeit.clear();
    l.hoehe_offen = hoehe_da || l.fix_zeit.empty() ? -1 : static_cast<int32_t>(n);
    l.hoehe_offen_zeit = f.zeit;
    model::save_state().track_geaendert = true;
    // The undo copy is of the track before the recording.
    draw::trackp_kopie_verwerfen();
    // Kept for the drawing step below, which needs the value from before the reset.
    const bool neues_segment = l.neues_segment;
    l.neues_segment = false;

    if (app::state().zeich_einst.zeich_status > 0 && zeichnen) {
        const auto& fs = app::state().zeich_einst.font_size;
        LiveStueck st;
        st.x = l.x;
        st.y = l.y;
        st.breite = einzelpunkte ? 1 : std::max<int16_t>(1, fs[14]);
        const draw::Zeichnung& z = zn();
        // A line needs a previous point of the same segment and a new position inside the drawing
        // field.
        if (l.track_laeuft && !neues_segment && l.x >= 0 && l.x <= z.feld_breite && l.y >= 0 && l.y <= z.feld_hoehe) {
            st.linie = true;
            draw::trackp_xy(d.trackp_max - 1, st.x0, st.y0);
        }
        if (einzelpunkte || neues_segment) {
            st.kreis = true;
            st.radius = fs[20] / 5.0f;
        }
        zeichnen(st);
    }
    // The point's running distance and time show in the statistics as it becomes current.
    draw::track_kumulieren_punkt(d.trackp_max);
    draw::trackp_akt_setzen(d.trackp_max);
    if (d.trackp_max == 0) draw::auswert();
    // Set last, because the steps above read it as whether a point came before this one.
    l.track_laeuft = true;
    return true;
}

} // namespace ui
