// A whole drawing pass offscreen over a few waypoints and a track: the window takes the
// sheet's proportions, the dotted frame lies around the inner area, the overview is centred
// and the caption gives the scale; at a fixed scale the sheet boundaries cross the drawing
// and the panel's sheet bars count the sheets. Checked on the picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdlib>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "draw/projektion_fixture.h"
#include "engine/blatt.h"
#include "engine/durchgang_fixture.h"
#include "engine/rahmen.h"
#include "engine/test_fenster.h"
#include "engine/zeichnen.h"
#include "model/list_rows.h"
#include "platform/bild_flaeche.h"
#include "platform/boxes.h"
#include "print/ausgabe.h"
#include "support/language_texts.h"

using namespace drawtest;

namespace {

class BlattBild : public enginetest::DurchgangTest {
protected:
    void SetUp() override {
        DurchgangTest::SetUp();
        auto& st = app::state().zeich_einst.zeich_st;
        st.zeigen_w.value = 1;
        st.gesamt_w.value = 1;
        st.zeigen_t.value = 1;
        st.gesamt_t.value = 1;
        // Waypoints and a track over about 10 x 3 km south of Munich.
        wegpunkt(48.00, 11.40);
        wegpunkt(48.02, 11.50);
        for (int i = 0; i <= 10; ++i) trackpunkt(48.01 + 0.001 * i, 11.41 + 0.01 * i);
    }
    // Pixel of a sheet position.
    QPoint px(float x_mm, float y_mm) const {
        const auto& z = draw::state().zeichnung;
        return QPoint(static_cast<int>(std::floor(x_mm * z.fenster_fakt_x)),
                      static_cast<int>(std::floor(y_mm * z.fenster_fakt_y)));
    }
    static bool cyan(QRgb c) { return qRed(c) < 60 && qGreen(c) > 200 && qBlue(c) > 200; }
    // Cyan pixels in the column of sheet x from y0 to y1 (mm), looking one pixel either side.
    int cyan_spalte(const QImage& b, float x, float y0, float y1) const {
        int n = 0;
        const QPoint a = px(x, y0), e = px(x, y1);
        for (int y = a.y(); y <= e.y(); ++y) {
            bool ja = false;
            for (int dx = -1; dx <= 1; ++dx)
                if (a.x() + dx >= 0 && a.x() + dx < b.width() && y >= 0 && y < b.height() && cyan(b.pixel(a.x() + dx, y)))
                    ja = true;
            n += ja;
        }
        return n;
    }
    int cyan_zeile(const QImage& b, float y, float x0, float x1) const {
        int n = 0;
        const QPoint a = px(x0, y), e = px(x1, y);
        for (int x = a.x(); x <= e.x(); ++x) {
            bool ja = false;
            for (int dy = -1; dy <= 1; ++dy)
                if (x >= 0 && x < b.width() && a.y() + dy >= 0 && a.y() + dy < b.height() && cyan(b.pixel(x, a.y() + dy)))
                    ja = true;
            n += ja;
        }
        return n;
    }
};

TEST_F(BlattBild, LandscapeOverviewFramedCentredAndCaptioned) {
    // A print scale larger than the overview's: no print sheets in the picture.
    app::state().zeich_einst.zeich_st.Massstab_feld = "1:100000";
    zeichnen();
    EXPECT_TRUE(boxes->asked.empty());
    // The window took the sheet's proportions: 900 wide, 900 x 197.4 / 278.9 high.
    EXPECT_EQ(bild.device_width(), 900);
    EXPECT_EQ(bild.device_height(), std::lround(900 * 197.4 / 278.9));
    const auto& z = draw::state().zeichnung;
    EXPECT_FLOAT_EQ(z.feld_breite, 278.9f);
    EXPECT_FLOAT_EQ(z.feld_hoehe, 197.4f);
    EXPECT_GT(z.rand_links, 3);
    EXPECT_GT(z.rand_oben, 3);
    EXPECT_FLOAT_EQ(z.innen_breite, std::nearbyint(z.feld_breite - 2 * z.rand_links));
    EXPECT_EQ(z.pixel_treffer.ub_x(), 279 + 2);
    // The caption gives the scale of the overview, rounded up to 500.
    EXPECT_EQ(static_cast<int32_t>(z.massstab) % 500, 0);
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, app::scale_text(static_cast<int32_t>(z.massstab)) + " - Pelmoro");
    EXPECT_EQ(print::state().zeichnung.massstab, static_cast<int32_t>(z.massstab));

