// The coordinate grid: the spacing for a scale, the start texts and their steps, the labels
// of the square formats, and whole grids drawn over small views in two degree formats, in
// UTM across a zone edge, in a square format and over a conic view. The places of lines and
// labels are computed with the drawing's projection of the positions the texts name.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/projektion_fixture.h"
#include "engine/aufzeichnungs_drucker.h"
#include "engine/durchgang_fixture.h"
#include "engine/durchgang.h"
#include "engine/gitter.h"
#include "engine/zeichnen.h"
#include "engine/rahmen.h"
#include "engine/sicht.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "platform/aufzeichnung.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"

namespace {

using platform::Aufruf;
using drawtest::pos;

TEST(GitterText, SpacingByScaleAndDensity) {
    struct Fall {
        double massstab;
        int16_t dichte, art;
        int32_t s, u;
    };
    const Fall faelle[] = {
        {2000000, 1, 0, 100, 1}, {1000000, 1, 0, 50, 1},  {1000000, 1, 1, 100, 1}, {1000000, 1, -1, 50, 1},
        {500000, 1, 2, 20, 1},   {200000, 1, 0, 10, 1},   {100000, 1, 0, 5, 1},    {50000, 1, 0, 2, 1},
        {50000, 1, 1, 2, 1},     {30000, 1, -1, 1, 1},    {16001, 1, -1, 1, 1},    {16000, 1, -1, 5, 10},   {10000, 1, -1, 5, 10},
        {10000, 1, 0, 1, 1},     {5000, 1, -1, 2, 10},    {2000, 1, -1, 1, 10},    {1000, 1, -1, 5, 100},
        {500, 1, -1, 2, 100},    {300, 1, -1, 1, 100},
        // Density 3 halves the scale: 200000 behaves as 100000; density 2 turns 2 into 1.
        {200000, 3, 0, 5, 1},    {50000, 2, 0, 1, 1},     {5000, 2, -1, 1, 10},    {100000, 2, 0, 5, 1},
    };
    for (const Fall& f : faelle) {
        const engine::GitterSchritt g = engine::gitter_schritt(f.massstab, f.dichte, f.art);
        EXPECT_EQ(g.s, f.s) << f.massstab << " " << f.dichte << " " << f.art;
        EXPECT_EQ(g.u, f.u) << f.massstab << " " << f.dichte << " " << f.art;
    }
    EXPECT_EQ(engine::gitter_stellen(1), 1);
    for (int s : {2, 5, 10}) EXPECT_EQ(engine::gitter_stellen(s), 2) << s;
    for (int s : {20, 50, 100}) EXPECT_EQ(engine::gitter_stellen(s), 3) << s;
}

TEST(GitterText, StartTextsCutDownToTheGrid) {
    EXPECT_EQ(engine::grad_start("E011.12345\xB0", 0, false), "E011.");
    EXPECT_EQ(engine::grad_start("E011\xB0" "07.250'", 1, false), "E011\xB0");
    EXPECT_EQ(engine::grad_start("N 48.15000\xB0", 0, true), "N 48.");
    EXPECT_EQ(engine::grad_start("N 48\xB0" "09'00.0\"", 2, true), "N 48\xB0");
    // West and south go one degree further.
    EXPECT_EQ(engine::grad_start("W011.50000\xB0", 0, false), "W012\xB0");
    EXPECT_EQ(engine::grad_start("W011\xB0" "30.000'", 1, false), "W012\xB0");
    EXPECT_EQ(engine::grad_start("S 33.92490\xB0", 0, true), "S34\xB0");
    // Metric: n leading digits of the kilometres, then zeros and the point.
    EXPECT_EQ(engine::metrisch_start("693457", 3, 1), "600.");
    EXPECT_EQ(engine::metrisch_start("693457", 1, 1), "693.");
    EXPECT_EQ(engine::metrisch_start("693457", 2, 10), "690.0");
    EXPECT_EQ(engine::metrisch_start("693457", 1, 100), "693.00");
    EXPECT_EQ(engine::metrisch_start("0693457", 2, 1), "0690.");
    EXPECT_EQ(engine::metrisch_start("97123", 1, 1), "97.");
    EXPECT_EQ(engine::metrisch_start("-04321", 1, 1), "-04.");
}

TEST(GitterText, MetricStepsKeepTheirWidthAndSign) {
    struct Fall {
        const char* ein;
        double schritt;
        const char* aus;
    };
    for (const Fall& f : {Fall{"693.", 1, "694."}, Fall{"093.", 1, "094."}, Fall{"0690.", 5, "0695."},
                          Fall{"-04.", 1, "-03."}, Fall{"-01.", 1, "00."}, Fall{"99.", 1, "100."},
                          Fall{"690.0", 0.5, "690.5"}, Fall{"690.5", 0.5, "691."}, Fall{"0690.00", 0.01, "0690.01"},
                          Fall{"-100.", 5, "-095."}}) {
        EXPECT_EQ(engine::metrisch_weiter(f.ein, f.schritt), f.aus) << f.ein;
    }
    // Ten thousand steps of 10 m end where they should.
    std::string t = "0.00";
    for (int i = 0; i < 10000; ++i) t = engine::metrisch_weiter(t, 0.01);
    EXPECT_EQ(t, "100.");
}

TEST(GitterText, LabelsOfTheSquareFormats) {
    struct Fall {
        const char* ein;
        const char* aus;
    };
    for (const Fall& f : {Fall{"100.", "+1 00."}, Fall{"125.", "+1 25."}, Fall{"-03.", "-1 97."},
                          Fall{"-100.", "-1 00."}, Fall{"-103.", "-2 97."}, Fall{"97.", "97."}, Fall{"05.", "05."},
                          Fall{"00.", "00."}}) {
        EXPECT_EQ(engine::quadrat_label(f.ein), f.aus) << f.ein;
    }
}

class Gitter : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        engine::reset_state();
        ASSERT_GE(QFontDatabase::addApplicationFont(
                      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                  0);
        app::DrawSettings& z = app::state().zeich_einst;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        z.zeich_st.zeigen_g.value = 1;
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.pixel_treffer.dimensionieren(279, 198);
        fenster.set_scale(0, 0, zn.feld_breite, zn.feld_hoehe);
        fenster.set_font_name("Arial");
        fenster.set_font_size(6);
        print::state().zeich = &fenster;
        auto dr = std::make_unique<enginetest::AufzeichnungsDrucker>();
        drucker = dr.get();
        print::drucker_setzen(std::move(dr), 0);
    }
    void TearDown() override {
        print::state().zeich = nullptr;
        engine::reset_state();
        app::reset_jobs();
        DrawTest::TearDown();
    }
    // A view box in the position format posform, drawn in projection proj (the grid of the
    // format for the metric ones), its zone fixed at the centre as the pass does.
    void ansicht(double s, double w, double n, double e, int16_t posform, int16_t proj, double massstab) {
        box(s, w, n, e);
        geo::GeoState& g = geo::state();
        g.posform = posform;
        d.format_art = engine::format_art_von(posform);
        g.proj_modus = d.format_art == -1 ? posform : proj;
        draw::state().zeichnung.massstab = massstab;
        std::string z, x, y;
        geo::pos_text(g.box_mitte, z, x, y, 0, -1);
        draw::zone_merken(z);
        engine::format_pruefen();
        for (auto& wp : model::state().wayp) wp.scr_x = 0;
    }
    engine::Schritt zeichnen(int16_t ziel = 0) {
        d.ziel = ziel;
        d.spalte_x = 0;
        d.spalte_y = draw::state().zeichnung.feld_hoehe;
        print::state().legende_achse = 99;
        return engine::gitter_zeichnen(d);
    }
    // The same grid on a picture, for looking at.
    void bild_speichern(const std::string& datei) {
        platform::BildFlaeche bild{1116, 790};
        bild.set_scale(0, 0, draw::state().zeichnung.feld_breite, draw::state().zeichnung.feld_hoehe);
        bild.set_font_name("Arial");
        bild.set_font_size(6);
        print::state().zeich = &bild;
        engine::Durchgang d2 = d;
        print::state().legende_achse = 99;
        engine::gitter_zeichnen(d2);
        bild.bild().save(datei.c_str());
        print::state().zeich = &fenster;
    }
    // Screen place of a position.
    static std::pair<float, float> schirm(const geo::pos_rec& p) {
        float x = 0, y = 0;
        draw::wgs_to_screen(p, x, y, 0);
        return {x, y};
    }
    // The screen place of the grid position with these texts in the pass's zone.
    static std::pair<float, float> schirm(const std::string& x, const std::string& y) {
        draw::zone_setzen();
        geo::pos_rec p;
        geo::koord_parse(draw::ansicht().zone_text, x, y, p, -1, -1);
        return schirm(p);
    }
    // The window texts written, and the one with this text (nullptr when none).
    const Aufruf* text(const std::string& t) const {
        for (const Aufruf& a : fenster.aufrufe)
            if (a.art == Aufruf::Art::text && a.text == t) return &a;
        return nullptr;
    }
    std::vector<std::string> texte() const {
        std::vector<std::string> r;
        for (const Aufruf& a : fenster.nur(Aufruf::Art::text)) r.push_back(a.text);
        return r;
    }
    // The blue window lines (the grid) that run (nearly) vertically through x at the top.
    int senkrechte_bei(float x) const {
        int n = 0;
        for (const Aufruf& a : fenster.nur(Aufruf::Art::linie))
            if (a.farbe == 0xFF0000u && a.y2 == 0 && std::fabs(a.x2 - x) < 0.3f && std::fabs(a.y1 - a.y2) > 50) ++n;
        return n;
    }
    float null_hoehe() const { return fenster.text_height("0"); }

