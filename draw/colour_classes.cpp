#include "draw/colour_classes.h"

#include <array>

#include "app/helpers.h"
#include "app/state.h"
#include "app/tempo.h"
#include "app/times.h"
#include "draw/point_values.h"
#include "draw/trackpoints.h"
#include "platform/number.h"
#include "platform/text.h"

namespace draw {

Schwelle schwelle_lesen(const std::string& text) {
    Schwelle s;
    const std::string t = platform::Trim(text);
    if (t.empty()) return s;
    s.an = true;
    const size_t h = t.find('h');
    s.wert = app::std_min_parse(t.substr(0, h));
    const float breite =
        h == std::string::npos ? 0.0f : static_cast<float>(platform::Val(app::comma_to_point(t.substr(h + 1))));
    s.unten = s.wert - breite / 2.0f;
    s.oben = s.unten + breite;
    return s;
}

namespace {

// Box k's text as a band, read again only when the text changed (the boxes are read at every
// point of a pass).
const Schwelle& schwelle_gelesen(size_t k, const std::string& text) {
    static std::array<std::string, 2> gelesen;
    static std::array<Schwelle, 2> band;
    static std::array<bool, 2> da{};
    if (!da[k] || gelesen[k] != text) {
        band[k] = schwelle_lesen(text);
        gelesen[k] = text;
        da[k] = true;
    }
    return band[k];
}

} // namespace

int16_t trackp_farbe(int32_t i) {
    DrawState& d = state();
    const app::DrawSettings& z = app::state().zeich_einst;
    if (i == 0) d.farbe_schwelle1 = d.farbe_schwelle2 = d.farbe_zuletzt = 4;
    trackp_rec& p = d.trackp.at(static_cast<size_t>(i));
    const int16_t m = z.lfarbe_modus >= 0 && z.lfarbe_modus <= 5 ? z.lfarbe_modus : 0;

    if (m == 0) {
        // Tracks in the automatic colour alternate between blue and red, the first one blue.
        if (p.trk_start == 1) d.farbe_zuletzt = d.farbe_zuletzt == 4 ? 3 : 4;
        else if (p.trk_start != 0) d.farbe_zuletzt = static_cast<int16_t>(p.trk_start - 1);
        return d.farbe_zuletzt;
    }

    float v = kein_wert;
    if (m == 2) {
        if (p.alt != alt_none) v = p.alt / app::state().fakt_hoehe;
    } else if (m == 5) {
        if (p.pulse != pulse_none) v = p.pulse;
    } else {
        static const std::string arten[5] = {"", "", "", "V", "S"};
        bool ohne_wert = false;
        v = trackp_wert_zahl(i, arten[m], ohne_wert);
        // At point 0 the 0 of a window that reaches the track start counts as the value.
        if (ohne_wert && i > 0) v = kein_wert;
    }
    p.value = v;
    if (v == kein_wert) return 0;

    const std::array<int16_t, 3>& farbe = z.lfarbe_farbe[static_cast<size_t>(m)];
    const Schwelle& s1 = schwelle_gelesen(0, z.zeich_st.Lfarbe_schwelle[0]);
    if (s1.an) {
        if (v < s1.unten) d.farbe_schwelle1 = farbe[0];
        else if (v > s1.oben) d.farbe_schwelle1 = farbe[1];
        d.farbe_zuletzt = d.farbe_schwelle1;
    }
    const Schwelle& s2 = schwelle_gelesen(1, z.zeich_st.Lfarbe_schwelle[1]);
    if (s2.an) {
        if (v < s2.unten) d.farbe_schwelle2 = farbe[1];
        else if (v > s2.oben) d.farbe_schwelle2 = farbe[2];
        if (!(v < s2.unten)) d.farbe_zuletzt = d.farbe_schwelle2;
    }
    // Bit 1 of the mode asks for an altitude, bit 0 for a time.
    if (((m & 2) != 0 && p.alt == alt_none) || ((m & 1) != 0 && !app::has_time(p.time))) d.farbe_zuletzt = 0;
    return d.farbe_zuletzt;
}

void StueckFarben::bis(int32_t i) {
    // A point asked again after later ones starts the walk afresh.
    if (i < naechster_ - 1) naechster_ = 0;
    for (; naechster_ <= i; ++naechster_) {
        klasse_vorher_ = klasse_;
        const int16_t c = trackp_farbe(naechster_);
        klasse_ = c != 0 ? c : int16_t{1};
    }
}

int16_t StueckFarben::punkt(int32_t i) {
    bis(i);
    return klasse_;
}

int16_t StueckFarben::stueck(int32_t i) {
    bis(i);
    return i > 0 && app::state().zeich_einst.lfarbe_modus == 0 ? klasse_vorher_ : klasse_;
}

} // namespace draw
