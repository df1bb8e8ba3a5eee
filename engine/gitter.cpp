// The coordinate grid: lines of equal longitude and latitude, or easting and northing, in
// the position format of the main window, each line found from two parsed positions and
// stretched across the field (the parallels of the conic projection followed piece by
// piece), with the values at the bottom and left edges and the caption (format, zone,
// datum) written upwards in the caption column.
#include "engine/gitter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/projektion.h"
#include "draw/rotated_labels.h"
#include "draw/mark_bereich.h"
#include "draw/routen_zeichnen.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace engine {

// The rows run from coarse to fine and the first threshold below v gives the spacing; a density of
// 3 or more halves v and so reaches a finer row. At 1 : 25000 a metric grid of density 1 gets 1 /
// 1, that is 1 km. With density 3, v is 12500 and the row from 8000 gives 5 / 10, half a
// kilometre.
GitterSchritt gitter_schritt(double massstab, int16_t dichte, int16_t format_art) {
    const double v = dichte >= 3 ? massstab / 2 : massstab;
    GitterSchritt g;
    struct Zeile {
        double ab;
        int32_t s, u;
    };
    static constexpr Zeile zeilen[] = {{1600000, 100, 1}, {800000, 50, 1}, {400000, 20, 1}, {160000, 10, 1},
                                       {80000, 5, 1},     {40000, 2, 1},   {16000, 1, 1},   {8000, 5, 10},
                                       {4000, 2, 10},     {1600, 1, 10},   {800, 5, 100},   {400, 2, 100}};
    // Stays in force when v is 400 or less: 1 / 100, which is 10 m in a metric grid.
    g.s = 1;
    g.u = 100;
    for (const Zeile& z : zeilen) {
        if (v > z.ab) {
            g.s = z.s;
            g.u = z.u;
            break;
        }
    }
    // Half a degree cannot be written in minutes: one degree there.
    if (g.s == 50 && g.u == 1 && (format_art == 1 || format_art == 2)) g.s = 100;
    // From density 2 on a step of 2 is narrowed to 1: at 1 : 50000 the 2 km grid of density 1
    // becomes a 1 km grid.
    if (dichte >= 2 && g.s == 2) g.s = 1;
    // Degree grids go no finer than one hundredth of a degree or one minute, so a divided spacing
    // becomes 1 / 1 here.
    if (format_art >= 0 && g.u > 1) {
        g.s = 1;
        g.u = 1;
    }
    return g;
}

// Gives 1 for s = 1, 2 for 2, 5 and 10, and 3 for 20, 50 and 100. metrisch_start zeroes one digit
// fewer, so the start is a multiple of 1, 10 or 100 km and stepping by s from there meets round
// values.
int32_t gitter_stellen(int32_t s) {
    return static_cast<int32_t>(std::floor(std::log10(static_cast<double>(s)) + 1.9));
}

std::string grad_start(const std::string& text, int16_t format_art, bool breite) {
    const size_t p = text.find(format_art == 0 ? '.' : '\xB0');
    std::string t = p == std::string::npos ? text : text.substr(0, p + 1);
    const char westen = breite ? 'S' : 'W';
    // Western and southern values grow away from zero, so cutting the text moves it east or north,
    // into the view. One degree more puts the start back outside the edge: S33°20 is cut to S33°
    // and becomes S34°.
    if (!t.empty() && t[0] == westen)
        t = std::string(1, westen) + platform::Format(platform::Val(t.substr(1)) + 1, breite ? "00" : "000") + "\xB0";
    return t;
}

std::string metrisch_start(const std::string& text, int32_t n, int32_t u) {
    const size_t punkt = text.find('.');
    // 1-based position of the point; without one the last three digits are metres.
    const int32_t p = punkt != std::string::npos ? static_cast<int32_t>(punkt) + 1 : static_cast<int32_t>(text.size()) - 2;
    // The first p - n characters stay and n - 1 zeros fill up to the point: 693457 has p = 4, so n
    // = 2 keeps 69 and gives 690. A number too short for that leaves vorne at 0 and the text
    // starts with the zeros.
    const int32_t vorne = std::max(0, p - n);
    std::string t = text.substr(0, static_cast<size_t>(std::min<int32_t>(vorne, static_cast<int32_t>(text.size()))));
    t += std::string(static_cast<size_t>(std::max(0, n - 1)), '0') + ".";
    if (u >= 10) t += "0";
    if (u == 100) t += "0";
    return t;
}

