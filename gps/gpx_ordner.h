#pragma once
// The phone folder of the receiver settings (Path_GPX) as the place of a new GPX file.
#include <string>

namespace gps {

// The phone folder of the receiver settings; "" when it does not exist (said in a message).
std::string gpx_ordner();
// Asks for the name of a GPX file to write into the phone folder (default: vorgabe) and,
// for an existing file, whether to replace it. The full path, or "" when the folder does
// not exist (said in a message) or the user cancelled.
std::string gpx_ordner_neue_datei(const std::string& vorgabe);

} // namespace gps
