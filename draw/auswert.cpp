/*
 * Builds the text report, menu states and point controls for a track being edited. auswert() is
 * the entry: it compares the track and the marks with what AuswertStand kept from the last call,
 * then fills the box with the report of a valid marked range, or else of the current point. After
 * that the point controls, the markers on drawing and diagram, and the view that follows the point
 * are brought up to date. The order matters, because the range report reads the check marks set by
 * menues(). The functions in AuswertNachbarn, where set, replace or extend the built-in steps. An
 * exception from a step ends the call in fehler(), and auswert_aktiv keeps a nested call from
 * starting a second run.
 */
#include "draw/auswert.h"

#include "draw/diagramm.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tempo.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/point_values.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "geo/geodesy.h"
#include "geo/pos_text.h"
#include "geo/segment.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

// Texts of the report.
constexpr int txt_kein_track = 4409;
constexpr int txt_bereich = 4410;
constexpr int txt_ganzer_track = 4420;
constexpr int txt_bereich_von = 4430;
constexpr int txt_pausen = 4460;
constexpr int txt_tracks = 4461;
constexpr int txt_markiert = 4462;
constexpr int txt_gesamt = 4470;
constexpr int txt_ohne_pausen = 4480;
constexpr int txt_dauer = 4490;
constexpr int txt_weg = 4500;
constexpr int txt_luftlinie = 4510;
constexpr int txt_speed = 3210;
constexpr int txt_luft_speed = 4530;
constexpr int txt_puls = 4535;
constexpr int txt_steigung = 4536;
constexpr int txt_hoehe_luecke = 4537;
constexpr int txt_flaeche = 4539;
constexpr int txt_ohne_zeit_still = 4540;
constexpr int txt_ohne_zeit = 4541;
constexpr int txt_zeit_fehler = 4550;
constexpr int txt_keine_speed = 4560;
constexpr int txt_hoehe = 2345;
constexpr int txt_punkt = 4570;
constexpr int txt_punkt_von = 4580;
constexpr int txt_zeit = 4590;
constexpr int txt_position = 4600;
constexpr int txt_referenz = 2610;
constexpr int txt_laufend = 4611;
constexpr int txt_anfang = 4620;
constexpr int txt_pause = 4630;
constexpr int txt_zeit_rueckwaerts = 4640;
constexpr int txt_ende = 4650;
constexpr int txt_trackanfang = 4660;
constexpr int txt_alle_pausen = 4670;
constexpr int txt_alle_trackmarken = 4671;
constexpr int txt_trackname = 3490;
constexpr int txt_kurs = 2240;
constexpr int txt_vspeed = 5994;
constexpr int txt_loesch_bereich = 4380;
constexpr int txt_loesch_punkt = 4390;
constexpr int txt_entf = 4395;

// Columns count from 1. Labels start at column 1, values at spalte2, and the values without pauses
// at spalte3 when the range holds a pause.
constexpr int16_t spalte2 = 25;
constexpr int16_t spalte3 = 40;
// Besides 0, this largest 32-bit value also stands for a point without a time.
constexpr int32_t keine_zeit = 2147483647;
constexpr const char* grad = "\xB0";

// The error that ends an evaluation (a control that fails, an index beyond the points).
struct Abbruch {};

// True only for a range inside points 0 to max that starts before the last point and ends after
// the first. With max at 0 or -1 no range can pass, so a track needs at least two points.
bool gueltig(int32_t von, int32_t bis, int32_t max) { return bis <= max && von < max && bis > 0 && von >= 0; }

bool bereich_gueltig() {
    const app::AppState& a = app::state();
    return gueltig(a.mark_von, a.mark_bis, state().trackp_max);
}

// A set neighbour function has precedence over the flag in the settings; akt_pos_aktiv() chooses
// the same way.
int16_t play_aktiv() {
    const AuswertNachbarn& n = auswert_nachbarn();
    return n.play_aktiv ? n.play_aktiv() : app::state().zeich_einst.play_aktiv;
}

bool akt_pos_aktiv() {
    const AuswertNachbarn& n = auswert_nachbarn();
    return n.akt_pos_aktiv ? n.akt_pos_aktiv() : app::state().zeich_einst.akt_pos_aktiv;
}

std::string zahl(int64_t v) { return std::to_string(v); }

std::string txt(int n) { return app::res_txt(n); }

// Checked access: a bad index raises an error, which auswert() turns into a message, instead of
// reading outside the vector.
const trackp_rec& punkt(int32_t i) {
    const DrawState& d = state();
    if (i < 0 || static_cast<size_t>(i) >= d.trackp.size()) throw platform::Error("Subscript out of range");
    return d.trackp[static_cast<size_t>(i)];
}

geo::pos_rec pos(const trackp_rec& p) { return geo::pos_rec{p.lat, p.lon}; }

// Distance unit -> speed unit for a path over seconds.
float speed(float weg, float sekunden) {
    const app::AppState& a = app::state();
    // The path goes from distance units through fakt_dist and fakt_speed into speed units per
    // hour. With both factors 1000, a path of 10 in 1800 seconds gives 10 / 1800 * 3600 = 20. The
    // callers must make sure that sekunden is above 0.
    return weg / sekunden * 3600 / a.fakt_speed * a.fakt_dist;
}

