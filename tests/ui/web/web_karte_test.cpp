// The web map with the real browser against a local tile server: the drawing takes the
// page's view (also after the page moved itself, and zoomed out to the world), marked tile
// pixels lie where the drawing puts their positions (also without a stretch set, and at a
// device pixel ratio of 2), the live page moved with the mouse is taken back as the view, the
// picture is printed with the screen's page at the scale the heading dialog offers, a page
// that cannot be loaded is no map, a page that never loads ends at the time limit, refused
// templates load nothing, the page cannot leave its host, and as root with the sandbox on the
// program goes on without a browser. The templates point at the local server.
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/karte_cal.h"
#include "draw/karten_wahl.h"
#include "draw/projektion.h"
#include "draw/projektion_fixture.h"
#include "engine/blatt.h"
#include "engine/rahmen.h"
#include "engine/test_fenster.h"
#include "engine/web_karte.h"
#include "engine/zeichnen.h"
#include "model/waypoints.h"
#include "platform/bild_flaeche.h"
#include "print/ausgabe.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/skriptuhr.h"
#include "support/temp_dir.h"
#include "support/tile_server.h"
#include "ui/drawing/web_ansicht.h"
#include "ui/panel/zeich_st.h"

namespace {

using geotest::pos;

// The drawing window of the whole-pass tests; the browser's window follows its size.
class Fenster : public enginetest::TestFenster {
public:
    Fenster(platform::BildFlaeche& b, QWidget& w) : TestFenster(b), w_(w) {}
    void groesse_setzen(float w, float h) override {
        TestFenster::groesse_setzen(w, h);
        w_.resize(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    }

private:
    QWidget& w_;
};

// Keeps every text op showed.
class Merker : public app::HeadlessJobWindows {
public:
    void set_anz(const std::string& t) override {
        texte.push_back(t);
        HeadlessJobWindows::set_anz(t);
    }
    std::vector<std::string> texte;
};

constexpr double mark_lat = 48.137, mark_lon = 11.575;

class WebKarteLive : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        app::reset_jobs();
        engine::reset_state();
        engine::reset_web_karte();
        engine::vorige_ansicht() = engine::VorigeAnsicht{};
        testsupport::load_shipped_texts();
        draw::reset_kalibrierung();
        draw::reset_karten_bilder();
        draw::karten_cache_leeren();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        app::state().zeich_einst.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 0, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        vorlage(server.basis() + "/karte.html#map=zzz/yyy/xxx");
        server.marken = {{mark_lat, mark_lon}};
        host.setObjectName(QStringLiteral("zeich"));
        host.resize(900, 640);
        host.show();
        print::state().zeich = &bild;
        engine::set_zeich_fenster(&fenster);
        ansicht = new ui::WebAnsicht(&host);
        engine::set_web_browser(ansicht);
        auto& z = app::state().zeich_einst;
        z.web_modus = 1;
        z.web_name = "OSM";
        auto& st = z.zeich_st;
        st.Massstab_akt = {false, false, true};
        st.Massstab_feld = "1:25000";
        st.zeigen_k.value = 1;
        st.quer.value = 1;
        z.proj_wahl = 1;
        box(48.12, 11.54, 48.16, 11.61);
        // A waypoint on the marked position, drawn by the waypoint pass.
        st.zeigen_w.value = 1;
        model::wayp_rec w;
        w.name = "MARKE";
        w.lat = pos(mark_lat, mark_lon).lat;
        w.lon = pos(mark_lat, mark_lon).lon;
        model::state().wayp.push_back(w);
        model::state().wayp_max = 0;
        // A short settling wait keeps the tests quick; the page's own moves come within it.
        engine::web_karte().ruhezeit = 0.8;
    }
    void TearDown() override {
        engine::set_web_browser(nullptr);
        delete ansicht;
        engine::set_zeich_fenster(nullptr);
        print::state().zeich = nullptr;
        engine::reset_web_karte();
        draw::reset_karten_bilder();
        draw::karten_cache_leeren();
        engine::reset_state();
        app::reset_jobs();
        DrawTest::TearDown();
    }
    // dehnung nullptr: the key is not set (its default holds).
    void vorlage(const std::string& url, const char* dehnung = "1") {
        std::ofstream f(app::state().ini_datei);
        f << "[Main]\nOSM1_URL=" << url << "\n";
        if (dehnung) f << "OSM_dehn=" << dehnung << "\n";
    }
    void box(double lat0, double lon0, double lat1, double lon1) {
        auto& g = geo::state();
        g.box_min = pos(lat0, lon0);
        g.box_max = pos(lat1, lon1);
        g.box_mitte = pos((lat0 + lat1) / 2, (lon0 + lon1) / 2);
    }
    void zeichnen() {
        int16_t ziel = 0;
        engine::zeich_zeichnen_do(ziel);
    }
    // The view the page shows in its address.
    engine::WebSicht seite() const {
        engine::WebSicht s;
        EXPECT_TRUE(engine::web_url_lesen(ansicht->location_url(), "map=|/|/", true, s)) << ansicht->location_url();
        return s;
    }
    static double grad(int32_t semi) { return semi * geo::semi_rad * 180 / M_PI; }
    // The centre of the red mark in a picture (or a part of it); (-1, -1) when there is none.
    static QPointF rot(const QImage& b, QRect teil = QRect()) {
        const QRect r = teil.isNull() ? b.rect() : teil.intersected(b.rect());
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = b.pixel(x, y);
                if (qRed(c) > 220 && qGreen(c) < 60 && qBlue(c) < 60) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
            }
        return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
    }
    // Where the drawing put the waypoint on the marked position, in window pixels.
    static QPointF gezeichnet() {
        float x = 0, y = 0;
        draw::wp_xy(0, x, y);
        const auto& z = draw::state().zeichnung;
        return {x * z.fenster_fakt_x, y * z.fenster_fakt_y};
    }
    // The drawing's view is the one the page shows.
    void folgt_der_seite() {
        const engine::WebSicht s = seite();
        const auto& g = geo::state();
        EXPECT_NEAR(grad(g.box_mitte.lat), s.lat, 1e-6);
        EXPECT_NEAR(grad(g.box_mitte.lon), s.lon, 1e-6);
        const double m = 2 * M_PI * 6378137 * std::cos(s.lat * M_PI / 180) / std::pow(2, s.zoom + 8);
        EXPECT_EQ(draw::state().zeichnung.massstab, std::nearbyint(m * 1000 * draw::state().zeichnung.fenster_fakt_x));
        // The drawing's middle is the page's centre.
        geo::pos_rec p;
        draw::xy_to_wgs(draw::state().zeichnung.feld_breite / 2, draw::state().zeichnung.feld_hoehe / 2, p, 0);
        EXPECT_NEAR(grad(p.lat), s.lat, 2e-5);
        EXPECT_NEAR(grad(p.lon), s.lon, 2e-5);
    }
    // The centre of the red pixels within r pixels of a place; (-1, -1) for none.
    static QPointF rot_bei(const QImage& b, QPointF bei, int r) {
        return rot(b, QRect(int(bei.x()) - r, int(bei.y()) - r, 2 * r, 2 * r));
    }
    // Shows the live page at an address, as if the user had moved it there.
    void live_seite(const std::string& fragment) {
        // From the blank page, so that the page is loaded anew and not only its address moved.
        ansicht->navigate("about:blank", true);
        ansicht->navigate(server.basis() + "/karte.html" + fragment, true);
        QElapsedTimer t;
        t.start();
        while (ansicht->busy() && t.elapsed() < 10000) QTest::qWait(20);
        QTest::qWait(300);
        engine::web_karte().web_zeigen = -1;
    }
    // The web branch printing on a PDF page, read back at 50 dpi; a null picture when that
    // fails. A short line is printed as well, so that the page is made when nothing else is.
    QImage drucken(const std::string& name) {
        const std::string pdf = dir.file(name + ".pdf");
        auto neu = std::make_unique<print::QtDrucker>("PDF", true, pdf);
        print::QtDrucker* drucker = neu.get();
        print::drucker_setzen(std::move(neu), 0);
        engine::Durchgang d;
        d.ziel = 1;
        d.listen_merken();
        EXPECT_EQ(engine::web_karte_zeichnen(d), engine::Schritt::weiter);
        drucker->line(10, 10, 20, 10);
        drucker->end_doc();
        print::drucker_setzen(nullptr, 0);
        if (std::system(("pdftoppm -r 50 -png -singlefile " + pdf + " " + dir.file(name)).c_str()) != 0) return {};
        return QImage(QString::fromStdString(dir.file(name + ".png")));
    }
    void mark_passt(const char* png) {
        const QImage& b = draw::karten_bilder().karte_b;
        ASSERT_FALSE(b.isNull());
        b.save(QString::fromLatin1(png));
        const QPointF r = rot(b), e = gezeichnet();
        ASSERT_GE(r.x(), 0) << "no mark in the picture";
        EXPECT_LE(std::hypot(r.x() - e.x(), r.y() - e.y()), 2.0)
            << "mark at " << r.x() << "," << r.y() << ", drawn at " << e.x() << "," << e.y();
    }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
    testsupport::TileServer server;
    QWidget host;
    platform::BildFlaeche bild{900, 640};
    Fenster fenster{bild, host};
    ui::WebAnsicht* ansicht = nullptr;
};

