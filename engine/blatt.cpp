/*
 * Fits window, sheet and drawing field to each other at the start of a drawing pass.
 * blatt_einrichten drives the rest: the view's shape and the remembered paper size give
 * blatt_masse a window size and a field, blatt_nachfuehren corrects them by the size the window
 * really got, and a printout replaces the field by the printer's own area. Window scale, margins,
 * diagram band and hit map follow from that field, so their order matters. The results go into the
 * shared drawing, print and engine states, and druck_kopf_fragen later asks the heading question
 * postponed here.
 */
#include "engine/blatt.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>
#include <utility>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/ini.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/trackpoints.h"
#include "draw/projektion.h"
#include "draw/mark_bereich.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "engine/rahmen.h"
#include "engine/zeichnen.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "platform/number.h"
#include "print/druck_hilfen.h"

namespace engine {

void papier_aus_text(const std::string& text, float& lang, float& kurz) {
    // The default goes in first, so each early return leaves a usable sheet.
    lang = papier_lang_standard;
    kurz = papier_kurz_standard;
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return; // one number or none
    const double l = platform::Val(app::comma_to_point(text.substr(0, blank)));
    const double k = platform::Val(app::comma_to_point(text.substr(blank + 1)));
    // A sheet smaller than 50 mm or larger than 10 m is not a printer's.
    if (!(l >= 50 && k >= 50 && l <= 10000 && k <= 10000)) return;
    lang = static_cast<float>(std::max(l, k));
    kurz = static_cast<float>(std::min(l, k));
}

std::string papier_text(float lang, float kurz) {
    return app::comma_to_point(platform::Format(static_cast<double>(lang), "0.0")) + " " +
           app::comma_to_point(platform::Format(static_cast<double>(kurz), "0.0"));
}

void papier_lesen() {
    auto& e = state();
    papier_aus_text(app::ini_read(app::state().profil, "Printer"), e.papier_lang, e.papier_kurz);
}

void papier_merken() {
    const auto& e = state();
    if (e.papier_lang > 240) app::ini_write(app::state().profil, "Printer", papier_text(e.papier_lang, e.papier_kurz));
}

bool querformat_waehlen(int16_t& quer, float x, float y) {
    // A square view counts as portrait. As the decision is written back, later calls keep it even
    // if the view's shape changes, until quer is set to 2 again.
    if (quer == 2) {
        const bool q = x > y;
        quer = q ? 1 : 0;
        return q;
    }
    return quer == 1;
}

Blattmasse blatt_masse(float breite, float hoehe, bool maximiert, bool quer, float bildschirm_hoehe,
                       float lang, float kurz) {
    Blattmasse m;
    m.fenster_breite = breite;
    m.fenster_hoehe = hoehe;
    // A maximised window cannot take the sheet's shape, so the field takes the window's: 1920 by
    // 1080 pixels with a long side of 278.9 mm gives a field 278.9 wide and about 156.9 high. The
    // argument quer is ignored, and zeich_breite and zeich_hoehe stay 0; the caller does not copy
    // them in this case.
    if (maximiert) {
        m.quer = true;
        m.feld_breite = lang;
        m.feld_hoehe = breite > 0 ? lang * hoehe / breite : kurz;
        return m;
    }
    m.quer = quer;
    float w = breite, h = hoehe;
    // A window that has the sheet's proportion already, within a pixel of the whole pixels it
    // would get, keeps its size: a pass after a resize, after the web map or after another
    // pass leaves it as it is.
    const auto nah = [](float ist, float soll) { return std::fabs(ist - std::round(soll)) <= 1; };
    // On the default sheet a landscape window 1000 wide should be 707.8 high, rounded 708, so
    // heights from 707 to 709 are left alone.
    const bool hat_proportion = quer ? breite >= hoehe && nah(hoehe, breite * kurz / lang)
                                     : hoehe >= breite && nah(breite, hoehe * kurz / lang);
    if (quer) {
        // A window of 700 by 1000 is turned to 1000 by 700 first, so the long side is kept and
        // only the short one is worked out anew.
        if (h > w) std::swap(w, h);
        if (!hat_proportion) h = w * kurz / lang;
        m.zeich_breite = w;
        m.zeich_hoehe = h;
        m.feld_breite = lang;
        m.feld_hoehe = kurz;
    } else {
        if (!hat_proportion) {
            if (w > h) std::swap(w, h);
            w = h * kurz / lang;
        }
        // No taller than the screen lets it be, also when it has the proportion already.
        if (bildschirm_hoehe > 0 && h > bildschirm_hoehe) {
            // The width has to follow the cut height: with 900 allowed, a window 1000 high becomes
            // 900 high and about 637 wide on the default sheet.
            h = bildschirm_hoehe;
            w = h * kurz / lang;
        }
        // These two are the long and the short side, not width and height, so portrait crosses
        // them over.
        m.zeich_breite = h;
        m.zeich_hoehe = w;
        m.feld_breite = kurz;
        m.feld_hoehe = lang;
    }
    m.fenster_breite = w;
    m.fenster_hoehe = h;
    return m;
}

void blatt_nachfuehren(Blattmasse& m, float breite, float hoehe) {
    if (breite <= 0 || hoehe <= 0) return;
    const float gewollt = m.fenster_hoehe / m.fenster_breite;
    const float bekommen = hoehe / breite;
    // Only the proportion counts here, with one percent of tolerance. A window that got another
    // size in the same shape leaves m as it was.
    if (std::fabs(bekommen - gewollt) <= 0.01f * gewollt) return;
    m.fenster_breite = breite;
    m.fenster_hoehe = hoehe;
    // A landscape window asked for at 1000 by 708 that came out at 1000 by 600 has the proportion
    // 0.6, so a field 278.9 wide becomes about 167.3 high.
    m.feld_hoehe = m.feld_breite * bekommen;
    m.zeich_breite = m.quer ? breite : hoehe;
    m.zeich_hoehe = m.quer ? hoehe : breite;
}

void innen_setzen(int16_t diag_x_art, int16_t diag_y_art) {
    auto& a = draw::state().zeichnung;
    a.diag_x_art = diag_x_art;
    a.diag_y_art = diag_y_art;
    if (diag_y_art != 0) {
        a.diag_hoehe = a.feld_hoehe / 5;
        // The band is cut from the field height itself: 197.4 becomes 39.48 for the band and
        // 157.92 for the view. A second call without setting feld_hoehe anew would cut off another
        // fifth.
        a.feld_hoehe = a.feld_hoehe - a.diag_hoehe;
    } else {
        a.diag_hoehe = 0;
    }
    a.innen_breite = platform::CInt(a.feld_breite - 2 * a.rand_links);
    a.innen_hoehe = platform::CInt(a.feld_hoehe - 2 * a.rand_oben);
}

// ---- the window the drawing is shown in ----

namespace {

// Without a window of its own (tests, a pass before the window exists) the drawing window
// is its surface: resizing gives the picture the new size.
class FlaechenFenster : public ZeichFenster {
public:
    explicit FlaechenFenster(platform::Zeichenflaeche& f) : f_(f) {}
    float breite() const override { return static_cast<float>(f_.device_width()); }
    float hoehe() const override { return static_cast<float>(f_.device_height()); }
    void groesse_setzen(float w, float h) override {
        // A surface of another kind keeps its size; the caller reads the size back and adapts the
        // field to it.
        if (auto* b = dynamic_cast<platform::BildFlaeche*>(&f_))
            b->groesse_setzen(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    }
    float bildschirm_hoehe() const override {
        if (const QScreen* s = QGuiApplication::primaryScreen()) return static_cast<float>(s->availableGeometry().height());
        // Without a screen the limit is so high that it does not shrink an ordinary window.
        return 100000;
    }

private:
    platform::Zeichenflaeche& f_;
};

// Returned by reference so that set_zeich_fenster can replace the pointer. The window is not owned
// here: whoever installs it must keep it alive until another one or nullptr takes its place.
ZeichFenster*& fenster_zeiger() {
    static ZeichFenster* f = nullptr;
    return f;
}

std::string& zeich_font() {
    static std::string f;
    return f;
}

} // namespace

float zeich_fenster_breite() {
    platform::Zeichenflaeche* f = print::state().zeich;
    if (fenster_zeiger()) return fenster_zeiger()->breite();
    return f ? static_cast<float>(f->device_width()) : 0;
}

ZeichFenster* set_zeich_fenster(ZeichFenster* f) {
    ZeichFenster* alt = fenster_zeiger();
    fenster_zeiger() = f;
    return alt;
}

const std::string& zeich_font_name() { return zeich_font(); }

Schritt blatt_einrichten(Durchgang& d) {
    auto& z = app::state().zeich_einst;
    auto& st = z.zeich_st;
    auto& zn = draw::state().zeichnung;
    auto& a = draw::ansicht();
    auto& e = state();
    auto& g = geo::state();
    auto& j = app::jobs();
    auto& st_p = print::state();
    platform::Zeichenflaeche& f = d.fenster();
    FlaechenFenster eigen(f);
    ZeichFenster& w = fenster_zeiger() ? *fenster_zeiger() : eigen;

    // 1. The drawing state of the window.
    f.fill_style = platform::fill_transparent;
    f.draw_width = 1;
    f.draw_style = platform::style_solid;
    f.draw_mode = platform::mode_copy_pen;
    f.set_fore_color(0);
    f.fill_color = 0;
    // Stored only while still empty, so font changes made by later passes do not replace the name.
    if (zeich_font().empty()) zeich_font() = f.font_name();
    f.set_font_bold(false);

    // 2. The metric size of the view.
    float x = 0, y = 0;
    draw::wgs_to_screen(g.box_max, x, y, -2);
    if (x == draw::nicht_zeichenbar) {
        format_meldung();
        return Schritt::abschluss;
    }
    a.sicht_breite_m = x;
    a.sicht_hoehe_m = y;

    // 3, 4. Portrait or landscape; the sheet size.
    const bool maximiert = z.zeich.WindowState == 2;
    const bool quer = querformat_waehlen(st.quer.value, x, y);
    st.quer.enabled = !maximiert;
    papier_lesen();

    // 5. The window takes the sheet's proportions as far as the window manager lets it.
    if (d.ziel == 1 && z.web_modus > 0 && z.zeich.WindowState == 2) z.zeich.WindowState = 0;
    Blattmasse m = blatt_masse(w.breite(), w.hoehe(), z.zeich.WindowState == 2, quer, w.bildschirm_hoehe(),
                               e.papier_lang, e.papier_kurz);
    d.querformat = m.quer ? -1 : 0;
    if (z.zeich.WindowState == 2) {
        st.quer.value = 1;
    } else {
        // The abort flag is noted before the resize and handed on afterwards, so that
        // nach_fensteranpassung can compare it with what the resize left.
        const int16_t vorher = j.job_abbruch;
        w.groesse_setzen(m.fenster_breite, m.fenster_hoehe);
        blatt_nachfuehren(m, w.breite(), w.hoehe());
        zn.zeich_breite = m.zeich_breite;
        zn.zeich_hoehe = m.zeich_hoehe;
        nach_fensteranpassung(vorher);
    }
    // Copied only after blatt_nachfuehren, which may have changed the field height.
    zn.feld_breite = m.feld_breite;
    zn.feld_hoehe = m.feld_hoehe;

    // 6.
    d.inhalt_flags = 0;
    print::state().teststreifen = 0;

    // What the heading dialog reads of the drawing.
    auto& zg = st_p.zeichnung;
    zg.karte_datei = a.karten[0].image;
    zg.zeigen_w = st.zeigen_w.value;
    zg.zeigen_t = st.zeigen_t.value;
    zg.track_titel = st.track_titel;

    // 7. The printer.
    d.kopf_offen = false;
    if (d.ziel == 1) {
        if (z.cal_modus != 2) {
            app::op_anz(app::res_txt(4935));
            app::job_windows().op_refresh();
        }
        if (j.job_abbruch != 0) return Schritt::abschluss;
        auto& p = st_p;
        print::Drucker& dr = print::drucker();
        // The printer is checked for a single sheet or for the first one of a series, at position
        // 0, 0. The other sheets only set unit and orientation again, so the user is not asked for
        // each of them.
        if (st.OK_alle.value == 0 || (p.blatt_pos_x == 0 && p.blatt_pos_y == 0)) {
            p.strip_sichtbar = st.zeigen_k.value == 1 && (st.OK_alle.value == 0 || !st.Massstab_akt[1]);
            // Working on a copy keeps d.querformat unchanged whatever the check does with its
            // argument.
            int16_t q = d.querformat;
            if (!print::drucker_pruefen(q)) return Schritt::abschluss;
            // The heading dialog waits for the printout's scale (druck_kopf_fragen).
            d.kopf_offen = p.teststreifen != -1;
            e.kopf_groesse = platform::CInt(dr.font_size());
        } else {
            dr.set_scale_mode(platform::scale_mm);
            dr.set_orientation(d.querformat ? print::querformat : print::hochformat);
        }
        try {
            // A printer that refuses the font does not end the printout.
            dr.set_font_name("Arial");
        } catch (...) {
        }
        // The printer's real area replaces the field worked out from the window. It has to be in
        // place before step 10, which scales the window by it, and papier_merken keeps it for
        // later passes.
        zn.feld_hoehe = dr.scale_height();
        zn.feld_breite = dr.scale_width();
        if (d.querformat) {
            e.papier_lang = dr.scale_width();
            e.papier_kurz = dr.scale_height();
        } else {
            e.papier_kurz = dr.scale_width();
            e.papier_lang = dr.scale_height();
        }
        papier_merken();
    } else {
        // 8. The heading on the screen.
        const int16_t kopf = z.font_size[10];
        auto& p = st_p;
        if (kopf > 0 && draw::state().head_neu != 0) {
            if (p.print_head_zeigen) p.print_head_zeigen(0);
            e.kopf_groesse = platform::CInt(f.font_size());
            draw::state().head_neu = 0;
        } else if (kopf <= 0) {
            // With size 0 druck_ende writes no heading.
            e.kopf_groesse = 0;
        }
    }

    // 9.
    platform::SetBusyPointer(true);

    // 10. One unit of the window is one millimetre of the sheet.
    f.set_scale_mode(platform::scale_pixel);
    zn.fenster_fakt_x = f.scale_width() / zn.feld_breite;
    zn.fenster_fakt_y = f.scale_height() / zn.feld_hoehe;
    float sw = zn.feld_breite, sh = zn.feld_hoehe;
    if (z.zeich_bedien & 1) {
        // At 3.59 pixels per millimetre the 17 pixels of a scroll bar add about 4.7 mm to the
        // scale.
        sw += rollbalken_px / zn.fenster_fakt_x;
        sh += rollbalken_px / zn.fenster_fakt_y;
    }
    f.set_scale(0, 0, sw, sh);
    // The window's pixels per sheet unit as the scale now stands: with the scroll bars the
    // scale reaches beyond the field, and mouse positions must meet what was drawn.
    zn.fenster_fakt_x = static_cast<float>(f.faktor_x());
    zn.fenster_fakt_y = static_cast<float>(f.faktor_y());

    // 11. The margins.
    if (z.cal_modus != 2) {
        f.set_font_size(8);
        // Measured in sheet millimetres, so this must follow set_scale. With cal_modus 2 the
        // margins of the pass before stay.
        zn.rand_links = std::nearbyint(f.text_width("00:000"));
        zn.rand_oben = std::nearbyint(2 * f.text_height("A"));
    }

    // 12 - 14. The diagram band, the hit map and the inner area.
    int16_t dx = 0, dy = 0;
    if (st.zeigen_t.value == 1 && st.zeigen_diag.value == 1) {
        // A list index of -1 gives 0, which means no band.
        dy = static_cast<int16_t>(st.zeigen_diag_y.list_index + 1);
        dx = static_cast<int16_t>(st.zeigen_diag_x.list_index + 1);
    }
    innen_setzen(dx, dy);
    // One cell per millimetre, sized after innen_setzen because the band has by then been taken
    // off the field height.
    zn.pixel_treffer.dimensionieren(static_cast<int32_t>(std::nearbyint(zn.feld_breite)),
                                    static_cast<int32_t>(std::nearbyint(zn.feld_hoehe)));

    // 15.
    zeichnung_leeren(f);
    return Schritt::weiter;
}

void zeichnung_leeren(platform::Zeichenflaeche& f) {
    draw::mark_zeigen(-1);
    draw::mark_bereich(0, 0, 0);
    draw::state().zeichnung.akt_pos_x = -100;
    draw::state().zeichnung.punkte_gezeigt = false;
    // Taking the background off clears the window as well.
    if (auto* b = dynamic_cast<platform::BildFlaeche*>(&f)) b->set_picture(QImage());
    else f.cls();
}

Schritt druck_kopf_fragen(Durchgang& d) {
    if (!d.kopf_offen) return Schritt::weiter;
    // Cleared before the dialog, so a second call in the same pass does not ask again.
    d.kopf_offen = false;
    auto& p = print::state();
    if (p.print_head_zeigen) p.print_head_zeigen(1);
    // Read after the dialog, which may have changed the printer's font size; druck_ende prints the
    // heading with this value.
    state().kopf_groesse = platform::CInt(print::drucker().font_size());
    return app::jobs().job_abbruch != 0 ? Schritt::abschluss : Schritt::weiter;
}

} // namespace engine
