#include "engine/blatt.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "platform/number.h"
#include "engine/durchgang.h"

namespace engine {

void papier_aus_text(const std::string& text, float& lang, float& kurz) {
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
    auto& a = draw::ansicht();
    papier_aus_text(app::ini_read(app::state().profil, "Printer"), a.papier_lang, a.papier_kurz);
}

void papier_merken() {
    const auto& a = draw::ansicht();
    if (a.papier_lang > 240) app::ini_write(app::state().profil, "Printer", papier_text(a.papier_lang, a.papier_kurz));
}

bool querformat_waehlen(int16_t& quer, float x, float y) {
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
    if (maximiert) {
        m.quer = true;
        m.feld_breite = lang;
        m.feld_hoehe = breite > 0 ? lang * hoehe / breite : kurz;
        return m;
    }
    m.quer = quer;
    float w = breite, h = hoehe;
    if (quer) {
        if (h > w) std::swap(w, h);
        h = w * kurz / lang;
        m.zeich_breite = w;
        m.zeich_hoehe = h;
        m.feld_breite = lang;
        m.feld_hoehe = kurz;
    } else {
        if (w > h) std::swap(w, h);
        w = h * kurz / lang;
        if (bildschirm_hoehe > 0 && h > bildschirm_hoehe) {
            h = bildschirm_hoehe;
            w = h * kurz / lang;
        }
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
    if (std::fabs(bekommen - gewollt) <= 0.01f * gewollt) return;
    m.fenster_breite = breite;
    m.fenster_hoehe = hoehe;
    m.feld_hoehe = m.feld_breite * bekommen;
    m.zeich_breite = m.quer ? breite : hoehe;
    m.zeich_hoehe = m.quer ? hoehe : breite;
}

void innen_setzen(int16_t diag_x_art, int16_t diag_y_art) {
    auto& a = draw::ansicht();
    a.diag_x_art = diag_x_art;
    a.diag_y_art = diag_y_art;
    if (diag_y_art != 0) {
        a.diag_hoehe = a.feld_hoehe / 5;
        a.feld_hoehe = a.feld_hoehe - a.diag_hoehe;
    } else {
        a.diag_hoehe = 0;
    }
    a.innen_breite = platform::CInt(a.feld_breite - 2 * a.rand_links);
    a.innen_hoehe = platform::CInt(a.feld_hoehe - 2 * a.rand_oben);
}

// The step of the drawing pass: until it is wired to the arithmetic above it draws nothing
// and lets the pass go on.
Schritt blatt_einrichten(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
