#pragma once
// The routes of the label benchmark (annotationen_bench.cpp), which a test of the label
// placement draws as well: 50 routes of 21 waypoints at random places of the view from
// 47.5° N 10° E to 48.5° N 11.5° E, with a speed, a correction and an instruction on every leg.
#include <random>
#include <string>

#include "model/waypoints.h"
#include "zeichnung_support.h"

namespace bench {

inline constexpr int annotationen_routen = 50;
inline constexpr int annotationen_etappen = 20;

// Appends the routes and their waypoints to the model, the places drawn from gen.
inline void annotationen_routen_machen(std::mt19937& gen) {
    model::ModelState& m = model::state();
    std::uniform_real_distribution<double> ort(0.05, 0.95);
    for (int r = 0; r < annotationen_routen; ++r) {
        model::route_rec rt;
        rt.color = static_cast<int16_t>(1 + r % 6);
        rt.name = "Route " + std::to_string(r);
        rt.name.resize(16, ' ');
        for (int k = 0; k <= annotationen_etappen; ++k) {
            model::wayp_rec w;
            w.name = "R" + std::to_string(r) + "P" + std::to_string(k);
            w.lat = semikreise(47.5 + ort(gen));
            w.lon = semikreise(10.0 + 1.5 * ort(gen));
            m.wayp.push_back(w);
            rt.keys += w.name + "$";
            rt.speeds += (k == 0 ? std::string() : "12") + "$";
            rt.korr += "$";
            rt.instr += (k == 0 ? std::string() : "turn") + "$";
        }
        m.route.push_back(rt);
    }
    m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
    m.route_max = static_cast<int32_t>(m.route.size()) - 1;
}

} // namespace bench
