// The map background: the back buffer karte_b of the drawing area is composed from the web
// map or from the calibrated scans of the map folder, brightened once and handed to the
// window as its background picture; tracks, routes and waypoints are drawn on top of it.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/karte_cal.h"
#include "draw/karten_wahl.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "engine/durchgang.h"
#include "engine/web_karte.h"
#include "platform/bild_flaeche.h"
#include "platform/boxes.h"
#include "platform/events.h"

namespace engine {

namespace {

// The half-second pause before a map is drawn, on the monotonic clock, with pending events
// running; true when the pass must end.
bool pause(Durchgang& d) {
    const double t = platform::Timer();
    while (platform::Timer() < t + 0.5) {
        if (nachgeben(d)) return true;
        platform::Sleep(10);
    }
    return false;
}

bool fehlt(const std::string& image) {
    if (image.empty()) return true;
    const std::string n = app::file_name(image);
    const size_t p = n.rfind('.');
    return p != std::string::npos && n.substr(p) == ".cal";
}

// The scanned maps: the best maps of the folder or the current map, each placed by its
// calibration, cropped, clipped to the drawing area, painted into kb and, when printing, on
// the printer. abschluss false: nothing was composed (no map for the view).
Schritt karten_zeichnen(Durchgang& d, platform::Zeichenflaeche& kb, bool& abschluss) {
    auto& z = app::state().zeich_einst;
    auto& st = z.zeich_st;
    auto& an = draw::ansicht();
    auto& kal = draw::kalibrierung();
    auto& zn = draw::state().zeichnung;
    auto& bilder = draw::karten_bilder();
    const bool k_best = st.zeigen_k_best.value == 1;
    const bool k_best4 = st.zeigen_k_best4.value == 1;
    abschluss = true;

    // The maps: the best of the folder for the view, or the current map alone.
    if (k_best) {
        app::op_anz(app::res_txt(4985));
        if (nachgeben(d)) return Schritt::abschluss;
        draw::karten_wahl(true);
        if (an.karten_max < 0) {
            d.hinweis_text = app::res_txt(4911);
            an.karten[0].rotation = 0;
            an.karten[0].stretch = 1;
            an.karten[0].shear = 0;
            abschluss = false;
            return Schritt::weiter;
        }
    } else {
        an.karten_max = 0;
        an.karten.resize(1);
    }
    bilder.karte_cache_max = z.k_max > 2 ? static_cast<int16_t>(z.k_max - 1) : int16_t{1};
    app::best4_caption_setzen(bilder.karte_cache_max + 1);
    int16_t n = std::min(an.karten_max, bilder.karte_cache_max);
    if (!(k_best && k_best4)) n = 0;

    const float fb = zn.feld_breite, fh = zn.feld_hoehe;
    auto& treffer = zn.pixel_treffer;
    for (int16_t ka = an.karten_max; ka >= 0; --ka) {
        draw::karte_rec* m = &an.karten[static_cast<size_t>(ka)];
        if (k_best) {
            kal.karte_datei = m->image;
            kal.cal_datei = m->cal_file;
        }
        float s = 0;
        if (zn.karte_status == 3) {
            if (ka == an.karten_max && an.karten_max > 0) {
                if (z.cal_modus <= 0) draw::karte_cal_lesen(an.karten[0].cal_file, 0);
                draw::cal_set(kal.cal_punkt[0], kal.cal_punkt[1], s, 0);
            }
            if (z.cal_modus <= 0) draw::karte_cal_lesen(m->cal_file, ka);
            if (k_best) {
                st.karte_titel2 = app::file_dir(m->image);
                st.karte_titel3 = app::file_name(m->image) + "  " + m->title;
            }
            draw::cal_set(kal.cal_punkt[0], kal.cal_punkt[1], s, ka);
        }
        draw::calp_rec arbeit[2] = {kal.cal_punkt[0], kal.cal_punkt[1]};

        // Neighbouring maps agree with map 0 in the middle of the drawing.
        m->off_x = 0;
        m->off_y = 0;
        if (ka > 0 && z.best_karte_opt[1] == 0) {
            geo::pos_rec p;
            draw::xy_to_wgs(zn.innen_breite / 2, zn.innen_hoehe / 2, p, 0);
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            draw::wgs_to_screen(p, x0, y0, 0);
            draw::wgs_to_screen(p, x1, y1, ka);
            m->off_x = x0 - x1;
            m->off_y = y0 - y1;
        }
        float x00 = 0, y00 = 0, xWH = 0, yWH = 0;
        auto ecken = [&] {
            draw::wgs_to_screen(m->pos00, x00, y00, ka);
            draw::wgs_to_screen(m->posWH, xWH, yWH, ka);
        };
        ecken();

        if (zn.karte_status == 3) {
            if (x00 == xWH || y00 == yWH) {
                platform::MsgBox(app::res_txt(5000), platform::vbCritical);
                return Schritt::abschluss;
            }
            float sx[2], sy[2];
            bool da = true;
            for (int i = 0; i < 2; ++i) {
                sx[i] = sy[i] = draw::nicht_zeichenbar;
                draw::wgs_to_screen(arbeit[i].pos, sx[i], sy[i], ka);
                da = da && sx[i] != draw::nicht_zeichenbar && sy[i] != draw::nicht_zeichenbar;
            }
            if (da) {
                bool gleich = true;
                double px[2], py[2];
                for (int i = 0; i < 2; ++i) {
                    px[i] = platform::round_half_even((sx[i] - x00) * m->width / (xWH - x00));
                    py[i] = platform::round_half_even((sy[i] - y00) * m->height / (yWH - y00));
                    gleich = gleich && px[i] == platform::round_half_even(arbeit[i].x) &&
                             py[i] == platform::round_half_even(arbeit[i].y);
                }
                if (!gleich) {
                    // One correction: the working points are moved by what the drawing
                    // missed, the map calibrated anew for this pass.
                    for (int i = 0; i < 2; ++i) {
                        arbeit[i].x = 2 * arbeit[i].x - px[i];
                        arbeit[i].y = 2 * arbeit[i].y - py[i];
                    }
                    draw::cal_set(arbeit[0], arbeit[1], s, ka);
                    ecken();
                }
            }
        }
        m->scr_x00 = x00;
        m->scr_xWH = xWH;
        m->scr_y00 = y00;
        m->scr_yWH = yWH;

        // From here a failing step of this map is skipped.
        try {
            if (m->width <= 0 || m->height <= 0) continue;
            // The source rectangle in picture pixels (y down from the picture's top).
            double srcX = 0, srcY = 0, srcW = m->width, srcH = m->height;
            if (k_best && k_best4) {
                const double W = m->width, H = m->height;
                const double L = m->border[2], R = m->border[0] != 0 ? m->border[0] : W;
                const double B = m->border[1], T = m->border[3] != 0 ? m->border[3] : H;
                x00 = static_cast<float>(m->scr_x00 + (m->scr_xWH - m->scr_x00) * L / W);
                xWH = static_cast<float>(m->scr_x00 + (m->scr_xWH - m->scr_x00) * R / W);
                yWH = static_cast<float>(m->scr_yWH + (m->scr_y00 - m->scr_yWH) * (1 - T / H));
                y00 = static_cast<float>(m->scr_yWH + (m->scr_y00 - m->scr_yWH) * (1 - B / H));
                srcX = L;
                srcW = R - L;
                srcY = H - T;
                srcH = T - B;
            }
            // Mirrored corners (a calibration with a negative stretch) are put in order and
            // the picture is mirrored with them, so that clipping and painting work on a
            // proper rectangle.
            const bool spiegel_x = xWH < x00, spiegel_y = y00 < yWH;
            if (spiegel_x) {
                std::swap(x00, xWH);
                srcX = m->width - srcX - srcW;
            }
            if (spiegel_y) {
                std::swap(y00, yWH);
                srcY = m->height - srcY - srcH;
            }
            if (x00 < 0) {
                srcX -= x00 / (xWH - x00) * srcW;
                srcW = srcW * xWH / (xWH - x00);
                x00 = 0;
            }
            if (xWH > fb) {
                srcW = (fb - x00) * srcW / (xWH - x00);
                xWH = fb;
            }
            if (yWH < 0) {
                srcY -= yWH / (y00 - yWH) * srcH;
                srcH = srcH * y00 / (y00 - yWH);
                yWH = 0;
            }
            if (y00 > fh) {
                srcH = (fh - yWH) * srcH / (y00 - yWH);
                y00 = fh;
            }
            if (xWH <= 0 || x00 >= fb || y00 <= 0 || yWH >= fh) continue;

            // Layer 2 of the hit map: which map lies in each cell (-1 only outlined).
            const int32_t v = ka > n ? -1 : ka + 1;
            const int32_t xa = static_cast<int32_t>(std::nearbyint(std::max(x00, 0.0f)));
            const int32_t xe = static_cast<int32_t>(std::nearbyint(std::min(xWH, fb)));
            const int32_t ya = static_cast<int32_t>(std::nearbyint(std::max(yWH, 0.0f)));
            const int32_t ye = static_cast<int32_t>(std::nearbyint(std::min(y00, fh)));
            for (int32_t x = xa; x <= xe; ++x)
                for (int32_t y = ya; y <= ye; ++y)
                    if (treffer.innen(x, y, 2)) treffer.at(x, y, 2) = v;

            if (ka > n || z.cal_modus == 2) {
                kb.line(x00 + 0.5f, yWH + 0.5f, xWH - 0.5f, y00 - 0.5f, {}, platform::LinienArt::box);
                continue;
            }
            kb.fill_box(x00 + 0.5f, yWH + 0.5f, xWH - 0.5f, y00 - 0.5f, 0xC0C0C0);
            app::op_anz(app::res_txt(4900, ka + 1));
            if (nachgeben(d)) return Schritt::abschluss;

            // A picture that is not there or cannot be read: the grey placeholder with its note.
            const int16_t hell = d.ziel != 0 ? st.Hell.value : int16_t{0};
            const int16_t k = fehlt(m->image) ? int16_t{-1} : draw::karte_lesen(m->image, hell);
            if (k < 0) {
                kb.CurrentX = x00 + 0.5f;
                kb.CurrentY = yWH;
                kb.print("map file missing");
                d.inhalt_flags |= 1;
                continue;
            }
            QImage& geladen = draw::karte_bild(k);
            if (d.ziel != 0 && st.Hell.value != 0 && bilder.karte_hell[static_cast<size_t>(k)] != st.Hell.value) {
                app::op_anz(app::res_txt(4901));
                platform::adjustBrightness(geladen, st.Hell.value * 25);
                bilder.karte_hell[static_cast<size_t>(k)] = st.Hell.value;
            }
            const QImage gespiegelt = spiegel_x || spiegel_y ? geladen.mirrored(spiegel_x, spiegel_y) : QImage();
            const QImage& bild = spiegel_x || spiegel_y ? gespiegelt : geladen;
            if (bild.width() != m->width || bild.height() != m->height) {
                if (zn.karte_status == 3 && !kal.cal_neu)
                    platform::MsgBox(app::res_txt(4790, app::file_name(m->cal_file)), platform::vbCritical);
                // The source rectangle follows the picture's real size.
                const double fx = static_cast<double>(bild.width()) / m->width;
                const double fy = static_cast<double>(bild.height()) / m->height;
                srcX *= fx, srcW *= fx, srcY *= fy, srcH *= fy;
                m->width = bild.width();
                m->height = bild.height();
            }
            app::op_anz(app::res_txt(4990, ka + 1));
            if (pause(d)) return Schritt::abschluss;

            const bool weich = st.weich.value == 1;
            kb.paint_picture(bild, x00, yWH, xWH - x00, y00 - yWH, srcX, srcY, srcW, srcH, weich);
            kb.refresh();
            if (d.ziel == 1) {
                app::op_anz(app::res_txt(4995, ka + 1));
                if (nachgeben(d)) return Schritt::abschluss;
                d.drucker().paint_picture(bild, x00, yWH, xWH - x00, y00 - yWH, srcX, srcY, srcW, srcH, weich);
            }
            d.inhalt_flags |= 1;
        } catch (const std::exception&) {
            // The failing step is skipped; the grey placeholder stays.
        }
    }
    return Schritt::weiter;
}

} // namespace

Schritt hintergrund_zeichnen(Durchgang& d) {
    auto& z = app::state().zeich_einst;
    auto& zn = draw::state().zeichnung;
    platform::Zeichenflaeche& fenster = d.fenster();

    // The back buffer: the drawing area in sheet millimetres at the window's resolution.
    double fx = fenster.faktor_x(), fy = fenster.faktor_y();
    if (!(fx > 0) || !(fy > 0)) fx = fy = 4;
    const int bw = std::max(1, static_cast<int>(std::lround(zn.feld_breite * fx)));
    const int bh = std::max(1, static_cast<int>(std::lround(zn.feld_hoehe * fy)));
    platform::BildFlaeche kb(bw, bh, fenster.dpi_x());
    kb.set_scale(0, 0, zn.feld_breite, zn.feld_hoehe);
    kb.set_font_name(fenster.font_name());
    kb.set_font_size(fenster.font_size());
    kb.cls();
    z.zeich.karte_b_visible = true;

    bool abschluss = true;
    Schritt s = Schritt::weiter;
    if (z.web_modus <= 0) {
        s = karten_zeichnen(d, kb, abschluss);
    } else {
        s = web_karte_zeichnen(d);
        const QImage& web = draw::karten_bilder().karte_b;
        if (!web.isNull())
            kb.paint_picture(web, 0, 0, zn.feld_breite, zn.feld_hoehe, 0, 0, web.width(), web.height(), false);
    }
    if (s == Schritt::weiter && abschluss) {
        QImage bild = kb.bild();
        const int16_t hell = z.zeich_st.Hell.value;
        if (hell != 0 && d.ziel == 0) {
            if (z.cal_modus != 2) app::op_anz(app::res_txt(4901));
            platform::adjustBrightness(bild, hell * 25);
        }
        draw::karten_bilder().karte_b = bild;
        if (auto* b = dynamic_cast<platform::BildFlaeche*>(&fenster))
            b->set_picture(bild);
        else
            fenster.paint_picture(bild, 0, 0, zn.feld_breite, zn.feld_hoehe, 0, 0, bild.width(), bild.height(), false);
        zn.blink_objekte = -1;
    }
    z.zeich.karte_b_visible = false;
    return s;
}

} // namespace engine
