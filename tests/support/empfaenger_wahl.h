#pragma once
// What the reads from a receiver meet in tests, as a user or a unit gives it: a unit that
// stays silent, a unit mounted as drive E, and the file chosen in the window of a unit
// drive's or a phone folder's files.
#include <filesystem>
#include <string>
#include <vector>

#include "gps/selmagfile.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace testsupport {

// A simulated unit (Garmin or Magellan) that answers nothing from the first sentence on.
template <class Sim>
void stumm_machen(Sim& sim) {
    typename Sim::Fehler f;
    f.stumm_ab = 0;
    sim.fehler(f);
}

// Drive E of the folder is a Magellan unit named eXplorist whose folder ordner holds the
// file datei with the one line zeile; D is a drive without a unit.
inline void magellan_laufwerk(const TempDir& dir, const std::string& ordner, const std::string& datei,
                              const std::string& zeile) {
    const std::string e = dir.file("E");
    std::filesystem::create_directories(e + "/USBTRANS");
    std::filesystem::create_directories(e + "/" + ordner);
    dir.write("E/USBTRANS/unit_id.dat", "eXplorist\r\n");
    dir.write("E/" + ordner + "/" + datei, zeile + "\r\n");
    platform::set_removable_drives(std::vector<std::string>{dir.file("D"), e});
}

// The file window answers with the entry of that name alone and OK, or with Cancel for "".
inline void datei_waehlen(const std::string& name) {
    gps::selmagfile_zeigen() = [name] {
        gps::SelMagfile& s = gps::selmagfile();
        if (name.empty()) {
            s.CancelButton_Click();
            return;
        }
        for (size_t k = 0; k < s.List1.size(); ++k) s.List1_selected[k] = s.List1[k] == name;
        s.filnam = name;
    };
}

} // namespace testsupport