    // The dotted cyan frame around the inner area: dotted, so about half of each edge.
    const QImage& b = bild.bild();
    const float rl = z.rand_links, ro = z.rand_oben, ib = z.innen_breite, ih = z.innen_hoehe;
    const int hoch = px(0, ro + ih).y() - px(0, ro).y();
    const int breit = px(rl + ib, 0).x() - px(rl, 0).x();
    for (float x : {rl, rl + ib}) {
        const int n = cyan_spalte(b, x, ro + 2, ro + ih - 2);
        EXPECT_GT(n, hoch / 4) << x;
        EXPECT_LT(n, hoch - 8) << "dotted, not solid";
    }
    for (float y : {z.feld_hoehe - ro - ih, z.feld_hoehe - ro}) EXPECT_GT(cyan_zeile(b, y, rl + 2, rl + ib - 2), breit / 4) << y;
    // Nothing cyan in the middle of the sheet (no sheet boundaries at this scale).
    EXPECT_EQ(cyan_zeile(b, z.feld_hoehe / 2, rl + 5, rl + ib - 5), 0);
    EXPECT_EQ(print::state().blatt_x.max, 0);
    EXPECT_EQ(print::state().blatt_y.max, 0);

    // Centred: the objects' box leaves equal room left and right (the width is the full one
    // or shared), and above and below.
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    const auto erweitern = [&](int32_t lat, int32_t lon) {
        float x = 0, y = 0;
        draw::wgs_to_screen(geo::pos_rec{lat, lon}, x, y, -1);
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    for (const auto& w : model::state().wayp) erweitern(w.lat, w.lon);
    for (const auto& p : draw::state().trackp) erweitern(p.lat, p.lon);
    const float links = xmin - rl, rechts = rl + ib - xmax, oben = ymin - ro, unten = z.feld_hoehe - ro - ymax;
    EXPECT_GE(links, -0.5);
    EXPECT_GE(oben, -0.5);
    EXPECT_NEAR(oben, unten, std::max(1.0f, 0.1f * ih));
    EXPECT_TRUE(std::min(links, rechts) < 1.0f || std::fabs(links - rechts) < 0.1f * ib) << links << " " << rechts;
    if (const char* ziel = std::getenv("PELMORO_TEST_PNG")) b.save(QString::fromLocal8Bit(ziel));
}

TEST_F(BlattBild, PortraitSheet) {
    app::state().zeich_einst.zeich_st.quer.value = 0;
    zeichnen();
    EXPECT_TRUE(boxes->asked.empty());
    // The window turned upright: 900 high, 900 x 197.4 / 278.9 wide.
    EXPECT_EQ(bild.device_height(), 900);
    EXPECT_EQ(bild.device_width(), std::lround(900 * 197.4 / 278.9));
    const auto& z = draw::state().zeichnung;
    EXPECT_FLOAT_EQ(z.feld_breite, 197.4f);
    EXPECT_FLOAT_EQ(z.feld_hoehe, 278.9f);
    const QImage& b = bild.bild();
    EXPECT_GT(cyan_spalte(b, z.rand_links, z.rand_oben + 2, z.rand_oben + z.innen_hoehe - 2), 20);
    // Left to the drawing (2), the wide view makes the sheet landscape again.
    app::state().zeich_einst.zeich_st.quer.value = 2;
    zeichnen();
    EXPECT_EQ(app::state().zeich_einst.zeich_st.quer.value, 1);
    EXPECT_EQ(bild.device_width(), 900);
}

TEST_F(BlattBild, AWindowThatKeepsItsSizeGetsAFieldOfItsShape) {
    fenster.stur = true;
    zeichnen();
    EXPECT_EQ(fenster.anfragen, 1);
    EXPECT_EQ(bild.device_height(), 900);
    const auto& z = draw::state().zeichnung;
    EXPECT_FLOAT_EQ(z.feld_breite, 278.9f);
    EXPECT_FLOAT_EQ(z.feld_hoehe, 278.9f); // a square window
    EXPECT_NEAR(z.fenster_fakt_x, z.fenster_fakt_y, 1e-3);
    // The frame still lies around the inner area of what the window shows.
    EXPECT_GT(cyan_spalte(bild.bild(), z.rand_links, z.rand_oben + 2, z.rand_oben + z.innen_hoehe - 2), 20);
}

TEST_F(BlattBild, WithScrollBarsTheWindowFactorsMeetWhatWasDrawn) {
    // The scroll bars widen the scale beyond the field: a mouse position turned into sheet
    // units by the window factors must land where the drawing put that unit.
    app::state().zeich_einst.zeich_bedien = 1;
    zeichnen();
    const auto& z = draw::state().zeichnung;
    EXPECT_NEAR(z.fenster_fakt_x, bild.faktor_x(), 1e-4);
    EXPECT_NEAR(z.fenster_fakt_y, bild.faktor_y(), 1e-4);
    EXPECT_LT(z.fenster_fakt_x * z.feld_breite, static_cast<float>(bild.device_width()));
    // The first waypoint's symbol is drawn at the pixel its cached place gives.
    const model::wayp_rec& w = model::state().wayp[0];
    const QPoint p = px(w.scr_x, w.scr_y);
    EXPECT_LT(qGray(bild.bild().pixel(p.x() + 1, p.y() + 1)), 128);
}

TEST_F(BlattBild, FixedScaleShowsTheSheetBoundaries) {
    // First the overview, to know its scale; then the print scale a quarter of it, drawn at
    // the print scale: the view spans four sheets each way.
    zeichnen();
    const auto& z = draw::state().zeichnung;
    const int32_t mu = static_cast<int32_t>(z.massstab_uebersicht);
    auto& st = app::state().zeich_einst.zeich_st;
    const int32_t s = mu / 4;
    st.Massstab_feld = "1:" + std::to_string(s);
    st.Massstab_akt = {false, true, false};
    // Nothing is drawn on this sheet: the pass offers the overview, and No keeps the scale.
    boxes->answer(platform::vbNo);
    zeichnen();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5185));
    EXPECT_EQ(static_cast<int32_t>(z.massstab), s);
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, app::scale_text(s) + " - Pelmoro");
    // The panel's sheet bars: 10 per whole sheet.
    EXPECT_EQ(print::state().blatt_x.max, 10 * (static_cast<int32_t>(z.massstab_uebersicht) / s));
    // At a fixed scale one sheet is the inner area: the boundaries lie on the frame's left
    // and right edges (from the right edge leftwards) and cross the whole drawing.
    const QImage& b = bild.bild();
    const float rl = z.rand_links, ib = z.innen_breite;
    const int ganz = px(0, z.feld_hoehe - 2).y() - px(0, 2).y();
    EXPECT_GT(cyan_spalte(b, rl + ib, 2, z.feld_hoehe - 2), ganz * 3 / 4) << "solid, through the margins";
    EXPECT_GT(cyan_spalte(b, rl, 2, z.feld_hoehe - 2), ganz * 3 / 4);
    // The horizontal boundaries likewise cross the drawing.
    EXPECT_GT(cyan_zeile(b, z.feld_hoehe - z.rand_oben, 1, z.feld_breite - 1), (px(z.feld_breite - 1, 0).x() - px(1, 0).x()) * 3 / 4);
    // Sheet numbers stand in the lower margin, right of the boundary, in the lines' colour.
    bool zahl = false;
    const QPoint a = px(rl + ib + 0.8f, z.feld_hoehe - z.rand_oben + 1), e = px(rl + ib + 6, z.feld_hoehe - 0.2f);
    for (int y = a.y(); y <= e.y() && y < b.height(); ++y)
        for (int x = a.x(); x <= e.x() && x < b.width(); ++x)
            if (cyan(b.pixel(x, y))) zahl = true;
    EXPECT_TRUE(zahl);
    if (const char* ziel = std::getenv("PELMORO_TEST_PNG_FEST")) b.save(QString::fromLocal8Bit(ziel));
}

