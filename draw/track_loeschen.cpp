/*
 * Runs the edits of the loaded track through one command. track_loeschen catches errors around
 * ausfuehren, which asks for the old stretch to be cleared, takes the undo copy, changes the
 * points, reports the result and has the changed stretch drawn anew. All steps share
 * draw::state(), where trackp_max and not the vector's size says how many points count, and the
 * marked range in app::state(). The copy must be taken before the first point changes, and the
 * length it is good for is set after the last one, because undo refuses a track of another length.
 * Cancel in the message after a deletion runs the undo through ausfuehren again.
 */
#include "draw/track_loeschen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/diagramm.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "geo/geodesy.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace draw {

namespace {

constexpr int txt_entfernt = 4810;         // "# points removed."
constexpr int txt_punkt_entfernt = 10170;  // "1 point removed."
constexpr int txt_marken_entfernt = 4820;  // "# marks removed."
constexpr int txt_marke_entfernt = 10133;  // "1 mark removed."
constexpr int txt_hoehe_fehlt = 6501;
constexpr int txt_hoehe_alt = 4402;
constexpr int txt_ohne_gewicht = 9000;     // the range has no length to share the change out
constexpr int txt_hoehe_bereich = 9001;    // an altitude outside -32767 .. 32767 m

// The largest int32_t stands for a missing time, as do 0 and negative values.
constexpr int32_t keine_zeit = 2147483647;

bool hat_zeit(int32_t t) { return t > 0 && t != keine_zeit; }

// The flag is set before the hook runs, since the panel reads it from the state.
void rueckgaengig(bool an) {
    state().rueckgaengig_an = an;
    if (track_loeschen_nachbarn().rueckgaengig_zeigen) track_loeschen_nachbarn().rueckgaengig_zeigen();
}

void bereich(int16_t art, int32_t von, int32_t bis) { zeich_bereich_auftrag(art, von, bis); }

// Limits an index to the track. An empty track has trackp_max -1; the inner max keeps the upper
// limit at 0, because std::clamp needs limits in order.
int32_t klemmen(int32_t i) {
    const int32_t max = state().trackp_max;
    return std::clamp(i, int32_t{0}, std::max(max, int32_t{0}));
}

// Draws the profile anew if one is chosen: through the window's function when it is set, else
// directly.
void diagramm_neu() {
    if (state().zeichnung.diag_y_art == 0) return;
    if (auswert_nachbarn().diagramm_zeichnen) {
        auswert_nachbarn().diagramm_zeichnen(0);
    } else {
        int16_t ziel = 0;
        diagramm_zeichnen(ziel);
    }
}

// An index after the points were merged pairwise: point j went into pair j / 2. A hidden
// (negative) end stays hidden; -1 (no range) stays -1.
int32_t halbiert(int32_t i) {
    // For a hidden end the size is halved and the sign put back: 7 gives 3, -7 gives -3. The lower
    // limit of 1 keeps -1 from becoming 0, which would look like a real index.
    if (i >= 0) return i / 2;
    return -std::max<int32_t>(1, -i / 2);
}

// The new altitude typed in a box, in metres: a point or a comma as decimal separator.
bool hoehe_lesen(const std::string& s, double& m) {
    // Only the separator is exchanged, so "1,5" is read as 1.5. The number is in the displayed
    // unit; fakt_hoehe turns it into metres, the reverse of the division in hoehe_dialog.
    std::string t = platform::Replace(s, ",", ".");
    if (!platform::IsNumeric(t)) return false;
    m = platform::Val(t) * app::state().fakt_hoehe;
    return std::isfinite(m);
}

// One missing altitude makes the mean missing, since alt_none is a marker and must not enter the
// sum. Halves go to the even number: 100 and 101 give 100, 101 and 102 give 102.
int16_t mittel16(int16_t a, int16_t b) {
    if (a == alt_none || b == alt_none) return alt_none;
    return static_cast<int16_t>(platform::round_half_even((static_cast<double>(a) + b) / 2));
}

// The sum is formed in double because two int32_t values can exceed the range: 2000000000 twice
// would overflow.
int32_t mittel32(int32_t a, int32_t b) {
    return static_cast<int32_t>(platform::round_half_even((static_cast<double>(a) + b) / 2));
}

// Longitudes average along the shorter way round: across the date line by half the signed
// difference modulo 2^32.
int32_t mittel_lon(int32_t a, int32_t b) {
    if (std::abs(static_cast<int64_t>(b) - a) <= int64_t{1} << 31) return mittel32(a, b);
    // The unsigned subtraction wraps and so yields the short way. For a = 2000000000 and b =
    // -2000000000 diff is 294967296 and halb 147483648; a + halb is 2147483648, which wraps to
    // -2147483648, the date line itself.
    const auto diff = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
    const auto halb = static_cast<int64_t>(platform::round_half_even(diff / 2.0));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) + halb));
}

