// The profile diagram, the end of a printout (or on the screen the empty-view question and the
// heading) and the markers of track editing.
#include <algorithm>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/diagramm.h"
#include "draw/mark_bereich.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/druck_ende.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

constexpr int txt_zum_drucker = 5180;
constexpr int txt_nichts_zu_sehen = 5185;
constexpr int txt_nur_karte = 5186;
constexpr uint32_t weiss = 0xFFFFFF;

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }

} // namespace

std::string kopf_zeile() {
    std::string h = print::state().kopf_text;
    if (h.size() >= 5 && h.compare(h.size() - 5, 5, "<###>") == 0)
        h = h.substr(0, h.size() - 5) + app::scale_text(platform::CLng(draw::state().zeichnung.massstab));
    return h;
}

int teststreifen_wahl(bool quer) {
    const draw::Zeichnung& zn = draw::state().zeichnung;
    const draw::TrefferKarte& t = zn.pixel_treffer;
    auto wert = [&](float x, float y) -> int64_t {
        const int32_t cx = static_cast<int32_t>(platform::round_half_even(x));
        const int32_t cy = static_cast<int32_t>(platform::round_half_even(y));
        if (!t.innen(cx, cy, 0)) return 0;
        return (t.at(cx, cy, 2) > 0 ? 1 : 0) + (t.at(cx, cy, 1) > 0 ? 1 : 0) + t.at(cx, cy, 0);
    };
    int beste = 0;
    int64_t bester_wert = 0;
    for (int k = 0; k < 10; ++k) {
        int64_t s = 0;
        if (quer) {
            const float b = zn.feld_breite / 10;
            for (float x = k * b; x <= (k + 1) * b - 1; x += 1)
                for (float y = 0; y <= zn.feld_hoehe; y += 1) s += wert(x, y);
        } else {
            const float h = zn.feld_hoehe / 10;
            for (float y = k * h; y <= (k + 1) * h - 1; y += 1)
                for (float x = 0; x <= zn.feld_breite; x += 1) s += wert(x, y);
        }
        if (s > bester_wert) {
            bester_wert = s;
            beste = k;
        }
    }
    return beste;
}

Schritt diagramm_zeichnen(Durchgang& d) {
    int16_t ziel = d.ziel;
    draw::diagramm_zeichnen(ziel);
    // The diagram stops when the points changed while it let events run: the pass starts
    // again, as its own loops would.
    nach_yield(d);
    return Schritt::weiter;
}

