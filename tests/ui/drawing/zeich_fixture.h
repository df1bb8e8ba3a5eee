#pragma once
// The drawing window offscreen over a drawn sheet: a view over southern Germany at
// 1 : 100 000, three window pixels per sheet millimetre, a hit map of the sheet, the
// texts, a program INI file in a fresh folder, scripted boxes and a scripted clock.
#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/gummiband.h"
#include "draw/projektion_fixture.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/zeichnen.h"
#include "model/waypoints.h"
#include "platform/events.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_nachbarn.h"

namespace zeichtest {

inline constexpr float fakt = 3;

class ZeichTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        engine::reset_state();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::DrawSettings& z = app::state().zeich_einst;
        z.maus_x = -1;
        z.treffer_wp = z.treffer_tp = -1;
        z.zieh_modus = 0;
        z.dblklick_zeit = -1e9;
        z.zeich_st.quer.value = 1;  // landscape: the window keeps the sheet's proportions
        ui::zeich_nachbarn() = ui::ZeichNachbarn{};
        box(47.5, 10.5, 48.5, 12.5);
        auto& zn = draw::state().zeichnung;
        zn.fenster_fakt_x = zn.fenster_fakt_y = fakt;
        zn.pixel_treffer.dimensionieren(200, 150);
        draw::gummiband_vergessen();
        // The redraw requests are counted instead of drawn.
        app::reset_jobs();
        zei_vorher = app::register_job("ZEI", [this](const std::string&) { ++durchgaenge; });
    }
    void TearDown() override {
        fenster.reset();
        app::register_job("ZEI", zei_vorher);
        ui::zeich_nachbarn() = ui::ZeichNachbarn{};
        DrawTest::TearDown();
    }
    // Makes and loads the window with the INI text given (none: no file).
    ui::zeich& laden(const std::string& ini = std::string()) {
        if (!ini.empty()) dir.write("pelmoro.ini", ini);
        fenster = std::make_unique<ui::zeich>();
        fenster->Form_Load();
        return *fenster;
    }
    // Loaded, shown at 840 x 594 pixels, its picture light grey with a darker block.
    ui::zeich& gezeigt() {
        ui::zeich& z = laden("[Main]\r\npos_map=0 0 12600\r\n");
        z.show();
        z.resize(840, 594);
        QImage bild(840, 594, QImage::Format_RGB32);
        bild.fill(QColor(230, 230, 230));
        for (int y = 100; y < 200; ++y)
            for (int x = 100; x < 300; ++x) bild.setPixel(x, y, qRgb(40, 90, 160));
        z.bild().set_picture(bild);
        return z;
    }
    // The position drawn at a place of the sheet (millimetres).
    static geo::pos_rec an(float x_mm, float y_mm) {
        geo::pos_rec p;
        draw::xy_to_wgs(x_mm, y_mm, p, 0);
        return p;
    }
    // A waypoint drawn at a place of the sheet, its index.
    int32_t wegpunkt(float x_mm, float y_mm) {
        model::ModelState& m = model::state();
        model::wayp_rec w;
        w.name = "WP" + std::to_string(m.wayp_max + 1);
        const geo::pos_rec p = an(x_mm, y_mm);
        w.lat = p.lat;
        w.lon = p.lon;
        m.wayp.push_back(w);
        return ++m.wayp_max;
    }
    // Marks the waypoint in the hit map as the waypoint pass does; its window pixel.
    QPoint treffer_setzen(int32_t i) {
        float x = 0, y = 0;
        draw::wp_xy(i, x, y);
        const int16_t cx = static_cast<int16_t>(std::lround(x)), cy = static_cast<int16_t>(std::lround(y));
        draw::treffer_markieren(cx, cy, i + 1);
        return {static_cast<int>(std::lround(x * fakt)), static_cast<int>(std::lround(y * fakt))};
    }
    int32_t trackpunkt(float x_mm, float y_mm, int16_t trk_start = 0) {
        draw::DrawState& d = draw::state();
        draw::trackp_rec p;
        const geo::pos_rec q = an(x_mm, y_mm);
        p.lat = q.lat;
        p.lon = q.lon;
        p.trk_start = trk_start;
        d.trackp.push_back(p);
        return ++d.trackp_max;
    }
    QPointF trackpunkt_px(int32_t i) {
        float x = 0, y = 0;
        draw::trackp_xy(i, x, y);
        return {x * fakt, y * fakt};
    }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
    std::unique_ptr<ui::zeich> fenster;
    int durchgaenge = 0;
    app::JobFn zei_vorher;
};

} // namespace zeichtest
