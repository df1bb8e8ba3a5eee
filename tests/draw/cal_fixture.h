#pragma once
// The common ground of the calibration tests: the drawing fixture with the shipped texts and
// the calibration's state (points, sliders, panel buttons, three-point search) reset.
#include "app/state.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_ok.h"
#include "draw/calp3.h"
#include "draw/karte_cal.h"
#include "model/standins.h"
#include "projektion_fixture.h"
#include "support/language_texts.h"

namespace caltest {

class CalFixture : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        zuruecksetzen();
        model::standin().datei_job_aktiv = 0;
    }
    void TearDown() override {
        zuruecksetzen();
        app::state().zeich_einst.cal_modus = 0;
        DrawTest::TearDown();
    }

private:
    static void zuruecksetzen() {
        draw::reset_kalibrierung();
        draw::reset_feinjust();
        draw::reset_cal_ok();
        draw::reset_calp3();
    }
};

} // namespace caltest