    platform::AufzeichnungsFlaeche fenster{1116, 790};
    enginetest::AufzeichnungsDrucker* drucker = nullptr;
    engine::Durchgang d;
};

TEST_F(Gitter, DecimalDegreesAtTwentieths) {
    ansicht(47.9, 10.8, 48.1, 11.2, 0, 1, 100000);
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    bild_speichern("gitter_grad.png");
    const draw::Zeichnung& zn = draw::state().zeichnung;
    // The meridian of 11 degrees: a line from the label row to the top, its label beside
    // it at the label row, and a tick below the label's start.
    const auto [x11, y11] = schirm(pos(48.0, 11.0));
    EXPECT_EQ(senkrechte_bei(x11), 1);
    const Aufruf* e11 = text("E011.00");
    ASSERT_NE(e11, nullptr) << ::testing::PrintToString(texte());
    EXPECT_NEAR(e11->x1, x11 + 1, 0.01);
    EXPECT_NEAR(e11->y1, zn.feld_hoehe - null_hoehe(), 0.01);
    for (const char* t : {"E010.85", "E010.90", "E010.95", "E011.05", "E011.10"})
        EXPECT_NE(text(t), nullptr) << t;
    EXPECT_EQ(text("E011.02"), nullptr);
    // The parallel of 48 degrees, labelled at the left edge just above it.
    const Aufruf* n48 = text("N 48.00");
    ASSERT_NE(n48, nullptr) << ::testing::PrintToString(texte());
    EXPECT_NEAR(n48->x1, 0, 0.01);
    EXPECT_NEAR(n48->y1, y11 - null_hoehe(), 0.05);
    EXPECT_NE(text("N 47.95"), nullptr);
    EXPECT_NE(text("N 48.05"), nullptr);
    // The caption: no format name for degrees, the datum, upwards from the lower left.
    const std::vector<Aufruf> r = fenster.nur(Aufruf::Art::text_gedreht);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "WGS 84   ");
    EXPECT_DOUBLE_EQ(r[0].winkel, 90);
    EXPECT_LT(d.spalte_y, zn.feld_hoehe);
}

