// The web map branch against a browser stand-in: the address built from the view, the view
// read back from the page's address (with its bounds), the layer tail, the refused
// templates, the time-out, abort and restart of the wait, the scale warning, the view taken
// from the live page, a failed load, the stretch, and world views and the date line. The
// clock is scripted, so the 60-second wait takes no time.
#include "engine/web_karte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/projektion.h"
#include "draw/projektion_fixture.h"
#include "engine/durchgang_fixture.h"
#include "engine/rahmen.h"
#include "engine/zeichnen.h"
#include "platform/events.h"
#include "platform/locale.h"
#include "support/comma_locale.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

using geotest::pos;

// A browser that shows the address it was sent (or what the test puts there), stays busy
// for as many polls as asked, and gives a plain picture of its size.
class FakeBrowser : public engine::WebBrowser {
public:
    void stop() override { ++stops; }
    void navigate(const std::string& url, bool ohne_cache) override {
        geladen.push_back(url);
        cache_aus = ohne_cache;
        if (url != "about:blank") {
            ort = nach_laden.empty() ? url : nach_laden;
            busy_rest = busy_runden;
        }
    }
    bool busy() const override {
        if (busy_rest > 0) {
            --busy_rest;
            return true;
        }
        return false;
    }
    bool load_failed() const override { return fehler; }
    std::string location_url() const override { return ort; }
    void set_silent(bool s) override { silent = s; }
    void platzieren(int l, int o, int b, int h) override { platz = {l, o, b, h}; }
    void set_visible(bool v) override {
        sichtbar = v;
        if (v) ++gezeigt;
    }
    bool visible() const override { return sichtbar; }
    QImage bild() override {
        QImage b(platz[2], platz[3], QImage::Format_RGB32);
        b.fill(QColor(10, 200, 30));
        return b;
    }

    std::vector<std::string> geladen;
    std::string ort, nach_laden;
    int busy_runden = 0;
    mutable int busy_rest = 0;
    bool cache_aus = false, silent = false, sichtbar = false;
    // Every load fails (no network, a wrong address): the browser shows its error page.
    bool fehler = false;
    int stops = 0, gezeigt = 0;
    std::array<int, 4> platz{};
};

class WebKarte : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        engine::reset_state();
        engine::reset_web_karte();
        draw::reset_karten_bilder();
        engine::vorige_ansicht() = engine::VorigeAnsicht{};
        app::state().ini_datei = dir.file("pelmoro.ini");
        ini("[Main]\nOSM1_URL=https://karten.example/#map=zzz/yyy/xxx\nOSM_dehn=1\n");
        auto& z = app::state().zeich_einst;
        z.web_modus = 1;
        z.web_name = "OSM";
        z.zeich_st.Massstab_akt = {false, false, true};
        auto& a = draw::state().zeichnung;
        a.fenster_fakt_x = a.fenster_fakt_y = 4;
        a.massstab = 25000;
        geo::state().proj_modus = 1;
        box(48.10, 11.50, 48.17, 11.65);
        engine::set_web_browser(&browser);
        engine::web_karte().ruhezeit = 1;
    }
    void TearDown() override {
        engine::set_web_browser(nullptr);
        engine::reset_web_karte();
        draw::reset_karten_bilder();
        app::reset_jobs();
        DrawTest::TearDown();
    }
    void ini(const std::string& text) { std::ofstream(app::state().ini_datei) << text; }
    void box(double lat0, double lon0, double lat1, double lon1) {
        auto& g = geo::state();
        g.box_min = pos(lat0, lon0);
        g.box_max = pos(lat1, lon1);
        g.box_mitte = pos((lat0 + lat1) / 2, (lon0 + lon1) / 2);
    }
    engine::Schritt zeichnen(int16_t ziel = 0) {
        engine::Durchgang d;
        d.ziel = ziel;
        return engine::web_karte_zeichnen(d);
    }
    static double grad(int32_t semi) { return semi * geo::semi_rad * 180 / M_PI; }
    app::HeadlessJobWindows& op() { return app::headless_job_windows(); }
    // The centre as the view step of the next pass gives it outside the overview: the box's
    // middle.
    static void g_box_mitte_aus_box() {
        auto& g = geo::state();
        g.box_mitte.lat = static_cast<int32_t>(std::nearbyint(g.box_min.lat / 2.0 + g.box_max.lat / 2.0));
        g.box_mitte.lon = static_cast<int32_t>(std::nearbyint(g.box_min.lon / 2.0 + g.box_max.lon / 2.0));
    }

    testsupport::TempDir dir;
    FakeBrowser browser;
    float letzte_breite = 0;
    // Every reading of the clock moves it by 0.25 s.
    platform::ScriptedTime uhr{1000.0, 0.25};
};