// Reads the altitude threshold from the settings once and keeps it until reset_auswert(). The flag
// is set before the reading, so a read that throws is not repeated on every call.
void hysterese_lesen() {
    AuswertStand& s = auswert_stand();
    if (s.hysterese_gelesen) return;
    s.hysterese_gelesen = true;
    // 5 when the key is missing or 0, or its number is none or beyond a single-precision number.
    const double v = app::ini_zahl(app::ini_read("Main", "ALT_SPIEL"), app::ZahlTyp::Single).value_or(0);
    s.hysterese = v == 0 ? 5.0f : static_cast<float>(v);
}

// --- Menus (every call) ---

void menues(bool bereich) {
    // Sets check marks, captions and enabled states from the marks alone. It runs before either
    // report, and bereich must be the result of bereich_gueltig(), since punkt(a.mark_von) is read
    // on the strength of it.
    AuswertPanel& m = auswert_panel();
    const app::AppState& a = app::state();
    const DrawState& d = state();
    const int32_t max = d.trackp_max;
    m.mark[0].checked = a.mark_von > 0;
    m.mark[1].checked = a.mark_bis > 0 && a.mark_bis < max;
    // A range counts as bounded by pauses or track starts when the test holds at its first point
    // and at the point just after its end. For mark_bis 9 of max 20 that is point 10. A range
    // reaching the last point has no such follower, so its first point decides alone.
    auto grenze = [&](auto test) {
        if (!bereich) return false;
        if (a.mark_bis < max) return test(punkt(a.mark_von)) && test(punkt(a.mark_bis + 1));
        return test(punkt(a.mark_von));
    };
    m.mark[2].checked = grenze([](const trackp_rec& p) { return p.seg_start != 0; });
    m.mark[3].checked = grenze([](const trackp_rec& p) { return p.trk_start > 0; });
    m.mark[4].checked = a.mark_von == 0 && a.mark_bis == max;
    // The key text after the tab moves between two entries: it stands at the point command without
    // a range and at the range command with one.
    m.loesch[0].caption = txt(txt_loesch_punkt) + (bereich ? std::string() : "\t" + txt(txt_entf));
    m.loesch[1].caption = txt(txt_loesch_bereich) + (bereich ? "\t" + txt(txt_entf) : std::string());
    m.loesch[1].enabled = bereich;
    m.loesch[2].enabled = bereich;
    m.loesch[11].enabled = bereich;
    m.neu_WP[1].enabled = bereich;
    m.neu_WP[2].enabled = bereich;
}

// --- The range report ---