TEST_F(WebKarteLive, DrawingFollowsThePageAndTheMarkFits) {
    const geo::pos_rec gefragt = geo::state().box_mitte;
    zeichnen();
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_FALSE(server.anfragen.empty());
    EXPECT_EQ(server.anfragen[0].rfind("/karte.html", 0), 0u);
    folgt_der_seite();
    // The page shows the centre asked for (its six decimals).
    EXPECT_NEAR(grad(geo::state().box_mitte.lat), grad(gefragt.lat), 1e-5);
    EXPECT_FALSE(ansicht->visible());
    mark_passt("web_karte.png");
    // The whole drawing is composed on the page's picture.
    bild.bild().save("web_karte_zeichnung.png");
}

TEST_F(WebKarteLive, DrawingFollowsThePageThatMovedItself) {
    vorlage(server.basis() + "/karte.html?schieben=150,-90#map=zzz/yyy/xxx");
    // The page moves within the settling second after its load.
    engine::web_karte().ruhezeit = 1;
    const geo::pos_rec gefragt = geo::state().box_mitte;
    zeichnen();
    folgt_der_seite();
    // The page is no longer where the drawing asked it to be.
    EXPECT_GT(std::fabs(grad(geo::state().box_mitte.lon) - grad(gefragt.lon)), 1e-3);
    mark_passt("web_karte_verschoben.png");
    // The next pass undoes the shift it kept: it asks for the drawing's own view again, which
    // this time the page keeps.
    vorlage(server.basis() + "/karte.html#map=zzz/yyy/xxx");
    engine::reset_web_karte();
    engine::web_karte().ruhezeit = 0.8;
    zeichnen();
    EXPECT_NEAR(seite().lat, grad(gefragt.lat), 1e-4);
    EXPECT_NEAR(seite().lon, grad(gefragt.lon), 1e-4);
    folgt_der_seite();
    mark_passt("web_karte_wieder.png");
}

