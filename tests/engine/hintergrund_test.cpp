// The scanned map background: a calibrated scan generated here is composed into the
// window's background picture; its reference pixels land where the drawing puts their
// positions, clipped to the field, with the hit map's layer 2 and the placeholder of a map
// without picture. The picture is written to hintergrund_karte.png for viewing.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/karte_cal.h"
#include "draw/karten_wahl.h"
#include "draw/projektion.h"
#include "draw/projektion_fixture.h"
#include "draw/trackpoints.h"
#include "engine/durchgang.h"
#include "engine/karten_fixture.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "print/ausgabe.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"

namespace {

using geotest::pos;

using kartentest::H;
using kartentest::W;
using kartentest::cal;
using kartentest::scan;

class HintergrundTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        draw::reset_kalibrierung();
        draw::reset_karten_bilder();
        draw::karten_cache_leeren();
        app::reset_jobs();
        // 4 pixels per sheet millimetre.
        fenster = std::make_unique<platform::BildFlaeche>(1116, 790);
        fenster->set_scale(0, 0, 278.9f, 197.4f);
        print::state().zeich = fenster.get();
        auto& z = draw::state().zeichnung;
        z.pixel_treffer.dimensionieren(static_cast<int32_t>(z.feld_breite), static_cast<int32_t>(z.feld_hoehe));
        geo::state().proj_modus = 1;
        box(47.0, 11.0, 47.2, 11.3);
        auto& st = app::state().zeich_einst.zeich_st;
        st.zeigen_k.value = 1;
        // The clock moves a second per reading: the half-second pause ends at once.
        zeit = platform::set_zeit_hooks({[this] { return uhr += 1; }, [] {}, [](int) {}});
    }
    void TearDown() override {
        platform::set_zeit_hooks(zeit);
        print::state().zeich = nullptr;
        draw::reset_karten_bilder();
        draw::karten_cache_leeren();
        draw::reset_kalibrierung();
        DrawTest::TearDown();
    }
    // Reads the current map's calibration as the view step does and draws the background.
    engine::Schritt zeichnen(const std::string& cal_pfad, const std::string& bild_pfad, int16_t ziel = 0) {
        auto& k = draw::kalibrierung();
        k.karte_datei = bild_pfad.empty() ? app::file_base(cal_pfad) + ".bmp" : bild_pfad;
        k.cal_datei = cal_pfad;
        draw::karte_cal_lesen("", 0);
        draw::ansicht().karten[0].image = bild_pfad;
        draw::ansicht().karten[0].cal_file = cal_pfad;
        float s = 0;
        draw::cal_set(k.cal_punkt[0], k.cal_punkt[1], s, 0);
        engine::Durchgang d;
        d.ziel = ziel;
        return engine::hintergrund_zeichnen(d);
    }
    // The window pixel of a position drawn through map 0.
    QPoint pixel(geo::pos_rec p) {
        float x = 0, y = 0;
        draw::wgs_to_screen(p, x, y, 0);
        return QPoint(static_cast<int>(std::floor(x * 4)), static_cast<int>(std::floor(y * 4)));
    }
    static bool rot_nahe(const QImage& b, QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint q = p + QPoint(dx, dy);
                if (!b.rect().contains(q)) continue;
                const QColor c = b.pixelColor(q);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    }
    std::unique_ptr<platform::BildFlaeche> fenster;
    platform::ZeitHooks zeit;
    double uhr = 0;
};