// A missing time is never averaged: the valid one of the two, 0 when neither has one.
int32_t mittel_zeit(int32_t a, int32_t b) {
    const bool za = hat_zeit(a), zb = hat_zeit(b);
    if (za && zb) return mittel32(a, b);
    if (za) return a;
    if (zb) return b;
    return 0;
}

// Merges neighbouring pairs; returns the new last index.
int32_t komprimieren() {
    DrawState& d = state();
    // Writing in place is possible because w never passes the pair being read: pair 0, 1 goes to
    // place 0 and pair 2, 3 to place 1. m is a full copy, finished before its place is
    // overwritten, which may be that of a or b.
    int32_t w = -1;
    for (int32_t i = 1; i <= d.trackp_max; i += 2) {
        const trackp_rec& a = d.trackp[static_cast<size_t>(i - 1)];
        const trackp_rec& b = d.trackp[static_cast<size_t>(i)];
        trackp_rec m = a;  // pulse, colour, track number and mark text of the pair's first point
        // A segment break lies between the two points, so a mean would be a place in the gap that
        // was never visited. The merged point takes the position, time and altitude of the second
        // one instead.
        if (b.seg_start != 0) {
            m.lat = b.lat;
            m.lon = b.lon;
            m.time = b.time;
            m.alt = b.alt;
        } else {
            m.lat = mittel32(a.lat, b.lat);
            m.lon = mittel_lon(a.lon, b.lon);
            m.time = mittel_zeit(a.time, b.time);
            m.alt = mittel16(a.alt, b.alt);
        }
        m.scr_x = 0;
        // The flags are joined with OR, so a break or track mark on either point survives the
        // merge.
        m.seg_start = static_cast<int16_t>(a.seg_start | b.seg_start);
        m.trk_start = static_cast<int16_t>(a.trk_start | b.trk_start);
        m.text = a.text + b.text;
        // The photos of both points stay with the merged one.
        m.foto.insert(m.foto.end(), b.foto.begin(), b.foto.end());
        d.trackp[static_cast<size_t>(++w)] = std::move(m);
    }
    return w;
}

// Moves every point outside von .. bis and von2 .. bis2 down, once each; the new last index.
int32_t verdichten(int32_t von, int32_t bis, int32_t von2, int32_t bis2) {
    DrawState& d = state();
    // w is the next free place and never runs ahead of i, so no point is overwritten before it has
    // been moved. With points 0 .. 9 and 3 .. 5 removed, 6 .. 9 go to 3 .. 6 and the result is 6.
    // It is -1 when nothing remains.
    int32_t w = 0;
    for (int32_t i = 0; i <= d.trackp_max; ++i) {
        if ((i >= von && i <= bis) || (i >= von2 && i <= bis2)) continue;
        // Points before the first gap are already in place; the test avoids moving a point onto
        // itself.
        if (w != i) d.trackp[static_cast<size_t>(w)] = std::move(d.trackp[static_cast<size_t>(i)]);
        ++w;
    }
    return w - 1;
}

