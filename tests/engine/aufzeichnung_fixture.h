#pragma once
// A drawing on a recording window and a recording printer: fresh program, drawing, model and
// print state, the shipped texts, a point as decimal sign, a program INI file in a fresh
// folder, a finished drawing's status and the font sizes of the drawing settings.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "engine/aufzeichnungs_drucker.h"
#include "model/waypoints.h"
#include "platform/aufzeichnung.h"
#include "platform/locale.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/temp_dir.h"

namespace enginetest {

class AufzeichnungTest : public ::testing::Test {
protected:
    // The window's picture: breite x hoehe pixels at 96 dpi.
    AufzeichnungTest(double breite, double hoehe) : fenster{breite, hoehe, 96} {}
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        draw::reset_state();
        model::reset_state();
        print::reset_state();
        testsupport::load_shipped_texts();
        platform::locale().decimal = '.';
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::DrawSettings& z = app::state().zeich_einst;
        z.zeich_status = 2;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        print::state().zeich = &fenster;
        auto d = std::make_unique<AufzeichnungsDrucker>();
        drucker = d.get();
        print::drucker_setzen(std::move(d), 0);
    }
    void TearDown() override {
        print::reset_state();
        draw::reset_state();
        model::reset_state();
        app::reset_jobs();
        app::reset_state();
        app::res_txt_reset();
    }

    testsupport::TempDir dir;
    platform::AufzeichnungsFlaeche fenster;
    AufzeichnungsDrucker* drucker = nullptr;
};

} // namespace enginetest
