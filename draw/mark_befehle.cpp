/*
 * Turns a range command into a new pair mark_von, mark_bis in the shared app state, then has the
 * range drawn and the figures recomputed. mark_click_do sets the indexes itself, through
 * teil_um_punkt, or through bereich_info, which scans the projected points for runs inside a
 * rectangle; the clipboard codes go to tp_clip_befehl. Commands that leave the switch normally
 * share one closing sequence, which repairs the pair before anything reads it.
 */
#include "draw/mark_befehle.h"

#include <exception>
#include <optional>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/projektion.h"
#include "draw/track_clipboard.h"
#include "draw/track_marken.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "model/standins.h"
#include "platform/error.h"

namespace draw {

namespace {

// Set once the closing sequence has requested its drawing and held through track_kumulieren and
// auswert, so a command started from inside them does not draw again.
bool beschaeftigt = false;

// The part of the track around the current point a: bounded by points whose flag is set
// (the segment start for code 2, the track start for code 3).
void teil_um_punkt(int16_t code, int32_t a) {
    app::AppState& s = app::state();
    const DrawState& d = state();
    const int32_t max = d.trackp_max;
    if (max < 0 || a < 0 || a > max) return;
    auto flag = [&](int32_t i) {
        const trackp_rec& p = d.trackp.at(static_cast<size_t>(i));
        return code == 2 ? p.seg_start != 0 : p.trk_start != 0;
    };
    // Kept because the first loop overwrites mark_von, while the second test needs the start as it
    // was.
    const int32_t alt_von = s.mark_von;
    // A point behind a usable range extends it: with 10 .. 20 marked, point 35 and flags at 30 and
    // 50, the start stays 10 and the end becomes 49. A point before the range likewise keeps the
    // end, and one inside it sets both ends anew.
    if (!(a > s.mark_bis && s.mark_bis > 0)) {
        for (int32_t i = a;; --i) {
            s.mark_von = i;
            if (flag(i) || i == 0) break;
        }
    }
    if (!(a < alt_von && s.mark_bis > 0)) {
        for (int32_t i = a;; ++i) {
            s.mark_bis = i;
            // The test against max comes first, so flag is never asked for a point past the last
            // one.
            if (i >= max || flag(i + 1)) break;
        }
    }
}

} // namespace

MarkBefehlNachbarn& mark_befehl_nachbarn() {
    static MarkBefehlNachbarn n;
    return n;
}

bool mark_click_beschaeftigt() { return beschaeftigt; }

void mark_click_do(int16_t& code) {
    app::AppState& s = app::state();
    if (!s.zeich_einst.track_edit_aktiv) return;
    try {
        // Held in an optional so that it can end before auswert runs; an early return or an
        // exception ends it too.
        std::optional<model::HourglassPointer> sanduhr;
        sanduhr.emplace();
        const DrawState& d = state();
        const int32_t a = trackp_akt();
        const int32_t max = d.trackp_max;
        MarkBefehlNachbarn& n = mark_befehl_nachbarn();
        switch (code) {
        case 0:
            s.mark_von = a;
            if (s.mark_bis <= 0) s.mark_bis = max;
            break;
        case 1:
            s.mark_bis = a;
            if (s.mark_von < 0) s.mark_von = 0;
            break;
        case 2:
        case 3:
            teil_um_punkt(code, a);
            break;
        case 4:
            s.mark_von = 0;
            s.mark_bis = max;
            break;
        case 5: {
            const Zeichnung& z = d.zeichnung;
            if (n.zeich_st_sichtbar) n.zeich_st_sichtbar(false);
            // The rectangle reaches half a margin beyond the inner area: with rand_links 40 and
            // innen_breite 600, x runs from 20 to 660.
            bereich_info(z.rand_links / 2, z.rand_oben / 2, z.rand_links * 1.5f + z.innen_breite,
                         z.rand_oben * 1.5f + z.innen_hoehe);
            if (n.zeich_st_sichtbar) n.zeich_st_sichtbar(true);
            break;
        }
        case 7:
        case 8:
        case 9:
        case 10:
            // A cancelled copy or paste, or no usable clipboard text, ends the command.
            if (!tp_clip_befehl(code)) return;
            break;
        default:
            break;
        }

        // A reversed usable pair: the end command starts the range at the first point, any
        // other command ends it at the last one. One point is no range.
        if (s.mark_von > s.mark_bis && s.mark_von >= 0 && s.mark_bis > 0) {
            if (code == 1) s.mark_von = 0;
            else s.mark_bis = state().trackp_max;
        }
        // This also turns the pairs -1, -1 and -7, -7 that bereich_info can leave into 0, 0, which
        // is not usable either.
        if (s.mark_von == s.mark_bis) s.mark_von = s.mark_bis = 0;

        if (s.zeich_einst.zeich_status != 0 && !beschaeftigt) {
            mark_zeigen(-1);
            zeich_bereich_auftrag(1, s.mark_von, s.mark_bis);
            const int32_t akt = trackp_akt();
            if (akt >= 0 && akt <= state().trackp_max) {
                float x = 0, y = 0;
                trackp_xy(akt, x, y);
                mark_zeigen(x, y, state().trackp.at(static_cast<size_t>(akt)).seg_start);
            }
            beschaeftigt = true;
        }
        track_kumulieren();
        sanduhr.reset();
        auswert();
        beschaeftigt = false;
    } catch (const std::exception& e) {
        // Otherwise the command after a failed one would skip its drawing.
        beschaeftigt = false;
        platform::report_error(e, "mark_click_do");
    }
}

// One pass collects the runs, borders included: with points 3 to 5 and 9 inside, folge becomes "3
// 5 9 9 " and laeufe holds (3, 5) and (9, 9).
void bereich_info(float x1, float y1, float x2, float y2) {
    app::AppState& s = app::state();
    const DrawState& d = state();
    const int32_t max = d.trackp_max;
    s.mark_von = s.mark_bis = -1;
    std::string folge;
    // Start and end of each run, in order.
    std::vector<std::pair<int32_t, int32_t>> laeufe;
    bool offen = false;
    for (int32_t i = 0; i <= max; ++i) {
        float x = 0, y = 0;
        trackp_xy(i, x, y);
        const bool innen = x1 <= x && x <= x2 && y1 <= y && y <= y2;
        if (innen && !offen) {
            folge += std::to_string(i) + " ";
            s.mark_von = i;
            offen = true;
        } else if (!innen && offen) {
            folge += std::to_string(i - 1) + " ";
            s.mark_bis = i - 1;
            laeufe.emplace_back(s.mark_von, s.mark_bis);
            offen = false;
        }
    }
    // A run that reaches the last point meets no outside point to close it.
    if (offen) {
        folge += std::to_string(max);
        s.mark_bis = max;
        laeufe.emplace_back(s.mark_von, s.mark_bis);
    }

    if (laeufe.size() > 1) {
        SelTrackBereich sel;
        for (size_t k = 0; k < laeufe.size(); ++k) {
            const auto [von, bis] = laeufe[k];
            const trackp_rec& a = d.trackp.at(static_cast<size_t>(von));
            const trackp_rec& b = d.trackp.at(static_cast<size_t>(bis));
            const std::string eintrag = std::to_string(k + 1) + ": " + app::duration_text(b.time - a.time, false) +
                                        "  (" + app::time_text(a.time, 0) + ")   " +
                                        std::to_string(bis - von + 1);
            sel.Tracklist.push_back(app::res_txt(5522, eintrag));
        }
        sel.Label1 = app::res_txt(5521);
        sel.sequence = folge;
        sel.incl_visible = false;
        sel.gewaehlt = 0;
        if (MarkBefehlNachbarn& n = mark_befehl_nachbarn(); n.seltrack_zeigen) n.seltrack_zeigen(sel);
        if (s.mark_von == s.mark_bis) {
            trackp_akt_setzen(s.mark_von);
            s.mark_von = -s.mark_von;
            s.mark_bis = -s.mark_bis;
        }
        return;
    }
    if (folge.empty()) {
        s.mark_von = s.mark_bis = -1;
    } else if (s.mark_von == s.mark_bis) {
        // The point is handed over before the negation: 7 becomes -7, -7, while 0 stays 0, 0 and
        // is unusable through its end.
        trackp_akt_setzen(s.mark_von);
        s.mark_von = -s.mark_von;
        s.mark_bis = -s.mark_bis;
    } else {
        zeich_bereich_auftrag(1, s.mark_von, s.mark_bis);
    }
}

} // namespace draw
