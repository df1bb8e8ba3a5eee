#pragma once
// Receiver name rules (by the character-set setting state().gps_zeichensatz) and the
// colour numbers of tracks, routes and name suffixes.
#include <cstdint>
#include <string>

namespace app {

// Kinds of text for the name rules.
inline constexpr int16_t kNameWaypoint = 0;
inline constexpr int16_t kNameComment = 1;
inline constexpr int16_t kNameRoute = 2;

// ch (one character) replaced by its allowed form: itself, its upper-case form or "-".
void gps_char_filter(std::string& ch, int16_t kind);
// For an umlaut or Nordic letter: first gets the first letter of its two-letter form and ch
// the second; otherwise first is empty and ch only upper-cased where the setting says so.
void umlaut_subst(std::string& ch, std::string& first);
// name trimmed and made acceptable to the receiver, one character for each character.
std::string gps_name(const std::string& name, int16_t mode);
// The Garmin colour number of a colour suffix ("&R", "&DB", ...) at the end of name, which
// is cut off; 255 when there is none (name is then only trimmed).
int16_t name_color_suffix(std::string& name);
// Screen colour (red in the lowest byte) and KML colour ("aabbggrr") of colour number n.
int32_t color_rgb(int16_t n);
std::string kml_color(int16_t n);

} // namespace app
