#pragma once
// Placing photos on the track: the job "FOT" of the operations window. For each photo it
// reads the capture time, finds the track point of that time and either attaches the photo
// to that point (mode "S", for the slide show) or makes a photo waypoint there (mode "W");
// it reports the photos it could not place or placed with uncertainty, and in mode "S"
// asks for the slide-show options and merges nearby photo points.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace photo {

// The controls of the slide-show options dialog that the job fills and reads back.
struct SlideOptionen {
    std::string txt;            // the number of photos placed
    int16_t browser_close = 0;  // close the viewer after the display time
    int16_t browser_delay = 0;  // start delay
    std::string Sec;            // display seconds "/" start delay seconds
    std::string Prog;           // the viewer program
    int16_t zusammen = 0;       // merge nearby photo points
    std::string zusammen_feld;  // the merge distance
    std::string zusammen_e;     // its unit
};

// What the job asks of the windows: the slide-show options dialog, shown modally. Without
// it (tests of the job alone) the options stay as the job filled them.
struct FotoJobNachbarn {
    std::function<void(SlideOptionen&)> foto_slide;
};
FotoJobNachbarn& foto_job_nachbarn();

// Foto_opt when the key is missing or empty.
inline constexpr const char* foto_opt_standard = "0 5/1";
// The merge distance shown when Foto_opt2 has none.
inline constexpr const char* zusammen_standard = "25";

// A photo's file name: ends in ".jpg", letter case ignored.
bool ist_jpg(const std::string& name);
// The names of the photos of a folder (ist_jpg), in name order; none when it cannot be read.
std::vector<std::string> jpg_namen(const std::string& ordner);
// The preset of the photo file dialogs: Last_Foto (section Main), followed by "/*.jpg"
// unless it names a photo.
std::string last_foto_vorgabe();

// The merge distance typed in the options dialog or stored in Foto_opt2: a number with a
// decimal point or comma; nullopt when it is none.
std::optional<double> zusammen_distanz(const std::string& text);

// The job FOT. parameter: the mode letter, then the first photo's full path or a folder
// followed by "/*.jpg". state().job_fotos, when not empty, names the photos instead (file
// names in the parameter's folder). Writes "OK" into the job caption on success.
void foto(const std::string& parameter);

// Enters the job into the operations window's dispatch table.
void foto_job_registrieren();

} // namespace photo