TEST_F(HintergrundTest, ReferencePixelsLandOnTheirPositions) {
    const geo::pos_rec p1 = pos(47.05, 11.08), p2 = pos(47.11, 11.19);
    const std::string b = scan(dir, "karte.bmp", 150, 120, 1800, 1400);
    const std::string c = dir.write("karte.cal", cal("Testkarte", 150, 120, p1, 1800, 1400, p2));
    ASSERT_EQ(zeichnen(c, b), engine::Schritt::weiter);
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    const QImage& bild = fenster->picture();
    ASSERT_FALSE(bild.isNull());
    bild.save("hintergrund_karte.png");
    EXPECT_TRUE(rot_nahe(bild, pixel(p1))) << pixel(p1).x() << "," << pixel(p1).y();
    EXPECT_TRUE(rot_nahe(bild, pixel(p2))) << pixel(p2).x() << "," << pixel(p2).y();
    // Outside the map the background stays white; inside it is the scan's yellow.
    EXPECT_EQ(bild.pixelColor(2, 2), QColor(Qt::white));
    const QPoint mitte = (pixel(p1) + pixel(p2)) / 2;
    EXPECT_GT(bild.pixelColor(mitte + QPoint(30, 0)).red(), 240);
    EXPECT_LT(bild.pixelColor(mitte + QPoint(30, 0)).blue(), 230);
    // Layer 2 of the hit map holds map 1 (index 0 + 1) under the map, nothing elsewhere.
    const auto& t = draw::state().zeichnung.pixel_treffer;
    EXPECT_EQ(t.at(mitte.x() / 4, mitte.y() / 4, 2), 1);
    EXPECT_EQ(t.at(1, 1, 2), 0);
    EXPECT_EQ(draw::state().zeichnung.blink_objekte, -1);
    EXPECT_FALSE(app::state().zeich_einst.zeich.karte_b_visible);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(HintergrundTest, PrintedMapKeepsTheReferencePixelsInPlace) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is missing";
    const geo::pos_rec p1 = pos(47.05, 11.08), p2 = pos(47.11, 11.19);
    const std::string b = scan(dir, "karte.bmp", 150, 120, 1800, 1400);
    const std::string c = dir.write("karte.cal", cal("Testkarte", 150, 120, p1, 1800, 1400, p2));
    const std::string pdf = dir.file("karte.pdf");
    auto neu = std::make_unique<print::QtDrucker>("PDF", true, pdf);
    print::QtDrucker* drucker = neu.get();
    print::drucker_setzen(std::move(neu), 0);
    ASSERT_EQ(zeichnen(c, b, 1), engine::Schritt::weiter);
    drucker->end_doc();
    // 10 pixels per millimetre.
    ASSERT_EQ(std::system(("pdftoppm -r 254 -png -singlefile " + pdf + " " + dir.file("seite")).c_str()), 0);
    QImage seite(QString::fromStdString(dir.file("seite.png")));
    ASSERT_FALSE(seite.isNull());
    seite.save("hintergrund_druck.png");
    // The map's upper-left corner on the page: the first yellow pixel.
    QPoint ecke(-1, -1);
    for (int y = 0; y < seite.height() && ecke.x() < 0; ++y)
        for (int x = 0; x < seite.width(); ++x) {
            const QColor f = seite.pixelColor(x, y);
            if (f.red() > 240 && f.green() > 240 && f.blue() < 230) {
                ecke = QPoint(x, y);
                break;
            }
        }
    ASSERT_GE(ecke.x(), 0);
    const auto& m = draw::ansicht().karten[0];
    for (const geo::pos_rec& p : {p1, p2}) {
        float x = 0, y = 0;
        draw::wgs_to_screen(p, x, y, 0);
        const QPoint erwartet(ecke.x() + static_cast<int>(std::lround((x - m.scr_x00) * 10)),
                              ecke.y() + static_cast<int>(std::lround((y - m.scr_yWH) * 10)));
        EXPECT_TRUE(rot_nahe(seite, erwartet)) << erwartet.x() << "," << erwartet.y();
    }
}

TEST_F(HintergrundTest, BrightnessOnceOnTheComposedPicture) {
    const geo::pos_rec p1 = pos(47.05, 11.08), p2 = pos(47.11, 11.19);
    const std::string b = scan(dir, "karte.bmp", 150, 120, 1800, 1400);
    const std::string c = dir.write("karte.cal", cal("Testkarte", 150, 120, p1, 1800, 1400, p2));
    app::state().zeich_einst.zeich_st.Hell.value = -4;  // darker by 100
    ASSERT_EQ(zeichnen(c, b), engine::Schritt::weiter);
    const QImage& bild = fenster->picture();
    // White outside the map darkened by 100 / 255.
    EXPECT_NEAR(bild.pixelColor(2, 2).red(), 255 - 100, 2);
}