void bereich_bericht(AuswBox& box) {
    // Writes the whole range report from one pass of bereich_statistik(). The marks must have
    // passed bereich_gueltig(). The busy pointer set here is taken back by auswert(), not here.
    const app::AppState& a = app::state();
    const DrawState& d = state();
    AuswertPanel& m = auswert_panel();
    const int32_t von = a.mark_von, bis = a.mark_bis;
    box.cls();
    platform::SetBusyPointer(true);
    box.print(txt(txt_bereich));
    box.tab(spalte2);
    if (von == 0 && bis == d.trackp_max) box.print(app::res_txt(txt_ganzer_track, zahl(d.trackp_max + 1)), true);
    else box.print(app::res_txt(txt_bereich_von, zahl(bis - von + 1), zahl(d.trackp_max + 1)), true);

    const BereichStatistik s = bereich_statistik(von, bis, auswert_stand().hysterese);
    ++auswert_stand().bereich_paesse;
    // Without a pause inside the range both value columns would be equal, so the second one is
    // left out together with its headings.
    const bool zwei = s.pausen != 0;
    const std::string& einheit = a.einheit_dist_text;

    box.print(txt(txt_pausen));
    box.tab(spalte2);
    // Pauses split the range, so 2 pauses give 3 sections. The added word depends on the check
    // mark that menues() set earlier in the same call.
    box.print(zahl(s.pausen + 1) + (m.mark[2].checked ? " " + txt(txt_markiert) : std::string()), true);
    if (s.tracks > 0 || m.mark[3].checked) {
        box.print(txt(txt_tracks));
        box.tab(spalte2);
        box.print(zahl(s.tracks + 1) + (m.mark[3].checked ? " " + txt(txt_markiert) : std::string()), true);
    }
    box.zeilenende();
    if (zwei) {
        box.tab(spalte2);
        box.print(txt(txt_gesamt));
        box.tab(spalte3);
        box.print(txt(txt_ohne_pausen), true);
    }
    // Prints a label with its value, and the value without pauses only when the second column is
    // in use.
    auto zeile = [&](const std::string& label, const std::string& w1, const std::string& w2) {
        box.print(label);
        box.tab(spalte2);
        if (zwei) {
            box.print(w1);
            box.tab(spalte3);
            box.print(w2, true);
        } else {
            box.print(w1, true);
        }
    };
    if (!s.zeit_fehler && s.erste_zeit > 0)
        zeile(txt(txt_dauer), platform::Trim(app::duration_text(s.dauer, false)),
              platform::Trim(app::duration_text(s.fahrzeit, false)));
    zeile(txt(txt_weg), app::format_sig3(s.weg, false) + " " + einheit,
          app::format_sig3(s.weg_ohne_pausen, false) + " " + einheit);
    box.print(txt(txt_luftlinie));
    box.tab(spalte2);
    box.print(app::format_sig3(s.luftlinie, false) + " " + einheit + " " + platform::Format(s.richtung, "0.0") + grad,
              true);
    // Speeds need moving time above 0 and times that never run backwards. The same flag decides
    // below whether the line saying that there is no speed appears.
    const bool speeds = s.fahrzeit > 0 && !s.zeit_fehler;
    if (speeds) {
        // Total time can be 0 or negative while moving time is positive only in odd data; the test
        // keeps such a value out of the division.
        const float v_dauer = s.dauer > 0 ? speed(s.weg, static_cast<float>(s.dauer)) : 0.0f;
        // Over the moving time the path without the pause jumps counts, as its path line shows.
        const float v_fahrt = speed(s.weg_ohne_pausen, static_cast<float>(s.fahrzeit));
        zeile(txt(txt_speed) + ":", app::tempo_text(v_dauer, 1000, ""), app::tempo_text(v_fahrt, 1000, ""));
        const float l_dauer = s.dauer > 0 ? speed(s.luftlinie, static_cast<float>(s.dauer)) : 0.0f;
        const float l_fahrt = speed(s.luftlinie, static_cast<float>(s.fahrzeit));
        zeile(txt(txt_luft_speed), app::tempo_text(l_dauer, 1000, ""), app::tempo_text(l_fahrt, 1000, ""));
    }
    // Each warning holds the report for a second at the line reached so far, so the call stands
    // before the printing of the line it belongs to.
    if (s.ohne_zeit) warn_blinken(txt(s.fahrzeit == 0 ? txt_ohne_zeit_still : txt_ohne_zeit));
    if (s.zeit_fehler) warn_blinken(txt(txt_zeit_fehler));
    if (!speeds) box.print(txt(txt_keine_speed), true);

    const float fh = a.fakt_hoehe;
    if (s.hoehe_da != 0) {
        box.print(txt(txt_hoehe) + ":");
        box.tab(spalte2);
        // The descent is summed as a negative number and brings its own minus sign; only the
        // ascent needs a sign added.
        box.print(platform::Format(s.hoehe_min / fh, "0") + " ... " + platform::Format(s.hoehe_max / fh, "0") + " " +
                      a.einheit_hoehe_text + "   (+" + platform::Format(s.anstieg / fh, "0") + " " + "   " +
                      platform::Format(s.abstieg / fh, "0") + ")",
                  true);
    }
    if (s.hoehe_da == 2) warn_blinken(txt(txt_hoehe_luecke));
    const trackp_rec& erster = punkt(von);
    const trackp_rec& letzter = punkt(std::min(bis, d.trackp_max));
    // The first point is tested separately: hoehe_da can be 1 although the range begins without an
    // altitude, because a gap is noted only after the first altitude was found.
    if (s.hoehe_da == 1 && s.weg > 0 && erster.alt != alt_none && letzter.alt != alt_none) {
        // Altitude difference over path in percent, with fakt_dist bringing the path to the unit
        // of the altitudes. A rise of 50 over a path of 2 with fakt_dist 1000 gives 50 / 2 * 100 /
        // 1000 = 2.5 %.
        const float steigung = static_cast<float>(letzter.alt - erster.alt) / s.weg * 100 / a.fakt_dist;
        box.print(txt(txt_steigung) + ":");
        box.tab(spalte2);
        box.print(platform::Format(steigung, "0.0") + " %", true);
    }
    if (s.puls_n > 0) {
        box.print(txt(txt_puls) + ":");
        box.tab(spalte2);
        box.print(platform::Format(static_cast<float>(s.puls_min), "0") + " ... " +
                      platform::Format(static_cast<float>(s.puls_max), "0") + "   (" +
                      platform::Format(s.puls_summe / static_cast<float>(s.puls_n), "0") + ")",
                  true);
    }
    // An area is given only when the path is more than five times the straight line between its
    // ends, as on a round trip. A path of 10 with ends 1 apart qualifies, since 10 / 5 = 2 is
    // above 1.
    if (s.weg / 5.0f > s.luftlinie) {
        // The only allocation of the report: the positions handed to the area.
        std::vector<geo::pos_rec> ecken;
        ecken.reserve(static_cast<size_t>(bis - von + 1));
        for (int32_t i = von; i <= bis; ++i) ecken.push_back(pos(punkt(i)));
        box.print(txt(txt_flaeche));
        box.tab(spalte2);
        // The second argument is the index of the last corner, one less than the number of
        // corners.
        box.print(geo::flaeche(ecken, bis - von) + " " + einheit + "^2", true);
    }
}

// --- The point report ---

void kein_track(AuswBox& box) {
    // Releases the auswert_aktiv lock itself, because auswert() leaves early after this call and
    // does not reach its own release at the end.
    box.cls();
    box.print(txt(txt_kein_track), true);
    platform::SetBusyPointer(false);
    app::state().zeich_einst.auswert_aktiv = 0;
}