// The degrees of a position in semicircles as the address writes them.
std::string g15(int32_t semi) { return testsupport::c_general(semi * geo::semi_rad / (3.14159265358979 / 180), 15); }

TEST(WebKarteUrl, PlaceholdersNumbersAndBlanks) {
    const geo::pos_rec m = pos(48.1372, 11.5755), s = pos(-33.5, -70.25);
    EXPECT_EQ(engine::web_url("https://osm.example/#map=zzz/yyy/xxx", 15, m),
              "https://osm.example/#map=15/" + g15(m.lat) + "/" + g15(m.lon));
    // "zzzz" is the zoom followed by z; negative degrees keep their sign.
    EXPECT_EQ(engine::web_url("https://m.example/maps/@yyy,xxx,zzzz", 12, s),
              "https://m.example/maps/@" + g15(s.lat) + "," + g15(s.lon) + ",12z");
    EXPECT_EQ(g15(s.lat).substr(0, 4), "-33.");
    // Blanks are removed; every occurrence is replaced.
    EXPECT_EQ(engine::web_url(" https://a.example/ map?z=zzz&a=yyy&o=xxx&again=zzz ", 3, pos(0, 0)),
              "https://a.example/map?z=3&a=0&o=0&again=3");
    // The address reads back as the view it was built from.
    engine::WebSicht v;
    ASSERT_TRUE(engine::web_url_lesen(engine::web_url("https://o.example/#map=zzz/yyy/xxx", 15, m), "map=|/|/", true, v));
    EXPECT_EQ(v.zoom, 15);
    EXPECT_NEAR(v.lat, 48.1372, 1e-7);
    EXPECT_NEAR(v.lon, 11.5755, 1e-7);
}

TEST(WebKarteUrl, DecimalCommaLocaleStillWritesAPoint) {
    PELMORO_COMMA_LOCALE(komma);
    const std::string u = engine::web_url("https://x.example/#map=zzz/yyy/xxx", 10, pos(-12.5, 130.75));
    EXPECT_EQ(u.find(','), std::string::npos) << u;
    EXPECT_EQ(u.substr(0, 27), "https://x.example/#map=10/-");
    EXPECT_NE(u.find("/130."), std::string::npos) << u;
}

TEST(WebKarteUrl, ReadBack) {
    PELMORO_COMMA_LOCALE(komma); // the address has a point whatever the locale
    const struct {
        const char* url;
        const char* parse;
        bool zoom_zuerst;
        bool ok;
        double zoom, lat, lon;
    } faelle[] = {
        {"https://osm.example/#map=15/48.1372/11.5755", "map=|/|/", true, true, 15, 48.1372, 11.5755},
        {"https://osm.example/#map=15/48.1372/11.5755&layer=C", "map=|/|/", true, true, 15, 48.1372, 11.5755},
        {"https://m.example/maps/@48.1372,11.5755,15z", "maps/@|,|,", false, true, 15, 48.1372, 11.5755},
        {"https://m.example/maps/@-1.5,-2.25,7.5z/data", "maps/@|,|,", false, true, 7.5, -1.5, -2.25},
        {"https://osm.example/#map=+3/+0.000001/-179.99999", "map=|/|/", true, true, 3, 0.000001, -179.99999},
        // A page without the first text (the user went elsewhere): no view.
        {"https://osm.example/about", "map=|/|/", true, false, 0, 0, 0},
        // Out of range values are kept to what web maps show.
        {"https://osm.example/#map=40/89.9/-200", "map=|/|/", true, true, 22, 85.05, -180},
        {"https://osm.example/#map=-3/-90/720", "map=|/|/", true, true, 0, -85.05, 180},
        // Numbers are read as leading decimals: no exponent, hex or text.
        {"https://osm.example/#map=1e9/4e1/&H10", "map=|/|/", true, true, 1, 4, 0},
        {"https://osm.example/#map=abc//", "map=|/|/", true, true, 0, 0, 0},
    };
    for (const auto& f : faelle) {
        engine::WebSicht s;
        s.zoom = -1;
        EXPECT_EQ(engine::web_url_lesen(f.url, f.parse, f.zoom_zuerst, s), f.ok) << f.url;
        if (!f.ok) {
            EXPECT_EQ(s.zoom, -1) << f.url;
            continue;
        }
        EXPECT_DOUBLE_EQ(s.zoom, f.zoom) << f.url;
        EXPECT_DOUBLE_EQ(s.lat, f.lat) << f.url;
        EXPECT_DOUBLE_EQ(s.lon, f.lon) << f.url;
    }
    // A number too long to be finite keeps the previous view.
    engine::WebSicht s;
    s.lat = 7;
    EXPECT_FALSE(engine::web_url_lesen("https://o.example/#map=3/" + std::string(400, '9') + "/1", "map=|/|/", true, s));
    EXPECT_EQ(s.lat, 7);
}

