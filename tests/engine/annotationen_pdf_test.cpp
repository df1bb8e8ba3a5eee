// A printed sheet with the grid, a route's leg texts and time marks along a track, sent to a
// PDF file; a text extractor finds the labels on the page where the drawing put them (the
// page's printable area begins 10 mm in from its edges).
#include <gtest/gtest.h>

#include <QFontDatabase>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/projektion_fixture.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "engine/rahmen.h"
#include "engine/sicht.h"
#include "engine/zeichnen.h"
#include "geo/pos_text.h"
#include "platform/aufzeichnung.h"
#include "platform/date.h"
#include "print/ausgabe.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/comma_locale.h"
#include "support/temp_dir.h"

namespace {

using drawtest::pos;

struct Wort {
    double x_mm, y_mm; // top-left corner on the page
    std::string text;
};

// The words of the first page with their boxes, from pdftotext -bbox.
std::vector<Wort> woerter(const std::string& pdf, const std::string& html) {
    std::vector<Wort> r;
    if (std::system(("pdftotext -bbox '" + pdf + "' '" + html + "' 2>/dev/null").c_str()) != 0) return r;
    std::ifstream in(html);
    std::stringstream s;
    s << in.rdbuf();
    const std::string t = s.str();
    const std::regex wort(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(t.begin(), t.end(), wort); it != std::sregex_iterator(); ++it)
        r.push_back({testsupport::c_strtod((*it)[1].str().c_str()) * 25.4 / 72,
                     testsupport::c_strtod((*it)[2].str().c_str()) * 25.4 / 72, (*it)[3]});
    return r;
}

const Wort* finde(const std::vector<Wort>& w, const std::string& text) {
    for (const Wort& x : w)
        if (x.text == text) return &x;
    return nullptr;
}

int32_t utc(int y, int mo, int d, int h, int mi) {
    const platform::Date t = platform::DateSerial(y, mo, d) + platform::TimeSerial(h, mi, 0);
    return static_cast<int32_t>(std::lround((t - platform::DateSerial(1989, 12, 31)) * 86400));
}

class AnnotationenPdf : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        engine::reset_state();
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
        app::DrawSettings& z = app::state().zeich_einst;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        app::state().zeitzone_liste = "+1 L3 L10";
        app::state().druck_sw = true;
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.pixel_treffer.dimensionieren(279, 198);
        zn.zeich_font = "Arial";
        vorschau.set_scale(0, 0, zn.feld_breite, zn.feld_hoehe);
        vorschau.set_font_name("Arial");
        vorschau.set_font_size(6);
        print::state().zeich = &vorschau;
    }
    void TearDown() override {
        print::state().zeich = nullptr;
        engine::reset_state();
        app::reset_jobs();
        DrawTest::TearDown();
    }
    static std::pair<float, float> schirm(const geo::pos_rec& p) {
        float x = 0, y = 0;
        draw::wgs_to_screen(p, x, y, 0);
        return {x, y};
    }
    testsupport::TempDir dir;
    platform::AufzeichnungsFlaeche vorschau{1116, 790};
};

