#include "photo/foto_zeit.h"

#include <algorithm>
#include <cmath>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "photo/exif_reader.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace photo {

namespace {
FotoState g_state;

// Rounds to a 32-bit number of seconds; beyond the range is a run-time error.
int32_t sekunden(double v) { return platform::CLng(v); }
} // namespace

FotoState& state() { return g_state; }
void reset_state() { g_state = FotoState{}; }

bool korrektur_sekunden(std::string k, int32_t& sek) {
    sek = 0;
    if (k.find(':') == std::string::npos) return false;
    const bool negativ = k.find('-') != std::string::npos;
    if (negativ) k.erase(0, k.find('-') + 1);
    double c = 0;
    if (const size_t d = k.find('d'); d != std::string::npos) {
        c = sekunden(platform::Val(k.substr(0, d)) * 86400);
        k.erase(0, d + 1);
    }
    c = sekunden(platform::Val(app::get_token(k, ":")) * 3600 + c);
    c = sekunden(platform::Val(app::get_token(k, ":")) * 60 + c);
    c = sekunden(c + platform::Val(k));
    sek = sekunden(negativ ? -c : c);
    return true;
}

int32_t foto_zeit(const std::string& file, bool mit_korrektur) {
    if (!app::datei_existiert(file)) return 0;
    ExifReader r;
    r.Load(file);
    std::string s = exif_text(r.Tag(0x9003));
    // A camera whose clock was never set writes zeros or blanks: that is no capture time.
    if (s.find_first_of("123456789") == std::string::npos) return 0;
    const double jahr = platform::Val(app::get_token(s, ":"));
    const double monat = platform::Val(app::get_token(s, ":"));
    const double tag = platform::Val(app::get_token(s, " "));
    const double stunde = platform::Val(app::get_token(s, ":"));
    const double minute = platform::Val(app::get_token(s, ":"));
    const double sekunde = platform::Val(s);
    auto ganz = [](double v) {
        if (!(std::fabs(v) < 1e6)) throw platform::Overflow();
        return static_cast<int>(v);
    };
    const platform::Date d = platform::DateSerial(ganz(jahr), ganz(monat), ganz(tag)) +
                             platform::TimeSerial(ganz(stunde), ganz(minute), ganz(sekunde));
    const int32_t s_utc = sekunden((d - app::zeit_basis) * 86400.0);
    int32_t t = sekunden(s_utc - 86400.0 * app::zeitzone(d, false));
    if (mit_korrektur) {
        int32_t c = 0;
        if (korrektur_sekunden(foto_get_korr(app::file_dir(file), ""), c))
            t = sekunden(static_cast<double>(t) + c);
    }
    return t;
}

ZeitIndex::ZeitIndex() {
    const draw::DrawState& ds = draw::state();
    const int32_t last = std::min<int32_t>(ds.trackp_max, static_cast<int32_t>(ds.trackp.size()) - 1);
    int32_t vorher = 0;
    for (int32_t i = 0; i <= last; ++i) {
        const int32_t ti = ds.trackp[static_cast<size_t>(i)].time;
        if (!app::has_time(ti)) continue;
        if (ti < vorher) steigend_ = false;
        vorher = ti;
        punkte_.push_back(i);
    }
}

int32_t trackp_zeit_suchen(int32_t t, float& dist, int32_t& gap, bool enden, float tol) {
    return trackp_zeit_suchen(t, dist, gap, enden, tol, nullptr);
}

