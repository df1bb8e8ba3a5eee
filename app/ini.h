#pragma once
// The settings file pelmoro.ini: reading and writing its keys, the profile list and the
// profile commands (choose, create, delete).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The value of key in section of file (an empty file means ini_datei), blanks at both ends
// removed, at most 1023 characters; "" for a missing file, section or key. Never fails.
std::string ini_read(const std::string& section, const std::string& key,
                     const std::string& file = "");
// The integer at the start of the value, or def when the key is missing or empty.
int ini_read_int(const std::string& section, const std::string& key, int def,
                 const std::string& file = "");
// Writes a key of ini_datei (value nullopt deletes the key). A value is cut at its first CR or
// LF. A section or key name that holds a CR, LF or NUL is refused (nothing is written), so
// that no text from outside can add lines to the file. Failures are not reported.
void ini_write(const std::string& section, const std::string& key,
               const std::optional<std::string>& value);
// Deletes a whole section of ini_datei (refused like ini_write for a bad name).
void ini_delete_section(const std::string& section);
// The key names of a section as the classic 1024-character buffer holds them: each name
// followed by a NUL, names that do not fit are cut off.
std::vector<std::string> ini_key_names(const std::string& section);

// Column widths of the main list when the profile has none.
inline constexpr const char* col_main_standard = "1319.8 1319.8 708.1 500.0 515.9 2124.3 720.0 0.0";

// A documented key of the settings file with the value its readers use when it is missing.
struct IniKey {
    const char* name;      // the name the readers ask for
    const char* written;   // the name the writers use (may differ in case or a trailing blank)
    const char* def;       // "" when the key has no default
    bool zero_is_default;  // a value reading as 0 also gives the default
};
// The keys of the section Main and of a profile section with their defaults.
const std::vector<IniKey>& ini_main_keys();
const std::vector<IniKey>& ini_profile_keys();
// ini_read of a documented key, with its default when the value is empty (or reads as 0 for
// the keys that say so).
std::string ini_read_key(const std::string& section, const IniKey& key);

// Profile list
// "Pr_" followed by n.
std::string profil_key(int n);
// Reads the active profile and the profile list from Main into profil, profil_max and the
// main window's profile menu, delete command and label (at start).
void profil_liste_lesen();
// Creates the first profile "Standard" when no profile is active yet.
void profil_erstellen_standard();
// Moves the older Main key Port into the profiles: when it is not 0 it is deleted, and when
// gps_port is 0 it takes the value, which is written into every profile section.
void port_in_profile(int16_t& gps_port);
// The profile menu's entry i was chosen.
void profil_waehlen(int i);
// The new-profile command: asks for a name and copies the active profile into it.
void profil_neu();
// The delete-profile command: deletes the active profile after a question.
void profil_loeschen();

} // namespace app