TEST(WebKarteUrl, LayerTailIsShortAndPlain) {
    const struct {
        const char* url;
        const char* layer;
    } faelle[] = {
        {"https://o.example/#map=15/48.1/11.5&layer=C", "&layer=C"},
        {"https://o.example/?x=1&layer=cycle_map-2&y=3#map=1/2/3", "&layer=cycle_map-2"},
        {"https://o.example/#map=15/48.1/11.5&layer=C#more", "&layer=C"},
        {"https://o.example/#map=15/48.1/11.5", ""},
        {"https://o.example/#map=15/48.1/11.5&layers=C", ""},
        {"https://o.example/#map=15/48.1/11.5&layer=", ""},
        {"https://o.example/#map=15/48.1/11.5&layer=abcdefghijklmnopq", ""},
        {"https://o.example/#map=15/48.1/11.5&layer=a%22onload", ""},
        {"https://o.example/#map=15/48.1/11.5&layer=../../x", ""},
    };
    for (const auto& f : faelle) EXPECT_EQ(engine::web_layer_aus(f.url), f.layer) << f.url;
}

TEST(WebKarteUrl, OnlyHttpAndHttpsTemplates) {
    EXPECT_TRUE(engine::web_vorlage_erlaubt("https://www.openstreetmap.org/#map=1/2/3"));
    EXPECT_TRUE(engine::web_vorlage_erlaubt("http://127.0.0.1:8080/karte.html#map=1/2/3"));
    EXPECT_TRUE(engine::web_vorlage_erlaubt("HTTPS://Host.example/x"));
    for (const char* v : {"file:///etc/passwd#map=1/2/3", "javascript:alert(1)//#map=1/2/3", "ftp://h.example/x",
                          "data:text/html,<b>x</b>", "https:///nohost", "about:blank", "/relative/path", ""})
        EXPECT_FALSE(engine::web_vorlage_erlaubt(v)) << v;
}

TEST(WebKarteUrl, ZoomFromTheScale) {
    // 4 pixels per millimetre at 1 : 25 000 is 6.25 m per pixel; at latitude 48 the levels
    // give 2πR cos φ / 2^(z+8) m per pixel.
    const double m = 25000.0 / 1000 / 4;
    const double l = std::log2(2 * M_PI * 6378137 * std::cos(48 * M_PI / 180) / m);
    EXPECT_EQ(engine::web_zoom(25000, 4, pos(48, 0).lat, false), static_cast<int32_t>(std::floor(l - 7.9)));
    EXPECT_EQ(engine::web_zoom(25000, 4, pos(48, 0).lat, true), static_cast<int32_t>(std::floor(l - 8)));
    // Where the fraction of the level is 0.9 or more the overview asks one level less.
    for (double massstab = 1000; massstab < 5e6; massstab *= 1.07) {
        const double f = std::log2(2 * M_PI * 6378137 * std::cos(48 * M_PI / 180) / (massstab / 4000));
        const double frac = f - std::floor(f);
        const int32_t a = engine::web_zoom(massstab, 4, pos(48, 0).lat, false);
        const int32_t b = engine::web_zoom(massstab, 4, pos(48, 0).lat, true);
        if (a > 0 && a < 22 && b < 22) {
            EXPECT_EQ(a - b, frac >= 0.9 ? 1 : 0) << massstab;
        }
    }
    // Kept to the levels web maps have, also for a scale of 0.
    EXPECT_EQ(engine::web_zoom(1e9, 4, 0, false), 0);
    EXPECT_EQ(engine::web_zoom(1, 40, 0, false), 22);
    EXPECT_EQ(engine::web_zoom(0, 4, 0, false), 0);
}

