#include "draw/diagramm.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/point_values.h"
#include "draw/rotated_labels.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

constexpr int32_t blau = 0xFF0000;
constexpr int32_t weiss = 0xFFFFFF;
constexpr int txt_kurve = 5175;
constexpr int txt_werte = 5176;
constexpr int txt_keine_laenge = 4540;
constexpr int txt_kein_puls = 6499;
constexpr int txt_keine_zeiten = 6500;
constexpr int txt_keine_hoehen = 6501;
constexpr int txt_kein_diagramm = 6502;
// The width and height of the drawing window's scroll bars in pixels, as the sheet step
// reserves them.
constexpr float rollbalken_px = 17;
constexpr double erdradius = 6378137.0;

bool hat_wert(float v) { return v > kein_wert; }

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }

std::string trim(const std::string& s) { return platform::Trim(s); }

// The y quantity's unit text and its maximum as text (the top label).
std::string einheit_text(int16_t art) {
    const app::AppState& a = app::state();
    switch (art) {
    case 1: return a.einheit_speed_text;
    case 2: return a.einheit_hoehe_text;
    case 3: return a.einheit_hoehe_text + "/min";
    case 4: return "%";
    default: return std::string();
    }
}

std::string maximum_text(int16_t art, float ymax) {
    if (art == 2 || art == 5) return trim(platform::Format(ymax, "0"));
    return trim(app::format_dec(ymax, 20));
}

// The state of one call.
struct Lauf {
    int16_t ziel = 0;
    platform::Zeichenflaeche* f = nullptr;  // the window
    print::Drucker* d = nullptr;            // the printer while printing
    bool farbig = false;                    // the printout is in colour
    int16_t x_art = 0, y_art = 0;
    int32_t erster = 0, letzter = -1;
    float ymin = 60000, ymax = -60000;
    bool oben_gegeben = false;
    float h0 = 0, ht = 0;
    float y0 = 0;
    // The clock-time marks.
    int32_t zeit_s = 0;
    int32_t marke_zeit = 0;
    bool erste_marke = false;
    float marke_x_letzt = -1e30f;
    // What the call began with: a yield after which these differ ends it.
    int32_t trackp_max = -1, wayp_max = -1;
    // The filled columns on paper (printed style below 2), for the grid lines there.
    struct Spalte {
        float x1, x2, y_a, y_b;
        uint32_t farbe;
    };
    std::vector<Spalte> papier_spalten;

    platform::Zeichenflaeche& text_ziel() const { return ziel == 1 ? static_cast<platform::Zeichenflaeche&>(*d) : *f; }
    float breite(const std::string& t) const { return text_ziel().text_width(t); }
};

// Lets events run; true when the call must end (an abort, or the points changed).
bool nachgeben(const Lauf& l) {
    platform::DoEvents();
    return app::jobs().job_abbruch != 0 || state().trackp_max != l.trackp_max ||
           model::state().wayp_max != l.wayp_max;
}

// The blue of the curve on the window and, on a colour printout, on the printer.
void blau_setzen(Lauf& l) {
    l.f->set_fore_color(blau);
    if (l.ziel == 1 && l.farbig) {
        l.d->set_fore_color(blau);
        print::state().druck_farbe = blau;
    }
}

// A tick below the axis at x: on the window in its colour, on the printer in druck_farbe.
void strich(Lauf& l, float x) {
    const float unten = state().zeichnung.diag_y_unten;
    l.f->line(x, unten, x, unten + l.h0);
    if (l.ziel == 1) l.d->line(x, unten, x, unten + l.h0, static_cast<uint32_t>(print::state().druck_farbe));
}

bool legende(Lauf& l, const std::string& text, float x, float y, int16_t achse) {
    int16_t z = l.ziel;
    return print::druck_legende(trim(text), x, y, z, achse);
}

void textbox(Lauf& l, const std::string& text, float x, float y) {
    int16_t z = l.ziel;
    print::druck_textbox(trim(text), x, y, z, weiss, false);
}

std::string uhrzeit(int32_t t) { return platform::FormatDate(app::time_to_local(t), "hh:mm"); }