// Takes the copy for an edit that leaves the track with the last index stand (a trim: the
// copy of the track it starts from).
void kopie_nehmen(int32_t von, int32_t bis, bool& seg, bool& trk, DrawState::Kopie art, int32_t stand) {
    DrawState& d = state();
    seg = trk = false;
    if (d.trackp_max >= 0) {
        // Only the valid points are copied, as the vector may hold more than trackp_max + 1
        // elements.
        d.trackp_kopie.assign(d.trackp.begin(), d.trackp.begin() + (d.trackp_max + 1));
        // seg and trk tell the caller whether von .. bis holds a segment break or a track mark.
        // They are gathered before the deletion, which then passes the lost mark on to the next
        // point. An empty range, such as 0 .. -1, leaves both false.
        for (int32_t i = std::max(von, int32_t{0}); i <= std::min(bis, d.trackp_max); ++i) {
            const trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            if (p.seg_start != 0) seg = true;
            if (p.trk_start > 0) trk = true;
        }
    } else {
        d.trackp_kopie.clear();
    }
    d.trackp_kopie_max = d.trackp_max;
    d.trackp_kopie_art = art;
    d.trackp_kopie_stand = stand;
    rueckgaengig(true);
}

// Whether the copy still takes back its edit: the track is as that edit left it (a trim
// only shortens it). After anything else changed the track's length the copy would bring
// back points of another state.
bool kopie_passt() {
    const DrawState& d = state();
    switch (d.trackp_kopie_art) {
    // An edit's copy needs exactly the length recorded for it: if an edit left the last index at 6
    // and a point was added since, 7 is not 6 and the undo is refused.
    case DrawState::Kopie::edit: return d.trackp_max == d.trackp_kopie_stand;
    case DrawState::Kopie::trim: return d.trackp_max <= d.trackp_kopie_max;
    case DrawState::Kopie::keine: break;
    }
    return false;
}

// Without a copy the kind is keine, which makes kopie_passt fail, so a second undo in a row only
// beeps. shrink_to_fit asks for the memory of the copied track to be given back.
void kopie_leeren() {
    DrawState& d = state();
    d.trackp_kopie.clear();
    d.trackp_kopie.shrink_to_fit();
    d.trackp_kopie_max = -1;
    d.trackp_kopie_art = DrawState::Kopie::keine;
    d.trackp_kopie_stand = -1;
}

void undo() {
    DrawState& d = state();
    if (!kopie_passt()) {
        // No copy, or the track changed since its edit.
        platform::Beep();
        rueckgaengig(false);
        return;
    }
    // Both requests come before the exchange, while trackp_max still describes the track that is
    // on the screen.
    bereich(1, -1, -1);
    bereich(2, 0, d.trackp_max);
    platform::SetBusyPointer(true);
    // The last index is taken over before kopie_leeren resets it to -1. The copy is moved and not
    // duplicated, so it is used up by this undo.
    d.trackp_max = d.trackp_kopie_max;
    d.trackp = std::move(d.trackp_kopie);
    d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
    for (trackp_rec& p : d.trackp) p.scr_x = 0;
    ++d.trackp_revision;
    kopie_leeren();
    bereich(3, 0, d.trackp_max);
    // The range belongs to the track before the undo; its indices need not fit the restored
    // points, so it is hidden.
    track_bereich_parken();
    diagramm_neu();
    // An undone insert leaves the track shorter: the current point stays on it.
    if (trackp_akt() > d.trackp_max) trackp_akt_setzen(d.trackp_max);
    auswert();
    rueckgaengig(false);
    platform::SetBusyPointer(false);
    model::save_state().track_geaendert = true;
}