TEST_F(WebKarte, LoadsTheViewAndTakesThePagesView) {
    // The page shows another centre and zoom than asked for.
    browser.nach_laden = "https://karten.example/#map=14/48.2/11.6";
    browser.busy_runden = 3;
    EXPECT_EQ(zeichnen(), engine::Schritt::weiter);
    ASSERT_EQ(browser.geladen.size(), 2u);
    EXPECT_EQ(browser.geladen[0], "about:blank");
    EXPECT_EQ(browser.geladen[1].rfind("https://karten.example/#map=", 0), 0u);
    EXPECT_TRUE(browser.cache_aus);
    EXPECT_TRUE(browser.silent);
    EXPECT_FALSE(browser.sichtbar);
    EXPECT_EQ(browser.platz, (std::array<int, 4>{0, 0, 1116, 790}));
    auto& g = geo::state();
    EXPECT_NEAR(grad(g.box_mitte.lat), 48.2, 1e-6);
    EXPECT_NEAR(grad(g.box_mitte.lon), 11.6, 1e-6);
    const double m = 2 * M_PI * 6378137 * std::cos(48.2 * M_PI / 180) / std::pow(2, 22);
    EXPECT_EQ(draw::state().zeichnung.massstab, std::nearbyint(m * 1000 * 4));
    EXPECT_EQ(g.proj_modus, 1);
    EXPECT_EQ(draw::ansicht().karten[0].stretch, 1);
    // The middle of the drawing area is the page's centre (to the second-order change of the
    // Mercator plane's scale with the shifted box).
    geo::pos_rec p;
    draw::xy_to_wgs(278.9f / 2, 197.4f / 2, p, 0);
    EXPECT_NEAR(grad(p.lat), 48.2, 1e-4);
    EXPECT_NEAR(grad(p.lon), 11.6, 1e-4);
    EXPECT_EQ(op().anz, "OSM " + app::res_txt(9722));
    EXPECT_FALSE(op().neu);
    EXPECT_EQ(draw::karten_bilder().karte_b.size(), QSize(1116, 790));
    EXPECT_TRUE(app::state().zeich_einst.zeich_st.OSM_Web_do_enabled);
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption,
              app::scale_text(static_cast<int32_t>(draw::state().zeichnung.massstab)) + " - Pelmoro");
}

TEST_F(WebKarte, ShiftOfTheLastPassIsUndoneOutsideTheOverview) {
    browser.nach_laden = "https://karten.example/#map=14/48.2/11.6";
    zeichnen();
    const geo::pos_rec v = engine::state().web_versatz;
    // The next pass asks for the centre the drawing had before, not the shifted one.
    const geo::pos_rec mitte = geo::state().box_mitte;
    browser.nach_laden.clear();
    zeichnen();
    const std::string u = browser.geladen.back();
    engine::WebSicht s;
    ASSERT_TRUE(engine::web_url_lesen(u, "map=|/|/", true, s));
    EXPECT_NEAR(s.lat, grad(mitte.lat - v.lat), 1e-6);
    EXPECT_NEAR(s.lon, grad(mitte.lon - v.lon), 1e-6);
}

TEST_F(WebKarte, LayerOfThePageGoesToTheNextAddress) {
    browser.nach_laden = "https://karten.example/#map=14/48.2/11.6&layer=C";
    zeichnen();
    EXPECT_EQ(engine::web_karte().web_layer, "&layer=C");
    browser.nach_laden = "https://karten.example/#map=14/48.2/11.6&layer=%3Cscript%3E";
    zeichnen();
    EXPECT_EQ(browser.geladen.back().substr(browser.geladen.back().size() - 8), "&layer=C");
    EXPECT_EQ(engine::web_karte().web_layer, "");
}

TEST_F(WebKarte, PageElsewhereLeavesTheViewAndNoPicture) {
    browser.nach_laden = "https://karten.example/welcome";
    const geo::pos_rec mitte = geo::state().box_mitte;
    const double massstab = draw::state().zeichnung.massstab;
    EXPECT_EQ(zeichnen(), engine::Schritt::weiter);
    EXPECT_EQ(geo::state().box_mitte.lat, mitte.lat);
    EXPECT_EQ(draw::state().zeichnung.massstab, massstab);
    EXPECT_TRUE(draw::karten_bilder().karte_b.isNull());
    EXPECT_FALSE(browser.sichtbar);
    EXPECT_TRUE(app::state().zeich_einst.zeich_st.OSM_Web_do_enabled);
}

TEST_F(WebKarte, RefusedTemplatesLoadNothing) {
    for (const char* v : {"file:///etc/passwd#map=zzz/yyy/xxx", "javascript:alert(document.cookie)//#map=zzz/yyy/xxx"}) {
        engine::reset_web_karte();
        ini(std::string("[Main]\nOSM1_URL=") + v + "\n");
        testsupport::ScriptedBoxesScope boxen;
        boxen->answer(1);
        browser.geladen.clear();
        EXPECT_EQ(zeichnen(), engine::Schritt::weiter);
        EXPECT_TRUE(browser.geladen.empty()) << v;
        ASSERT_EQ(boxen->asked.size(), 1u) << v;
        EXPECT_EQ(boxen->asked[0].text, app::res_txt(9723, v));
        EXPECT_TRUE(draw::karten_bilder().karte_b.isNull());
    }
}