namespace {

// The 1-based position of the point, less 1 for a leading minus.
int32_t punkt_stelle(const std::string& t) {
    const size_t p = t.find('.');
    int32_t s = p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
    if (!t.empty() && t[0] == '-') --s;
    return s;
}

} // namespace

std::string metrisch_weiter(const std::string& text, double schritt) {
    const int32_t p = punkt_stelle(text);
    // The sum is rounded to the grid's finest step (10 m) so that no binary remainder shows.
    const double wert = std::round((platform::Val(text) + schritt) * 100.0) / 100.0;
    std::string t = app::comma_to_point(platform::CStr(wert));
    // A whole number comes back without a point, but punkt_stelle and the label code count from
    // it.
    if (t.find('.') == std::string::npos) t += ".";
    // Puts back the leading zeros the number conversion dropped, until the point stands where it
    // stood; the Replace moves a zero set before the minus behind it. -04. plus 1 gives -3., then
    // 0-3. and at once -03. A sum that has gained a digit keeps its greater width.
    for (int guard = 0; punkt_stelle(t) < p && guard < 32; ++guard) {
        t = platform::Replace("0" + t, "0-", "-0");
    }
    return t;
}

std::string quadrat_label(const std::string& text) {
    const double wert = platform::Val(text);
    const size_t n = text.size();
    const std::string vorne = n >= 3 ? text.substr(0, n - 3) : std::string();
    const std::string hinten = n >= 3 ? text.substr(n - 3) : text;
    if (wert >= 100) return "+" + vorne + " " + hinten;
    // A negative value is counted upwards from the start of the square it lies in: -105. splits
    // into a = -1 and b = 5 and gives -2 95.
    if (wert < 0) {
        double a = vorne == "-" ? 0 : platform::Val(vorne);
        double b = platform::Val(hinten);
        // Exactly on a square's edge the remainder must come out as 0, not 100: -100. has a = -1
        // and b = 0, which become 0 and 100, and the result is -1 00. instead of -2 100.
        if (b == 0) {
            b = 100;
            a += 1;
        }
        b = 100 - b;
        a -= 1;
        return platform::Format(a, "0") + " " + platform::Format(b, "00") + ".";
    }
    return text;
}

namespace {

constexpr int txt_gitter = 5050;
constexpr int txt_zonen = 5060;
constexpr int txt_karten = 5065;
// Blue is the high byte of these colour values and red the low one, so 0xFFFF00 below is blue with
// green.
constexpr uint32_t blau = 0xFF0000;
constexpr uint32_t cyan = 0xFFFF00;
// Semicircles of 0.01 degree, one minute and one degree.
constexpr int32_t hundertstel = 119305;
constexpr int32_t minute = 198841;
constexpr int32_t grad = 11930465;
// No set of lines holds more than this many lines: a guard against a stepping that stalls.
constexpr int max_linien = 20000;

// The grid's position texts: every call formats in the zone the pass fixed for the view,
// so nothing called in between can move the grid into another zone.
struct Texte {
    // The local zone hides the member, so nothing this call does can change the zone that ein
    // parses with.
    void aus(const geo::pos_rec& p, std::string& x, std::string& y) const {
        draw::zone_setzen();
        std::string zone;
        geo::pos_text(p, zone, x, y, 1, -1);
    }
    geo::pos_rec ein(const std::string& x, const std::string& y) const {
        draw::zone_setzen();
        geo::pos_rec p;
        geo::koord_parse(zone, x, y, p, -1, -1);
        return p;
    }
    std::string zone;
};

bool quadrat_format(int16_t i) { return i == 4 || i == 8 || i == 9; }

// The grid step of a degree text: the coordinate of p moved on by one grid value and
// formatted; empty when it leaves the range of the semicircles.
std::string grad_weiter(const Texte& tx, geo::pos_rec p, bool breite, const GitterSchritt& g, int16_t art) {
    // Held in 64 bits so that a step past 180 degrees is caught by the range test below instead of
    // wrapping to the other sign.
    int64_t w = breite ? p.lat : p.lon;
    w += g.s < 100 ? static_cast<int64_t>(g.s) * (art == 0 ? hundertstel : minute) : grad;
    // The texts are cut, not rounded, and the step constants are rounded, so a value just short of
    // the next grid value would show the one before. A push of 20000 away from zero, about a tenth
    // of a minute, prevents this. It does not add up, since the next step starts from the position
    // parsed out of the cut text.
    w += w >= 0 ? 20000 : -20000;
    if (w > INT32_MAX || w < INT32_MIN) return std::string();
    (breite ? p.lat : p.lon) = static_cast<int32_t>(w);
    std::string x, y;
    tx.aus(p, x, y);
    const std::string& t = breite ? y : x;
    if (t.empty()) return std::string();
    return g.s < 100 ? t.substr(0, 7) : t.substr(0, 4) + "\xB0";
}

} // namespace

