// The current map through a whole drawing pass: the view step reads the calibration of the
// chosen picture, frames the overview on it and the scan's reference pixels land on their
// positions; a picture without calibration is placed 10 km wide at the format's origin and
// drawn alone; a missing picture is not shown and leaves its note.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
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
#include "draw/projektion_fixture.h"
#include "engine/blatt.h"
#include "engine/durchgang_fixture.h"
#include "engine/karten_fixture.h"
#include "engine/rahmen.h"
#include "engine/test_fenster.h"
#include "engine/zeichnen.h"
#include "geo/geodesy.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "support/language_texts.h"

using namespace drawtest;

namespace {


class KarteImBild : public enginetest::DurchgangTest {
protected:
    void SetUp() override {
        DurchgangTest::SetUp();
        draw::reset_kalibrierung();
        draw::reset_karten_bilder();
        draw::karten_cache_leeren();
        auto& st = app::state().zeich_einst.zeich_st;
        st.zeigen_k.value = 1;
        st.gesamt_k.value = 1;
        st.zeigen_w.value = 1;
        draw::state().zeichnung.karte_status = 0;
        // The half-second pause after the map ends at once.
        zeit = platform::set_zeit_hooks({[this] { return uhr += 1; }, [] {}, [](int) {}});
    }
    void TearDown() override {
        platform::set_zeit_hooks(zeit);
        draw::reset_karten_bilder();
        draw::karten_cache_leeren();
        draw::reset_kalibrierung();
        DurchgangTest::TearDown();
    }
    QPoint px(geo::pos_rec p) const {
        float x = 0, y = 0;
        draw::wgs_to_screen(p, x, y, 0);
        const auto& z = draw::state().zeichnung;
        return QPoint(static_cast<int>(std::floor(x * z.fenster_fakt_x)), static_cast<int>(std::floor(y * z.fenster_fakt_y)));
    }
    static bool rot_nahe(const QImage& b, QPoint p) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint q = p + QPoint(dx, dy);
                if (!b.rect().contains(q)) continue;
                const QColor c = b.pixelColor(q);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    }

    platform::ZeitHooks zeit;
    double uhr = 0;
};

TEST_F(KarteImBild, ACalibratedMapIsReadFramedAndPlaced) {
    const geo::pos_rec p1 = pos(47.05, 11.08), p2 = pos(47.11, 11.19);
    const std::string b = kartentest::scan(dir, "karte.bmp", 150, 120, 1800, 1400);
    dir.write("karte.cal", kartentest::cal("Testkarte", 150, 120, p1, 1800, 1400, p2));
    draw::kalibrierung().karte_datei = b;
    zeichnen();
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    const auto& k = draw::ansicht().karten[0];
    EXPECT_EQ(k.image, b);
    EXPECT_EQ(k.cal_file, dir.file("karte.cal"));
    EXPECT_EQ(k.width, kartentest::W);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_k.value, 1);
    const QImage& hinten = bild.picture();
    ASSERT_FALSE(hinten.isNull());
    EXPECT_TRUE(rot_nahe(hinten, px(p1))) << px(p1).x() << "," << px(p1).y();
    EXPECT_TRUE(rot_nahe(hinten, px(p2))) << px(p2).x() << "," << px(p2).y();
    if (const char* ziel = std::getenv("PELMORO_TEST_PNG")) bild.bild().save(QString::fromLocal8Bit(ziel));
    // The overview frames the map: it lies inside the inner area and fills most of it
    // one way.
    const auto& z = draw::state().zeichnung;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    draw::wgs_to_screen(k.pos00, x, y, 0);
    draw::wgs_to_screen(k.posWH, x2, y2, 0);
    EXPECT_GE(std::min(x, x2), z.rand_links - 1.0f);
    EXPECT_LE(std::max(x, x2), z.rand_links + z.innen_breite + 1.0f);
    EXPECT_GE(std::min(y, y2), z.rand_oben - 1.0f);
    EXPECT_LE(std::max(y, y2), z.feld_hoehe - z.rand_oben + 1.0f);
    EXPECT_TRUE(std::fabs(x2 - x) > 0.8f * z.innen_breite || std::fabs(y2 - y) > 0.8f * z.innen_hoehe)
        << std::fabs(x2 - x) << " " << std::fabs(y2 - y);
    // A second pass keeps the calibration without reading the file again.
    const uint64_t gelesen = draw::karten_gelesen();
    zeichnen();
    EXPECT_EQ(draw::karten_gelesen(), gelesen);
    EXPECT_TRUE(rot_nahe(bild.picture(), px(p1)));
}

TEST_F(KarteImBild, APictureWithoutCalibrationIsPlacedAtTheOrigin) {
    const std::string b = kartentest::scan(dir, "foto.png", 100, 100, 1900, 1400, "PNG");
    draw::kalibrierung().karte_datei = b;
    app::state().zeich_einst.zeich_st.Massstab_akt = {false, true, false};
    const int32_t vorgabe = app::state().massstab_vorgabe;
    zeichnen();
    auto& st = app::state().zeich_einst.zeich_st;
    EXPECT_EQ(draw::state().zeichnung.karte_status, 2);
    // The overview was chosen, and only the picture is drawn.
    EXPECT_TRUE(st.Massstab_akt[0]);
    EXPECT_EQ(st.zeigen_w.value, 0);
    EXPECT_EQ(st.zeigen_t.value, 0);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(4920));
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, app::res_txt(4980) + " - Pelmoro");
    const auto& k = draw::ansicht().karten[0];
    EXPECT_EQ(k.width, kartentest::W);
    EXPECT_EQ(k.height, kartentest::H);
    EXPECT_EQ(k.pos00.lat, 0);
    EXPECT_EQ(k.pos00.lon, 0);
    // 10 km east and 7.5 km north of 0° N 0° E.
    float d = 0, b2 = 0;
    geo::dist_bear(k.pos00, geo::pos_rec{k.pos00.lat, k.posWH.lon}, d, b2);
    EXPECT_NEAR(d, 10.0, 0.03);  // kilometres
    geo::dist_bear(k.pos00, geo::pos_rec{k.posWH.lat, k.pos00.lon}, d, b2);
    EXPECT_NEAR(d, 7.5, 0.03);
    EXPECT_EQ(app::state().massstab_vorgabe, vorgabe);
    // The picture fills the middle of the drawing.
    const QImage& hinten = bild.picture();
    ASSERT_FALSE(hinten.isNull());
    const QColor c = hinten.pixelColor(hinten.width() / 2 + 20, hinten.height() / 2 + 20);
    EXPECT_GT(c.red(), 240);
    EXPECT_LT(c.blue(), 230);
}

TEST_F(KarteImBild, AMissingPictureIsNotShown) {
    wegpunkt(48.0, 11.0);
    draw::kalibrierung().karte_datei = dir.file("fehlt.bmp");
    zeichnen();
    EXPECT_EQ(draw::state().zeichnung.karte_status, 0);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_k.value, 0);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(4910));
}

} // namespace