Schritt druck_ende(Durchgang& d) {
    app::DrawSettings& z = app::state().zeich_einst;
    app::ZeichStControls& st = panel();
    platform::Zeichenflaeche& f = d.fenster();
    const draw::Zeichnung& zn = draw::state().zeichnung;
    EngineState& e = state();

    // The progress bar full, the window's colour black, the normal pointer.
    app::op_balken(1);
    app::job_windows().op_refresh();
    f.set_fore_color(0);
    f.set_font_bold(false);
    platform::SetBusyPointer(false);

    if (d.ziel == 1) {
        print::Drucker& dr = print::drucker();
        print::PrintState& ps = print::state();
        if (ps.teststreifen != 0) {
            // Only the strip of the sheet with the most drawn on it is printed.
            const bool quer = d.querformat != 0;
            const int k = teststreifen_wahl(quer);
            f.draw_mode = platform::mode_invert;
            if (quer)
                f.line(k * zn.feld_breite / 10, 0, (k + 1) * zn.feld_breite / 10, zn.feld_hoehe, {},
                       platform::LinienArt::vollbox);
            else
                f.line(0, k * zn.feld_hoehe / 10, e.papier_kurz, (k + 1) * zn.feld_hoehe / 10, {},
                       platform::LinienArt::vollbox);
            f.draw_mode = platform::mode_copy_pen;
            if (quer) {
                dr.line(0, 0, k * e.papier_lang / 10, e.papier_kurz, weiss, platform::LinienArt::vollbox);
                dr.line(e.papier_lang, e.papier_kurz, (k + 1) * e.papier_lang / 10, 0, weiss,
                        platform::LinienArt::vollbox);
            } else {
                dr.line(0, 0, e.papier_kurz, k * zn.feld_hoehe / 10, weiss, platform::LinienArt::vollbox);
                dr.line(e.papier_kurz, e.papier_lang, 0, (k + 1) * zn.feld_hoehe / 10, weiss,
                        platform::LinienArt::vollbox);
            }
        } else if (e.kopf_groesse > 0) {
            const std::string h = kopf_zeile();
            dr.set_font_size(e.kopf_groesse);
            const float x = std::max(0.0f, (dr.scale_width() - dr.text_width(h)) / 2);
            dr.set_fore_color(0);
            ps.druck_farbe = 0;
            int16_t ziel = 1;
            print::druck_textbox(h, x, 0, ziel, static_cast<int32_t>(weiss), false);
        }

        // An empty sheet is discarded unless empty sheets are to be printed too.
        if (!(st.OK_leer.value == 1 && st.OK_leer.visible) && d.inhalt_flags < 2) {
            if (d.inhalt_flags == 0) {
                dr.kill_doc();
            } else if (platform::MsgBox(app::res_txt(txt_nur_karte), platform::vbOKCancel | platform::vbInformation) ==
                       platform::vbCancel) {
                dr.kill_doc();
            }
        }

        f.refresh();
        app::op_anz(app::res_txt(txt_zum_drucker));
        app::job_windows().op_refresh();
        if (app::jobs().job_abbruch != 0) return Schritt::abschluss;

        // The sheet is sent; from here on errors are passed over.
        d.fehler_ignorieren = true;
        try {
            dr.end_doc();
        } catch (...) {
        }
        return Schritt::weiter;
    }

    // On the screen: a fixed or zoomed view that shows nothing offers the overview. Not
    // while the live position runs: its redraws centre the view on the receiver's marker,
    // placed after the pass, and a question would hold up the loop that reads the receiver.
    if (!st.Massstab_akt[0] && d.inhalt_flags == 0 && z.cal_modus <= 0 && !z.akt_pos_aktiv) {
        if (platform::MsgBox(app::res_txt(txt_nichts_zu_sehen), platform::vbYesNo | platform::vbInformation) ==
            platform::vbYes) {
            st.Massstab_akt = {true, false, false};
            return Schritt::neustart;
        }
    } else if (e.kopf_groesse > 0) {
        const std::string h = kopf_zeile();
        f.set_font_size(e.kopf_groesse);
        const float x = std::max(0.0f, (f.scale_width() - f.text_width(h)) / 2);
        f.set_fore_color(0);
        int16_t ziel = 0;
        print::druck_textbox(h, x, 0, ziel, static_cast<int32_t>(weiss), false);
    }
    f.refresh();
    return Schritt::weiter;
}

Schritt edit_marker(Durchgang& d) {
    (void)d;
    draw::DrawState& ds = draw::state();
    if (ds.trackp_max < 0) return Schritt::weiter;
    const int32_t a = std::clamp(draw::trackp_akt(), 0, ds.trackp_max);
    float x = 0, y = 0;
    draw::trackp_xy(a, x, y);
    if (!(x > draw::nicht_zeichenbar)) return Schritt::weiter;
    const draw::trackp_rec& p = ds.trackp[static_cast<size_t>(a)];
    const int32_t c = app::color_rgb(p.colour);
    // The current-point marker, then the marked range and the diagram's marker line.
    draw::mark_zeigen(x, y, p.seg_start, c);
    app::AppState& st = app::state();
    draw::mark_bereich(1, st.mark_von, st.mark_bis);
    draw::mark_d_zeigen(p.diag_x, c, 0);
    return Schritt::weiter;
}

} // namespace engine