// The top label, the x ticks with their labels, the end label and the x unit.
void x_achse(Lauf& l) {
    const Zeichnung& zn = state().zeichnung;
    const float links = zn.diag_x_links, rechts = zn.diag_x_rechts, unten = zn.diag_y_unten;
    const float len = static_cast<float>(zn.diag_x_summe);

    // The top label: the maximum ends one unit left of the axis, the unit reaches into the
    // band; with a user-given upper limit only the unit, right-aligned against the axis.
    const std::string einheit = trim(einheit_text(l.y_art));
    std::string oben;
    float x = 0;
    if (l.oben_gegeben) {
        oben = einheit;
        x = links - l.breite(einheit) - 1;
    } else {
        const std::string m = maximum_text(l.y_art, l.ymax);
        oben = trim(m + "  " + einheit);
        x = links - l.breite(m) - 1;
    }
    textbox(l, oben, x, zn.diag_y_oben - l.ht - 0.5f);

    int stellen = 0;
    const double s = l.x_art == 1 ? weg_schritt(len, stellen) : static_cast<double>(zeit_schritt(len));
    l.zeit_s = zeit_schritt(len);
    if (l.x_art == 1 || l.x_art == 2) {
        const float schritt = static_cast<float>(s);
        const std::string muster = stellen == 0 ? "0" : "0." + std::string(static_cast<size_t>(stellen), '0');
        int n = 0;
        for (float v = 0; v <= len && n < 10000; v += schritt, ++n) {
            std::string t = l.x_art == 1 ? platform::Format(v, muster)
                                         : app::duration_text(platform::CLng(v), false);
            if (!t.empty() && (t.back() == '.' || t.back() == ',')) t.pop_back();
            const float xt = links + (rechts - links) * v / len;
            if (legende(l, t, xt, unten, 0)) strich(l, xt);
            if (v + schritt == v) break;
        }
    }
    std::string ende;
    if (l.x_art == 1) ende = app::format_dec(len, 20);
    else if (l.x_art == 2) ende = app::duration_text(platform::CLng(len), false);
    else ende = uhrzeit(state().trackp[static_cast<size_t>(l.letzter)].time);
    if (legende(l, ende, rechts + 1, unten, 0)) strich(l, rechts);
    textbox(l, l.x_art == 1 ? app::state().einheit_dist_text : std::string("hh:mm"), rechts + 1, unten - l.h0);
}

// The clock-time mark that falls due at point i.
void uhr_marke(Lauf& l, int32_t i) {
    const std::vector<trackp_rec>& tp = state().trackp;
    const trackp_rec& p = tp[static_cast<size_t>(i)];
    const int32_t s = l.zeit_s;
    if (app::has_time(p.time) && l.marke_zeit == 0) {
        l.marke_zeit = static_cast<int32_t>(s * std::floor(static_cast<double>(p.time) / s));
        l.erste_marke = true;
    }
    if (l.marke_zeit == 0 || !(p.time >= l.marke_zeit)) return;
    float x = state().zeichnung.diag_x_links;
    if (i != l.erster) {
        const trackp_rec& v = tp[static_cast<size_t>(i) - 1];
        const double dt = static_cast<double>(p.time) - v.time;
        // Two points with the same time: the mark stands at the point itself.
        if (dt == 0) x = p.diag_x;
        else
            x = static_cast<float>((p.diag_x * (static_cast<double>(l.marke_zeit) - v.time) -
                                    v.diag_x * (static_cast<double>(l.marke_zeit) - p.time)) / dt);
    }
    if (x > l.marke_x_letzt) {
        const std::string t = uhrzeit(l.erste_marke ? p.time : l.marke_zeit);
        if (legende(l, t, x + 1, state().zeichnung.diag_y_unten, 0)) strich(l, x);
        l.marke_x_letzt = x;
    }
    l.marke_zeit += s;
    l.erste_marke = false;
}

// A grid line at y on paper. Paper has no not-xor pen: the line is painted piece by piece in
// the colour the screen's pen gives over what lies below, the pen colour over white and the
// inverse of the pen's exclusive or with the column's colour across a filled column (white
// across the blue ones), so that it shows across the columns as on the screen.
void papier_gitterlinie(Lauf& l, float y, uint32_t stift) {
    const Zeichnung& zn = state().zeichnung;
    auto ueber = [stift](uint32_t grund) { return ~(stift ^ grund) & 0xFFFFFFu; };
    const uint32_t auf_weiss = ueber(0xFFFFFF);
    // The line in runs of one colour: from von on in farbe, up to bis.
    float von = zn.diag_x_links, bis = zn.diag_x_links;
    uint32_t farbe = auf_weiss;
    auto lauf = [&](float a, float b, uint32_t c) {
        if (c != farbe) {
            if (bis > von) l.d->line(von, y, bis, y, farbe);
            von = std::max(a, bis);
            farbe = c;
        }
        bis = std::max(bis, b);
    };
    auto weiter = [&](float a, float b, uint32_t c) {
        if (b <= a) return;
        if (a > bis) lauf(bis, a, auf_weiss);
        lauf(a, b, c);
    };
    for (const Lauf::Spalte& s : l.papier_spalten) {
        const float a = std::max(std::min(s.x1, s.x2), bis), b = std::max(s.x1, s.x2);
        const bool innen = y >= std::min(s.y_a, s.y_b) && y <= std::max(s.y_a, s.y_b);
        weiter(a, b, innen ? ueber(s.farbe) : auf_weiss);
    }
    weiter(bis, zn.diag_x_rechts, auf_weiss);
    if (bis > von) l.d->line(von, y, bis, y, farbe);
}