TEST_F(BlattBild, AViewTheFormatCannotExpressIsReported) {
    geo::state().posform = 8; // British Grid: Bavaria lies outside
    boxes->answer(platform::vbOK);
    zeichnen();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5030, geo::state().posform_liste[8]));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
}

TEST_F(BlattBild, ASecondPassOverAnUnchangedViewProjectsNothingAgain) {
    zeichnen();
    // The drawing passes fill the caches; here through the cache services directly.
    float x = 0, y = 0;
    for (int32_t i = 0; i <= draw::state().trackp_max; ++i) draw::trackp_xy(i, x, y);
    for (int32_t i = 0; i <= model::state().wayp_max; ++i) draw::wp_xy(i, x, y);
    zeichnen();
    const uint64_t vorher = draw::projektionen_gezaehlt();
    for (int32_t i = 0; i <= draw::state().trackp_max; ++i) draw::trackp_xy(i, x, y);
    for (int32_t i = 0; i <= model::state().wayp_max; ++i) draw::wp_xy(i, x, y);
    zeichnen();
    for (int32_t i = 0; i <= draw::state().trackp_max; ++i) draw::trackp_xy(i, x, y);
    for (int32_t i = 0; i <= model::state().wayp_max; ++i) draw::wp_xy(i, x, y);
    // Each pass projects a handful of corners for the view, never the points again.
    EXPECT_LT(draw::projektionen_gezaehlt() - vorher, 40u);
    const uint64_t n1 = draw::projektionen_gezaehlt();
    zeichnen();
    const uint64_t je_durchgang = draw::projektionen_gezaehlt() - n1;
    for (int32_t i = 0; i <= draw::state().trackp_max; ++i) draw::trackp_xy(i, x, y);
    EXPECT_EQ(draw::projektionen_gezaehlt() - n1, je_durchgang);
    // A changed view forgets them: the next pass (whose track step draws every point)
    // projects each track point once more, and after it the cache serves them again.
    app::state().zeich_einst.zeich_st.Massstab_akt = {false, true, false};
    const uint64_t n2 = draw::projektionen_gezaehlt();
    zeichnen();
    for (int32_t i = 0; i <= draw::state().trackp_max; ++i) draw::trackp_xy(i, x, y);
    EXPECT_GE(draw::projektionen_gezaehlt() - n2, static_cast<uint64_t>(draw::state().trackp_max + 1));
    const uint64_t n3 = draw::projektionen_gezaehlt();
    for (int32_t i = 0; i <= draw::state().trackp_max; ++i) draw::trackp_xy(i, x, y);
    EXPECT_EQ(draw::projektionen_gezaehlt(), n3);
}

} // namespace

