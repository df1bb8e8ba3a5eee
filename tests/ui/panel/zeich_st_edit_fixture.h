#pragma once
// The drawing control panel over a small track in the track edit mode: fresh program state,
// the shipped texts, a program INI file in a fresh folder, scripted boxes, a scripted clock
// and the drawing requests counted instead of drawn.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <memory>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "geo/pos_fixture.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/panel/zeich_st.h"
#include "zeich_st_fixture.h"

namespace edittest {

inline bool immer_sichtbar() { return true; }

class ZeichStEdit : public zeichsttest::ZeichStBasis {
protected:
    void SetUp() override {
        ZeichStBasis::SetUp();
        nur_wgs84();
        // A drawing of 300 x 200 units at one window pixel per unit; the markers are shown.
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.massstab = 100000;
        zn.feld_breite = 300;
        zn.feld_hoehe = 200;
        zn.fenster_fakt_x = zn.fenster_fakt_y = 1;
        draw::set_zeich_sichtbar(&immer_sichtbar);
        zei_vorher = app::register_job("ZEI", [this](const std::string&) { ++zeichnungen; });
    }
    void TearDown() override {
        scope.reset();
        app::register_job("ZEI", zei_vorher);
        draw::set_zeich_sichtbar(nullptr);
        ZeichStBasis::TearDown();
    }
    ui::zeich_st& panel() {
        ui::zeich_st& w = fenster();
        w.show();
        return w;
    }
    // Points 0 .. n-1 along a line, 10 drawing units apart at y 100, each with the time
    // given (seconds), a new track at point 0.
    void punkte(const std::vector<int32_t>& zeiten) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(zeiten.size(), draw::trackp_rec{});
        for (size_t i = 0; i < zeiten.size(); ++i) {
            draw::trackp_rec& p = d.trackp[i];
            p.lat = 1000000;
            p.lon = 1000000 + 20000 * static_cast<int32_t>(i);
            p.time = zeiten[i];
            p.scr_x = 10.0f + 10.0f * static_cast<float>(i);
            p.scr_y = 100;
            p.colour = 1;
            p.diag_x = 10.0f + static_cast<float>(i);
        }
        d.trackp[0].trk_start = 1;
        d.trackp[0].seg_start = -1;
        d.trackp_max = static_cast<int32_t>(zeiten.size()) - 1;
        d.track_namen = {"T1"};
        d.track_max = 0;
        draw::track_kumulieren();
    }
    // The panel in the track edit mode at point i.
    ui::zeich_st& bearbeiten(int32_t i = 0) {
        ui::zeich_st& w = panel();
        w.Edit_t_Click();
        draw::trackp_akt_setzen(i);
        return w;
    }
    app::DrawSettings& einst() { return app::state().zeich_einst; }
    std::string txt(int nr) { return app::res_txt(nr); }

    app::JobFn zei_vorher;
    int zeichnungen = 0;
};

} // namespace edittest
