#include "draw/beschriftung.h"

#include <algorithm>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/beschriftung_suche.h"
#include "draw/trackpoints.h"
#include "platform/events.h"
#include "platform/flaeche.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

constexpr int32_t weiss = 0xFFFFFF;
constexpr int32_t gelb = 0xFFFF;
constexpr int32_t gruen = 0xFF00;

// The target's surface: the printer, or the drawing window (nullptr while there is none).
platform::Zeichenflaeche* flaeche(int16_t ziel) {
    if (ziel != 0) return &print::drucker();
    return print::state().zeich;
}

// Sets the label font on the target (the window: zeich_font at the label size; the
// printer: its own font at the printed label size) and puts the previous size (and on the
// window the drawing font's name) back when it ends.
class LabelSchrift {
public:
    LabelSchrift(platform::Zeichenflaeche& f, int16_t ziel) : f_(f), ziel_(ziel), groesse_(f.font_size()) {
        const app::DrawSettings& z = app::state().zeich_einst;
        if (ziel_ == 0) {
            f_.set_font_name(state().zeichnung.zeich_font);
            f_.set_font_size(z.font_size[4]);
        } else {
            f_.set_font_size(z.font_size[5]);
        }
    }
    ~LabelSchrift() {
        f_.set_font_size(groesse_);
        if (ziel_ == 0) f_.set_font_name(state().zeichnung.zeich_font);
    }
    LabelSchrift(const LabelSchrift&) = delete;
    LabelSchrift& operator=(const LabelSchrift&) = delete;

private:
    platform::Zeichenflaeche& f_;
    int16_t ziel_;
    float groesse_;
};

// The line of a label at (tx, y) on a white (or yellow) box; returns the print y after it.
float zeile(const std::string& text, float tx, float y, int16_t ziel, int32_t hinter,
            platform::Zeichenflaeche& f) {
    int16_t z = ziel;
    print::druck_textbox(text, tx, y, z, hinter, false);
    return f.CurrentY;
}

} // namespace

bool beschriftung_setzen(const std::string& text1_roh, const std::string& text2_roh, float x, float y,
                         int16_t modus, int32_t objekt, int16_t ziel) {
    if (text1_roh.empty() && text2_roh.empty()) return false;
    platform::Zeichenflaeche* fp = flaeche(ziel);
    if (!fp) return false;
    platform::Zeichenflaeche& f = *fp;
    Zeichnung& zn = state().zeichnung;

    const std::string text1 = platform::Trim(text1_roh);
    const std::string text2 = platform::Trim(text2_roh);
    std::string zeile1 = text2, zeile2;
    bool zwei_zeilen = false;
    if (const size_t tab = text2.find('\t'); tab != std::string::npos) {
        zeile1 = text2.substr(0, tab);
        zeile2 = text2.substr(tab + 1);
        zwei_zeilen = true;
    }

    // The label's measures on the target.
    const float h1 = f.text_height(text1);
    const float b1 = f.text_width(text1);
    float w = b1;
    float h = text1.empty() ? 0 : h1;
    float bz1 = 0, bz2 = 0;
    if (!text2.empty()) {
        LabelSchrift schrift(f, ziel);
        bz1 = f.text_width(zeile1);
        w = std::max(w, bz1);
        h += f.text_height(zeile1);
        if (zwei_zeilen) {
            bz2 = f.text_width(zeile2);
            w = std::max(w, bz2);
            h += f.text_height(zeile2);
        }
    }

    TrefferKarte& karte = zn.pixel_treffer;
    const bool ueber = app::state().zeich_einst.zeich_st.ueber.value == 1;
    const LabelPlatz p = label_platz(karte, x, y, w, h, h1, modus, zn.feld_hoehe, ueber);
    if (!p.frei && !p.erzwungen) return false;

    const float lx = x + p.dx, ly = y + p.dy;
    label_markieren(karte, lx, ly, w, h, objekt);

    // The lines, right-aligned at the label's right edge where the place asks for it (the
    // first text only when a second text follows).
    const int32_t hinter = p.erzwungen ? gelb : weiss;
    float zy = ly;
    if (!text1.empty()) {
        const float tx = p.rechts && !text2.empty() ? lx + w - b1 : lx;
        zy = zeile(text1, tx, ly, ziel, hinter, f);
    }
    if (!text2.empty()) {
        LabelSchrift schrift(f, ziel);
        zy = zeile(zeile1, p.rechts ? lx + w - bz1 : lx, zy, ziel, hinter, f);
        if (zwei_zeilen) zeile(zeile2, p.rechts ? lx + w - bz2 : lx, zy, ziel, hinter, f);
    }

    // The leader line from the point to the label's nearest corner, black on the window
    // (and on the printer).
    if (p.frei && p.d >= 1) {
        if (platform::Zeichenflaeche* fenster = print::state().zeich) {
            const int32_t vorher = fenster->fore_color();
            fenster->set_fore_color(0);
            fenster->line(x, y, p.cx, p.cy);
            fenster->set_fore_color(vorher);
        }
        if (ziel != 0) {
            const int32_t vorher = f.fore_color();
            f.line(x, y, p.cx, p.cy, 0u);
            f.set_fore_color(vorher);
        }
    }
    return p.frei;
}

void beschriftung_liste_zeichnen(const std::vector<BeschriftungEintrag>& eintraege, int16_t ziel) {
    platform::Zeichenflaeche* fenster = print::state().zeich;
    double letzte = 0; // the first entry lets events run
    for (const BeschriftungEintrag& e : eintraege) {
        if (fenster) {
            fenster->set_fore_color(e.farbe);
            fenster->set_font_bold(e.farbe == gruen);
        }
        // druck_sw is set while drawings are printed in colour.
        if (ziel == 1 && app::state().druck_sw) print::drucker().set_fore_color(e.farbe);
        beschriftung_setzen(e.text1, e.text2, e.x, e.y, 1, -1, ziel);
        const double jetzt = platform::Timer();
        if (jetzt - letzte > 1) {
            platform::DoEvents();
            letzte = platform::Timer();
            if (app::jobs().job_abbruch != 0) break;
        }
    }
    if (fenster) fenster->set_font_bold(false);
}

} // namespace draw