// The y grid with its labels, then the frame.
void y_achse(Lauf& l) {
    const Zeichnung& zn = state().zeichnung;
    const float links = zn.diag_x_links, rechts = zn.diag_x_rechts;
    const float oben = zn.diag_y_oben, unten = zn.diag_y_unten;
    platform::Zeichenflaeche& f = *l.f;
    f.set_fore_color(blau);
    f.draw_width = 1;
    f.draw_mode = platform::mode_not_xor_pen;
    if (l.ziel == 1) {
        l.d->draw_mode = platform::mode_not_xor_pen;
        l.d->draw_width = 1;
        if (l.farbig) {
            l.d->set_fore_color(blau);
            print::state().druck_farbe = blau;
        }
    }
    const float r = l.ymax - l.ymin;
    const char* muster = r < 2 ? "0.0" : "0";
    std::string t = trim(platform::Format(l.ymin, muster));
    legende(l, t, links - l.breite(t) - 1, unten - l.ht / 2, -1);

    const float g = gitter_schritt(r);
    // The greatest multiple of g below ymin.
    float v = static_cast<float>(g * (std::ceil(static_cast<double>(l.ymin) / g) - 1));
    for (int n = 0; v <= l.ymax && n < 10000; ++n) {
        if (v > l.ymin) {
            const float y = unten + (oben - unten) * (v - l.ymin) / (l.ymax - l.ymin);
            f.line(links, y, rechts, y);
            if (l.ziel == 1) papier_gitterlinie(l, y, static_cast<uint32_t>(print::state().druck_farbe));
            t = trim(platform::Format(v, muster));
            legende(l, t, links - l.breite(t) - 1, y - l.ht / 2, -1);
        }
        if (v + g == v) break;
        v += g;
    }
    f.draw_mode = platform::mode_copy_pen;
    if (l.ziel == 1) l.d->draw_mode = platform::mode_copy_pen;

    const int16_t stil = f.fill_style;
    f.fill_style = platform::fill_transparent;
    f.line(links, unten, rechts, oben, {}, platform::LinienArt::box);
    f.fill_style = stil;
    if (l.ziel == 1) {
        const int16_t ds = l.d->fill_style;
        l.d->fill_style = platform::fill_transparent;
        l.d->line(links, unten, rechts, oben, static_cast<uint32_t>(print::state().druck_farbe),
                  platform::LinienArt::box);
        l.d->fill_style = ds;
    }
}

// The band cleared to white from the field's lower edge to the bottom of the surface.
void band_leeren(platform::Zeichenflaeche& s) {
    s.line(0, state().zeichnung.feld_hoehe, s.scale_width(), s.scale_height(), static_cast<uint32_t>(weiss),
           platform::LinienArt::vollbox);
}

// The texts of a diagram that has no value range or no x length (window only).
void keine_daten(Lauf& l) {
    const Zeichnung& zn = state().zeichnung;
    platform::Zeichenflaeche& f = *l.f;
    f.set_font_size(app::state().zeich_einst.font_size[0]);
    band_leeren(f);
    f.CurrentY = (zn.feld_hoehe + f.scale_height()) / 2;
    auto zeile = [&](int nr) {
        f.CurrentX = zn.rand_links;
        f.print(app::res_txt(nr));
    };
    zeile(txt_kein_diagramm);
    if (!(zn.diag_x_summe > 0)) zeile(txt_keine_laenge);
    if (!(l.ymax > l.ymin)) {
        switch (l.y_art) {
        case 1:
        case 3: zeile(txt_keine_zeiten); break;
        case 2:
        case 4: zeile(txt_keine_hoehen); break;
        case 5: zeile(txt_kein_puls); break;
        default: break;
        }
    }
}

// The charted value of point i, kein_wert when it has none.
float wert(int16_t art, int32_t i) {
    const trackp_rec& p = state().trackp[static_cast<size_t>(i)];
    bool ohne = false;
    float v = 0;
    switch (art) {
    case 1: v = trackp_wert_zahl(i, "", ohne); break;
    case 2:
        if (p.alt == alt_none) return kein_wert;
        return static_cast<float>(p.alt) / app::state().fakt_hoehe;
    case 3: v = trackp_wert_zahl(i, "V", ohne); break;
    case 4: v = trackp_wert_zahl(i, "S", ohne); break;
    case 5:
        if (p.pulse == pulse_none) return kein_wert;
        return static_cast<float>(p.pulse);
    default: return kein_wert;
    }
    return ohne ? kein_wert : v;
}