// Writes the report of point p, whose index must be valid. It runs on every call without a valid
// range, also when nothing changed, so its cost must not grow with the track; the one loop over
// all points is cached further down.
void punkt_bericht(AuswBox& box, int32_t p) {
    track_kumuliert_sichern();
    const app::AppState& a = app::state();
    const DrawState& d = state();
    AuswertPanel& m = auswert_panel();
    box.cls();
    // During play the pointer is left alone, here and at the end of auswert(), so that it does not
    // change with every step.
    if (play_aktiv() == 0) platform::SetBusyPointer(true);
    const trackp_rec& pt = punkt(p);

    // 1. Number, distance and time from the point before.
    box.print(txt(txt_punkt));
    box.tab(spalte2);
    box.print(app::res_txt(txt_punkt_von, zahl(static_cast<int64_t>(p) + 1), zahl(d.trackp_max + 1)));
    if (p > 0) {
        const trackp_rec& vor = punkt(p - 1);
        float dist = 0, richtung = 0;
        geo::dist_bear(pos(pt), pos(vor), dist, richtung);
        // The distance to the point before is short, so it is shown in the altitude unit. It is
        // marked yellow when it is 0, and the time difference when it is negative.
        const float in_hoehe = dist * a.fakt_dist / a.fakt_hoehe;
        box.print(" (");
        box.print(app::format_dec(in_hoehe, 20) + a.einheit_hoehe_text, false, in_hoehe == 0);
        box.print(" ");
        if (pt.time > 0 && vor.time > 0)
            box.print(zahl(static_cast<int64_t>(pt.time) - vor.time) + "s", false, pt.time < vor.time);
        box.print(")");
    }
    box.zeilenende();

    // 2. Time.
    box.print(txt(txt_zeit));
    box.tab(spalte2);
    box.print(app::date_text(pt.time, false), true);

    // 3. Notes and pauses.
    std::string note;
    // Collects several notes for one line, five blanks apart, with none before the first.
    auto anfuegen = [&](const std::string& t) { note += (note.empty() ? std::string() : "     ") + t; };
    if (p == 0) {
        note = txt(txt_anfang);
    } else {
        if (pt.trk_start > 0) note = txt(txt_trackanfang);
        if (p == d.trackp_max && a.zeich_einst.zeich_st.handz.value == 0 && !akt_pos_aktiv()) anfuegen(txt(txt_ende));
        if (pt.seg_start != 0) {
            // The point before exists here, since p == 0 was handled above. The difference is
            // taken in 64 bits so that extreme times cannot overflow.
            const int64_t dt = static_cast<int64_t>(pt.time) - punkt(p - 1).time;
            if (dt >= 0) {
                box.balken();
                const std::string dauer = platform::Trim(app::duration_text(static_cast<int32_t>(dt), false));
                if (note.empty()) {
                    box.print(txt(txt_pause));
                    box.tab(spalte2);
                    box.print(dauer);
                } else {
                    // A note already collected takes the label column and the pause moves to the
                    // value column. The note is then cleared, or it would be printed a second time
                    // below.
                    box.print(note);
                    box.tab(spalte2);
                    box.print(txt(txt_pause) + " " + dauer);
                    note.clear();
                }
            } else {
                anfuegen(txt(txt_zeit_rueckwaerts));
            }
        }
    }
    if (!note.empty()) {
        box.balken();
        box.print(note, true);
    } else {
        // Ends the line of a printed pause, or leaves an empty one when there is nothing to note,
        // so the notes take up their line in every case.
        box.zeilenende();
    }

    // 4. Position.
    std::string zone, x, y;
    const int16_t form = geo::state().posform;
    geo::pos_text(pos(pt), zone, x, y, 0, -1);
    // In the position formats up to 2 the two coordinates are printed in swapped order.
    if (form <= 2) std::swap(x, y);
    box.print(txt(txt_position));
    box.tab(spalte2);
    box.print((zone.empty() ? std::string() : zone + " ") + x + "  " + y + " ", true);

    // 5. From the reference point.
    const model::refp_rec& ref = model::state().ref_point;
    float dist = 0, richtung = 0;
    geo::dist_bear(pos(pt), geo::pos_rec{ref.lat, ref.lon}, dist, richtung);
    box.print(app::res_txt(txt_referenz, std::string(":")));
    box.tab(spalte2);
    box.print(app::format_sig3(dist, false) + " " + a.einheit_dist_text + " " + platform::Format(richtung, "0.0") + grad,
              true);

    // 6. Running values.
    box.print(txt(txt_laufend));
    box.tab(spalte2);
    box.print(app::format_sig3(pt.cum_dist, false) + " " + a.einheit_dist_text + " " +
                  app::duration_text(pt.cum_time, false),
              true);

    // 7. Track name.
    if (d.track_namen.size() > 1) {
        box.print(txt(txt_trackname) + ":");
        box.tab(spalte2);
        const bool da = pt.trk_no >= 0 && static_cast<size_t>(pt.trk_no) < d.track_namen.size();
        box.print(da ? d.track_namen[static_cast<size_t>(pt.trk_no)] : std::string(), true);
    }
    box.zeilenende();

    // 9 - 11. Altitude, values over the averaging window, pulse.
    if (pt.alt != alt_none) {
        box.print(txt(txt_hoehe) + ":");
        box.tab(spalte2);
        box.print(platform::Format(pt.alt / a.fakt_hoehe, "0") + " " + a.einheit_hoehe_text, true);
    }
    // These values are formed with the point before, so the first point of the drawing and the
    // first point of each track have none. Speed and vertical speed also need times that increase,
    // vertical speed and slope an altitude at both points.
    if (p > 0 && pt.trk_start == 0) {
        const trackp_rec& vor = punkt(p - 1);
        const bool zeiten = pt.time > 0 && vor.time > 0 && pt.time > vor.time;
        auto wert = [&](int label, const char* art) {
            box.print(txt(label) + ":");
            box.tab(spalte2);
            box.print(wert_text(p, art), true);
        };
        if (zeiten) wert(txt_speed, "");
        wert(txt_kurs, "K");
        if (pt.alt != alt_none && vor.alt != alt_none) {
            if (zeiten) wert(txt_vspeed, "V");
            wert(txt_steigung, "S");
        }
    }
    if (pt.pulse != pulse_none) {
        box.print(txt(txt_puls) + ":");
        box.tab(spalte2);
        box.print(platform::Format(static_cast<float>(pt.pulse), "0") + " ", true);
    }

    // The counts over the whole track for the two delete commands, kept while the points
    // stay as they are: a step of the current point costs the same on any length of track.
    AuswertStand& st = auswert_stand();
    // The counts hold only for the same revision, the same last index and the same vector memory;
    // the address also catches a vector that was replaced or moved. If one differs, all points are
    // counted again.
    if (!st.zaehlung_da || st.zaehlung_revision != d.trackp_revision || st.zaehlung_max != d.trackp_max ||
        st.zaehlung_daten != static_cast<const void*>(d.trackp.data())) {
        int32_t pausen = 0, anfaenge = 0;
        // Counting starts at point 1, because the first point begins the track anyway and its
        // marks are not counted.
        for (int32_t i = 1; i <= d.trackp_max; ++i) {
            const trackp_rec& q = d.trackp[static_cast<size_t>(i)];
            if (q.seg_start != 0) ++pausen;
            if (q.trk_start > 0) ++anfaenge;
        }
        st.zaehlung_da = true;
        st.zaehlung_revision = d.trackp_revision;
        st.zaehlung_max = d.trackp_max;
        st.zaehlung_daten = d.trackp.data();
        st.pausen = pausen;
        st.trackanfaenge = anfaenge;
        ++st.zaehl_paesse;
    }
    const int32_t pausen = st.pausen, anfaenge = st.trackanfaenge;
    m.loesch[3].caption = app::res_txt(txt_alle_pausen, zahl(pausen));
    m.loesch[3].enabled = pausen > 0;
    m.loesch[4].caption = app::res_txt(txt_alle_trackmarken, zahl(anfaenge));
    m.loesch[4].enabled = anfaenge > 0;
}

