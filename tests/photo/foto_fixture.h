#pragma once
// A fresh state for the photo tests: an empty folder made current with the language file
// and the settings file in it, scripted message boxes, and no track points.
#include <gtest/gtest.h>

#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "photo/foto_zeit.h"
#include "photo/jpeg_bau.h"
#include "platform/date.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

class FotoFixture : public ::testing::Test {
protected:
    FotoFixture() : cwd_(dir_.path()) {
        app::reset_state();
        app::res_txt_reset();
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            dir_.file("pelmoro.res"), false);
        app::state().ini_datei = dir_.file("pelmoro.ini");
        app::state().zeitzone_liste = "+0";
        draw::reset_state();
        photo::reset_state();
    }
    ~FotoFixture() override {
        photo::reset_state();
        draw::reset_state();
        app::res_txt_reset();
        app::reset_state();
    }

    static int32_t utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return fotobau::utc(y, mo, d, h, mi, s); }
    // Points with the given times, 10 m apart northward (about 107.3 semicircles per metre).
    static void track(const std::vector<int32_t>& zeiten, double meter = 10) {
        draw::DrawState& ds = draw::state();
        ds.trackp.clear();
        for (size_t k = 0; k < zeiten.size(); ++k) {
            draw::trackp_rec p;
            p.lat = 572662306 + static_cast<int32_t>(k * meter * 107.3);
            p.lon = 119304647;
            p.time = zeiten[k];
            ds.trackp.push_back(p);
        }
        if (!ds.trackp.empty()) ds.trackp.front().seg_start = -1;
        ds.trackp_max = static_cast<int32_t>(zeiten.size()) - 1;
        ds.akt_trackp = 0;
    }

    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
};