TEST_F(Gitter, DegreesAndMinutesAtTwoMinutes) {
    ansicht(47.95, 10.95, 48.05, 11.1, 1, 1, 50000);
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    bild_speichern("gitter_minuten.png");
    const auto [x, y] = schirm(pos(48.0, 11.0 + 2 / 60.0));
    const Aufruf* t = text("E011\xB0" "02");
    ASSERT_NE(t, nullptr) << ::testing::PrintToString(texte());
    EXPECT_NEAR(t->x1, x + 1, 0.01);
    EXPECT_NE(text("E011\xB0" "04"), nullptr);
    EXPECT_NE(text("N 48\xB0" "00"), nullptr);
    EXPECT_NE(text("N 48\xB0" "02"), nullptr);
    EXPECT_EQ(text("E011\xB0" "03"), nullptr);
    (void)y;
}

TEST_F(Gitter, WholeDegreesStopBelowEightyFiveNorth) {
    ansicht(81.5, 5, 85.5, 25, 0, 1, 2000000);
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    bild_speichern("gitter_norden.png");
    EXPECT_NE(text("N 82\xB0"), nullptr) << ::testing::PrintToString(texte());
    EXPECT_NE(text("N 84\xB0"), nullptr);
    EXPECT_EQ(text("N 85\xB0"), nullptr);
    bool e_grad = false;
    for (const std::string& s : texte()) e_grad = e_grad || (s.size() == 5 && s[0] == 'E' && s[4] == '\xB0');
    EXPECT_TRUE(e_grad) << ::testing::PrintToString(texte());
}