void hoehe_dialog() {
    const app::AppState& a = app::state();
    DrawState& d = state();
    platform::SetBusyPointer(false);
    const int32_t von = a.mark_von, bis = a.mark_bis;
    // A parked range fails here too: its negated ends give a negative von, or a von of 0 above a
    // negative bis. track_loeschen reports the error.
    if (von < 0 || bis > d.trackp_max || von > bis) throw platform::Error("Subscript out of range");
    const trackp_rec& p0 = d.trackp[static_cast<size_t>(von)];
    const trackp_rec& p1 = d.trackp[static_cast<size_t>(bis)];
    // The corrections are differences from the present altitudes of both ends, so neither may be
    // missing.
    if (p0.alt == alt_none || p1.alt == alt_none) {
        platform::MsgBox(app::res_txt(txt_hoehe_fehlt), platform::vbCritical);
        return;
    }
    HoehenDialog dlg;
    for (int k = 0; k < 2; ++k) {
        const int16_t h = k == 0 ? p0.alt : p1.alt;
        // Shown in the user's unit: with fakt_hoehe 0.5 an altitude of 100 m appears as 200.
        dlg.neu[k] = platform::Format(h / a.fakt_hoehe, "0 ");
        dlg.alt[k] = app::res_txt(txt_hoehe_alt, dlg.neu[k] + a.einheit_hoehe_text);
        dlg.unit[k] = a.einheit_hoehe_text;
    }
    if (!track_loeschen_nachbarn().alt_align_zeigen) return;
    track_loeschen_nachbarn().alt_align_zeigen(dlg);
    // Two empty boxes mean Cancel and end quietly. A single empty box goes on to hoehe_lesen like
    // any other entry.
    if (platform::Trim(dlg.neu[0]).empty() && platform::Trim(dlg.neu[1]).empty()) return;
    double m0 = 0, m1 = 0;
    if (!hoehe_lesen(dlg.neu[0], m0) || !hoehe_lesen(dlg.neu[1], m1)) {
        platform::Beep();
        return;
    }
    switch (hoehe_angleichen(von, bis, m0, m1)) {
    case HoeheErgebnis::ok: break;
    case HoeheErgebnis::ohne_gewicht:
        platform::MsgBox(app::res_txt(txt_ohne_gewicht), platform::vbExclamation);
        return;
    case HoeheErgebnis::ausser_bereich:
        platform::MsgBox(app::res_txt(txt_hoehe_bereich), platform::vbExclamation);
        return;
    }
    diagramm_neu();
    auswert();
    model::save_state().track_geaendert = true;
}

