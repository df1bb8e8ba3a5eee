#pragma once
// The settings file pelmoro.ini: reading and writing its keys, the profile list and the
// profile commands (choose, create, delete).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The value of key in section of file (an empty file means ini_datei), blanks at both ends
// removed, at most 1023 characters; "" for a missing file, section or key. Never fails.
std::string ini_read(const std::string& section, const std::string& key,
                     const std::string& file = "");

// Numbers in settings values.
// The type a number of a settings value is kept in: a number outside it does not fit.
enum class ZahlTyp {
    Integer, // a 16-bit whole number
    Long,    // a 32-bit whole number
    Twips,   // a place or size of a window or column in twips, within the 32-bit range
             // (unrounded; its pixels are cut to the largest window size)
    Single,  // a single-precision number: finite and within its range (unrounded)
    Zahl,    // any finite number
};
// The one reading of a number in a settings value, or in one item of a value with several
// numbers. A whole number (Integer, Long: an index, a count, a code) is an optional sign and
// decimal digits with blanks around them, and nothing else: no point, no exponent, nothing
// after the digits, however it would round.
// Any other number is the number at the start of text by the leading-number rule (blanks,
// sign, decimal point and exponent, as Val reads it), unrounded. Nothing (the number counts
// as absent) when text is no such number or its number does not fit typ; the caller then uses
// what a missing key gives for that item. Every value the program writes reads unchanged.
std::optional<double> ini_zahl(std::string_view text, ZahlTyp typ);
// ini_zahl of one item of a value with several numbers: an item the value ends before (empty or
// blank) is 0, as it always read; nothing when the item is there but its number is absent.
std::optional<double> ini_posten(std::string_view item, ZahlTyp typ);
// ini_zahl as a 16-bit or 32-bit whole number, fehlt when absent.
int16_t ini_integer(std::string_view text, int16_t fehlt);
// ini_integer, where a number outside min .. max (none the setting can be) is absent too.
int16_t ini_integer(std::string_view text, int16_t fehlt, int min, int max);
int32_t ini_long(std::string_view text, int32_t fehlt);
// A key's value as a whole number of the given type (Integer, else Long) by ini_zahl; def when
// the key is missing or empty or its value is no such number.
int ini_read_int(const std::string& section, const std::string& key, int def, ZahlTyp typ,
                 const std::string& file = "");
// Writes a key of ini_datei (value nullopt deletes the key). A value is cut at its first CR or
// LF. A section or key name that holds a CR, LF or NUL is refused (nothing is written), so
// that no text from outside can add lines to the file. The first write of a run that fails
// (the file or its folder cannot be read or written) is said once, in the chosen language:
// at once when a language is chosen, else by ini_schreibfehler_melden once one is.
void ini_write(const std::string& section, const std::string& key,
               const std::optional<std::string>& value);
// Deletes a whole section of ini_datei (refused like ini_write for a bad name).
void ini_delete_section(const std::string& section);
// Says that the settings cannot be kept, when a write failed and that was not said yet, and a
// language is chosen; then the program goes on.
void ini_schreibfehler_melden();
// The key names of a section as the classic 1024-character buffer holds them: each name
// followed by a NUL, names that do not fit are cut off.
std::vector<std::string> ini_key_names(const std::string& section);

// Column widths of the main list when the profile has none.
inline constexpr const char* col_main_standard = "1319.8 1319.8 708.1 500.0 515.9 2124.3 720.0 0.0";
// The same as numbers, one per column.
std::vector<float> col_main_standard_breiten();

// What a column of a list can be on the screen that shows it, in twips: at most `groesste`
// wide (the largest window size), and seen from `kleinste` on (a narrower one covers no
// pixel). The values here are those at 96 dots per inch; a window gives those of its screen.
struct SpaltenMass {
    double groesste = 16777215.0 * 15;
    double kleinste = 7.5;
};
// The widths of a list's columns after a row of widths in twips as col_main and col_rou
// keep it.
struct Spaltenbreiten {
    std::vector<float> breiten;  // one per column
    std::vector<int> ohne_zahl;  // the columns (from 1) whose stored width is absent
    bool standard = false;       // the row leaves no column visible: every column has its standard width
};
// Applies row to widths (one per column), each number to the next column while numbers
// remain; the columns after them get rest when it is given, else keep their width. A width
// that is absent (no number, below 0, or wider than mass.groesste) gives the column its width
// in standard, or leaves it as it is when standard has none for it. A row that would leave no
// column from daten_ab on (the columns that show data, from 0) at least mass.kleinste wide
// gives every column its standard width, when there are standard widths.
Spaltenbreiten ini_spaltenbreiten(std::string row, std::vector<float> widths, const std::vector<float>& standard,
                                  const SpaltenMass& mass, std::optional<float> rest = std::nullopt,
                                  size_t daten_ab = 0);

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
// The profile menu's entry i was chosen. The column widths of the new profile are read for
// columns as mass says; rou_standard holds the standard widths of the routes window's leg list.
void profil_waehlen(int i, const SpaltenMass& mass = {}, const std::vector<float>& rou_standard = {});
// The new-profile command: asks for a name and copies the active profile into it.
void profil_neu();
// The delete-profile command: deletes the active profile after a question.
void profil_loeschen();

} // namespace app
