/*
 * Turns a photo's EXIF time into track time and finds the track point that belongs to it.
 * foto_zeit() reads the time, converts it from local time and adds the folder's correction, which
 * foto_korrektur() gets through foto_get_korr() and korrektur_sekunden(). The correction text is
 * cached in the shared FotoState together with the status of its file, so a series of photos from
 * one folder parses the file once while it stays unchanged. trackp_zeit_suchen() searches from the
 * current track point onwards and then from the start, by bisection when a ZeitIndex with rising
 * times is given.
 */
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

// The texts of the correction file.
constexpr int txt_nicht_gespeichert = 3981;
constexpr int txt_nicht_lesbar = 10300;

bool gleich(const std::optional<platform::FileStatus>& a, const std::optional<platform::FileStatus>& b) {
    if (a.has_value() != b.has_value()) return false;
    // Two missing files count as equal, so a folder without a correction file is cached as well.
    return !a || (a->mtime == b->mtime && a->size == b->size);
}

// The cache now holds wert for ordner, whose file is as stand says. A correction that cannot
// be read is said again only when it is another one.
void merken(const std::string& ordner, const std::string& wert, const std::optional<platform::FileStatus>& stand) {
    FotoState& st = state();
    // The comparison must come before the fields are overwritten. A file that was merely rewritten
    // with the same text does not bring the message again.
    if (!st.korr_gueltig || st.korr_ordner != ordner || st.korr_wert != wert) st.korr_gemeldet = false;
    st.korr_gueltig = true;
    st.korr_ordner = ordner;
    st.korr_wert = wert;
    st.korr_stand = stand;
}

// Says once for the cached correction of ordner that its file could not be read.
void nicht_lesbar(const std::string& ordner) {
    FotoState& st = state();
    if (st.korr_gemeldet) return;
    st.korr_gemeldet = true;
    platform::MsgBox(app::res_txt(txt_nicht_lesbar, app::path_join(ordner, korr_datei_name)), platform::vbExclamation);
}
} // namespace

FotoState& state() { return g_state; }
void reset_state() { g_state = FotoState{}; }

// Reads the text from left to right with i as the shared position; the small functions below move
// it on. "-1d 2:30" gives 86400 + 7200 + 1800 = 95400, returned as -95400. Minutes and seconds may
// exceed 59: "0:90" is 5400.
std::optional<int32_t> korrektur_sekunden(const std::string& k) {
    size_t i = 0;
    const auto blanks = [&] {
        while (i < k.size() && (k[i] == ' ' || k[i] == '\t')) ++i;
    };
    // A field of decimal digits with blanks around it.
    const auto feld = [&](double& v) {
        blanks();
        const size_t anfang = i;
        v = 0;
        // Digits beyond the limit are skipped but no longer added, so v stays finite; such a
        // number is far outside the range and fails the test at the end.
        for (; i < k.size() && k[i] >= '0' && k[i] <= '9'; ++i)
            if (v < 1e15) v = v * 10 + (k[i] - '0');
        const bool da = i > anfang;
        blanks();
        return da;
    };
    const auto zeichen = [&](char c) {
        if (i >= k.size() || k[i] != c) return false;
        ++i;
        return true;
    };
    blanks();
    if (i == k.size()) return 0;
    const bool negativ = zeichen('-');
    double tage = 0, stunden = 0, minuten = 0, sek = 0;
    if (!feld(stunden)) return std::nullopt;
    // The first number is known to be days only when the "d" follows; the hours are then read
    // anew.
    if (zeichen('d')) {
        tage = stunden;
        if (!feld(stunden)) return std::nullopt;
    }
    if (!zeichen(':') || !feld(minuten)) return std::nullopt;
    if (zeichen(':') && !feld(sek)) return std::nullopt;
    if (i != k.size()) return std::nullopt;
    const double c = tage * 86400 + stunden * 3600 + minuten * 60 + sek;
    // Tested before the sign is applied, so both signs have the same limit and the conversion
    // below fits.
    if (c > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(negativ ? -c : c);
}

// The empty second argument makes foto_get_korr() read instead of store. A text that cannot be
// parsed counts as 0 seconds, and the photo keeps its uncorrected time.
int32_t foto_korrektur(const std::string& ordner) {
    const std::optional<int32_t> c = korrektur_sekunden(foto_get_korr(ordner, ""));
    if (!c) nicht_lesbar(ordner);
    return c.value_or(0);
}

int32_t foto_zeit(const std::string& file, bool mit_korrektur) {
    if (!app::datei_existiert(file)) return 0;
    ExifReader r;
    r.Load(file);
    // Tag 0x9003 is DateTimeOriginal, a text such as "2023:07:15 14:05:30". Each get_token below
    // takes one part off its front, so the order of the calls matters.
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
        // Converting a double outside the range of int is undefined, so this stops it first; the
        // negated form also catches a NaN.
        if (!(std::fabs(v) < 1e6)) throw platform::Overflow();
        return static_cast<int>(v);
    };
    const platform::Date d = platform::DateSerial(ganz(jahr), ganz(monat), ganz(tag)) +
                             platform::TimeSerial(ganz(stunde), ganz(minute), ganz(sekunde));
    // The date is first counted as if it were UTC. The zone, a fraction of a day, is then taken
    // off: two hours ahead means 7200 seconds less.
    const int32_t s_utc = sekunden((d - app::zeit_basis) * 86400.0);
    int32_t t = sekunden(s_utc - 86400.0 * app::zeitzone(d, false));
    if (mit_korrektur) {
        // A correction that takes the time beyond the time range does not fit either.
        const std::string ordner = app::file_dir(file);
        // The sum is formed as a double, so it cannot overflow before the range test; a sum that
        // fails leaves t uncorrected.
        const double k = static_cast<double>(t) + foto_korrektur(ordner);
        if (k >= -2147483648.0 && k <= 2147483647.0) t = static_cast<int32_t>(k);
        else nicht_lesbar(ordner);
    }
    return t;
}