void ausfuehren(int16_t modus) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    DrawState& d = state();

    if (modus != tl_trim_kopie && !z.track_edit_aktiv) return;
    if (z.zeich.blink_takt != 0) {
        z.zeich.blink_takt = 3;
        z.zeich.karte_b_visible = false;
    }
    // The key's mode is replaced by a real one here, because the switches below know only the
    // point and the range.
    if (modus == tl_taste) modus = track_bereich_gueltig() ? tl_bereich : tl_punkt;
    mark_zeigen(-1);

    // von .. bis and von2 .. bis2 are the stretches to remove, both ends included. The second
    // starts empty (0 .. -1) and is used only when everything outside the marked range goes.
    int32_t von = 0, bis = 0, von2 = 0, bis2 = -1;
    const int32_t akt = trackp_akt();
    switch (modus) {
    case tl_punkt:
        bereich(1, -1, -1);
        // One neighbour on each side is included, as the lines to the point end there; klemmen
        // keeps them on the track.
        bereich(2, klemmen(akt - 1), klemmen(akt + 1));
        von = bis = akt;
        break;
    case tl_bereich:
        // The highlight goes first, as for the other deletions: the white stretch is only
        // as wide as the track's line, the highlight wider.
        bereich(1, -1, -1);
        bereich(2, klemmen(a.mark_von - 1), klemmen(a.mark_bis + 1));
        von = a.mark_von;
        bis = a.mark_bis;
        break;
    case tl_ausser_bereich:
        bereich(1, -1, -1);
        bereich(2, 0, a.mark_von);
        bereich(2, a.mark_bis, d.trackp_max);
        // With a range 3 .. 6 on a track 0 .. 9 these are 0 .. 2 and 7 .. 9. A range starting at 0
        // makes the first stretch 0 .. -1, which matches no point.
        von = 0;
        bis = a.mark_von - 1;
        von2 = a.mark_bis + 1;
        bis2 = d.trackp_max;
        break;
    case tl_pausen:
    case tl_trackmarken:
        bereich(1, -1, -1);
        bis = d.trackp_max;
        break;
    case tl_komprimieren:
        bereich(1, -1, -1);
        bis = d.trackp_max;
        // The range keeps covering the same stretch of the halved track.
        a.mark_von = halbiert(a.mark_von);
        a.mark_bis = halbiert(a.mark_bis);
        break;
    case tl_rueckgaengig:
        undo();
        return;
    default: break;
    }

    platform::SetBusyPointer(true);
    bool seg = false, trk = false;
    // Has to run before the first change to a point. seg and trk come back for the deletion below;
    // the other modes do not use them.
    kopie_nehmen(von, bis, seg, trk, modus == tl_trim_kopie ? DrawState::Kopie::trim : DrawState::Kopie::edit,
                 d.trackp_max);
    if (modus == tl_trim_kopie) return;
    // The alignment keeps the number of points, so the length just recorded with the copy stays
    // right and the steps below are not needed.
    if (modus == tl_hoehe) {
        hoehe_dialog();
        return;
    }

    const int32_t max_vorher = d.trackp_max;
    int32_t zaehler = 0;
    switch (modus) {
    case tl_punkt:
    case tl_bereich:
    case tl_ausser_bereich: {
        if (bis < d.trackp_max && bis >= 0) {
            trackp_rec& n = d.trackp[static_cast<size_t>(bis) + 1];
            // The point after the gap starts a new segment if a break was removed with the stretch
            // or if more than six points went, so that no line joins distant ends. For von = 10,
            // bis = 15 (six points) adds no break by itself, bis = 16 (seven points) does.
            if (seg || bis > von + 5) n.seg_start = -1;
            // A removed track mark moves on to the point after the gap, unless that one has its
            // own. Otherwise two tracks would run into one.
            if (n.trk_start == 0 && trk) n.trk_start = 1;
        }
        d.trackp_max = verdichten(von, bis, von2, bis2);
        // If no point is left, trackp_max is -1 and the vector keeps its old elements; emptiness
        // is read from trackp_max alone.
        if (d.trackp_max >= 0) d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
        break;
    }
    case tl_pausen:
    case tl_trackmarken:
        // Starts at 1: the first point keeps its flag, and it is not counted in the message.
        for (int32_t i = 1; i <= d.trackp_max; ++i) {
            trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            int16_t& f = modus == tl_pausen ? p.seg_start : p.trk_start;
            if (f != 0) {
                f = 0;
                ++zaehler;
            }
        }
        break;
    case tl_zeitstempel:
        for (int32_t i = 0; i <= d.trackp_max; ++i) {
            // 0 is a time that hat_zeit treats as missing, so a later alignment weights by
            // distance.
            d.trackp[static_cast<size_t>(i)].time = 0;
            d.trackp[static_cast<size_t>(i)].pulse = pulse_none;
        }
        break;
    case tl_komprimieren:
        d.trackp_max = komprimieren();
        if (d.trackp_max >= 0) d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
        // The end of the stretch to draw, on the merged track. It may lie one too high (7 gives
        // 3.5, rounded to 4, while the last index is 3) and is limited before drawing.
        bis = static_cast<int32_t>(platform::round_half_even(max_vorher / 2.0));
        break;
    default: return;
    }
    ++d.trackp_revision;
    // The copy was recorded with the old length. Without this line kopie_passt would refuse to
    // undo each edit that removed points.
    d.trackp_kopie_stand = d.trackp_max;

    model::save_state().track_geaendert = true;
    // After the edit the marked indices may point at other points or past the end, so the range is
    // hidden before anything uses it again.
    track_bereich_parken();

    const std::string entfernt =
        app::res_txt_anzahl(int64_t{d.trackp_kopie_max} - d.trackp_max, txt_punkt_entfernt, txt_entfernt);
    int antwort = 0;
    int32_t r_von = 0, r_bis = bis;
    switch (modus) {
    case tl_punkt:
    case tl_bereich: {
        // The point that moved into the first gap, or the last one when the end was cut off: on 0
        // .. 9, removing 3 .. 5 gives 3, removing 8 .. 9 gives 7. It is -1 for an emptied track.
        const int32_t ziel = std::min(von, d.trackp_max);
        bool gezeigt = false;
        if (ziel >= 0 && z.zeich_status > 0) {
            float x = 0, y = 0;
            trackp_xy(ziel, x, y);
            const Zeichnung& zn = d.zeichnung;
            // The popup is used only if the point lies inside the drawing area. Otherwise, or
            // without a popup function, a message box appears, and only there can the user cancel
            // the deletion.
            if (zn.rand_links < x && x < zn.rand_links + zn.innen_breite && zn.rand_oben < y &&
                y < zn.rand_oben + zn.innen_hoehe && track_loeschen_nachbarn().wp_popup_zeigen) {
                track_loeschen_nachbarn().wp_popup_zeigen(entfernt, x, y);
                gezeigt = true;
            }
        }
        if (!gezeigt) antwort = platform::MsgBox(entfernt, platform::vbOKCancel | platform::vbExclamation);
        trackp_akt_setzen(ziel);
        // From the point before the gap to the one after it, which is the newly joined line: for
        // von = 3 that is 2 .. 3.
        r_von = std::max(von - 1, int32_t{0});
        r_bis = ziel;
        break;
    }
    case tl_ausser_bereich:
        antwort = platform::MsgBox(entfernt, platform::vbOKCancel | platform::vbExclamation);
        trackp_akt_setzen(0);
        // The kept stretch, whose ends the preview's white lines touched.
        r_von = 0;
        r_bis = d.trackp_max;
        break;
    case tl_pausen:
    case tl_trackmarken:
        platform::MsgBox(app::res_txt_anzahl(zaehler, txt_marke_entfernt, txt_marken_entfernt),
                         platform::vbOKOnly | platform::vbExclamation);
        break;
    case tl_komprimieren:
        platform::MsgBox(entfernt, platform::vbOKOnly | platform::vbExclamation);
        break;
    default: break;
    }

    // Removing time stamps changes nothing drawn; every other edit draws the changed stretch
    // anew (for a deletion the points joined across the gap) and the profile without the
    // removed points.
    if (modus != tl_zeitstempel) {
        // An emptied track has no valid index to draw. Both ends are limited because r_bis may
        // still refer to the longer track.
        if (d.trackp_max >= 0) bereich(3, std::min(r_von, d.trackp_max), std::min(r_bis, d.trackp_max));
        diagramm_neu();
    }
    if (trackp_akt() > d.trackp_max) trackp_akt_setzen(d.trackp_max);
    platform::SetBusyPointer(false);
    track_kumulieren();
    auswert();
    // Comes last so that the undo starts from a finished edit with its recorded length. antwort
    // stays 0 in the modes that do not ask.
    if (antwort == platform::vbCancel) ausfuehren(tl_rueckgaengig);
}

} // namespace