TEST_F(WebKarte, ModeWithoutAddressSaysSo) {
    ini("[Main]\nOSM2_URL=\n");
    app::state().zeich_einst.web_modus = 2;
    app::state().zeich_einst.web_name = "Web map 2";
    testsupport::ScriptedBoxesScope boxen;
    boxen->answer(1);
    zeichnen();
    EXPECT_TRUE(browser.geladen.empty());
    ASSERT_EQ(boxen->asked.size(), 1u);
    EXPECT_EQ(boxen->asked[0].text, app::res_txt(9724, "Web map 2"));
}

TEST_F(WebKarte, PageThatNeverLoadsEndsAfterTheTimeLimit) {
    browser.busy_runden = 1000000;
    const double start = uhr.jetzt;
    // The bar's last box before the wipe begins.
    uhr.immer = [this] {
        if (!op().boxes.empty() && op().clears == 1) letzte_breite = op().boxes.back().x1;
    };
    zeichnen();
    EXPECT_GT(letzte_breite, 0.9f * op().breite);
    EXPECT_EQ(op().anz, "OSM " + app::res_txt(6542));
    EXPECT_GE(uhr.jetzt - start, 60);
    EXPECT_LT(uhr.jetzt - start, 65);
    // The progress bar grew and was wiped from the left in the second half.
    ASSERT_FALSE(op().boxes.empty());
    // (op is cleared once at the start and then once a second for the wipe.)
    EXPECT_GT(op().clears, 20);
    // What the page shows is taken all the same.
    EXPECT_FALSE(draw::karten_bilder().karte_b.isNull());
    EXPECT_EQ(app::jobs().job_abbruch, 0);
}

TEST_F(WebKarte, AbortEndsTheWaitRestartLoadsAgain) {
    browser.busy_runden = 1000000;
    // The abort button while the page loads.
    uhr.ereignisse = {[] {}, [] {}, [] { app::jobs().job_abbruch = 1; }};
    zeichnen();
    EXPECT_EQ(op().anz, "OSM " + app::res_txt(2656));
    EXPECT_EQ(app::jobs().job_abbruch, 0);

    // The restart button: the page is asked for again from a blank page, with a new limit.
    browser.geladen.clear();
    browser.busy_runden = 4;
    uhr.ereignisse = {[] {}, [] {}, [] { app::jobs().job_abbruch = 2; }};
    zeichnen();
    ASSERT_EQ(browser.geladen.size(), 4u);
    EXPECT_EQ(browser.geladen[2], "about:blank");
    EXPECT_EQ(browser.geladen[1], browser.geladen[3]);
    EXPECT_GE(browser.stops, 2);
    EXPECT_EQ(op().anz, "OSM " + app::res_txt(9722));
}

TEST_F(WebKarte, ScaleWarningTwiceInARun) {
    draw::state().zeichnung.massstab = 2000000;
    testsupport::ScriptedBoxesScope boxen;
    boxen->answer(1);
    boxen->answer(1);
    for (int i = 0; i < 4; ++i) {
        draw::state().zeichnung.massstab = 2000000;
        browser.nach_laden = "https://karten.example/welcome";
        zeichnen();
    }
    ASSERT_EQ(boxen->asked.size(), 2u);
    EXPECT_EQ(boxen->asked[0].text, app::res_txt(5336, "OSM"));
    EXPECT_EQ(boxen->asked[0].flags & platform::vbCritical, platform::vbCritical);
}

TEST_F(WebKarte, LivePageIsReadNotLoadedAndTheBoxRescaled) {
    engine::web_karte().web_zeigen = -1;
    engine::state().web_versatz = pos(0.01, 0.01);
    engine::vorige_ansicht().massstab = 25000;
    browser.ort = "https://karten.example/#map=13/48.3/11.4";
    const geo::pos_rec bmin = geo::state().box_min, bmax = geo::state().box_max;
    const double t = uhr.jetzt;
    zeichnen();
    EXPECT_TRUE(browser.geladen.empty());
    // The settling wait of one second runs all the same.
    EXPECT_GE(uhr.jetzt - t, 1);
    const double neu = draw::state().zeichnung.massstab;
    const auto& g = geo::state();
    // The box grows by new / previous scale.
    const double span_lat = (static_cast<double>(bmax.lat) - bmin.lat) / 25000 * neu;
    EXPECT_NEAR(g.box_max.lat - g.box_min.lat, span_lat, 2);
    EXPECT_NEAR(grad(g.box_mitte.lat), 48.3, 1e-6);
    // The next pass (a redraw, a printout) asks for the page's view, not for the middle of
    // the rescaled box, which lies elsewhere.
    engine::web_karte().web_zeigen = 0;
    g_box_mitte_aus_box();
    zeichnen();
    ASSERT_EQ(browser.geladen.size(), 2u);
    engine::WebSicht s;
    ASSERT_TRUE(engine::web_url_lesen(browser.geladen[1], "map=|/|/", true, s));
    EXPECT_NEAR(s.lat, 48.3, 1e-6);
    EXPECT_NEAR(s.lon, 11.4, 1e-6);
}

