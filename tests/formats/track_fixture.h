#pragma once
// Set-up of the track file job tests: the waypoint file job fixture, a fresh track array and
// panel state, recorded message boxes (each test checks the ones it expects), and the jobs run
// as the operations window runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "formats/formats_fixture.h"
#include "formats/track_jobs.h"
#include "model/save_commands.h"

namespace formatstest {

class TrackTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        draw::reset_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        boxes->on_unexpected = nullptr; // every message is recorded and checked by the test
        app::reset_jobs();
    }
    void TearDown() override {
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::reset_state();
        FormatsTest::TearDown();
    }

    // Opens a file as the panel's open command does: a new track named after the file.
    void lesen(const std::string& path, const std::string& key = "Track") {
        draw::DrawState& d = draw::state();
        ++d.track_max;
        d.track_namen.push_back(app::file_name(path));
        app::state().job_datei = path;
        app::state().track_format = key;
        formats::D_T_Lesen_click(0);
    }
    // Saves as the job T_C does; true when the job reported "OK".
    bool schreiben(const std::string& path, const std::string& buchst = "",
                   const std::string& key = "Track") {
        app::state().job_datei = path;
        app::state().track_format = key;
        app::jobs().akt.clear();
        formats::D_T_Schreiben(buchst);
        return app::jobs().akt == "OK";
    }

    static draw::trackp_rec punkt(int32_t lat, int32_t lon, int32_t time, const std::string& text = "",
                                  int16_t alt = draw::alt_none, int16_t pulse = draw::pulse_none) {
        draw::trackp_rec p;
        p.lat = lat;
        p.lon = lon;
        p.time = time;
        p.text = text;
        p.alt = alt;
        p.pulse = pulse;
        return p;
    }
    static void track_setzen(std::vector<draw::trackp_rec> pts) {
        draw::DrawState& d = draw::state();
        d.trackp = std::move(pts);
        d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
        if (d.trackp_max >= 0) {
            d.trackp[0].seg_start = -1;
            d.trackp[0].trk_start = 1;
        }
        d.track_max = 0;
        d.track_namen = {"t"};
    }
    static const draw::trackp_rec& tp(int32_t i) {
        return draw::state().trackp.at(static_cast<size_t>(i));
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> meldungen() {
        std::vector<std::string> v;
        for (const auto& a : boxes.boxes().asked) v.push_back(a.text);
        return v;
    }
};

} // namespace formatstest