// The one shared set of window functions, created at the first call. They start out empty, so
// callers test each one before using it.
TrackLoeschenNachbarn& track_loeschen_nachbarn() {
    static TrackLoeschenNachbarn n;
    return n;
}

bool track_bereich_gueltig() {
    const app::AppState& a = app::state();
    const int32_t max = state().trackp_max;
    // mark_von must lie below the last index, so the last point alone is no range: on 0 .. 9, 8 ..
    // 9 is valid and 9 .. 9 is not.
    return a.mark_von >= 0 && a.mark_bis > 0 && a.mark_von < max && a.mark_bis <= max;
}

void track_bereich_parken() {
    app::AppState& a = app::state();
    // The test makes a second call harmless: once mark_bis is negative nothing is negated back. A
    // mark_von of 0 stays 0, so the hidden state shows in mark_bis.
    if (a.mark_bis > 0) {
        a.mark_von = -a.mark_von;
        a.mark_bis = -a.mark_bis;
    }
}

void trackp_kopie_nehmen(int32_t neue_punkte) {
    bool seg = false, trk = false;
    // The empty range 0 .. -1 skips the search for marks, which is not needed here. The expected
    // last index is fixed in advance: with trackp_max 9 and one new point it is 10, and the undo
    // fits only once the point is in.
    kopie_nehmen(0, -1, seg, trk, DrawState::Kopie::edit, state().trackp_max + neue_punkte);
}