TEST_F(Gitter, WestOfGreenwichStartsOneDegreeFurther) {
    ansicht(47.5, -11.5, 48.5, -8.5, 0, 1, 1000000);
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    // 0.5 degrees: the first line tried is 12 degrees west, off the field; 11.5 is drawn.
    EXPECT_NE(text("W011.50"), nullptr) << ::testing::PrintToString(texte());
    EXPECT_NE(text("W010.00"), nullptr);
}

TEST_F(Gitter, UtmBeyondTheZoneOfTheCentre) {
    ansicht(47.9, 11.75, 48.1, 12.15, 3, 1, 100000);
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    bild_speichern("gitter_utm.png");
    // Every line lies in zone 32, also east of 12 degrees; 5 km apart.
    std::vector<std::string> ost;
    for (const std::string& s : texte())
        if (s.size() == 5 && s[0] == '0' && s[4] == '.') ost.push_back(s);
    ASSERT_GE(ost.size(), 4u) << ::testing::PrintToString(texte());
    for (size_t i = 1; i < ost.size(); ++i)
        EXPECT_EQ(std::stoi(ost[i]) - std::stoi(ost[i - 1]), 5) << ost[i];
    // The line at easting 725 km of zone 32 lies beyond 12 degrees east.
    const auto [x, y] = schirm("0725.", "5320.");
    EXPECT_GT(x, schirm(pos(48.0, 12.0)).first);
    const Aufruf* t = text("0725.");
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->x1, x + 1, 0.01);
    // Drawn in the zone's own grid, the line runs straight up the sheet.
    EXPECT_EQ(senkrechte_bei(x), 1);
    // The caption names the format, the zone, the remark and the datum.
    const std::vector<Aufruf> r = fenster.nur(Aufruf::Art::text_gedreht);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "UTM 32U " + app::res_txt(5060) + " WGS 84   ");
    (void)y;
}

TEST_F(Gitter, SquareFormatLabelsAcrossTheSquareEdge) {
    // MGRS around the edge between two 100 km squares of zone 32U.
    std::string z, x, y;
    geo::pos_text(pos(48.0, 11.0), z, x, y, 0, 4);
    ansicht(47.9, 11.5, 48.1, 11.9, 4, 1, 100000);
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    bild_speichern("gitter_mgrs.png");
    const std::vector<std::string> t = texte();
    const bool ueber = std::find(t.begin(), t.end(), "+1 00.") != t.end() ||
                       std::find(t.begin(), t.end(), "+1 05.") != t.end() ||
                       std::find(t.begin(), t.end(), "-1 95.") != t.end();
    EXPECT_TRUE(ueber) << z << " " << x << " " << y << " " << ::testing::PrintToString(t);
}

TEST_F(Gitter, ConicParallelsAreCurved) {
    ansicht(45, 0, 55, 20, 0, 0, 4000000);
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    bild_speichern("gitter_lambert.png");
    // The parallel of 50 degrees is drawn in pieces of one degree, each from the place of
    // a whole degree to the next, their slopes changing along the curve.
    std::vector<float> steigung;
    for (int l = 0; l <= 30; ++l) {
        const auto [xa, ya] = schirm(pos(50, l));
        const auto [xb, yb] = schirm(pos(50, l + 1));
        for (const Aufruf& a : fenster.nur(Aufruf::Art::linie))
            if (std::fabs(a.x1 - xa) < 0.05f && std::fabs(a.y1 - ya) < 0.05f && std::fabs(a.x2 - xb) < 0.05f &&
                std::fabs(a.y2 - yb) < 0.05f)
                steigung.push_back((yb - ya) / (xb - xa));
    }
    ASSERT_GE(steigung.size(), 5u);
    for (size_t i = 1; i < steigung.size(); ++i) EXPECT_GT(std::fabs(steigung[i] - steigung[i - 1]), 1e-3) << i;
    EXPECT_NE(text("N 50\xB0"), nullptr) << ::testing::PrintToString(texte());
}

