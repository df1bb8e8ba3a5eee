#pragma once
// Small field helpers of the waypoint and track file sections: the lines of a text file,
// unquoting a field and the datum question before an export that names its datum.
#include <cstdint>
#include <string>

namespace formats {

// The lines of a text file held in memory, one at a time: a line ends at CR LF, CR or a lone
// LF; a last line without an end is still a line. pos() is the read position, for the
// progress bar.
class Zeilen {
public:
    explicit Zeilen(const std::string& text) : s_(text) {}
    bool naechste(std::string& zeile);
    size_t pos() const { return pos_; }
    bool ende() const { return pos_ >= s_.size(); }

private:
    const std::string& s_;
    size_t pos_ = 0;
};

// Degrees to semicircles, rounded halves to even; a full turn more or less is the same
// place, so 180 degrees of longitude becomes -180. A value that is no number gives 0.
int32_t semikreise(double grad);

// The field without its quotes: a text that begins and ends with a double quote loses both,
// and every doubled double quote inside becomes one. Any other text is returned unchanged
// (not trimmed).
std::string gaenseweg(const std::string& feld);

// The datum name an export writes. While the main window's datum list is not on WGS 84 the
// user is asked (text 3010) whether to write on WGS 84 instead; Yes switches the list. The
// result is wgs_name when it is not empty and the list stands on WGS 84, otherwise the name
// the datum list shows.
std::string datum_schreiben(const std::string& wgs_name);

} // namespace formats