// Whether two points on the sphere lie nearer than (or farther than) a distance in the
// distance unit: the squared chord decides where it is clearly on one side, the distance
// itself only close to the limit.
struct Grenze {
    double sehne2 = 0;
    float d = 0;
    explicit Grenze(float distanz) : d(distanz) {
        const double s = 2 * std::sin(distanz * app::state().fakt_dist / (2 * erdradius));
        sehne2 = s * s;
    }
    static double sehne2_von(const geo::Kugelpunkt& a, const geo::Kugelpunkt& b) {
        const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz;
    }
    // -1 nearer, 1 farther, 0 at the limit (then the distance decides).
    int seite(const geo::Kugelpunkt& a, const geo::Kugelpunkt& b) const {
        const double c = sehne2_von(a, b);
        if (c < sehne2 * (1 - 1e-4)) return -1;
        if (c > sehne2 * (1 + 1e-4)) return 1;
        return 0;
    }
    bool naeher(const geo::Kugelpunkt& a, const geo::Kugelpunkt& b) const {
        const int s = seite(a, b);
        return s < 0 || (s == 0 && geo::dist_kugel(a, b) < d);
    }
    bool weiter(const geo::Kugelpunkt& a, const geo::Kugelpunkt& b) const {
        const int s = seite(a, b);
        return s > 0 || (s == 0 && geo::dist_kugel(a, b) > d);
    }
};

// The waypoints that the marks look at, sorted by latitude, with their points on the
// sphere: a track point only needs those within the mark distance in latitude.
struct Wegpunkte {
    struct Eintrag {
        int32_t lat;
        int32_t index;
        geo::Kugelpunkt k;
    };
    std::vector<Eintrag> nach_breite;
    std::vector<geo::Kugelpunkt> kugel; // by waypoint index
    std::vector<char> betrachtet;       // by waypoint index
    double fenster_semi = 0;            // the latitude window in semicircles
    Grenze nah{0.2f};                   // the mark distance

    void aufbauen(bool nur_markierte) {
        const model::ModelState& m = model::state();
        const size_t n = m.wayp_max >= 0 ? static_cast<size_t>(m.wayp_max) + 1 : 0;
        kugel.resize(n);
        betrachtet.assign(n, 1);
        for (size_t j = 0; j < n; ++j) {
            const model::wayp_rec& w = m.wayp[j];
            if (nur_markierte) betrachtet[j] = model::wp_lv_selected(static_cast<int32_t>(j)) ? 1 : 0;
            kugel[j] = geo::kugelpunkt(geo::pos_rec{w.lat, w.lon});
            if (betrachtet[j]) nach_breite.push_back({w.lat, static_cast<int32_t>(j), kugel[j]});
        }
        std::sort(nach_breite.begin(), nach_breite.end(),
                  [](const Eintrag& a, const Eintrag& b) { return a.lat < b.lat; });
        // 0.2 distance units as an angle, with room for rounding.
        nah = Grenze(0.2f);
        const double winkel = 0.2 * app::state().fakt_dist / erdradius;
        fenster_semi = winkel * 1.01 * 2147483648.0 / std::numbers::pi + 16;
    }

    // The first waypoint in list order nearer than 0.2 to the point, with its distance.
    int32_t erster_nah(int32_t lat, const geo::Kugelpunkt& p, float& d) const {
        const double lo = lat - fenster_semi, hi = lat + fenster_semi;
        auto it = std::lower_bound(nach_breite.begin(), nach_breite.end(), lo,
                                   [](const Eintrag& e, double v) { return e.lat < v; });
        int32_t best = -1;
        for (; it != nach_breite.end() && it->lat <= hi; ++it) {
            if (best >= 0 && it->index > best) continue;
            if (nah.seite(it->k, p) > 0) continue;
            const float dj = geo::dist_kugel(it->k, p);
            if (dj < 0.2) {
                best = it->index;
                d = dj;
            }
        }
        return best;
    }
};