// --- The panel's point controls, the markers and the following of the point ---

void diagramm(bool geaendert) {
    // Redraws the diagram only after a change, with both diagram controls on and at least two
    // points. A set neighbour function draws in place of diagramm_zeichnen().
    const app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    if (!(geaendert && st.zeigen_diag.value == 1 && st.zeigen_diag_zoom.value == 1 && state().trackp_max > 0)) return;
    if (auswert_nachbarn().diagramm_zeichnen) {
        auswert_nachbarn().diagramm_zeichnen(0);
    } else {
        int16_t ziel = 0;
        diagramm_zeichnen(ziel);
    }
}

// Gives the point's place in the diagram, or -1 when there is no such point.
float diag_x(int32_t p) {
    const AuswertNachbarn& n = auswert_nachbarn();
    if (n.diag_x) return n.diag_x(p);
    const std::vector<trackp_rec>& t = state().trackp;
    return p >= 0 && static_cast<size_t>(p) < t.size() ? t[static_cast<size_t>(p)].diag_x : -1.0f;
}

// Rounds to tenths with halves going to the even digit: 0.25 becomes 0.2 and 0.75 becomes 0.8.
float zehntel(float v) { return static_cast<float>(platform::round_half_even(v * 10.0) / 10.0); }

// Rounds halves to even, so 2.5 gives 2 and 3.5 gives 4, and raises an overflow error where the
// plain cast would be undefined.
int32_t lng(double v) {
    const double r = platform::round_half_even(v);
    if (r > 2147483647.0 || r < -2147483648.0) throw platform::Overflow();
    return static_cast<int32_t>(r);
}