TEST_F(AnnotationenPdf, GridLabelsLegTextsAndMarkValuesOnThePage) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext missing";
    const std::string pdf = dir.file("blatt.pdf");
    auto echt = std::make_unique<print::QtDrucker>("", true, pdf);
    print::QtDrucker* dr = echt.get();
    print::drucker_setzen(std::move(echt), 0);
    dr->set_orientation(print::querformat);
    dr->set_scale_mode(platform::scale_mm);
    dr->set_font_name("Arial");
    dr->set_font_size(6);
    // The field is the page's printable area, as the sheet step makes it.
    draw::Zeichnung& feld = draw::state().zeichnung;
    feld.feld_breite = std::floor(dr->scale_width());
    feld.feld_hoehe = std::floor(dr->scale_height());
    feld.innen_breite = feld.feld_breite - 20;
    feld.innen_hoehe = feld.feld_hoehe - 16;
    vorschau.set_scale(0, 0, feld.feld_breite, feld.feld_hoehe);

    // The view, its zone fixed at the centre.
    box(47.9, 10.8, 48.1, 11.2);
    geo::GeoState& g = geo::state();
    g.posform = 0;
    g.proj_modus = 1;
    std::string z, x, y;
    geo::pos_text(g.box_mitte, z, x, y, 0, -1);
    draw::zone_merken(z);
    engine::format_pruefen();
    // A route of two waypoints with a leg speed, and a track with a point every minute.
    model::ModelState& m = model::state();
    for (double lon : {10.9, 11.0}) {
        model::wayp_rec w;
        w.name = lon < 10.95 ? "A" : "B";
        w.lat = pos(48.0, lon).lat;
        w.lon = pos(48.0, lon).lon;
        m.wayp.push_back(w);
    }
    m.wayp_max = 1;
    model::route_rec r;
    r.keys = "A$B$";
    r.speeds = "$6$";
    r.color = 4;
    m.route = {r};
    m.route_max = 0;
    for (int i = 0; i <= 20; ++i) {
        trackpunkt(48.05, 10.9 + 0.01 * i);
        draw::state().trackp.back().time = utc(2024, 6, 10, 7, i);
        draw::state().trackp.back().colour = 3;
    }
    app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    st.zeigen_g.value = 1;
    st.zeigen_r.value = 1;
    st.zeigen_rd.value = 1;
    st.zeigen_rz.value = 1;
    st.zeigen_t.value = 1;
    st.tr_interv.list_index = 3;
    st.zeit_feld = "5";

    engine::Durchgang d;
    d.ziel = 1;
    d.format_art = 0;
    d.spalte_y = draw::state().zeichnung.feld_hoehe;
    // The lists as the pass found them: a yield on a slow machine sees them unchanged.
    d.listen_merken();
    ASSERT_EQ(engine::gitter_zeichnen(d), engine::Schritt::weiter);
    ASSERT_EQ(engine::routen_zeichnen(d), engine::Schritt::weiter);
    dr->set_font_size(6);
    draw::beschriftung_liste("", "", 0, 0, 1); // the waypoint pass places the route labels
    ASSERT_EQ(engine::marken_zeichnen(d), engine::Schritt::weiter);
    // The sheet ends here; the engine's print end belongs to the diagram's pass.
    print::drucker().end_doc();

    // The page as a picture, for looking at.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0)
        std::system(("pdftoppm -r 100 -png -singlefile '" + pdf + "' annotationen_pdf 2>/dev/null").c_str());

    const std::vector<Wort> w = woerter(pdf, dir.file("blatt.html"));
    ASSERT_FALSE(w.empty());
    std::string alle;
    for (const Wort& x : w) alle += x.text + " ";
    const draw::Zeichnung& zn = draw::state().zeichnung;

    // The meridian label just right of its line, two printer lines above the lower edge.
    const auto [x11, y11] = schirm(pos(48.0, 11.0));
    const Wort* e11 = finde(w, "E011.00");
    ASSERT_NE(e11, nullptr) << alle;
    EXPECT_NEAR(e11->x_mm, 10 + x11 + 1, 1.0);
    EXPECT_NEAR(e11->y_mm, 10 + zn.feld_hoehe - 2 * dr->text_height("0"), 1.5);
    // The parallel's label at the left edge, just above the line.
    const Wort* n48 = finde(w, "N");
    ASSERT_NE(n48, nullptr) << alle;
    EXPECT_NEAR(n48->x_mm, 10, 1.0);
    // The leg's speed near the middle of the leg.
    const auto [xa, ya] = schirm(pos(48.0, 10.9));
    const auto [xb, yb] = schirm(pos(48.0, 11.0));
    const Wort* kmh = finde(w, "km/h");
    ASSERT_NE(kmh, nullptr) << alle;
    EXPECT_NEAR(kmh->x_mm, 10 + (xa + xb) / 2, 20);
    EXPECT_NEAR(kmh->y_mm, 10 + (ya + yb) / 2, 10);
    // The time marks near their points: 09:05 at the sixth point.
    const Wort* t905 = finde(w, "09:05");
    ASSERT_NE(t905, nullptr) << alle;
    const auto [xp, yp] = schirm(pos(48.05, 10.95));
    EXPECT_NEAR(t905->x_mm, 10 + xp, 15);
    EXPECT_NEAR(t905->y_mm, 10 + yp, 10);
    for (const char* t : {"09:00", "09:10", "09:15", "09:20"}) EXPECT_NE(finde(w, t), nullptr) << t << " " << alle;
    (void)y11;
}

} // namespace