TEST_F(WebKarte, LivePageWithoutPreviousScaleKeepsTheBox) {
    engine::web_karte().web_zeigen = -1;
    browser.ort = "https://karten.example/#map=13/48.3/11.4";
    const auto& g = geo::state();
    const int64_t span = static_cast<int64_t>(g.box_max.lat) - g.box_min.lat;
    zeichnen();
    EXPECT_EQ(static_cast<int64_t>(g.box_max.lat) - g.box_min.lat, span);
}

TEST_F(WebKarte, StretchFromTheSettingsOrOne) {
    // The drawing's Mercator plane is the page's: without the key (or with 0) nothing is
    // stretched; a value set is read once for the run. A value that is no number, or beyond a
    // single-precision number, is as none.
    const struct {
        const char* schluessel;
        float dehnung;
    } faelle[] = {{"", 1.0f},          {"OSM_dehn=0\n", 1.0f},    {"OSM_dehn=1.2\n", 1.2f},
                  {"OSM_dehn=abc\n", 1.0f}, {"OSM_dehn=1e39\n", 1.0f}, {"OSM_dehn=-1e39\n", 1.0f}};
    for (const auto& f : faelle) {
        engine::reset_web_karte();
        engine::web_karte().ruhezeit = 1;
        ini(std::string("[Main]\nOSM1_URL=https://karten.example/#map=zzz/yyy/xxx\n") + f.schluessel);
        browser.nach_laden = "https://karten.example/#map=14/48.2/11.6";
        zeichnen();
        EXPECT_FLOAT_EQ(draw::ansicht().karten[0].stretch, f.dehnung) << f.schluessel;
        ini("[Main]\nOSM1_URL=https://karten.example/#map=zzz/yyy/xxx\nOSM_dehn=1.5\n");
        zeichnen();
        EXPECT_FLOAT_EQ(draw::ansicht().karten[0].stretch, f.dehnung) << f.schluessel;
    }
}

// A page that cannot be loaded shows the browser's error page ("This site can't be
// reached"): it is no map. The drawing keeps its own view without a background, each failed
// load says so once, and the live page after it (the same error page) adds no picture and
// no second message.
TEST_F(WebKarte, FailedLoadDrawsNoBackgroundAndSaysSo) {
    browser.fehler = true;
    browser.nach_laden = "https://karten.example/#map=14/48.2/11.6";
    engine::state().web_versatz = pos(0.01, 0.02);
    const std::string titel = app::state().zeich_einst.zeich.Caption;
    testsupport::ScriptedBoxesScope boxen;
    boxen->answer(1);
    EXPECT_EQ(zeichnen(), engine::Schritt::weiter);
    ASSERT_EQ(boxen->asked.size(), 1u);
    EXPECT_EQ(boxen->asked[0].text, app::res_txt(9727, "OSM"));
    // The operations window does not call the error page ready.
    EXPECT_EQ(op().anz, "OSM " + app::res_txt(9976));
    EXPECT_TRUE(draw::karten_bilder().karte_b.isNull());
    // The drawing's own view: the shift of the last pass undone, the scale kept.
    const auto& g = geo::state();
    EXPECT_NEAR(grad(g.box_mitte.lat), (48.10 + 48.17) / 2 - 0.01, 1e-6);
    EXPECT_NEAR(grad(g.box_mitte.lon), (11.50 + 11.65) / 2 - 0.02, 1e-6);
    EXPECT_EQ(draw::state().zeichnung.massstab, 25000);
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, titel);
    // Nothing left to undo in the next pass.
    EXPECT_EQ(engine::state().web_versatz.lat, 0);
    EXPECT_EQ(engine::state().web_versatz.lon, 0);
    EXPECT_FALSE(browser.sichtbar);

    engine::web_karte().web_zeigen = -1;
    EXPECT_EQ(zeichnen(), engine::Schritt::weiter);
    EXPECT_EQ(boxen->asked.size(), 1u);
    EXPECT_TRUE(draw::karten_bilder().karte_b.isNull());

    // A load that succeeds again gives the page.
    engine::web_karte().web_zeigen = 0;
    browser.fehler = false;
    zeichnen();
    EXPECT_EQ(boxen->asked.size(), 1u);
    EXPECT_EQ(op().anz, "OSM " + app::res_txt(9722));
    EXPECT_FALSE(draw::karten_bilder().karte_b.isNull());
    EXPECT_NEAR(grad(g.box_mitte.lat), 48.2, 1e-6);
}