TEST_F(HintergrundTest, MissingPictureGivesThePlaceholder) {
    const geo::pos_rec p1 = pos(47.05, 11.08), p2 = pos(47.11, 11.19);
    const std::string c = dir.write("leer.cal", cal("Ohne Bild", 150, 120, p1, 1800, 1400, p2));
    // A file that exists but is no picture counts as missing as well.
    for (const std::string& bildpfad : {std::string(), dir.write("leer.jpg", "not a picture")}) {
        ASSERT_EQ(zeichnen(c, bildpfad), engine::Schritt::weiter);
        const QImage& bild = fenster->picture();
        const QPoint mitte = (pixel(p1) + pixel(p2)) / 2;
        EXPECT_EQ(bild.pixelColor(mitte), QColor(0xC0, 0xC0, 0xC0)) << bildpfad;
    }
}

TEST_F(HintergrundTest, MirroredCalibrationIsDrawnMirrored) {
    // A negative stretch turns the picture's rows over: the corners come mirrored.
    const geo::pos_rec p1 = pos(47.05, 11.08), p2 = pos(47.11, 11.19);
    const std::string b = scan(dir, "karte.bmp", 150, 120, 1800, 1400);
    std::string t = cal("Gespiegelt", 150, 120, p1, 1800, 1400, p2);
    t.replace(t.find("\r\n0 0\r\n"), 7, "\r\n-150 0\r\n");
    const std::string c = dir.write("karte.cal", t);
    ASSERT_EQ(zeichnen(c, b), engine::Schritt::weiter);
    const auto& m = draw::ansicht().karten[0];
    ASSERT_LT(m.stretch, 0);
    const QImage& bild = fenster->picture();
    // The scan is drawn inside its corners, and the hit map marks it there.
    const int x = static_cast<int>((m.scr_x00 + m.scr_xWH) / 2), y = static_cast<int>((m.scr_y00 + m.scr_yWH) / 2);
    EXPECT_GT(bild.pixelColor(x * 4 + 30, y * 4).red(), 240);
    EXPECT_LT(bild.pixelColor(x * 4 + 30, y * 4).blue(), 230);
    EXPECT_EQ(draw::state().zeichnung.pixel_treffer.at(x, y, 2), 1);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(HintergrundTest, PicturePartlyOutsideIsClipped) {
    // The map reaches beyond the field's left and lower edges.
    const geo::pos_rec p1 = pos(46.9, 10.9), p2 = pos(47.1, 11.2);
    const std::string b = scan(dir, "gross.bmp", 0, 0, W, H);
    const std::string c = dir.write("gross.cal", cal("Gross", 0, 0, p1, W, H, p2));
    ASSERT_EQ(zeichnen(c, b), engine::Schritt::weiter);
    const QImage& bild = fenster->picture();
    // The scan's centre mark is drawn where its position lies.
    const geo::pos_rec m = pos(47.0, 11.05);
    QPoint q = pixel(m);
    bool blau = false;
    for (int dx = -8; dx <= 8; ++dx)
        for (int dy = -8; dy <= 8; ++dy) {
            const QPoint r = q + QPoint(dx, dy);
            if (bild.rect().contains(r) && bild.pixelColor(r).blue() > 200 && bild.pixelColor(r).red() < 80) blau = true;
        }
    EXPECT_TRUE(blau) << q.x() << "," << q.y();
    EXPECT_GT(bild.pixelColor(0, bild.height() - 1).red(), 240);  // the scan reaches the corner
    EXPECT_LT(bild.pixelColor(0, bild.height() - 1).blue(), 230);
}

} // namespace