void trackp_kopie_verwerfen() {
    DrawState& d = state();
    // With no copy and no undo on offer the panel need not be told again.
    if (d.trackp_kopie_art == DrawState::Kopie::keine && d.trackp_kopie.empty() && !d.rueckgaengig_an) return;
    kopie_leeren();
    rueckgaengig(false);
}

HoeheErgebnis hoehe_angleichen(int32_t von, int32_t bis, double neu_von_m, double neu_bis_m) {
    DrawState& d = state();
    if (von < 0 || bis > d.trackp_max || von > bis) throw platform::Error("Subscript out of range");
    const auto p = [&](int32_t i) -> const trackp_rec& { return d.trackp[static_cast<size_t>(i)]; };
    const double grenze = 32767;
    // The half metre leaves room for rounding; the exact limit is tested below for each new
    // altitude.
    if (std::abs(neu_von_m) > grenze + 0.5 || std::abs(neu_bis_m) > grenze + 0.5) return HoeheErgebnis::ausser_bereich;

    // Time weights only when every point of the range has a time, else the distance walked.
    const size_t n = static_cast<size_t>(bis - von) + 1;
    std::vector<double> gewicht(n, 0);
    bool zeiten = true;
    for (int32_t i = von; i <= bis && zeiten; ++i) zeiten = hat_zeit(p(i).time);
    for (int32_t i = von + 1; i <= bis; ++i) {
        const size_t k = static_cast<size_t>(i - von);
        if (zeiten) {
            // Weights count from the first point, which has 0. Times give the seconds since it
            // directly, distances are added up step by step.
            gewicht[k] = static_cast<double>(p(i).time) - p(von).time;
        } else {
            float dist = 0, bear = 0;
            geo::dist_bear({p(i).lat, p(i).lon}, {p(i - 1).lat, p(i - 1).lon}, dist, bear);
            gewicht[k] = gewicht[k - 1] + dist;
        }
    }
    const double w_bis = gewicht[n - 1];
    // A range of one point, equal times at both ends or points all in one place give a total of 0,
    // by which the shares could not be divided. The second test also stops a NaN, which passes the
    // first.
    if (!(w_bis != 0) || !std::isfinite(w_bis)) return HoeheErgebnis::ohne_gewicht;

    const double d0 = platform::round_half_even(neu_von_m - p(von).alt);
    const double d1 = platform::round_half_even(neu_bis_m - p(bis).alt);
    // Every new altitude is computed before any is written.
    std::vector<int16_t> neu(n, alt_none);
    for (int32_t i = von; i <= bis; ++i) {
        const size_t k = static_cast<size_t>(i - von);
        if (p(i).alt == alt_none) continue;
        const double r = gewicht[k] / w_bis;
        // Example: altitudes 100, 110, 120 at times 1000, 1010, 1040 with new ends 104 and 132. d0
        // is 4, d1 is 12 and the middle weight 10 of 40, so r is 0.25: 0.75 * 4 + (10 * 12 / 40 +
        // 110) = 116.
        const double h = platform::round_half_even((1 - r) * d0 + (gewicht[k] * d1 / w_bis + p(i).alt));
        // Written as a negated comparison so that a NaN is refused as well; the cast to int16_t
        // below needs a value in range.
        if (!(std::abs(h) <= grenze)) return HoeheErgebnis::ausser_bereich;
        neu[k] = static_cast<int16_t>(h);
    }
    for (int32_t i = von; i <= bis; ++i) d.trackp[static_cast<size_t>(i)].alt = neu[static_cast<size_t>(i - von)];
    ++d.trackp_revision;
    return HoeheErgebnis::ok;
}

// Errors end here and do not reach the caller. The pointer is reset because ausfuehren may have
// set it to busy before the error.
void track_loeschen(int16_t modus) {
    try {
        ausfuehren(modus);
    } catch (const std::exception& e) {
        platform::report_error(e, "track_l\xF6schen");
        platform::SetBusyPointer(false);
    }
}

} // namespace draw
