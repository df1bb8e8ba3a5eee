#pragma once
// The drawing control panel in a fresh program: program, model, drawing and print state reset,
// the shipped texts, a program INI file in a fresh folder and scripted boxes; the panel is made
// at its first use and closed before the state is reset again.
#include <gtest/gtest.h>

#include <memory>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "geo/pos_fixture.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/panel/zeich_st.h"

namespace zeichsttest {

class ZeichStBasis : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        model::reset_state();
        model::reset_save_state();
        model::reset_route_standins();
        draw::reset_state();
        draw::reset_auswert();
        draw::reset_mark_controls();
        print::reset_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
    }
    void TearDown() override {
        scope.reset();
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::reset_auswert();
        draw::reset_mark_controls();
        print::reset_state();
        draw::reset_state();
        model::reset_route_standins();
        model::reset_save_state();
        model::reset_state();
        app::reset_jobs();
        app::reset_state();
    }
    // The point report writes positions on the main window's datum: WGS 84 alone, in degrees.
    static void nur_wgs84() {
        geo::reset_state();
        geo::state().datum_tab = {postest::datum("WGS 84", 0, 0, 0, 0, 0)};
        geo::state().datum_liste = {"WGS 84"};
        geo::state().datum_wgs84 = 0;
        geo::state().datum = 0;
        geo::state().posform = 0;
    }
    ui::zeich_st& fenster() {
        if (!scope) scope = std::make_unique<ui::ZeichStScope>();
        return scope->window();
    }

    testsupport::ScriptedBoxesScope boxes;
    testsupport::TempDir dir;
    std::unique_ptr<ui::ZeichStScope> scope;
};

} // namespace zeichsttest
