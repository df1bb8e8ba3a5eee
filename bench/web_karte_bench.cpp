// The web map background once its page has loaded: the picture of the page taken from the
// browser's own rendering and composed as the background of a 1920 × 1080 window, then
// 100 000 track points drawn over it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineView>
#include <QWidget>

#include <unistd.h>

#include <random>

#include "app/jobs.h"
#include "app/state.h"
#include "bench_support.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"
#include "ui/drawing/web_ansicht.h"
#include "zeichnung_support.h"

namespace {

constexpr int anzahl = 100000;

void BM_WebBackgroundAndTrack(benchmark::State& state) {
    // The browser engine's sandbox cannot start as root (a build machine).
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // WebEngine reads the variable when it starts, so it is set before the browser view exists;
    // the last argument 0 keeps a value already in the environment.
    bench::anwendung();
    app::reset_state();
    app::reset_jobs();
    bench::load_shipped_texts();
    geo::reset_state();
    draw::reset_state();
    draw::reset_ansicht();
    engine::reset_state();
    bench::wgs84_einrichten();
    draw::Zeichnung& a = bench::zeichnung_einrichten(1, 47.5, 10.0, 48.5, 11.5, 500000);
    app::DrawSettings& zs = app::state().zeich_einst;
    zs.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
    zs.zeich_st.zeigen_t.value = 1;
    engine::state().pause_inst = -1;
    platform::BildFlaeche bild(1920, 1080);
    bild.set_scale(0, 0, a.feld_breite, a.feld_hoehe);
    print::state().zeich = &bild;

    draw::DrawState& d = draw::state();
    d.trackp.assign(anzahl, draw::trackp_rec{});
    std::mt19937 gen(4711);
    std::uniform_int_distribution<int32_t> schritt(-1500, 1500);
    int32_t lat = bench::semikreise(48.0), lon = bench::semikreise(10.75);
    for (int i = 0; i < anzahl; ++i) {
        draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        lat += schritt(gen);
        // Steps average 200 units eastwards, so the track crosses the view slowly; past 11.4
        // degrees it goes back to 10.1, short of the view's edge at 11.5.
        lon += schritt(gen) + 200;
        if (lon > bench::semikreise(11.4)) lon = bench::semikreise(10.1);
        p.lat = lat;
        p.lon = lon;
        p.time = 1000000 + i;
        if (i % 20000 == 0) p.trk_start = 1;
    }
    d.trackp_max = anzahl - 1;

    // A page of the browser's own, loaded once (no network).
    QWidget fenster;
    fenster.resize(1920, 1080);
    fenster.show();
    ui::WebAnsicht ansicht(&fenster);
    engine::set_web_browser(&ansicht);
    ansicht.platzieren(0, 0, 1920, 1080);
    ansicht.set_visible(true);
    bool fertig = false;
    // Connected before setHtml so that the signal cannot be missed. Its result is ignored: a
    // failed load ends the first wait too.
    QObject::connect(ansicht.view(), &QWebEngineView::loadFinished, [&fertig](bool) { fertig = true; });
    QString html = QStringLiteral("<html><body style='margin:0'>");
    // Eight tiles of 240 px fill a row of 1920, so 60 make seven and a half rows of 135 px and fit
    // the height of 1080. The colours run from #404040 to #f1b67b with no carry between the
    // channels.
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<div style='float:left;width:240px;height:135px;background:#%1'></div>")
                    .arg(0x404040 + i * 0x030201, 6, 16, QLatin1Char('0'));
    html += QStringLiteral("</body></html>");
    ansicht.view()->setHtml(html);
    // Loading needs the event loop. Both waits count from this start: a page loaded after 0.2 s
    // gets another 0.8 s to paint, and without the signal waiting ends after about 21 s.
    QElapsedTimer t;
    t.start();
    while (!fertig && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (t.elapsed() < 1000 + (fertig ? 0 : 20000)) QApplication::processEvents(QEventLoop::AllEvents, 50);

    for (auto _ : state) {
        // The picture, composed as the background.
        draw::browser_bild();
        const QImage& web = draw::karten_bilder().karte_b;
        bild.set_picture(web);
        // The track over it.
        for (draw::trackp_rec& p : d.trackp) p.scr_x = 0;
        // Emptying the screen places and renewing the hit map are part of the measured time here,
        // as for a new view.
        d.zeichnung.pixel_treffer.dimensionieren(279, 198);
        engine::Durchgang g;
        g.spalte_y = d.zeichnung.feld_hoehe;
        engine::tracks_zeichnen(g);
        benchmark::DoNotOptimize(g.inhalt_flags);
    }
    // A width of 0 shows that the background image was empty, so the times do not stand for a
    // composed map.
    state.counters["picture_width"] = draw::karten_bilder().karte_b.width();
    state.SetItemsProcessed(state.iterations() * anzahl);
    // Both globals hold addresses of locals, so they are cleared before ansicht and bild are
    // destroyed; otherwise they would dangle.
    engine::set_web_browser(nullptr);
    print::state().zeich = nullptr;
}

} // namespace

BENCHMARK(BM_WebBackgroundAndTrack)->Unit(benchmark::kMillisecond);