// Brings point p back into view once it has left the inner area of the sheet; x and y are its
// place in sheet units. It does nothing unless auto_pan is 1 and a drawing exists.
void folgen(int32_t p, float x, float y) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    AuswertPanel& m = auswert_panel();
    const Zeichnung& zn = state().zeichnung;
    if (m.auto_pan != 1 || z.zeich_status <= 0) return;
    if (!(x < zn.rand_links || x > zn.rand_links + zn.innen_breite || y < zn.rand_oben ||
          y > zn.rand_oben + zn.innen_hoehe))
        return;
    app::ZeichStControls& st = z.zeich_st;
    if (st.Massstab_akt[1]) {
        // The distance from the centre as a fraction of the inner width, in tenths. With a margin
        // of 10 and a width of 259, x = 321 gives 311 / 259 - 0.5, rounded to 0.7. The vertical
        // part is subtracted because y grows downwards on the sheet.
        const float dx = zehntel((x - zn.rand_links) / zn.innen_breite - 0.5f);
        const float dy = zehntel((y - zn.rand_oben) / zn.innen_hoehe - 0.5f);
        print::PrintState& pr = print::state();
        pr.blatt_pos_x += dx;
        pr.blatt_pos_y -= dy;
        print::blatt_rollbalken();
    } else {
        // In the other scale modes the view box itself is moved and keeps the extent of the
        // present picture, so the drawing must take its view from the box.
        st.Massstab_akt = {false, false, true};
        geo::pos_rec span;
        bild_ausdehnung(span);
        const DrawState& d = state();
        geo::pos_rec bmin = pos(punkt(p)), bmax = bmin;
        // During play the coming points are taken into the box too, so that the view does not have
        // to move again at the next step.
        if (play_aktiv() != 0) {
            for (int32_t i = p + 1; i <= d.trackp_max; ++i) {
                // The extension is tried on copies. When it would exceed 80 percent of the extent
                // in one direction, the last box that fitted stays in force.
                geo::pos_rec nmin = bmin, nmax = bmax;
                bbox_erweitern(pos(punkt(i)), nmin, nmax);
                if (static_cast<double>(nmax.lon) - nmin.lon > 0.8 * span.lon ||
                    static_cast<double>(nmax.lat) - nmin.lat > 0.8 * span.lat)
                    break;
                bmin = nmin;
                bmax = nmax;
            }
        }
        geo::GeoState& g = geo::state();
        // Half of the spare extent goes on each side, which centres the points. With an extent of
        // 1000 and points from 200 to 600 the box runs from 200 - 300 = -100 to 900. The sums are
        // in double, and lng() raises an error if an edge leaves the 32-bit range.
        g.box_min.lat = lng(bmin.lat - (static_cast<double>(span.lat) - (static_cast<double>(bmax.lat) - bmin.lat)) / 2);
        g.box_min.lon = lng(bmin.lon - (static_cast<double>(span.lon) - (static_cast<double>(bmax.lon) - bmin.lon)) / 2);
        g.box_max.lat = lng(static_cast<double>(g.box_min.lat) + span.lat);
        g.box_max.lon = lng(static_cast<double>(g.box_min.lon) + span.lon);
    }
    if (z.zeich_status != 0) draw::zeich_auftrag(0);
    // The point has another place on the sheet after the view moved, so its coordinates are
    // computed again before the marker is set.
    trackp_xy(p, x, y);
    const trackp_rec& pt = punkt(p);
    mark_zeigen(x, y, pt.seg_start, app::color_rgb(pt.colour), 0);
    ++m.punkt_index_neu;
}

// Loads the panel's controls from point p, then sets the markers. geaendert only decides whether
// the diagram is drawn again, which happens first so that the marker is placed from current
// diagram positions.
void punkt_steuerung(int32_t p, bool geaendert) {
    const DrawState& d = state();
    AuswertPanel& m = auswert_panel();
    diagramm(geaendert);
    const trackp_rec& pt = punkt(p);
    m.Pause = pt.seg_start != 0 ? 1 : 0;
    m.beschr = pt.text.empty() ? 0 : 1;
    m.beschr_feld = pt.text;
    m.Abschnitt = pt.trk_start > 0 ? 1 : 0;
    m.Farbe_box_visible = pt.trk_start > 0;
    // trk_start holds the colour index plus one, so 3 selects entry 2. At a point that starts no
    // track the last colour stays, with its box hidden.
    if (pt.trk_start > 1) m.Farbe = static_cast<int16_t>(pt.trk_start - 1);
    else if (pt.trk_start == 1) m.Farbe = 0;
    // The first point gets the third state 2 in place of yes or no. This must come after the
    // assignments above, which it overrides.
    if (p == 0) {
        m.Pause = 2;
        m.Abschnitt = 2;
    }
    // Even entries step backwards and need a point before p; odd ones step forwards and need a
    // point after it.
    for (int i : {0, 2, 4}) m.first_enabled[static_cast<size_t>(i)] = p > 0;
    for (int i : {1, 3, 5}) m.first_enabled[static_cast<size_t>(i)] = p < d.trackp_max;
    // The same limits as in gueltig(): a range cannot start at the last point nor end at the
    // first.
    m.mark[0].enabled = p < d.trackp_max;
    m.mark[1].enabled = p > 0;

    // Without a scale there are no sheet coordinates, so markers and following are left out.
    if (d.zeichnung.massstab > 0) {
        float x = nicht_zeichenbar, y = nicht_zeichenbar;
        trackp_xy(p, x, y);
        const int32_t farbe = app::color_rgb(pt.colour);
        // While the current position is active the marker on the drawing is not set here; the one
        // in the diagram still is.
        if (!akt_pos_aktiv()) mark_zeigen(x, y, pt.seg_start, farbe, 0);
        mark_d_zeigen(diag_x(p), farbe, 0);
        folgen(p, x, y);
    }
}

void fehler(const std::exception& e) {
    AuswertStand& s = auswert_stand();
    const double jetzt = platform::Timer();
    // A series of errors shows its first message only (a monotonic clock: no midnight jump).
    if (static_cast<float>(jetzt - s.fehler_zeit) > 60.0f)
        platform::report_error(e, "auswert");
    // Noted for suppressed errors as well, so the minute counts from the last error. Errors at
    // 100, 140 and 190 seconds give one message; the next one appears only after more than 60
    // quiet seconds.
    s.fehler_zeit = jetzt;
}

// Raises the panel's change counter before the neighbour is called, so that it already sees the
// new value.
void anzeigen() {
    ++auswert_panel().stand;
    if (auswert_nachbarn().anzeigen) auswert_nachbarn().anzeigen();
}

} // namespace