TEST_F(WebKarteLive, LivePageMovedWithTheMouseIsTakenBack) {
    ui::ZeichStScope panel_scope;
    ui::zeich_st& panel = panel_scope.window();
    app::state().zeich_einst.zeich_status = 2;
    zeichnen();
    const engine::WebSicht vorher = seite();
    panel.OSM_Web_do_Click();
    EXPECT_EQ(engine::web_karte().web_zeigen, -1);
    EXPECT_TRUE(ansicht->visible());
    EXPECT_TRUE(panel.OSM_Web_rahmen->isVisibleTo(&panel));
    // Drag the map 200 pixels to the left and 100 up, as a user would.
    QWidget* flaeche = ansicht->view()->focusProxy();
    ASSERT_NE(flaeche, nullptr);
    const QPoint a(400, 300), b(200, 200);
    QTest::mousePress(flaeche, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 10; ++i) {
        QMouseEvent m(QEvent::MouseMove, QPointF(a + (b - a) * i / 10), flaeche->mapToGlobal(QPointF(a + (b - a) * i / 10)),
                      Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(flaeche, &m);
        QTest::qWait(20);
    }
    QTest::mouseRelease(flaeche, Qt::LeftButton, {}, b);
    // Until the page's address stays put.
    QElapsedTimer t;
    t.start();
    std::string ort = ansicht->location_url();
    for (int ruhig = 0; t.elapsed() < 8000 && ruhig < 6;) {
        QTest::qWait(50);
        const std::string jetzt = ansicht->location_url();
        ruhig = jetzt == ort ? ruhig + 1 : 0;
        ort = jetzt;
    }
    const engine::WebSicht bewegt = seite();
    ASSERT_GT(bewegt.lon, vorher.lon + 1e-4) << "the page did not move";
    panel.OSM_Web_back_Click();
    EXPECT_EQ(engine::web_karte().web_zeigen, 0);
    EXPECT_TRUE(app::state().zeich_einst.zeich_st.Massstab_akt[2]);
    EXPECT_FALSE(ansicht->visible());
    EXPECT_FALSE(panel.OSM_Web_rahmen->isVisibleTo(&panel));
    EXPECT_NEAR(grad(geo::state().box_mitte.lat), bewegt.lat, 1e-6);
    EXPECT_NEAR(grad(geo::state().box_mitte.lon), bewegt.lon, 1e-6);
    mark_passt("web_karte_zurueck.png");
    // The next pass (a redraw, a printout) keeps the view taken back.
    zeichnen();
    EXPECT_NEAR(seite().lat, bewegt.lat, 1e-5);
    EXPECT_NEAR(seite().lon, bewegt.lon, 1e-5);
    EXPECT_EQ(seite().zoom, bewegt.zoom);
    folgt_der_seite();
    mark_passt("web_karte_zurueck_wieder.png");
}

// Without OSM_dehn the drawing is not stretched: waypoints far above, below and beside the
// page's centre lie on the page's marks of their positions (with 1.03 they stood 3 % of
// their distance from the middle off, 7 pixels at 230).
TEST_F(WebKarteLive, WaypointsLieOnThePageWithTheDefaultStretch) {
    vorlage(server.basis() + "/karte.html#map=zzz/yyy/xxx", nullptr);
    zeichnen();
    const engine::WebSicht s = seite();
    const int zoom = static_cast<int>(s.zoom);
    double cx = 0, cy = 0;
    testsupport::TileServer::welt_pixel(s.lat, s.lon, zoom, cx, cy);
    // Marks at page pixels around the centre, their positions by the page's own formulas.
    server.marken.clear();
    model::state().wayp.clear();
    for (const auto& [dx, dy] : {std::pair{0, 0}, {0, -230}, {0, 230}, {-380, -200}, {400, 240}, {-300, 250}}) {
        const double n = 256.0 * std::ldexp(1.0, zoom);
        const double lon = (cx + dx) / n * 360 - 180;
        const double lat = 180 / M_PI * std::atan(std::sinh(M_PI * (1 - 2 * (cy + dy) / n)));
        server.marken.push_back({lat, lon});
        model::wayp_rec w;
        w.name = "M" + std::to_string(model::state().wayp.size());
        w.lat = pos(lat, lon).lat;
        w.lon = pos(lat, lon).lon;
        model::state().wayp.push_back(w);
    }
    model::state().wayp_max = static_cast<int32_t>(model::state().wayp.size()) - 1;
    zeichnen();
    EXPECT_FLOAT_EQ(draw::ansicht().karten[0].stretch, 1.0f);
    // The page's own picture, in the screen's device pixels.
    const QImage seite = ansicht->bild();
    EXPECT_EQ(seite.devicePixelRatio(), qApp->devicePixelRatio());
    EXPECT_EQ(seite.width(), std::lround(host.width() * qApp->devicePixelRatio()));
    const QImage& b = draw::karten_bilder().karte_b;
    ASSERT_FALSE(b.isNull());
    b.save("web_karte_dehnung.png");
    bild.bild().save("web_karte_dehnung_zeichnung.png");
    const auto& z = draw::state().zeichnung;
    for (int32_t i = 0; i <= model::state().wayp_max; ++i) {
        float x = 0, y = 0;
        draw::wp_xy(i, x, y);
        const QPointF e(x * z.fenster_fakt_x, y * z.fenster_fakt_y);
        const QPointF r = rot_bei(b, e, 20);
        ASSERT_GE(r.x(), 0) << "no mark near waypoint " << i << " at " << e.x() << "," << e.y();
        EXPECT_LE(std::hypot(r.x() - e.x(), r.y() - e.y()), 1.5)
            << "waypoint " << i << ": mark at " << r.x() << "," << r.y() << ", drawn at " << e.x() << "," << e.y();
    }
}

// The same on a screen of two device pixels to a window pixel: the page's picture is taken
// in device pixels and still covers the drawing area exactly. Run in a child process, since
// the factor is fixed when the application starts.
TEST(WebKarteSkalierung, WaypointsLieOnThePageAtScaleFactorTwo) {
    if (qgetenv("QT_SCALE_FACTOR") == "2") GTEST_SKIP() << "the child itself";
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=WebKarteLive.WaypointsLieOnThePageWithTheDefaultStretch"});
    ASSERT_TRUE(kind.waitForFinished(120000));
    const QByteArray aus = kind.readAll();
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kind.exitCode(), 0) << aus.toStdString();
    EXPECT_TRUE(aus.contains("[  PASSED  ] 1 test.")) << aus.toStdString();
}

