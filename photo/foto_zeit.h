#pragma once
// Photos on the track by their capture time: the capture time of a photo (from its EXIF
// data, read as local time and corrected by its folder's camera clock correction), the
// track point of a time, and the correction file "Pelmoro_korr.ini" of a photo folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace photo {

// The shared state of the photo functions; tests reset it with reset_state().
struct FotoState {
    // The correction cache: the folder last read or written and its correction, with the
    // time and size its file had then (none while there was no file). The entry holds only
    // while the file stays so: a file that appeared, changed or went away is read again.
    bool korr_gueltig = false;
    std::string korr_ordner;
    std::string korr_wert;
    std::optional<platform::FileStatus> korr_stand;
    // That the cached correction cannot be read was said.
    bool korr_gemeldet = false;
    // The slide show's settings, written by the photo job, read by the photo display.
    std::string foto_prog;
    std::string foto_standzeit;
    int16_t foto_schliessen = 0;
    int16_t foto_warten = 0;
    std::string foto_ordner;
    // The viewer's window style (slide_foc), read once while it is 0.
    int16_t slide_foc = 0;
    // The photos of the running job FOT as a list: file names may hold "|", TAB or line
    // ends, so they never travel joined into one text. Empty: the job's parameter names
    // the photos ("folder/*.jpg" or one path).
    std::vector<std::string> job_fotos;
};
FotoState& state();
void reset_state();

// The name of a folder's correction file and its one section and key.
inline constexpr const char* korr_datei_name = "Pelmoro_korr.ini";
inline constexpr const char* korr_sektion = "Pelmoro time correction";
inline constexpr const char* korr_schluessel = "corr";

// The capture time of the photo at path, in seconds since 1989-12-31 00:00 UTC; 0 when the
// file does not exist or holds no capture time. With mit_korrektur the folder's correction
// is applied. A date or a correction beyond the time range throws platform::Error.
int32_t foto_zeit(const std::string& file, bool mit_korrektur);

// The seconds that a correction text means (signed: negative when the clock was ahead), 0 for
// an empty one. A correction is an optional "-", optional whole days followed by "d", then
// whole hours, ":" and minutes, optionally ":" and seconds (blanks between them are allowed);
// nothing when the text is no correction or its seconds leave the 32-bit range.
std::optional<int32_t> korrektur_sekunden(const std::string& k);

// The correction of ordner in seconds, as foto_zeit applies it (0: none). A correction that
// cannot be read is none: that the folder's correction file could not be read is said once,
// while the file stays as it is.
int32_t foto_korrektur(const std::string& ordner);

// The distance (metres) up to which the two points around a time count as one place.
inline constexpr float standard_toleranz = 35;

// The index of the track point of time t, -1 when none brackets it. dist > 0: the two
// points around t lie farther apart than tol metres (0 means standard_toleranz); gap > 0:
// t falls into a
// pause of at least an hour before a segment start, or (enden) lies outside the track's
// time span. Points without a time take no part.
int32_t trackp_zeit_suchen(int32_t t, float& dist, int32_t& gap, bool enden, float tol);

// The timed points of the track in index order, made once for many searches in a track that
// does not change meanwhile. When their times never decrease, the search finds a time by
// bisection, with the same result as the scan; otherwise it scans.
class ZeitIndex {
public:
    ZeitIndex();
    bool steigend() const { return steigend_; }
    const std::vector<int32_t>& punkte() const { return punkte_; }

private:
    std::vector<int32_t> punkte_;
    bool steigend_ = true;
};
int32_t trackp_zeit_suchen(int32_t t, float& dist, int32_t& gap, bool enden, float tol, const ZeitIndex* index);

// wert "": the correction stored for ordner ("" none), as its file says now. Otherwise stores
// wert (trimmed) or, when it is zero or not a correction, removes it (and the file when
// nothing else is left); the result is then "".
std::string foto_get_korr(const std::string& ordner, std::string wert);

} // namespace photo
