#include "formats/fields.h"

#include <cmath>

#include "app/restxt.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/number.h"

namespace formats {

bool Zeilen::naechste(std::string& zeile) {
    if (pos_ >= s_.size()) return false;
    size_t e = s_.find_first_of("\r\n", pos_);
    if (e == std::string::npos) e = s_.size();
    zeile.assign(s_, pos_, e - pos_);
    if (e < s_.size() && s_[e] == '\r' && e + 1 < s_.size() && s_[e + 1] == '\n') ++e;
    pos_ = e < s_.size() ? e + 1 : e;
    return true;
}

int32_t semikreise(double grad) {
    if (!std::isfinite(grad)) return 0;
    double v = std::fmod(platform::round_half_even(grad * (2147483648.0 / 180.0)), 4294967296.0);
    if (v >= 2147483648.0) v -= 4294967296.0;
    if (v < -2147483648.0) v += 4294967296.0;
    return static_cast<int32_t>(v);
}

std::string gaenseweg(const std::string& feld) {
    if (feld.size() < 2 || feld.front() != '"' || feld.back() != '"') return feld;
    std::string out;
    out.reserve(feld.size() - 2);
    for (size_t i = 1; i + 1 < feld.size(); ++i) {
        out += feld[i];
        if (feld[i] == '"' && i + 2 < feld.size() && feld[i + 1] == '"') ++i;
    }
    return out;
}

std::string datum_schreiben(const std::string& wgs_name) {
    geo::GeoState& g = geo::state();
    auto gezeigt = [&g] {
        return g.datum >= 0 && static_cast<size_t>(g.datum) < g.datum_liste.size()
                   ? g.datum_liste[static_cast<size_t>(g.datum)]
                   : std::string();
    };
    if (g.datum != g.datum_wgs84 &&
        platform::MsgBox(app::res_txt(3010, gezeigt()), platform::vbYesNo | platform::vbExclamation) ==
            platform::vbYes)
        g.datum = g.datum_wgs84;
    if (wgs_name.empty() || g.datum != g.datum_wgs84) return gezeigt();
    return wgs_name;
}

} // namespace formats
