#pragma once
// Track points on the clipboard: the "Pelmoro track" text with its checksum, a count line
// and one line per point (lat, lon, time, altitude, segment start, track start, text, pulse).
#include <cstdint>
#include <string>
#include <vector>

#include "draw/trackpoints.h"

namespace draw {

// The line of track point i, CR LF at the end.
std::string tp_clip_zeile(int32_t i);
// Takes the next eight fields off text into rec; every other field of rec is cleared.
// platform::Error for a field that is not a whole number in range.
void tp_clip_lesen(trackp_rec& rec, std::string& text);
// The clipboard text of the points von .. bis.
std::string tp_clip_text(int32_t von, int32_t bis);
// The points of a track body: the count line, then that many point lines. Throws
// platform::Error for a count below 1, fewer lines than the count or a damaged line.
std::vector<trackp_rec> tp_clip_parse(const std::string& body);
// The track points on the clipboard: checked with clip_check (asking on a wrong checksum,
// refusing waypoint texts) and parsed whole. Empty when there is none, the user cancels or
// the text is damaged (the last shown with this procedure's name); the track is not touched.
std::vector<trackp_rec> tp_clip_einfuegen();

// The clipboard commands of the marked-range menu: 7 cut, 8 copy, 9 paste, 10 test the
// clipboard. Returns false when the command ended early (a refused or cancelled text, a
// failure), so that the range dispatcher skips its closing steps; true when they follow.
enum TpClipBefehl : int16_t { tp_ausschneiden = 7, tp_kopieren = 8, tp_einfuegen = 9, tp_clip_pruefen = 10 };
bool tp_clip_befehl(int16_t code);
// The most points one copy takes.
constexpr int32_t tp_clip_max = 10000;

} // namespace draw
