#pragma once
// A whole drawing pass offscreen into a picture of 900 x 900 through the test window: fresh
// jobs and engine state, the shipped texts, a program INI file in a fresh folder, the print
// scale field at 1:25000 chosen, landscape and Mercator (the view box is not corrected).
#include <gtest/gtest.h>

#include <cstdint>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/projektion_fixture.h"
#include "engine/rahmen.h"
#include "engine/test_fenster.h"
#include "engine/zeichnen.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/temp_dir.h"

namespace enginetest {

class DurchgangTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        app::reset_jobs();
        engine::reset_state();
        engine::vorige_ansicht() = engine::VorigeAnsicht{};
        testsupport::load_shipped_texts();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        app::state().zeich_einst.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 0, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        print::state().zeich = &bild;
        engine::set_zeich_fenster(&fenster);
        auto& st = app::state().zeich_einst.zeich_st;
        st.Massstab_akt = {true, false, false};
        st.Massstab_feld = "1:25000";
        st.quer.value = 1;
        app::state().zeich_einst.proj_wahl = 1;
    }
    void TearDown() override {
        engine::set_zeich_fenster(nullptr);
        print::state().zeich = nullptr;
        engine::reset_state();
        app::reset_jobs();
        DrawTest::TearDown();
    }
    void zeichnen() {
        int16_t ziel = 0;
        engine::zeich_zeichnen_do(ziel);
    }

    testsupport::TempDir dir;
    platform::BildFlaeche bild{900, 900};
    TestFenster fenster{bild};
};

} // namespace enginetest