namespace {

TEST_F(BlattBild, PrintingTakesTheSheetOfThePrinter) {
    print::drucker_setzen(std::make_unique<print::QtDrucker>("PDF", true, dir.file("blatt.pdf")), 0);
    int gewaehlt = 0;
    std::vector<int16_t> kopf;
    print::state().selprinter_zeigen = [&] {
        ++gewaehlt;
        return true;
    };
    print::state().print_head_zeigen = [&](int16_t pri) {
        kopf.push_back(pri);
        print::drucker().set_font_size(11);
    };
    int16_t ziel = 1;
    engine::zeich_zeichnen_do(ziel);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(gewaehlt, 1);
    ASSERT_EQ(kopf.size(), 1u);
    EXPECT_EQ(kopf[0], 1);
    EXPECT_EQ(engine::state().kopf_groesse, 11);
    // The window kept the proportions of the remembered (default) sheet; the field is the
    // printer's printable area, landscape.
    EXPECT_EQ(bild.device_height(), std::lround(900 * 197.4 / 278.9));
    const auto& z = draw::state().zeichnung;
    print::Drucker& dr = print::drucker();
    EXPECT_FLOAT_EQ(z.feld_breite, dr.scale_width());
    EXPECT_FLOAT_EQ(z.feld_hoehe, dr.scale_height());
    EXPECT_GT(z.feld_breite, z.feld_hoehe);
    EXPECT_EQ(dr.orientation(), print::querformat);
    // The printable size is remembered for the next drawing.
    EXPECT_EQ(app::ini_read(app::state().profil, "Printer"), engine::papier_text(dr.scale_width(), dr.scale_height()));
    EXPECT_FLOAT_EQ(engine::state().papier_lang, dr.scale_width());
    dr.kill_doc();
    // A printer choice that was cancelled ends the pass before anything is drawn.
    print::state().selprinter_zeigen = [] { return false; };
    ziel = 1;
    engine::zeich_zeichnen_do(ziel);
    EXPECT_EQ(kopf.size(), 1u);
    print::state().selprinter_zeigen = nullptr;
    print::state().print_head_zeigen = nullptr;
}

// A long track in Patagonia drawn in UTM: in the grid the box's north-west corner stands
// higher than its north-east one.
class UebersichtImGitter : public enginetest::DurchgangTest {
protected:
    void SetUp() override {
        DurchgangTest::SetUp();
        auto& st = app::state().zeich_einst.zeich_st;
        st.zeigen_t.value = 1;
        st.gesamt_t.value = 1;
        geo::state().posform = 3;
        for (int i = 0; i <= 33; ++i) trackpunkt(-46.0 - 4.0 * i / 33, -68.5 + 4.5 * i / 33);
    }
    // The track points' places on the sheet lie inside the inner area (mm), within tol.
    void im_innern(float tol) const {
        const auto& z = draw::state().zeichnung;
        for (const auto& p : draw::state().trackp) {
            float x = 0, y = 0;
            draw::wgs_to_screen(geo::pos_rec{p.lat, p.lon}, x, y, -1);
            EXPECT_GE(x, z.rand_links - tol);
            EXPECT_LE(x, z.rand_links + z.innen_breite + tol);
            EXPECT_GE(y, z.rand_oben - tol);
            EXPECT_LE(y, z.rand_oben + z.innen_hoehe + tol);
        }
    }
};

TEST_F(UebersichtImGitter, TheOverviewFitsEveryCornerOfTheBox) {
    zeichnen();
    EXPECT_TRUE(boxes->asked.empty());
    im_innern(0.1f);
    // On the picture: nothing of the track above the frame's top or beyond its sides.
    const auto& z = draw::state().zeichnung;
    const QImage& b = bild.bild();
    const int oben = static_cast<int>(std::floor(z.rand_oben * z.fenster_fakt_y)) - 1;
    const int links = static_cast<int>(std::floor(z.rand_links * z.fenster_fakt_x)) - 1;
    const int rechts = static_cast<int>(std::ceil((z.rand_links + z.innen_breite) * z.fenster_fakt_x)) + 1;
    // The mark of the track's start, a small circle about its first point, may reach over
    // the frame when the point lies on it.
    float sx = 0, sy = 0;
    draw::trackp_xy(0, sx, sy);
    const QPointF start(sx * z.fenster_fakt_x, sy * z.fenster_fakt_y);
    int draussen = 0, drinnen = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QRgb c = b.pixel(x, y);
            if (std::hypot(x - start.x(), y - start.y()) < 6) continue;
            // The track's blue, neither white nor the frame's cyan.
            if (!(qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) > 200)) continue;
            ++((y < oben || x < links || x > rechts) ? draussen : drinnen);
        }
    EXPECT_GT(drinnen, 100);
    EXPECT_EQ(draussen, 0);
    if (const char* ziel = std::getenv("PELMORO_TEST_PNG")) b.save(QString::fromLocal8Bit(ziel));

    // Printed: every point on the printable area's inner part.
    print::drucker_setzen(std::make_unique<print::QtDrucker>("PDF", true, dir.file("utm.pdf")), 0);
    print::state().selprinter_zeigen = [] { return true; };
    int16_t ziel = 1;
    engine::zeich_zeichnen_do(ziel);
    EXPECT_TRUE(boxes->asked.empty());
    im_innern(0.1f);
    print::drucker().kill_doc();
    print::state().selprinter_zeigen = nullptr;
}