// --- The box ---

void AuswBox::cls() {
    eintraege.clear();
    gelbe_zeilen.clear();
    zeile = 0;
    spalte = 1;
    nach_tab = false;
    // The counter goes on rising instead of starting again, so a cleared and refilled box differs
    // from its earlier state.
    ++stand;
}

// Moves to a column, on the next line if the current one is already past it: tab(25) at column 30
// goes down a line, at column 25 it stays.
void AuswBox::tab(int16_t s) {
    if (spalte > s) ++zeile;
    spalte = s;
    nach_tab = true;
}

// An empty text leaves no entry and keeps the column and nach_tab, but can still end the line. The
// length is capped before the cast, since a longer text would not fit in 16 bits.
void AuswBox::print(const std::string& t, bool zeilenende_, bool gelb) {
    if (!t.empty()) {
        eintraege.push_back(AuswEintrag{zeile, spalte, t, gelb, nach_tab});
        spalte = static_cast<int16_t>(spalte + static_cast<int16_t>(std::min<size_t>(t.size(), 30000)));
        nach_tab = false;
        ++stand;
    }
    if (zeilenende_) zeilenende();
}

void AuswBox::zeilenende() {
    ++zeile;
    spalte = 1;
    nach_tab = false;
}

void AuswBox::balken() {
    // A line is noted once, however often it is marked. The column returns to 1 without a new
    // line, so the text that follows stands on the bar.
    if (std::find(gelbe_zeilen.begin(), gelbe_zeilen.end(), zeile) == gelbe_zeilen.end()) gelbe_zeilen.push_back(zeile);
    spalte = 1;
    ++stand;
}

// Puts the entries of one line together at their columns, with blanks in the gaps. Where two
// overlap, the later one wins.
std::string AuswBox::zeile_text(int16_t z) const {
    std::string out;
    for (const AuswEintrag& e : eintraege) {
        if (e.zeile != z) continue;
        const size_t ab = static_cast<size_t>(e.spalte - 1);
        if (out.size() < ab + e.text.size()) out.resize(ab + e.text.size(), ' ');
        out.replace(ab, e.text.size(), e.text);
    }
    return out;
}

// The highest used line plus one, or 0 for an empty box. A line with only a yellow bar counts,
// empty lines at the end do not.
int16_t AuswBox::zeilen() const {
    int16_t n = 0;
    for (const AuswEintrag& e : eintraege) n = std::max<int16_t>(n, static_cast<int16_t>(e.zeile + 1));
    for (int16_t z : gelbe_zeilen) n = std::max<int16_t>(n, static_cast<int16_t>(z + 1));
    return n;
}

AuswertPanel& auswert_panel() {
    static AuswertPanel p;
    return p;
}

AuswertNachbarn& auswert_nachbarn() {
    static AuswertNachbarn n;
    return n;
}

AuswertStand& auswert_stand() {
    static AuswertStand s;
    return s;
}

// The neighbour functions stay installed; the kept threshold, the cached counts and the panel
// start afresh.
void reset_auswert() {
    auswert_stand() = AuswertStand{};
    auswert_panel() = AuswertPanel{};
}