// The live page zoomed out to the world, its centre far west of the drawing's last view:
// the drawing takes the page's view, and the waypoint on the mark is drawn on it, not on the
// other side of the world.
TEST_F(WebKarteLive, LivePageZoomedOutToTheWorld) {
    ui::ZeichStScope panel_scope;
    app::state().zeich_einst.zeich_status = 2;
    zeichnen();
    // The second world view starts from the first one's scale: the scale warning.
    boxes->answer(1);
    for (const char* fragment : {"#map=2/40.0/-100.0", "#map=1/0.0/0.0"}) {
        live_seite(fragment);
        zeichnen();
        engine::web_karte().web_zeigen = 0;
        folgt_der_seite();
        const auto& g = geo::state();
        EXPECT_LT(g.box_min.lon, g.box_max.lon) << fragment;
        EXPECT_LT(g.box_min.lat, g.box_max.lat) << fragment;
        mark_passt((std::string("web_karte_welt_") + fragment[5] + ".png").c_str());
    }
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5336, "OSM"));
}

// A page that cannot be loaded (nothing listens at the address): the browser's error page is
// neither the drawing's background nor printed, and the failed load is said once.
TEST_F(WebKarteLive, PageThatCannotBeLoadedIsNoMap) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is missing";
    quint16 port = 0;
    {
        QTcpServer frei;
        ASSERT_TRUE(frei.listen(QHostAddress::LocalHost, 0));
        port = frei.serverPort();
    }
    vorlage("http://127.0.0.1:" + std::to_string(port) + "/karte.html#map=zzz/yyy/xxx");
    boxes->answer(1);
    // The view shows nothing then, as with the map off: the question for the overview.
    boxes->answer(platform::vbNo);
    Merker op;
    app::JobWindows* alt = app::set_job_windows(&op);
    zeichnen();
    app::set_job_windows(alt);
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(9727, "OSM"));
    // The operations window ends on the page not loaded, never on ready.
    EXPECT_NE(std::find(op.texte.begin(), op.texte.end(), "OSM " + app::res_txt(9976)), op.texte.end());
    EXPECT_EQ(std::find(op.texte.begin(), op.texte.end(), "OSM " + app::res_txt(9722)), op.texte.end());
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(5185));
    // The background is the plain sheet: the page's picture was not taken.
    const QImage& b = draw::karten_bilder().karte_b;
    int andere = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) andere += b.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(andere, 0);
    bild.bild().save("web_karte_fehlseite.png");
    // Nor is it printed.
    boxes->answer(1);
    const QImage seite = drucken("fehl");
    ASSERT_FALSE(seite.isNull());
    EXPECT_EQ(boxes->asked.size(), 3u);
    int grau = 0;
    for (int y = 0; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x) {
            const QColor c = seite.pixelColor(x, y);
            if (c.red() < 250 && std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12) ++grau;
        }
    // Only the line of the helper is on the page.
    EXPECT_LT(grau, 60);
}

