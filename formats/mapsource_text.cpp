#include "formats/mapsource_text.h"

#include <algorithm>
#include <utility>

#include "app/helpers.h"
#include "app/restxt.h"
#include "geo/koord_parse.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// The blank-separated words of a text.
std::vector<std::string> woerter(const std::string& s) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) break;
        const size_t e = std::min(s.find(' ', i), s.size());
        w.push_back(s.substr(i, e - i));
        i = e;
    }
    return w;
}

// Words from..from+n-1 as one degree text: degrees, "°", minutes, "'", seconds.
std::string grad_text(const std::vector<std::string>& w, size_t from, size_t n) {
    std::string t;
    for (size_t k = 0; k < n && from + k < w.size(); ++k) {
        if (k == 1) t += "\xB0";
        if (k == 2) t += "'";
        t += w[from + k];
    }
    return t;
}

// The rest of s after its first n words (blanks after them removed).
std::string nach_woertern(const std::string& s, size_t n) {
    size_t i = 0;
    for (size_t k = 0; k < n; ++k) {
        while (i < s.size() && s[i] == ' ') ++i;
        while (i < s.size() && s[i] != ' ') ++i;
    }
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// A latitude (hemi "NS", up to grenze 90) or longitude ("EW", 180) as the field holds it: the
// letter first, then degrees, minutes and seconds in a form the position reading takes.
bool grad_lesbar(const std::string& text, const char* hemi, double grenze) {
    const std::string t = platform::Trim(text);
    if (t.empty() || (t[0] != hemi[0] && t[0] != hemi[1])) return false;
    if (t.find_first_of("0123456789") == std::string::npos) return false;
    if (!geo::grad_text_lesbar(t, hemi)) return false;
    // The form is known now: up to three numbers, each a sixtieth of the one before.
    const std::string z = app::comma_to_point(t.substr(1));
    double wert = 0, teiler = 1;
    size_t i = 0;
    while (i < z.size()) {
        if ((z[i] >= '0' && z[i] <= '9') || z[i] == '.') {
            size_t j = i;
            while (j < z.size() && ((z[j] >= '0' && z[j] <= '9') || z[j] == '.')) ++j;
            wert += platform::Val(z.substr(i, j - i)) / teiler;
            teiler *= 60;
            i = j;
        } else {
            ++i;
        }
    }
    return wert <= grenze;
}

} // namespace

int16_t mapsource_format(const std::string& zeile) {
    if (zeile.find("hddd.ddddd\xB0") != std::string::npos) return 0;
    if (zeile.find("hddd\xB0mm.mmm'") != std::string::npos) return 1;
    if (zeile.find("hddd\xB0mm'ss.s") != std::string::npos) return 2;
    return -1;
}

MapsourceSpalten::MapsourceSpalten(std::vector<Satzart> arten) : arten_(std::move(arten)) {
    for (const Satzart& a : arten_) {
        std::vector<size_t> p;
        for (const Spalte& s : a.spalten) p.push_back(s.fest);
        plaetze_.push_back(std::move(p));
    }
}

int MapsourceSpalten::satz(const std::vector<std::string_view>& felder) {
    const std::string_view typ = felder.empty() ? std::string_view() : felder[0];
    if (typ == "Header") {
        kopf_.clear();
        for (size_t i = 1; i < felder.size(); ++i) kopf_.push_back(platform::Trim(std::string(felder[i])));
        kopf_offen_ = true;
        return -1;
    }
    if (platform::Trim(std::string(typ)).empty()) return -1;
    int art = -1;
    for (size_t k = 0; k < arten_.size(); ++k)
        if (arten_[k].typ == typ) art = static_cast<int>(k);
    if (kopf_offen_) {
        // The header belongs to this record type, whether the reader takes it or not.
        kopf_offen_ = false;
        if (art >= 0) {
            const Satzart& a = arten_[static_cast<size_t>(art)];
            std::vector<size_t> p;
            for (const Spalte& s : a.spalten) {
                size_t i = 0;
                while (i < kopf_.size() && kopf_[i] != s.name) ++i;
                if (i == kopf_.size()) break;
                p.push_back(i + 1);
            }
            if (p.size() < a.spalten.size()) {
                p.clear();
                for (const Spalte& s : a.spalten) p.push_back(s.fest);
            }
            plaetze_[static_cast<size_t>(art)] = std::move(p);
        }
    }
    return art;
}

std::string MapsourceSpalten::feld(int art, const std::vector<std::string_view>& felder, size_t j) const {
    const size_t i = plaetze_[static_cast<size_t>(art)][j];
    return i < felder.size() ? std::string(felder[i]) : std::string();
}

bool mapsource_position(const std::string& feld, int16_t f, geo::pos_rec& pos) {
    const std::vector<std::string> w = woerter(feld);
    std::string lat, lon;
    switch (f) {
    case 0:
        lat = grad_text(w, 0, 1);
        lon = nach_woertern(feld, 1);
        break;
    case 1:
        lat = grad_text(w, 0, 2);
        lon = nach_woertern(feld, 2);
        break;
    default:
        lat = grad_text(w, 0, 3);
        lon = grad_text(w, 3, 3);
        break;
    }
    if (!grad_lesbar(lat, "NS", 90) || !grad_lesbar(lon, "EW", 180)) return false;
    geo::koord_parse("", lon, lat, pos, -1, -1);
    return true;
}

void uebergangen_melden(const std::string& datei, int text, int32_t anzahl) {
    if (anzahl > 0) platform::MsgBox(datei + "\r\n" + app::res_txt(text, anzahl), platform::vbExclamation);
}

} // namespace formats