int32_t trackp_zeit_suchen(int32_t t, float& dist, int32_t& gap, bool enden, float tol, const ZeitIndex* index) {
    if (tol == 0) tol = standard_toleranz;
    dist = 0;
    gap = 0;
    const draw::DrawState& ds = draw::state();
    const std::vector<draw::trackp_rec>& p = ds.trackp;
    const int32_t last = std::min<int32_t>(ds.trackp_max, static_cast<int32_t>(p.size()) - 1);
    if (last < 0) return -1;
    auto zeit = [&](int32_t i) { return p[static_cast<size_t>(i)].time; };
    if (enden) {
        int32_t r = -1;
        if (app::has_time(zeit(0)) && t <= zeit(0)) r = 0;
        if (app::has_time(zeit(last)) && t >= zeit(last)) r = last;
        if (r >= 0) {
            gap = 3600;
            return r;
        }
    }
    int32_t prev_index = 0;
    int32_t prev = 0;
    int32_t found = -1;
    // One pass over the timed points von .. bis: the first that equals t, or the first later
    // than t whose timed predecessor in the pass lies before t.
    auto pass_index = [&](int32_t von, int32_t bis) {
        prev = 0;
        const std::vector<int32_t>& pk = index->punkte();
        const auto a = std::lower_bound(pk.begin(), pk.end(), von);
        const auto b = std::upper_bound(a, pk.end(), bis);
        if (a == b) return;
        const auto k = std::lower_bound(a, b, t, [&](int32_t i, int32_t w) { return zeit(i) < w; });
        if (k == b) {
            prev_index = *(b - 1);
            return;
        }
        if (zeit(*k) == t || k != a) {
            found = *k;
            if (k != a) {
                prev_index = *(k - 1);
                prev = zeit(prev_index);
            }
            return;
        }
        // The pass's first timed point is already later than t: nothing follows.
        prev_index = *(b - 1);
    };
    auto pass = [&](int32_t von, int32_t bis) {
        if (index && index->steigend()) return pass_index(von, bis);
        prev = 0;
        for (int32_t i = von; i <= bis; ++i) {
            const int32_t ti = zeit(i);
            if (!app::has_time(ti)) continue;
            if (ti == t || (ti > t && prev >= 1 && prev < t)) {
                found = i;
                return;
            }
            prev = ti;
            prev_index = i;
        }
    };
    const int32_t akt = std::clamp(draw::trackp_akt(), 0, last);
    pass(akt, last);
    if (found < 0) pass(0, akt);
    if (found < 0) return -1;
    const int64_t ti = zeit(found);
    const int32_t result = (ti - t < static_cast<int64_t>(t) - prev) ? found : prev_index;
    const int32_t other = std::clamp(result == found ? prev_index : found, 0, last);
    if (zeit(result) != t) {
        const draw::trackp_rec& a = p[static_cast<size_t>(result)];
        const draw::trackp_rec& b = p[static_cast<size_t>(other)];
        float d = 0, bearing = 0;
        geo::dist_bear(geo::pos_rec{a.lat, a.lon}, geo::pos_rec{b.lat, b.lon}, d, bearing);
        dist = tol / 1000 > d ? 0 : d;
    }
    if (p[static_cast<size_t>(found)].seg_start != 0) {
        const int64_t g = ti - zeit(prev_index);
        gap = g < 3600 ? 0 : static_cast<int32_t>(std::min<int64_t>(g, INT32_MAX));
    }
    return result;
}

std::string foto_get_korr(const std::string& ordner, std::string wert) {
    try {
        FotoState& st = state();
        const std::string ini = app::path_join(ordner, korr_datei_name);
        if (!wert.empty()) {
            wert = platform::Trim(wert);
            std::string test = wert;
            for (const char* c : {"0", ":", "d", "-"}) test = platform::Replace(test, c, "");
            test = platform::Trim(test);
            bool fehler = false;
            std::string gespeichert;
            if (platform::IsNumeric(test)) {
                platform::WritePrivateProfileString(korr_sektion, korr_schluessel, wert, ini);
                gespeichert = app::ini_read(korr_sektion, korr_schluessel, ini);
                fehler = gespeichert != wert;
            } else if (platform::file_exists(ini)) {
                platform::WritePrivateProfileString(korr_sektion, std::nullopt, std::nullopt, ini);
                gespeichert = app::ini_read(korr_sektion, korr_schluessel, ini);
                fehler = !gespeichert.empty();
                const auto fs = platform::file_status(ini);
                if (fs && fs->size == 0) platform::remove_file(ini);
            }
            // The cache holds what the file now says, not what was asked for.
            st.korr_gueltig = true;
            st.korr_ordner = ordner;
            st.korr_wert = gespeichert;
            if (fehler) platform::MsgBox(app::res_txt(3981, ini), platform::vbCritical);
            return {};
        }
        if (!st.korr_gueltig || ordner != st.korr_ordner) {
            st.korr_wert = app::ini_read(korr_sektion, korr_schluessel, ini);
            st.korr_ordner = ordner;
            st.korr_gueltig = true;
        }
        return st.korr_wert;
    } catch (const std::exception& e) {
        platform::report_error(e, "foto_get_korr");
        return {};
    }
}

} // namespace photo