// A vertical mark line over the band at x with its label.
void marke(Lauf& l, float x, const std::string& text, double winkel) {
    const Zeichnung& zn = state().zeichnung;
    l.f->draw_width = 1;
    if (l.ziel != 0) l.d->draw_width = 1;
    l.f->set_fore_color(blau);
    print::state().druck_farbe = 0;
    l.f->line(x, zn.diag_y_oben, x, zn.diag_y_unten);
    if (l.ziel == 1) l.d->line(x, zn.diag_y_oben, x, zn.diag_y_unten, static_cast<uint32_t>(blau));
    beschriftung_zeichnen(marke_kuerzen(text), x, zn.diag_y_oben, l.ziel, winkel);
}

// The columns on the window, joined where consecutive columns cover the same pixel columns
// in the same colour: with many points to a pixel the window gets one box per pixel column
// instead of box after box, with the same pixels. A box from corner to corner covers the
// pixels the window's box covers: from the first corner's pixel to the second's when the
// second lies right of (below) the first, else from one beyond the second to one before the
// first. A single column is drawn as it came.
class FensterSpalten {
public:
    explicit FensterSpalten(platform::Zeichenflaeche& f) : f_(f) {}
    ~FensterSpalten() { leeren(); }

    void spalte(float x1, float y1, float x2, float y2) {
        const int32_t farbe = f_.fore_color();
        long xa = 0, xb = 0, ya = 0, yb = 0;
        spanne(px_x(x1), px_x(x2), xa, xb);
        spanne(px_y(y1), px_y(y2), ya, yb);
        if (f_.draw_mode != platform::mode_copy_pen) {
            leeren();
            f_.line(x1, y1, x2, y2, {}, platform::LinienArt::vollbox);
            return;
        }
        if (xb < xa || yb < ya) return; // covers no pixel
        if (n_ > 0 && xa == xa_ && xb == xb_ && farbe == farbe_ && ya <= yb_ + 1 && yb >= ya_ - 1) {
            ya_ = std::min(ya_, ya);
            yb_ = std::max(yb_, yb);
            ++n_;
            return;
        }
        leeren();
        n_ = 1;
        x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
        xa_ = xa, xb_ = xb, ya_ = ya, yb_ = yb;
        farbe_ = farbe;
    }
    // Draws what is pending; every other figure on the window comes after it.
    void leeren() {
        if (n_ == 1) {
            f_.line(x1_, y1_, x2_, y2_, static_cast<uint32_t>(farbe_), platform::LinienArt::vollbox);
        } else if (n_ > 1) {
            f_.line(unit_x(xa_), unit_y(ya_), unit_x(xb_), unit_y(yb_), static_cast<uint32_t>(farbe_),
                    platform::LinienArt::vollbox);
        }
        n_ = 0;
    }

private:
    static void spanne(long a, long b, long& von, long& bis) {
        if (b >= a) von = a, bis = b;
        else von = b + 1, bis = a - 1;
    }
    long px_x(float x) const { return std::lround((x - f_.scale_left()) * f_.faktor_x()); }
    long px_y(float y) const { return std::lround((y - f_.scale_top()) * f_.faktor_y()); }
    float unit_x(long p) const { return static_cast<float>(f_.scale_left() + p / f_.faktor_x()); }
    float unit_y(long p) const { return static_cast<float>(f_.scale_top() + p / f_.faktor_y()); }

    platform::Zeichenflaeche& f_;
    int n_ = 0;
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    long xa_ = 0, xb_ = 0, ya_ = 0, yb_ = 0;
    int32_t farbe_ = 0;
};

// The printer's part of a column (see linie_zeich_druck).
void papier_spalte(float x1, float y1, float x2, float y2, float oben_vorher, int32_t farbe, bool verbinden) {
    print::Drucker& d = print::drucker();
    const int16_t stil = app::state().zeich_einst.font_size[17];
    const uint32_t c = static_cast<uint32_t>(farbe);
    if (stil < 2) {
        d.draw_width = 1;
        d.line(x1, y1, x2, y2, stil == 1 ? (c | 0xC0C0C0u) : c, platform::LinienArt::vollbox);
    }
    if (stil > 0) {
        d.draw_width = app::state().zeich_einst.font_size[15];
        d.line(x1, y2, x2, y2, c);
        if (verbinden) d.line(x1, oben_vorher, x1, y2, c);
    }
}

} // namespace

std::string marke_kuerzen(const std::string& text) {
    std::string t = platform::Trim(text);
    if (t.size() <= 10) return t;
    const size_t blank = t.substr(0, 10).rfind(' ');
    return blank == std::string::npos ? t.substr(0, 10) : t.substr(0, blank);
}

double weg_schritt(float l, int& stellen) {
    double s = std::pow(10.0, std::floor(std::log10(static_cast<double>(l))));
    const double q = l / s;
    if (q < 2) s /= 5;
    else if (q < 5) s /= 2;
    stellen = s >= 1 ? 0 : (s >= 0.1 ? 1 : 2);
    return s;
}

