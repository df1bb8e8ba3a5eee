#pragma once
// What the annotation passes along the tracks compute apart from drawing.
#include <cstdint>
#include <string>

namespace engine {

// The interval text of the track marks as a number; a decimal comma counts as a point.
// False when the text is not a number.
bool intervall_lesen(const std::string& text, double& wert);
// The time-mark interval in whole minutes (halves to even) from 1 to 32567: 0 or less, and
// anything that rounds to 0, is one minute.
int32_t minuten_intervall(double wert);
// A point text longer than 20 characters split into two lines (a TAB): at the blank nearest
// to position 20, looking left first (20, 19, 21, 18, 22, ...), else after 20 characters.
std::string punkt_text_umbrechen(const std::string& text);

} // namespace engine
