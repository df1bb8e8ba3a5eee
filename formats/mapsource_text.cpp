#include "formats/mapsource_text.h"

#include <algorithm>
#include <utility>

#include "app/helpers.h"
#include "app/restxt.h"
#include "geo/koord_parse.h"
#include "model/waypoints.h"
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
// letter first and right after it (blanks aside) the degrees, then minutes below 60 and
// seconds, in a form the position reading takes. No sign: the letter gives the hemisphere.
// (Seconds are not held to 60: rounded to three decimals, 59.9996 is written as 60.000.)
bool grad_lesbar(const std::string& text, const char* hemi, double grenze) {
    const std::string t = platform::Trim(text);
    if (t.empty() || (t[0] != hemi[0] && t[0] != hemi[1])) return false;
    const size_t erste = t.find_first_not_of(' ', 1);
    if (erste == std::string::npos || t[erste] < '0' || t[erste] > '9') return false;
    if (!geo::grad_text_lesbar(t, hemi)) return false;
    // The form is known now: up to three numbers, each a sixtieth of the one before.
    const std::string z = app::comma_to_point(t.substr(1));
    double wert = 0, teiler = 1;
    size_t i = 0;
    while (i < z.size()) {
        if ((z[i] >= '0' && z[i] <= '9') || z[i] == '.') {
            size_t j = i;
            while (j < z.size() && ((z[j] >= '0' && z[j] <= '9') || z[j] == '.')) ++j;
            const double teil = platform::Val(z.substr(i, j - i));
            if (teiler == 60 && teil >= 60) return false;
            wert += teil / teiler;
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
    ohne_schluessel_.assign(arten_.size(), false);
}

int MapsourceSpalten::satz(const std::vector<std::string_view>& felder) {
    const std::string_view typ = felder.empty() ? std::string_view() : felder[0];
    if (typ == "Header") {
        kopf_.clear();
        for (size_t i = 1; i < felder.size(); ++i) kopf_.push_back(platform::UCase(platform::Trim(std::string(felder[i]))));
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
            const auto k = static_cast<size_t>(art);
            const Satzart& a = arten_[k];
            std::vector<size_t> p;
            bool einer = false;
            for (const Spalte& s : a.spalten) {
                const auto i = std::find(kopf_.begin(), kopf_.end(), platform::UCase(s.name));
                p.push_back(i == kopf_.end() ? fehlt : static_cast<size_t>(i - kopf_.begin()) + 1);
                einer = einer || i != kopf_.end();
            }
            if (!einer) {
                for (size_t j = 0; j < a.spalten.size(); ++j) p[j] = a.spalten[j].fest;
            }
            ohne_schluessel_[k] = einer && p[a.schluessel] == fehlt;
            plaetze_[k] = std::move(p);
        }
    }
    if (art >= 0 && ohne_schluessel_[static_cast<size_t>(art)]) return kein_schluessel;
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

int16_t mapsource_hoehe(const std::string& feld) {
    const std::string t = platform::Trim(feld);
    double m;
    if (t.find(" m") != std::string::npos) m = platform::Val(t);
    else if (t.find(" ft") != std::string::npos) m = platform::Val(t) * 0.3048;
    else return model::alt_none;
    m = platform::round_half_even(m);
    return m > -32768 && m <= 32767 ? static_cast<int16_t>(m) : model::alt_none;
}

void uebergangen_melden(const std::string& datei, int eins, int viele, int32_t anzahl) {
    if (anzahl > 0) platform::MsgBox(datei + "\r\n" + app::res_txt_anzahl(anzahl, eins, viele), platform::vbExclamation);
}

} // namespace formats