TEST_F(WebKarteLive, PrintHoldsThePagesPicture) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is missing";
    zeichnen();
    const QImage seite = drucken("seite");
    ASSERT_FALSE(seite.isNull());
    seite.save("web_karte_druck.png");
    // The page's tiles fill the sheet: their two colours at the middle and the red mark.
    int blau = 0, gruen = 0;
    for (int y = 0; y < seite.height(); y += 3)
        for (int x = 0; x < seite.width(); x += 3) {
            const QColor c = seite.pixelColor(x, y);
            if (std::abs(c.red() - 215) < 8 && std::abs(c.green() - 225) < 8 && std::abs(c.blue() - 240) < 8) ++blau;
            if (std::abs(c.red() - 235) < 8 && std::abs(c.green() - 240) < 8 && std::abs(c.blue() - 225) < 8) ++gruen;
        }
    const int alle = (seite.width() / 3) * (seite.height() / 3);
    EXPECT_GT(blau + gruen, alle / 2) << blau << " " << gruen << " of " << alle;
    EXPECT_GT(blau, 0);
    EXPECT_GT(gruen, 0);
    EXPECT_GE(rot(seite).x(), 0);
}

// Printing a web-map drawing as a user does: the view taken back from the moved live page,
// then the printer and the heading dialog. The printout shows the screen's page (the same
// centre and zoom, the mark in the same place of the picture, the waypoint on it), and the
// heading dialog offers the scale the printed page gets.
TEST_F(WebKarteLive, PrintoutShowsTheScreensPageAtTheScaleOffered) {
    ui::ZeichStScope panel_scope;
    ui::zeich_st& panel = panel_scope.window();
    app::state().zeich_einst.zeich_status = 2;
    zeichnen();
    panel.OSM_Web_do_Click();
    live_seite("#map=14/48.1500/11.6000");
    panel.OSM_Web_back_Click();
    const engine::WebSicht schirm = seite();
    ASSERT_NEAR(schirm.lon, 11.6, 1e-6);
    const QPointF mark_schirm = rot(draw::karten_bilder().karte_b);
    ASSERT_GE(mark_schirm.x(), 0);

    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is missing";
    const std::string pdf = dir.file("druck.pdf");
    print::drucker_setzen(std::make_unique<print::QtDrucker>("PDF", true, pdf), 0);
    print::state().selprinter_zeigen = [] { return true; };
    int32_t angeboten = 0;
    print::state().print_head_zeigen = [&](int16_t) { angeboten = print::state().zeichnung.massstab; };
    // The sheet holds only the map and a waypoint without a label: printed all the same.
    boxes->answer(platform::vbYes);
    int16_t ziel = 1;
    engine::zeich_zeichnen_do(ziel);
    print::state().selprinter_zeigen = nullptr;
    print::state().print_head_zeigen = nullptr;
    print::drucker_setzen(nullptr, 0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5186));
    const engine::WebSicht gedruckt = seite();
    EXPECT_NEAR(gedruckt.lat, schirm.lat, 1e-5);
    EXPECT_NEAR(gedruckt.lon, schirm.lon, 1e-5);
    EXPECT_EQ(gedruckt.zoom, schirm.zoom);
    const QPointF mark_druck = rot(draw::karten_bilder().karte_b);
    EXPECT_LE(std::hypot(mark_druck.x() - mark_schirm.x(), mark_druck.y() - mark_schirm.y()), 1.5)
        << mark_schirm.x() << "," << mark_schirm.y() << " on the screen, " << mark_druck.x() << "," << mark_druck.y()
        << " printed";
    EXPECT_EQ(angeboten, static_cast<int32_t>(draw::state().zeichnung.massstab));
    // On the paper (landscape A4, its printable area 10 mm in from the edges) the page's mark
    // lies where the drawing put the waypoint on it.
    ASSERT_EQ(std::system(("pdftoppm -r 100 -png -singlefile " + pdf + " " + dir.file("druck")).c_str()), 0);
    QImage papier(QString::fromStdString(dir.file("druck.png")));
    ASSERT_FALSE(papier.isNull());
    papier.save("web_karte_papier.png");
    float x = 0, y = 0;
    draw::wp_xy(0, x, y);
    const double mm = 100 / 25.4;
    const QPointF r = rot_bei(papier, QPointF((10 + x) * mm, (10 + y) * mm), 30);
    ASSERT_GE(r.x(), 0) << "no mark near the waypoint on the paper";
    EXPECT_NEAR(r.x() / mm - 10, x, 0.5);
    EXPECT_NEAR(r.y() / mm - 10, y, 0.5);
}