// The Web-Mercator pixel of a position at a zoom level and back, written apart from the
// drawing's projection: the page's own places.
void welt_pixel(double lat, double lon, double zoom, double& x, double& y) {
    const double n = 256 * std::pow(2.0, zoom), s = std::sin(lat * M_PI / 180);
    x = (lon + 180) / 360 * n;
    y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * n;
}
void welt_position(double x, double y, double zoom, double& lat, double& lon) {
    const double n = 256 * std::pow(2.0, zoom);
    lon = x / n * 360 - 180;
    lat = 180 / M_PI * std::atan(std::sinh(M_PI * (1 - 2 * y / n)));
}

// Pages zoomed out to the world, or centred on the date line, far from the drawing's last
// view: the drawing's middle is the page's centre, positions around it are drawn where the
// page shows them, and the box is never inverted (at zoom 0 to 2 it is cut at ±180°).
TEST_F(WebKarte, WorldViewsAndTheDateLine) {
    const struct {
        const char* seite;
        double zoom, lat, lon;
        double box_lat0, box_lon0, box_lat1, box_lon1;
        bool west_geschnitten;
    } faelle[] = {
        {"#map=2/40.0/-100.0", 2, 40, -100, 48.10, 7.90, 48.17, 8.10, true},
        {"#map=1/0.0/0.0", 1, 0, 0, 48.10, -176.10, 48.17, -175.90, true},
        {"#map=12/10.0/180.0", 12, 10, 180, 48.10, 11.50, 48.17, 11.65, false},
        {"#map=3/40.0/-150.0", 3, 40, -150, 48.10, 11.50, 48.17, 11.65, true},
    };
    for (const auto& f : faelle) {
        engine::reset_state();
        box(f.box_lat0, f.box_lon0, f.box_lat1, f.box_lon1);
        draw::state().zeichnung.massstab = 25000;
        browser.nach_laden = std::string("https://karten.example/") + f.seite;
        ASSERT_EQ(zeichnen(), engine::Schritt::weiter) << f.seite;
        const auto& g = geo::state();
        EXPECT_LT(g.box_min.lat, g.box_max.lat) << f.seite;
        EXPECT_LT(g.box_min.lon, g.box_max.lon) << f.seite;
        EXPECT_NEAR(grad(g.box_mitte.lat), f.lat, 1e-6) << f.seite;
        EXPECT_NEAR(grad(g.box_mitte.lon), f.lon, 1e-6) << f.seite;
        if (f.west_geschnitten) EXPECT_EQ(g.box_min.lon, INT32_MIN) << f.seite;
        // Positions around the centre, where the page shows them (4 window pixels a
        // millimetre; the page's centre is the drawing's middle).
        const auto& zn = draw::state().zeichnung;
        double cx = 0, cy = 0;
        welt_pixel(f.lat, f.lon, f.zoom, cx, cy);
        int geprueft = 0;
        for (const auto& [dx, dy] :
             {std::pair{0.0, 0.0}, {-200.0, -150.0}, {250.0, 120.0}, {-420.0, 60.0}, {90.0, -300.0}}) {
            double lat = 0, lon = 0;
            welt_position(cx + dx, cy + dy, f.zoom, lat, lon);
            if (lon > 179.99 || lon < -180 || std::fabs(lat) > 85) continue;
            float x = 0, y = 0;
            draw::wgs_to_screen(pos(lat, lon), x, y, 0);
            EXPECT_NEAR(x, zn.feld_breite / 2 + dx / 4, 0.375) << f.seite << " " << dx << "," << dy;
            EXPECT_NEAR(y, zn.feld_hoehe / 2 + dy / 4, 0.375) << f.seite << " " << dx << "," << dy;
            ++geprueft;
        }
        EXPECT_GE(geprueft, 2) << f.seite;
    }
}

