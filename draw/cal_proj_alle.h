#pragma once
// Giving a new projection to every other calibration file of a map folder.
#include <string>
#include <vector>

namespace draw {

// The text number of the closing message that names the files left unchanged.
inline constexpr int txt_cal_proj_fehler = 9960;

// When proj_geaendert: asks once (text 1225 with list_text, the projection list's text)
// and writes proj into every calibration file of cal_datei's folder but cal_datei itself.
// A file of neither form is left alone silently; a damaged file, or one that cannot be
// read or written, is left unchanged, the run goes on, and the names of such files are
// shown at the end in one message. Returns those names.
std::vector<std::string> cal_proj_alle(bool proj_geaendert, const std::string& cal_datei, const std::string& proj,
                                       const std::string& list_text);

} // namespace draw