TEST_F(Gitter, FrenchLambertTakesTheZoneOfTheView) {
    // A UTM position formatted before leaves its zone text behind; the Lambert grid near
    // Paris lies in zone 1 and names it.
    std::string z, x, y;
    geo::pos_text(pos(48.0, 11.0), z, x, y, 0, 3);
    ansicht(48.8, 2.25, 48.9, 2.45, 7, 1, 50000);
    EXPECT_EQ(draw::ansicht().zone_text, "1");
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    const std::vector<Aufruf> r = fenster.nur(Aufruf::Art::text_gedreht);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "(F) Lambert 1 WGS 84   ");
}

// Whole drawing passes over a few waypoints in every national grid: the grid's lines are
// counted on the drawn picture.
class GitterDurchgang : public enginetest::DurchgangTest {
protected:
    static bool blau(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) > 200; }
    // Columns (senkrecht) or rows of the picture that are blue over most of the drawing.
    static int linien(const QImage& b, bool senkrecht) {
        const int n = senkrecht ? b.width() : b.height(), laenge = senkrecht ? b.height() : b.width();
        int zahl = 0;
        bool vorige = false;
        for (int i = 0; i < n; ++i) {
            int blaue = 0;
            for (int j = 0; j < laenge; ++j) blaue += blau(senkrecht ? b.pixel(i, j) : b.pixel(j, i));
            const bool linie = blaue > laenge * 6 / 10;
            // A line two pixels wide counts once.
            if (linie && !vorige) ++zahl;
            vorige = linie;
        }
        return zahl;
    }
};

TEST_F(GitterDurchgang, EveryNationalGridDrawsItsLines) {
    struct Fall {
        const char* name;
        int16_t posform;
        double s, w, n, e;
    };
    // UTM first: its zone text is what the other grids must not take over.
    const Fall faelle[] = {
        {"UTM", 3, 48.0, 11.0, 48.06, 11.12},          {"Gauss-Krueger", 5, 48.0, 11.0, 48.06, 11.12},
        {"Swiss", 6, 46.9, 7.4, 46.96, 7.52},          {"French Lambert, Paris", 7, 48.8, 2.3, 48.86, 2.42},
        {"French Lambert, Toulouse", 7, 43.55, 1.38, 43.61, 1.5}, {"British", 8, 51.45, -0.2, 51.51, -0.08},
        {"Irish", 9, 53.3, -6.3, 53.36, -6.18},        {"New Zealand", 10, -41.33, 174.72, -41.27, 174.84},
    };
    auto& st = app::state().zeich_einst.zeich_st;
    st.zeigen_w.value = 1;
    st.gesamt_w.value = 1;
    st.zeigen_g.value = 1;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        model::reset_state();
        wegpunkt(f.s, f.w);
        wegpunkt(f.n, f.e);
        geo::state().posform = f.posform;
        zeichnen();
        EXPECT_TRUE(boxes->asked.empty());
        const QImage& b = bild.bild();
        if (std::getenv("PELMORO_TEST_PNG"))
            b.save(QString::fromStdString(std::string(std::getenv("PELMORO_TEST_PNG")) + "_" +
                                          std::to_string(&f - faelle) + ".png"));
        // About 5 by 7 km at the overview's scale: a line every kilometre or two.
        EXPECT_GE(linien(b, true), 3);
        EXPECT_GE(linien(b, false), 2);
    }
}

TEST_F(Gitter, PrintedInCyanOrDarkBlue) {
    ansicht(47.9, 10.8, 48.1, 11.2, 0, 1, 100000);
    app::state().druck_sw = true;
    ASSERT_EQ(zeichnen(1), engine::Schritt::weiter);
    std::vector<Aufruf> l = drucker->nur(Aufruf::Art::linie);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].farbe, 0xFFFF00u);
    EXPECT_EQ(print::state().druck_farbe, 0xFFFF00);
    drucker->aufrufe.clear();
    app::state().zeich_einst.font_size[18] = 1;
    zeichnen(1);
    l = drucker->nur(Aufruf::Art::linie);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].farbe, 0xFF0000u);
}

} // namespace
