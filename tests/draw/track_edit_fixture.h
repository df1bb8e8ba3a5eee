#pragma once
// Clean state for the track editing tests: no points, a fresh evaluation and marks, WGS 84 as
// the only datum, the shipped texts and the track edit mode on. Questions are scripted, the
// range drawings recorded and the clock scripted (the one-second warning does not wait).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/track_loeschen.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "geo/pos_fixture.h"
#include "model/save_commands.h"
#include "platform/events.h"
#include "platform/locale.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/zbe_aufzeichnung.h"

class TrackEditFixture : public ::testing::Test {
protected:
    // One kilometre of longitude on the equator in semicircles (sphere of 6378137 m).
    static constexpr int32_t km = 107173;

    void SetUp() override {
        aufraeumen();
        postest::nur_wgs84();
        testsupport::load_shipped_texts();
        app::state().zeich_einst.track_edit_aktiv = true;
    }
    void TearDown() override { aufraeumen(); }

    // n points one kilometre apart eastwards along the equator, a minute apart; point i has
    // the altitude 100 + i and the text vor followed by i; point 0 starts the track and its
    // segment.
    static void track(int n, const std::string& vor = "p") {
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            draw::trackp_rec& r = d.trackp[static_cast<size_t>(i)];
            r.lon = i * km;
            r.time = 100000 + 60 * i;
            r.alt = static_cast<int16_t>(100 + i);
            r.pulse = 90;
            r.text = vor + std::to_string(i);
        }
        if (n > 0) {
            d.trackp[0].seg_start = -1;
            d.trackp[0].trk_start = 1;
        }
        d.trackp_max = n - 1;
        d.track_namen = {"T"};
        d.track_max = 0;
    }
    // The texts of the points von .. bis.
    static std::vector<std::string> texte(int von, int bis) {
        std::vector<std::string> t;
        for (int i = von; i <= bis; ++i) t.push_back(p(i).text);
        return t;
    }
    static draw::trackp_rec& p(int i) { return draw::state().trackp.at(static_cast<size_t>(i)); }
    static void bereich(int32_t von, int32_t bis) {
        app::state().mark_von = von;
        app::state().mark_bis = bis;
    }

    testsupport::ScriptedBoxesScope boxes;
    testsupport::ZbeAufzeichnung zbe;
    platform::ScriptedTime zeit;

private:
    static void aufraeumen() {
        draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::auswert_nachbarn() = draw::AuswertNachbarn{};
        draw::reset_auswert();
        draw::reset_mark_controls();
        draw::reset_state();
        app::reset_state();
        model::save_state().track_geaendert = false;
        platform::locale().decimal = '.';
    }
};