int32_t zeit_schritt(float l) {
    static constexpr std::pair<float, int32_t> tabelle[] = {
        {60, 10},      {300, 30},     {600, 60},      {1800, 120},    {3600, 300},
        {7200, 600},   {18000, 1800}, {36000, 3600},  {86400, 7200},  {172800, 14400},
    };
    for (const auto& [grenze, s] : tabelle)
        if (l < grenze) return s;
    return 86400;
}

float gitter_schritt(float r) {
    float g = static_cast<float>(std::pow(10.0, std::floor(std::log10(static_cast<double>(r)))));
    const float q = r / g;
    if (q < 2) g /= 2;
    else if (q > 5) g *= 2;
    return g;
}

double marken_winkel(int16_t ziel) {
    std::string s = app::ini_read("Main", "wpmark");
    const double fehlt = ziel != 0 ? 45 : 90;
    if (s.empty()) return fehlt;
    if (ziel != 0) app::get_token(s, ",");
    // An angle that is no number is the missing key's; one the value ends before is 0.
    return app::ini_posten(s, app::ZahlTyp::Zahl).value_or(fehlt);
}

void linie_zeich_druck(float x1, float y1, float x2, float y2, float oben_vorher, int16_t ziel, int32_t farbe,
                       bool verbinden) {
    if (platform::Zeichenflaeche* f = print::state().zeich) f->line(x1, y1, x2, y2, {}, platform::LinienArt::vollbox);
    if (ziel == 1) papier_spalte(x1, y1, x2, y2, oben_vorher, farbe, verbinden);
}