Schritt gitter_zeichnen(Durchgang& d) {
    const app::DrawSettings& z = app::state().zeich_einst;
    const std::array<int16_t, 22>& fs = z.font_size;
    geo::GeoState& g = geo::state();
    draw::Zeichnung& zn = draw::state().zeichnung;
    print::PrintState& pr = print::state();
    platform::Zeichenflaeche& f = d.fenster();
    const bool drucken = d.ziel == 1;

    // Set-up.
    app::op_anz(app::res_txt(txt_gitter));
    app::job_windows().op_refresh();
    if (app::jobs().job_abbruch != 0) return Schritt::abschluss;
    f.set_fore_color(static_cast<int32_t>(blau));
    if (drucken) d.drucker().set_font_size(fs[9]);

    const float fb = zn.feld_breite, fh = zn.feld_hoehe;
    geo::pos_rec ul, ol, ur, or_;
    draw::xy_to_wgs(0, fh, ul, 0);
    draw::xy_to_wgs(0, 0, ol, 0);
    draw::xy_to_wgs(fb, fh, ur, 0);
    draw::xy_to_wgs(fb, 0, or_, 0);
    // The lower of the two bottom corners and the more westerly of the two left ones, so that the
    // start does not fall inside the view when the meridians lean.
    geo::pos_rec pa{std::min(ul.lat, ur.lat), std::min(ul.lon, ol.lon)};
    geo::pos_rec pb{ur.lat, std::min(ur.lon, or_.lon)};

    Texte tx;
    tx.zone = draw::ansicht().zone_text;
    std::string x0, y0, xb, yb;
    tx.aus(pa, x0, y0);
    tx.aus(pb, xb, yb);
    // A corner without a text in the current format cannot be cut to a start value, so the grid
    // begins at box_min instead.
    if (x0.empty() || y0.empty()) {
        pa = g.box_min;
        tx.aus(pa, x0, y0);
    }

    const int16_t art = d.format_art;
    const GitterSchritt gs = gitter_schritt(zn.massstab, fs[16], art);
    const int32_t stellen = gitter_stellen(gs.s);
    if (art >= 0) {
        x0 = grad_start(x0, art, false);
        y0 = grad_start(y0, art, true);
    } else {
        x0 = metrisch_start(x0, stellen, gs.u);
        y0 = metrisch_start(y0, stellen, gs.u);
    }
    // Without druck_sw the printer lines take whatever druck_farbe already holds, as it is set
    // here only for this case.
    if (drucken && app::state().druck_sw) {
        pr.druck_farbe = static_cast<int32_t>(fs[18] != 0 ? blau : cyan);
        d.drucker().set_fore_color(pr.druck_farbe);
    }
    const int16_t index = g.posform;
    const double km = static_cast<double>(gs.s) / gs.u;
    auto label = [&](const std::string& t) { return quadrat_format(index) ? quadrat_label(t) : t; };
    // Measured with the font the surface has at the moment of the call; the printer's grid font is
    // therefore set before the first label is placed.
    auto hoehe_0 = [](platform::Zeichenflaeche& s) { return s.text_height("0"); };
    auto linie = [&](float x1, float y1, float x2, float y2) {
        f.line(x1, y1, x2, y2);
        if (drucken) d.drucker().line(x1, y1, x2, y2, static_cast<uint32_t>(pr.druck_farbe));
    };
    double zuletzt = platform::Timer();
    // Shared by both sets of lines. When it returns true the pass is left before the caption is
    // written, and spalte_x and spalte_y keep their old values.
    auto nachgeben_jetzt = [&] {
        if (platform::Timer() - zuletzt <= 1) return false;
        const bool ende = nachgeben(d);
        zuletzt = platform::Timer();
        return ende;
    };

    // Vertical lines, eastwards from the start text.
    float hoehe = draw::nicht_zeichenbar;
    {
        std::string xc = x0;
        float letztes_x = draw::nicht_zeichenbar;
        for (int linien = 0; linien < max_linien; ++linien) {
            const geo::pos_rec p1 = tx.ein(xc, y0), p2 = tx.ein(xc, yb);
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            draw::wgs_to_screen(p1, x1, y1, 0);
            draw::wgs_to_screen(p2, x2, y2, 0);
            // The lines have to advance to the right. One that does not, or has no place on the
            // screen, ends the set, which also stops a step that no longer changes the text.
            if (x1 == draw::nicht_zeichenbar || x1 <= letztes_x || x2 == draw::nicht_zeichenbar) break;
            letztes_x = x1;
            // The line ends one text height above the bottom edge to leave room for its value.
            const float c = fh - hoehe_0(f);
            // linie_clip_x stretches along its first coordinate; with x and y exchanged it serves
            // the upright lines.
            draw::linie_clip_x(y1, x1, y2, x2, c);
            // A leaning line can cross the field although this end lies beside it, so lines up to
            // one field width outside are drawn: with fb = 200, x1 from -200 to 400. Those further
            // left are only stepped over.
            if (x1 > 2 * fb) break;
            if (x1 >= -fb) {
                f.line(x1, y1, x2, y2);
                hoehe = fh - hoehe_0(f);
                if (drucken) {
                    d.drucker().line(x1, y1, x2, y2, static_cast<uint32_t>(pr.druck_farbe));
                    hoehe = fh - 2 * hoehe_0(d.drucker());
                }
                // Fresh copies for each label, so d.ziel keeps its value whatever the call does
                // with its arguments. The values along the bottom use reihe 0, those at the left
                // edge -1.
                int16_t ziel = d.ziel, reihe = 0;
                if (print::druck_legende(label(xc), x1 + 1, hoehe, ziel, reihe)) {
                    // Carries the line down beside its value, but only when druck_legende returned
                    // true.
                    f.line(x1, hoehe, x1, hoehe + hoehe_0(f));
                    if (drucken)
                        d.drucker().line(x1, hoehe, x1, hoehe + hoehe_0(d.drucker()),
                                         static_cast<uint32_t>(pr.druck_farbe));
                }
            }
            if (art >= 0) {
                xc = grad_weiter(tx, p1, false, gs, art);
                if (xc.empty()) break;
            } else {
                xc = metrisch_weiter(xc, km);
            }
            if (nachgeben_jetzt()) return Schritt::abschluss;
        }
    }

    // Horizontal lines, northwards from the start text.
    {
        std::string yc = y0;
        for (int linien = 0; linien < max_linien; ++linien) {
            const geo::pos_rec p1 = tx.ein(x0, yc), p2 = tx.ein(xb, yc);
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            draw::wgs_to_screen(p1, x1, y1, 0);
            draw::wgs_to_screen(p2, x2, y2, 0);
            if (y1 == draw::nicht_zeichenbar || y1 == hoehe || y2 == draw::nicht_zeichenbar) break;
            hoehe = y1;
            draw::linie_clip_x(x2, y2, x1, y1, fb);
            // y falls towards the north, so the set ends half a field height above the top; lines
            // more than half a height below the bottom are stepped over without drawing.
            if (y1 < -fh / 2) break;
            if (y1 <= 1.5f * fh) {
                if (g.proj_modus == 0) {
                    // The parallel of the conic projection is curved: pieces along it.
                    float h = -1;
                    geo::pos_rec q1 = p1;
                    for (int stueck = 0; stueck < 100000; ++stueck) {
                        // The limit lies 1.5 degrees below the largest 32-bit value and a piece is
                        // at most one degree long, so the addition below cannot overflow.
                        if (q1.lon > 2129587950) break;
                        geo::pos_rec q2 = q1;
                        // Hundredths of a degree serve in the minute formats too: this sets only
                        // the length of the pieces, which need not meet the upright grid lines.
                        q2.lon += gs.s < 100 ? gs.s * hundertstel : grad;
                        float a1 = 0, b1 = 0, a2 = 0, b2 = 0;
                        draw::wgs_to_screen(q1, a1, b1, 0);
                        draw::wgs_to_screen(q2, a2, b2, 0);
                        // The value stands one text height above the curve, taken at the first
                        // piece that ends to the right of the left edge.
                        if (h < 0 && a2 > 0) h = b2 - hoehe_0(drucken ? d.drucker() : f);
                        if (a1 > fb && a2 > fb) break;
                        // Pieces wholly left of the field are passed over; the one that crosses
                        // the right edge is still drawn before the loop ends.
                        if (!(a1 < 0 && a2 < 0)) linie(a1, b1, a2, b2);
                        q1.lon = q2.lon;
                        if (a2 > fb) break;
                    }
                    hoehe = h;
                } else {
                    f.line(x1, y1, x2, y2);
                    hoehe = y1 - hoehe_0(f);
                    if (drucken) {
                        d.drucker().line(x1, y1, x2, y2, static_cast<uint32_t>(pr.druck_farbe));
                        hoehe = y1 - hoehe_0(d.drucker());
                    }
                }
                int16_t ziel = d.ziel, reihe = -1;
                print::druck_legende(label(yc), 0, hoehe, ziel, reihe);
            }
            if (art >= 0) {
                yc = grad_weiter(tx, p1, true, gs, art);
                if (yc.empty()) break;
                // The one-degree grid stops short of 85 degrees north; the finer grids do not have
                // this limit.
                if (gs.s >= 100 && yc.substr(0, 4) == "N 85") break;
            } else {
                yc = metrisch_weiter(yc, km);
            }
            if (nachgeben_jetzt()) return Schritt::abschluss;
        }
    }

    // The caption: format, zone, datum, upwards from the bottom-left corner.
    const draw::Ansicht& an = draw::ansicht();
    std::string t;
    // Formats with an index below 3 get no name in the caption.
    if (index >= 3 && index < static_cast<int16_t>(g.posform_liste.size()))
        t = g.posform_liste[static_cast<size_t>(index)] + " ";
    const bool wechsel = an.zone_wechsel != 0;
    if (!an.zone_text.empty() || wechsel) {
        t += an.zone_text + " ";
        if (wechsel) t += app::res_txt(txt_zonen) + " ";
    }
    if (g.datum >= 0 && g.datum < static_cast<int16_t>(g.datum_liste.size()))
        t += g.datum_liste[static_cast<size_t>(g.datum)];
    const app::ZeichStControls& st = z.zeich_st;
    int32_t weitere = 0;
    // karten_max is the index of the last chosen map, so 0 is a single map and negative none; the
    // note is added only when further maps could be painted beside the first.
    if (st.zeigen_k.value == 1 && st.zeigen_k_best4.value == 1 && st.zeigen_k_best.value == 1)
        weitere = std::min<int32_t>(an.karten_max, draw::karten_bilder().karte_cache_max);
    if (weitere > 0) t += "   " + app::res_txt(txt_karten);
    f.set_font_size(fs[4]);
    if (drucken) d.drucker().set_font_size(fs[5]);
    // The trailing blanks keep the next entry of the column apart from this one.
    draw::beschriftung_zeichnen(t + "   ", d.spalte_x, d.spalte_y, d.ziel, 90);
    // The end of this text is the start of the next entry. On a printout the height comes from the
    // printer, whose caption font has its own size.
    d.spalte_x = f.CurrentX;
    d.spalte_y = drucken ? d.drucker().CurrentY : f.CurrentY;
    return Schritt::weiter;
}

} // namespace engine