// The heading dialog of a printout offers the scale the printout gets: the printer's sheet
// (A4) is smaller than the one the screen drew on (remembered as 400 x 300 mm), so the
// printout's scale differs from the screen's.
TEST_F(BlattBild, HeadingDialogOffersTheScaleOfThePrintout) {
    app::ini_write(app::state().profil, "Printer", "400.0 300.0");
    zeichnen();
    const int32_t bildschirm = print::state().zeichnung.massstab;
    print::drucker_setzen(std::make_unique<print::QtDrucker>("PDF", true, dir.file("kopf.pdf")), 0);
    print::state().selprinter_zeigen = [] { return true; };
    int32_t angeboten = 0;
    print::state().print_head_zeigen = [&](int16_t) { angeboten = print::state().zeichnung.massstab; };
    int16_t ziel = 1;
    engine::zeich_zeichnen_do(ziel);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_NE(draw::state().zeichnung.massstab, bildschirm);
    EXPECT_EQ(angeboten, static_cast<int32_t>(draw::state().zeichnung.massstab));
    print::state().selprinter_zeigen = nullptr;
    print::state().print_head_zeigen = nullptr;
}

TEST_F(BlattBild, ScreenHeadingOnlyWhenItChanged) {
    std::vector<int16_t> kopf;
    print::state().print_head_zeigen = [&](int16_t pri) {
        kopf.push_back(pri);
        bild.set_font_size(12);
    };
    app::state().zeich_einst.font_size[10] = 12;
    draw::state().head_neu = -1;
    zeichnen();
    ASSERT_EQ(kopf.size(), 1u);
    EXPECT_EQ(kopf[0], 0);
    EXPECT_EQ(engine::state().kopf_groesse, 12);
    EXPECT_EQ(draw::state().head_neu, 0);
    zeichnen();
    EXPECT_EQ(kopf.size(), 1u);
    EXPECT_EQ(engine::state().kopf_groesse, 12);
    app::state().zeich_einst.font_size[10] = 0;
    zeichnen();
    EXPECT_EQ(engine::state().kopf_groesse, 0);
    print::state().print_head_zeigen = nullptr;
}

} // namespace