TEST_F(WebKarteLive, PageThatNeverLoadsEndsAtTheTimeLimit) {
    vorlage(server.basis() + "/haengt#map=zzz/yyy/xxx");
    engine::web_karte().zeitlimit = 3;
    Merker op;
    app::JobWindows* alt = app::set_job_windows(&op);
    {
        // The program's clock by script, 20 ms at most a wait, while the browser's events
        // run: the loading ends at its limit, whatever the machine's load.
        testsupport::Skriptuhr zeit(20);
        zeichnen();
        EXPECT_GE(zeit.vergangen(), 3);
        EXPECT_LT(zeit.vergangen(), 20);
    }
    app::set_job_windows(alt);
    EXPECT_NE(std::find(op.texte.begin(), op.texte.end(), "OSM " + app::res_txt(6542)), op.texte.end());
    EXPECT_EQ(app::jobs().job_abbruch, 0);
    EXPECT_FALSE(ansicht->visible());
}

TEST_F(WebKarteLive, RefusedTemplatesLoadNothing) {
    for (const std::string v : {std::string("file:///etc/hostname#map=zzz/yyy/xxx"),
                                std::string("javascript:location='") + server.basis() + "/karte.html'//#map=zzz/yyy/xxx"}) {
        engine::reset_web_karte();
        vorlage(v);
        boxes->answer(1);
        zeichnen();
        EXPECT_TRUE(server.anfragen.empty()) << v;
        EXPECT_FALSE(ansicht->view_vorhanden() && ansicht->location_url().rfind("file:", 0) == 0);
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_EQ(boxes->asked.back().text, app::res_txt(9723, v));
    }
}