// Collects all sums of the range in one pass over the points von to bis, both included. A range
// outside the points or with its ends reversed raises an error before anything is read.
BereichStatistik bereich_statistik(int32_t von, int32_t bis, float hysterese) {
    BereichStatistik s;
    const std::vector<trackp_rec>& t = state().trackp;
    if (von < 0 || bis < von || static_cast<size_t>(bis) >= t.size()) throw platform::Error("Subscript out of range");
    int32_t zeit_vor = 0;
    int16_t referenz = -32768;
    bool referenz_da = false;
    int16_t richtung = 0;
    for (int32_t i = von; i <= bis; ++i) {
        const trackp_rec& p = t[static_cast<size_t>(i)];
        // Path, pauses and track starts belong to the step from the point before, so the marks of
        // the first point do not count: they lie on the edge of the range. The jump over a pause
        // counts in weg but not in weg_ohne_pausen.
        if (i > von) {
            const trackp_rec& v = t[static_cast<size_t>(i) - 1];
            float d = 0, b = 0;
            geo::dist_bear(geo::pos_rec{p.lat, p.lon}, geo::pos_rec{v.lat, v.lon}, d, b);
            s.weg += d;
            if (p.seg_start != 0) ++s.pausen;
            else s.weg_ohne_pausen += d;
            if (p.trk_start > 0) ++s.tracks;
        }
        const bool zeit_gueltig = p.time != 0 && p.time != keine_zeit;
        // zeit_vor is the last valid time, not that of the point directly before. Times 100, none,
        // 130 within a section therefore still add 30 seconds of moving time.
        if (zeit_vor > 0 && p.time > 0 && zeit_gueltig) {
            if (p.time < zeit_vor) {
                s.zeit_fehler = true;
            } else if (p.seg_start == 0) {
                const int32_t dt = p.time - zeit_vor;
                // The limit of 2^30 seconds is tested in floating point, so the integer sum is
                // never formed when it could overflow.
                if (static_cast<float>(s.fahrzeit) + static_cast<float>(dt) > 1073741824.0f) s.zeit_fehler = true;
                else s.fahrzeit += dt;
            }
        }
        if (zeit_gueltig) {
            zeit_vor = p.time;
            s.letzte_zeit = p.time;
            if (s.erste_zeit == 0) s.erste_zeit = p.time;
        } else {
            s.ohne_zeit = true;
        }
        if (p.alt != alt_none) {
            if (s.hoehe_da == 0) s.hoehe_da = 1;
            s.hoehe_min = std::min(s.hoehe_min, p.alt);
            s.hoehe_max = std::max(s.hoehe_max, p.alt);
            if (!referenz_da) {
                referenz = p.alt;
                referenz_da = true;
            } else {
                // Small swings against the current direction are ignored until they exceed the
                // threshold. With threshold 5 and altitudes 100, 103, 106, 104, 110 the 3 is
                // ignored, 106 adds 6, the drop of 2 is ignored and 110 adds 4 to the reference
                // 106: ascent 10, descent 0.
                const int32_t delta = p.alt - referenz;
                if (richtung > 0) {
                    if (delta > 0) {
                        s.anstieg += static_cast<float>(delta);
                        referenz = p.alt;
                    } else if (static_cast<float>(delta) < -hysterese) {
                        s.abstieg += static_cast<float>(delta);
                        referenz = p.alt;
                        richtung = -1;
                    }
                } else {
                    if (delta < 0) {
                        s.abstieg += static_cast<float>(delta);
                        referenz = p.alt;
                    } else if (static_cast<float>(delta) > hysterese) {
                        s.anstieg += static_cast<float>(delta);
                        referenz = p.alt;
                        richtung = 1;
                    }
                }
            }
        } else if (s.hoehe_da == 1) {
            // From now on the altitudes count as incomplete; the report then warns and leaves out
            // the slope.
            s.hoehe_da = 2;
        }
        if (p.pulse != pulse_none) {
            ++s.puls_n;
            s.puls_summe += static_cast<float>(p.pulse);
            s.puls_min = std::min(s.puls_min, p.pulse);
            s.puls_max = std::max(s.puls_max, p.pulse);
        }
    }
    // Last minus first valid time, pauses included; without a valid time both are 0 and so is the
    // result.
    s.dauer = s.letzte_zeit - s.erste_zeit;
    const trackp_rec& a = t[static_cast<size_t>(von)];
    const trackp_rec& b = t[static_cast<size_t>(bis)];
    geo::dist_bear(geo::pos_rec{b.lat, b.lon}, geo::pos_rec{a.lat, a.lon}, s.luftlinie, s.richtung);
    return s;
}

void auswert() {
    AuswertStand& st = auswert_stand();
    ++st.aufrufe;
    hysterese_lesen();
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    // Runs only in track editing and not inside itself. Every way out below must set auswert_aktiv
    // back to 0, or no later call would do anything.
    if (!z.track_edit_aktiv || z.auswert_aktiv != 0) return;
    z.auswert_aktiv = -1;
    AuswertPanel& m = auswert_panel();
    try {
        const DrawState& d = state();
        // The comparison must come before the values are stored. They are stored before the
        // reports run, so the next call compares with this state even if a report fails.
        const bool geaendert = d.trackp_max != st.trackp_max || a.mark_von != st.mark_von ||
                               a.mark_bis != st.mark_bis || d.trackp_revision != st.revision;
        st.trackp_max = d.trackp_max;
        st.mark_von = a.mark_von;
        st.mark_bis = a.mark_bis;
        st.revision = d.trackp_revision;
        // The range report is written again in another language.
        const bool andere_sprache = a.sprache != st.sprache;
        st.sprache = a.sprache;
        const bool bereich = bereich_gueltig();
        menues(bereich);
        m.ausw_sel = bereich ? 1 : 0;
        const int32_t p = trackp_akt();
        if (p < 0 || d.trackp_max < 0) {
            kein_track(m.Ausw);
            diagramm(geaendert);
            anzeigen();
            return;
        }
        // The range report walks all points of the range and may wait at warnings, so it is
        // written only after a change, and otherwise the box keeps its text. The point report is
        // written each time, as the current point is not part of the comparison.
        if (bereich && (geaendert || andere_sprache)) bereich_bericht(m.Ausw);
        else if (!bereich) punkt_bericht(m.Ausw, p);
        punkt_steuerung(p, geaendert);
    } catch (const std::exception& e) {
        fehler(e);
        platform::SetBusyPointer(false);
        z.auswert_aktiv = 0;
        anzeigen();
        return;
    }
    if (play_aktiv() == 0) platform::SetBusyPointer(false);
    z.auswert_aktiv = 0;
    anzeigen();
}

// Shows a warning beside the current line of the box for a second and returns only then, so two
// warnings take two seconds. The neighbour is called for both showing and hiding; the caption
// stays set afterwards.
void warn_blinken(const std::string& text) {
    AuswertPanel& m = auswert_panel();
    m.Warn_caption = text;
    m.Warn_visible = true;
    m.Warn_zeile = m.Ausw.zeile;
    if (auswert_nachbarn().warn_anzeigen) auswert_nachbarn().warn_anzeigen();
    platform::Sleep(1000);
    m.Warn_visible = false;
    if (auswert_nachbarn().warn_anzeigen) auswert_nachbarn().warn_anzeigen();
}

} // namespace draw