// Collects the indices in rising order, which the bisection by index needs. Equal times still
// count as rising; one step back in time is enough for the search to fall back to the scan.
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

// Finds the two timed points around t and returns the nearer one, with dist and gap as signs of
// doubt. index may be null, and otherwise must have been made from the track as it is now.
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
            // A fixed value that marks the result as uncertain, not the measured time to the end
            // of the track.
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
        // A later point counts only with a predecessor inside the pass; by the bisection that one
        // lies before t.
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
        // Bisection needs rising times, so without an index or with times that step back each
        // point is looked at.
        if (index && index->steigend()) return pass_index(von, bis);
        prev = 0;
        for (int32_t i = von; i <= bis; ++i) {
            const int32_t ti = zeit(i);
            if (!app::has_time(ti)) continue;
            // With times 100 and 200 and t = 150, the point of 200 is found and prev holds 100.
            if (ti == t || (ti > t && prev >= 1 && prev < t)) {
                found = i;
                return;
            }
            prev = ti;
            prev_index = i;
        }
    };
    // Starting at the current point prefers a match from there onwards. akt belongs to both
    // passes: a time between its predecessor and akt itself shows up only in the second, where the
    // predecessor is seen too.
    const int32_t akt = std::clamp(draw::trackp_akt(), 0, last);
    pass(akt, last);
    if (found < 0) pass(0, akt);
    if (found < 0) return -1;
    const int64_t ti = zeit(found);
    // The nearer time wins, and a tie goes to the earlier point. With 100 and 200, t = 160 gives
    // the later one (40 < 60), t = 140 and t = 150 the earlier. The 64-bit differences cannot
    // overflow.
    const int32_t result = (ti - t < static_cast<int64_t>(t) - prev) ? found : prev_index;
    const int32_t other = std::clamp(result == found ? prev_index : found, 0, last);
    if (zeit(result) != t) {
        const draw::trackp_rec& a = p[static_cast<size_t>(result)];
        const draw::trackp_rec& b = p[static_cast<size_t>(other)];
        float d = 0, bearing = 0;
        geo::dist_bear(geo::pos_rec{a.lat, a.lon}, geo::pos_rec{b.lat, b.lon}, d, bearing);
        // tol is in metres and d in kilometres, so 35 is compared as 0.035. Beyond the tolerance
        // dist receives the distance itself.
        dist = tol / 1000 > d ? 0 : d;
    }
    // Only a point that starts a segment can end a pause; a gap of 3599 seconds is still reported
    // as 0.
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
            // Without zeros and separators a real correction leaves digits: "1:30" gives "13".
            // "-0:00" leaves nothing, which is not numeric and leads to the removal below.
            for (const char* c : {"0", ":", "d", "-"}) test = platform::Replace(test, c, "");
            test = platform::Trim(test);
            bool fehler = false;
            std::string gespeichert;
            if (platform::IsNumeric(test)) {
                platform::WritePrivateProfileString(korr_sektion, korr_schluessel, wert, ini);
                // Reading the value back shows whether the write succeeded, for instance in a
                // folder that is write-protected.
                gespeichert = app::ini_read(korr_sektion, korr_schluessel, ini);
                fehler = gespeichert != wert;
            } else if (platform::file_exists(ini)) {
                // Passing no key removes the whole section; other sections stay, and the file is
                // deleted only when its size is then 0.
                platform::WritePrivateProfileString(korr_sektion, std::nullopt, std::nullopt, ini);
                gespeichert = app::ini_read(korr_sektion, korr_schluessel, ini);
                fehler = !gespeichert.empty();
                const auto fs = platform::file_status(ini);
                if (fs && fs->size == 0) platform::remove_file(ini);
            }
            // The cache holds what the file now says, not what was asked for.
            merken(ordner, gespeichert, platform::file_status(ini));
            if (fehler) platform::MsgBox(app::res_txt(txt_nicht_gespeichert, ini), platform::vbCritical);
            return {};
        }
        // The file's state before it is read: a change while it is read is read at the next call.
        const std::optional<platform::FileStatus> stand = platform::file_status(ini);
        // The cached text is used only for the same folder with an unchanged file status;
        // otherwise the file is read again.
        if (!st.korr_gueltig || ordner != st.korr_ordner || !gleich(stand, st.korr_stand))
            merken(ordner, app::ini_read(korr_sektion, korr_schluessel, ini), stand);
        return st.korr_wert;
    } catch (const std::exception& e) {
        platform::report_error(e, "foto_get_korr");
        // After an error the result is the same as for no correction, so the caller goes on with 0
        // seconds.
        return {};
    }
}

} // namespace photo
