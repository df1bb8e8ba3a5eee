#pragma once
// The three waypoints nearest to a position, as the waypoint editor lists them: a linear
// pass over the list that can be run in pieces, so that the caller may let window events
// run between pieces and start again when the position changed meanwhile.
#include <array>
#include <cstdint>
#include <string>

#include "geo/state.h"

namespace model {

// Distance that marks an empty slot.
inline constexpr float naechst_leer = 1000000000.0f;

struct Naechste {
    std::array<float, 3> abst{naechst_leer, naechst_leer, naechst_leer}; // ascending, distance unit
    std::array<std::string, 3> name;
    std::array<int32_t, 3> index{-1, -1, -1};

    void leeren() { *this = Naechste(); }
};

// Takes waypoints von .. bis (inclusive) into the slots by their great-circle distance from
// p in the current distance unit, skipping index ohne (-1: none). A waypoint goes into the
// first slot it is strictly nearer than; one at the same distance as a listed one goes
// behind it.
void naechste_pruefen(const geo::pos_rec& p, int32_t von, int32_t bis, int32_t ohne, Naechste& n);

} // namespace model