// A whole overview pass with the web map on whose page does not load, or with no browser at
// all: the drawing has no map, and its track stands in the middle of the inner area as in
// the same overview with the map unticked, not pressed against an edge. Checked on the
// picture: the track's dark blue pixels inside the frame.
class WebKarteBild : public enginetest::DurchgangTest {
protected:
    void SetUp() override {
        DurchgangTest::SetUp();
        engine::reset_web_karte();
        draw::reset_karten_bilder();
        std::ofstream(app::state().ini_datei) << "[Main]\nOSM1_URL=https://karten.example/#map=zzz/yyy/xxx\nOSM_dehn=1\n";
        auto& z = app::state().zeich_einst;
        z.web_name = "OSM";
        auto& st = z.zeich_st;
        st.zeigen_t.value = 1;
        st.gesamt_t.value = 1;
        st.Massstab_feld = "1:100000";  // no print sheets across the drawing
        // A track of 12 x 2 km running east: the overview's height has room to spare.
        for (int i = 0; i <= 12; ++i) trackpunkt(48.00 + 0.0015 * i, 11.40 + 0.0135 * i);
        browser.fehler = true;
        engine::web_karte().ruhezeit = 0;
    }
    void TearDown() override {
        engine::set_web_browser(nullptr);
        engine::reset_web_karte();
        draw::reset_karten_bilder();
        DurchgangTest::TearDown();
    }
    // The room the track leaves above and below it inside the frame, in pixels.
    struct Raum {
        int oben = -1, unten = -1;
    };
    Raum raum() {
        const auto& z = draw::state().zeichnung;
        const QImage& b = bild.bild();
        const int x0 = static_cast<int>(std::ceil((z.rand_links + 2) * z.fenster_fakt_x));
        const int x1 = static_cast<int>(std::floor((z.rand_links + z.innen_breite - 2) * z.fenster_fakt_x));
        const int y0 = static_cast<int>(std::ceil((z.rand_oben + 2) * z.fenster_fakt_y));
        const int y1 = static_cast<int>(std::floor((z.rand_oben + z.innen_hoehe - 2) * z.fenster_fakt_y));
        int erste = -1, letzte = -1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const QRgb c = b.pixel(x, y);
                const bool spur = qBlue(c) > 100 && qRed(c) < 90 && qGreen(c) < 90;
                if (!spur) continue;
                if (erste < 0) erste = y;
                letzte = y;
            }
        if (erste < 0) return {};
        return {erste - y0, y1 - letzte};
    }
    FakeBrowser browser;
    platform::ScriptedTime uhr{1000.0, 0.25};
};

TEST_F(WebKarteBild, AnOverviewWithoutThePagesViewIsCentredAsWithoutAMap) {
    auto& z = app::state().zeich_einst;
    z.zeich_st.zeigen_k.value = 0;
    z.web_modus = 0;
    zeichnen();
    const Raum ohne = raum();
    ASSERT_GE(ohne.oben, 0);
    const int hoch = static_cast<int>(draw::state().zeichnung.innen_hoehe * draw::state().zeichnung.fenster_fakt_y);
    // The track is much flatter than the frame: room on both sides, about as much above as below.
    ASSERT_GT(ohne.oben, hoch / 5);
    EXPECT_NEAR(ohne.oben, ohne.unten, 3);

    for (bool mit_browser : {true, false}) {
        SCOPED_TRACE(mit_browser);
        engine::reset_web_karte();
        engine::web_karte().ruhezeit = 0;
        engine::set_web_browser(mit_browser ? &browser : nullptr);
        z.zeich_st.zeigen_k.value = 1;
        z.zeich_st.Massstab_akt = {true, false, false};
        z.web_modus = 1;
        boxes->asked.clear();
        if (mit_browser) boxes->answer(1);  // the page did not load
        zeichnen();
        if (mit_browser) {
            ASSERT_EQ(boxes->asked.size(), 1u);
            EXPECT_EQ(boxes->asked[0].text, app::res_txt(9727, "OSM"));
        }
        // No map: nothing of the browser's (green) picture on the drawing.
        const QImage& b = bild.bild();
        int gruen = 0;
        for (int y = 0; y < b.height(); y += 4)
            for (int x = 0; x < b.width(); x += 4)
                if (b.pixel(x, y) == qRgb(10, 200, 30)) ++gruen;
        EXPECT_EQ(gruen, 0);
        const Raum mit = raum();
        ASSERT_GE(mit.oben, 0);
        EXPECT_NEAR(mit.oben, mit.unten, 3);
        EXPECT_NEAR(mit.oben, ohne.oben, 3);
        if (const char* ziel = std::getenv("PELMORO_TEST_PNG")) bild.bild().save(QString::fromLocal8Bit(ziel));
    }
}

TEST_F(WebKarte, NoBrowserNoBackground) {
    engine::set_web_browser(nullptr);
    EXPECT_EQ(zeichnen(), engine::Schritt::weiter);
    EXPECT_TRUE(draw::karten_bilder().karte_b.isNull());
}

} // namespace