TEST_F(WebKarteLive, PageCannotLeaveItsHostNorOpenWindows) {
    zeichnen();
    const std::string ort = ansicht->location_url();
    QWebEnginePage* p = ansicht->view()->page();
    auto seiten = [this] {
        return std::count_if(server.anfragen.begin(), server.anfragen.end(),
                             [](const std::string& a) { return a.rfind("/karte.html", 0) == 0; });
    };
    const auto vorher = seiten();
    // Another host (the same server under another name), a file and a new window.
    const std::string anders = "http://localhost:" + server.basis().substr(server.basis().rfind(':') + 1) + "/karte.html";
    for (const std::string& js : {"location.href='" + anders + "#map=3/0/0'", std::string("location.href='file:///etc/hostname'"),
                                  "window.open('" + server.basis() + "/karte.html#map=1/0/0')"}) {
        p->runJavaScript(QString::fromStdString(js));
        QTest::qWait(600);
        EXPECT_EQ(ansicht->location_url(), ort) << js;
    }
    // No page was loaded for another host or a new window.
    EXPECT_EQ(seiten(), vorher);
}

// The program as the root user, its browser engine's sandbox on (the test main switches it
// off for the other tests; the child of the death test switches it on again before the
// engine starts). The engine ends the whole process at its first page when it runs as root
// with the sandbox on: the drawing window gets no browser, and the program goes on.
TEST(WebAlsRoot, WebMapDoesNotEndTheProgram) {
    if (::geteuid() != 0) GTEST_SKIP() << "only as root";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
            qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
            testsupport::TileServer server;
            QWidget zeich;
            zeich.resize(400, 300);
            zeich.show();
            ui::web_ansicht_einrichten(&zeich);
            if (engine::WebBrowser* b = engine::web_browser()) {
                b->navigate(server.basis() + "/karte.html#map=3/0.0/0.0", true);
                QElapsedTimer t;
                t.start();
                while (b->busy() && t.elapsed() < 20000) QTest::qWait(50);
                std::exit(3);
            }
            std::exit(ui::web_ohne_browser() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