void diagramm_zeichnen(int16_t& ziel) {
    DrawState& ds = state();
    Zeichnung& zn = ds.zeichnung;
    if (zn.diag_y_art == 0) return;
    platform::Zeichenflaeche* fenster = print::state().zeich;
    if (!fenster) return;
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    app::ZeichStControls& p = panel();

    Lauf l;
    l.ziel = ziel;
    l.f = fenster;
    l.x_art = zn.diag_x_art;
    l.y_art = zn.diag_y_art;
    l.trackp_max = ds.trackp_max;
    l.wayp_max = model::state().wayp_max;
    if (ziel == 1) {
        l.d = &print::drucker();
        l.farbig = a.druck_sw;
    }
    platform::Zeichenflaeche& f = *fenster;

    app::job_windows().op_cls();
    app::op_anz(app::res_txt(txt_werte));
    app::job_windows().op_refresh();
    if (nachgeben(l)) return;

    l.h0 = f.text_height("0");

    // The plot rectangle.
    const float sw = f.scale_width(), sh = f.scale_height();
    zn.diag_x_links = zn.rand_links;
    zn.diag_y_unten = sh - zn.rand_oben / 2;
    zn.diag_x_rechts = sw - zn.rand_links;
    zn.diag_y_oben = sh - zn.diag_hoehe + zn.rand_oben / 2;
    if (z.zeich_bedien & 1) {
        const float hx = rollbalken_px / zn.fenster_fakt_y, by = rollbalken_px / zn.fenster_fakt_x;
        zn.diag_y_unten -= hx;
        zn.diag_y_oben -= hx;
        zn.diag_x_rechts -= by;
    }

    const double winkel = marken_winkel(ziel);

    // The charted range.
    const bool zoom = a.mark_bis > 0 && a.mark_von >= 0 && p.zeigen_diag_zoom.value == 1;
    l.erster = zoom ? a.mark_von : 0;
    l.letzter = zoom ? std::min(a.mark_bis, ds.trackp_max) : ds.trackp_max;
    if (l.erster > l.letzter) l.letzter = l.erster - 1;

    const bool mit_pausen = p.zeigen_diag_p.value == 1;
    zn.diag_x_summe = 0;
    std::vector<trackp_rec>& tp = ds.trackp;
    const bool farbe_gerechnet = l.y_art == z.lfarbe_modus;
    geo::Kugelpunkt k_vorher{};
    for (int32_t i = l.erster; i <= l.letzter; ++i) {
        trackp_rec& pt = tp[static_cast<size_t>(i)];
        if (!farbe_gerechnet) pt.value = wert(l.y_art, i);
        const float v = pt.value;
        if (hat_wert(v)) {
            if (v > l.ymax) l.ymax = v;
            if (v < l.ymin) l.ymin = v;
        }
        geo::Kugelpunkt k{};
        if (l.x_art == 1) k = geo::kugelpunkt(geo::pos_rec{pt.lat, pt.lon});
        if (i > l.erster && (pt.seg_start == 0 || mit_pausen)) {
            if (l.x_art == 1) {
                zn.diag_x_summe += geo::dist_kugel(k, k_vorher);
            } else {
                const trackp_rec& pv = tp[static_cast<size_t>(i) - 1];
                if (app::has_time(pt.time) && app::has_time(pv.time))
                    zn.diag_x_summe += static_cast<double>(pt.time) - pv.time;
            }
        }
        k_vorher = k;
        pt.diag_x = static_cast<float>(zn.diag_x_summe);
    }

    // The user's limits.
    if (p.zeigen_diag_s.value == 1) {
        std::string s = p.zeigen_diag_sval;
        const std::string t1 = app::get_token(s, ",");
        const std::string t2 = app::get_token(s, ",");
        const std::string t3 = app::get_token(s, ",");
        if (platform::IsNumeric(t1)) l.ymin = static_cast<float>(platform::Val(t1));
        if (platform::IsNumeric(t2)) {
            l.ymax = static_cast<float>(platform::Val(t2));
            l.oben_gegeben = true;
        }
        if (!zoom) {
            if (l.x_art == 1 && platform::IsNumeric(t3)) {
                zn.diag_x_summe = platform::Val(t3);
            } else if (l.x_art == 2 && t3.find(':') != std::string::npos) {
                const size_t pos = t3.find(':');
                zn.diag_x_summe = platform::Val(t3.substr(0, pos)) * 3600 + platform::Val(t3.substr(pos + 1)) * 60;
            }
        }
    }

    if (!(l.ymax > l.ymin && zn.diag_x_summe > 0)) {
        keine_daten(l);
        f.refresh();
        return;
    }

    // Every point's place on the x axis.
    const float breite = zn.diag_x_rechts - zn.diag_x_links;
    for (int32_t i = 0; i <= ds.trackp_max; ++i) {
        trackp_rec& pt = tp[static_cast<size_t>(i)];
        if (i < l.erster || i > l.letzter) {
            pt.diag_x = -1;
            continue;
        }
        float x = static_cast<float>(zn.diag_x_links + breite * pt.diag_x / zn.diag_x_summe);
        pt.diag_x = std::clamp(x, zn.diag_x_links, zn.diag_x_rechts);
    }

    // The drawing's set-up.
    f.set_fore_color(blau);
    f.draw_width = 1;
    if (ziel == 1 && l.farbig) {
        l.d->set_fore_color(blau);
        print::state().druck_farbe = blau;
    }
    band_leeren(f);
    if (ziel == 1) band_leeren(*l.d);
    f.set_font_size(z.font_size[8]);
    if (!zn.zeich_font.empty()) f.set_font_name(zn.zeich_font);
    f.set_font_size(z.font_size[8]);
    if (ziel == 1) l.d->set_font_size(z.font_size[9]);
    l.ht = l.text_ziel().text_height("0");

    x_achse(l);

    app::job_windows().op_cls();
    app::op_anz(app::res_txt(txt_kurve));
    app::job_windows().op_refresh();
    if (nachgeben(l)) return;

    const float oben = zn.diag_y_oben, unten = zn.diag_y_unten;
    const float spanne = l.ymax - l.ymin;
    l.y0 = std::clamp(unten + (oben - unten) * (0 - l.ymin) / spanne, oben, unten);
    auto spalten_top = [&](float v) {
        v = std::clamp(v, l.ymin, l.ymax);
        return unten + (oben - unten) * (v - l.ymin) / spanne;
    };

    const bool wp_marken = p.zeigen_diag_w.value == 1;
    Wegpunkte wps;
    // The track points on the sphere, once: the look-ahead of every mark reuses them.
    std::vector<geo::Kugelpunkt> kugel_tp;
    const Grenze fern(0.5f);
    if (wp_marken) {
        wps.aufbauen(p.zeigen_diag_wm.value == 1);
        if (!wps.nach_breite.empty()) {
            kugel_tp.reserve(static_cast<size_t>(l.letzter - l.erster + 1));
            for (int32_t i = l.erster; i <= l.letzter; ++i) {
                const trackp_rec& q = tp[static_cast<size_t>(i)];
                kugel_tp.push_back(geo::kugelpunkt(geo::pos_rec{q.lat, q.lon}));
            }
        }
    }
    int32_t letzter_wp = -1;
    const bool text_marken = p.zeigen_diag_tt.value == 1;

    // One column, noted for the grid when it is filled on paper.
    const int16_t stil = z.font_size[17];
    FensterSpalten fenster_spalten(f);
    auto spalte = [&](float x1, float x2, float top, float top_vorher, int32_t farbe, bool verbinden) {
        fenster_spalten.spalte(x1, l.y0, x2, top);
        if (ziel != 1) return;
        papier_spalte(x1, l.y0, x2, top, top_vorher, farbe, verbinden);
        if (stil < 2) {
            const uint32_t c = static_cast<uint32_t>(farbe);
            l.papier_spalten.push_back({x1, x2, l.y0, top, stil == 1 ? (c | 0xC0C0C0u) : c});
        }
    };
    float prev_x = -1e30f, prev_y = -1e30f;
    double zeit = 0;
    for (int32_t i = l.erster; i <= l.letzter; ++i) {
        trackp_rec& pt = tp[static_cast<size_t>(i)];
        f.draw_width = 1;
        if (ziel != 0) l.d->draw_width = 1;
        blau_setzen(l);
        if (l.x_art == 3) {
            fenster_spalten.leeren();
            uhr_marke(l, i);
        }
        const bool mit_wert = hat_wert(pt.value);
        if (mit_wert && prev_x > -1e30f) {
            if (i > 0 && z.lfarbe_modus == 0) {
                const int32_t c = app::color_rgb(pt.colour);
                f.set_fore_color(c);
                if (ziel == 1 && l.farbig) {
                    l.d->set_fore_color(c);
                    print::state().druck_farbe = c;
                }
            }
            const int32_t druck_farbe = print::state().druck_farbe;
            const float y = spalten_top(pt.value);
            const float x = pt.diag_x;
            if (x - prev_x > 1 && l.y_art == 2 && !(pt.trk_start > 0)) {
                // Across a wide gap the altitude slopes in columns of about half a unit.
                const double n = platform::round_half_even((x - prev_x) / 0.5);
                const float dx = static_cast<float>((x - prev_x) / n);
                auto hoehe_bei = [&](float xx) { return prev_y + (y - prev_y) * (xx - prev_x) / (x - prev_x); };
                for (float xx = prev_x + dx; xx <= x + 0.001f; xx += dx)
                    spalte(xx - dx, xx, hoehe_bei(xx), hoehe_bei(xx - dx), druck_farbe, true);
            } else {
                spalte(prev_x, x, y, prev_y, druck_farbe, i > l.erster + 1);
            }
        }
        if (mit_wert) {
            prev_x = pt.diag_x;
            prev_y = spalten_top(pt.value);
        }

        if (wp_marken && !wps.nach_breite.empty()) {
            const geo::Kugelpunkt& k = kugel_tp[static_cast<size_t>(i - l.erster)];
            float d = 0;
            const int32_t j = wps.erster_nah(pt.lat, k, d);
            if (j < 0) {
                // Farther than 0.5 from the waypoint marked last: it may be marked again.
                if (letzter_wp >= 0 && fern.weiter(wps.kugel[static_cast<size_t>(letzter_wp)], k)) letzter_wp = -1;
            } else if (j != letzter_wp) {
                letzter_wp = j;
                // The track point nearest to the waypoint, looking ahead while the track
                // stays within 0.5 of it.
                int32_t best = i;
                float best_d = d;
                const geo::Kugelpunkt& kw = wps.kugel[static_cast<size_t>(j)];
                for (int32_t k2 = i + 1; k2 <= l.letzter; ++k2) {
                    const geo::Kugelpunkt& kq = kugel_tp[static_cast<size_t>(k2 - l.erster)];
                    if (fern.weiter(kw, kq)) break;
                    const float dq = geo::dist_kugel(kw, kq);
                    if (dq < best_d) {
                        best_d = dq;
                        best = k2;
                    }
                }
                const model::wayp_rec& w = model::state().wayp[static_cast<size_t>(j)];
                fenster_spalten.leeren();
                marke(l, tp[static_cast<size_t>(best)].diag_x, w.mode == 2 ? w.comment : w.name, winkel);
            }
        }
        if (text_marken && !pt.text.empty()) {
            fenster_spalten.leeren();
            marke(l, pt.diag_x, pt.text, winkel);
        }

        if (((i - l.erster) % 64 == 0 || i == l.letzter) && platform::Timer() - zeit > 1) {
            const float anteil = l.letzter == l.erster
                                     ? 1.0f
                                     : static_cast<float>(i - l.erster) / static_cast<float>(l.letzter - l.erster);
            fenster_spalten.leeren();
            app::op_balken(anteil);
            app::job_windows().op_refresh();
            if (nachgeben(l)) return;
            zeit = platform::Timer();
        }
    }
    fenster_spalten.leeren();

    y_achse(l);
    // The window shows the band (also when it was redrawn alone).
    f.refresh();
}

} // namespace draw
