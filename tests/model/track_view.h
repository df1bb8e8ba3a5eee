#pragma once
// Track points for the list tests: installs the model's view of the track array over a
// vector of positions for the lifetime of the object.
#include <vector>

#include "geo/state.h"
#include "model/standins.h"

namespace modeltest {

class TrackPunkte {
public:
    TrackPunkte() {
        model::TrackSicht& v = model::track_sicht();
        alt_ = v;
        v.trackp_max = [this] { return static_cast<int32_t>(punkte.size()) - 1; };
        v.trackp_pos = [this](int32_t i) { return punkte.at(static_cast<size_t>(i)); };
    }
    ~TrackPunkte() { model::track_sicht() = alt_; }
    TrackPunkte(const TrackPunkte&) = delete;
    TrackPunkte& operator=(const TrackPunkte&) = delete;

    std::vector<geo::pos_rec> punkte;

private:
    model::TrackSicht alt_;
};

} // namespace modeltest
