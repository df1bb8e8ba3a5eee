#pragma once
// The program's clipboard texts. Both kinds begin with a header line that names the kind
// and carries a checksum of the rest (the body): "Pelmoro waypoints" followed by one line
// per waypoint, "Pelmoro track" followed by a count line and one line per track point.
// Fields are separated by TAB, every line ends in CR LF. The waypoint lines are built and
// read here; the track point lines belong to the drawing (draw/track_clipboard.h).
//
// Text on the clipboard may come from anywhere: readers refuse a text whose numbers are not
// whole numbers in range or whose lines are cut off, before anything is changed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/waypoints.h"

namespace model {

inline constexpr const char* clip_kopf_wp = "Pelmoro waypoints";
inline constexpr const char* clip_kopf_track = "Pelmoro track";

// Flags of clip_check.
constexpr int clip_zeigen = 1;      // show a summary of the content
constexpr int clip_fragen = 2;      // ask whether to go on when the checksum does not match
constexpr int clip_ohne_track = 4;  // refuse a track text
constexpr int clip_ohne_wp = 8;     // refuse a waypoint text

// Checksum of a body: s = (s + code) * 2 per character, kept within +-1e9 by steps of 2e9.
int32_t clip_checksum(std::string_view body);
// The whole clipboard text: the header with the body's checksum, then the body.
std::string clip_text(const std::string& kopf, const std::string& body);

// Takes the next field off s: it ends at the next TAB or CR, whichever comes first; the end
// mark goes with it, and a LF that then stands at the front as well.
std::string clip_take_field(std::string_view& s);
// A field for a clipboard line: TAB, CR and LF would break the line and become blanks.
std::string clip_feld(std::string_view s);
// A whole decimal number field ("-" allowed) within lo .. hi; platform::Error "Type mismatch"
// for anything else, platform::Overflow beyond the range.
int64_t clip_zahl(const std::string& feld, int64_t lo, int64_t hi);
// A latitude field: at most 90 degrees either way.
int32_t clip_lat(const std::string& feld);
// Take the next field off s as a 16-bit or 32-bit whole number (errors as clip_zahl).
int16_t clip_take_int16(std::string_view& s);
int32_t clip_take_int32(std::string_view& s);

// The line of waypoint i: name, comment, lat, lon, time, proximity, altitude,
// mode * 256 + symbol, then CR LF.
std::string wp_clip_zeile(int32_t i);
// Takes the next eight fields off text into rec (errors as clip_zahl).
void wp_clip_lesen(wayp_io_rec& rec, std::string& text);
// The clipboard text of these waypoints; "" when the list is empty.
std::string wp_clip_text(const std::vector<int32_t>& indices);
// The waypoints of a body, line by line up to an empty line or the end. Throws
// platform::Error on a damaged line; nothing is returned then.
std::vector<wayp_io_rec> wp_clip_parse(const std::string& body);
// The same walk, handing each waypoint to fn as soon as its line is read: a damaged line
// throws platform::Error after the waypoints before it were handed over. With uebergangen
// given, a damaged line is passed over instead and counted there, and the walk goes on.
// fn returns false to end the walk after its waypoint.
void wp_clip_zeilen(const std::string& body, const std::function<bool(wayp_io_rec&)>& fn,
                    int32_t* uebergangen = nullptr);
// The number of lines of a body that the walk looks at: those before the first empty line.
int32_t wp_clip_zeilen_anzahl(std::string_view body);

// Reads the clipboard, checks its header and checksum and returns the body; "" when the
// text is refused or the user cancels. modus is a sum of the flags above.
std::string clip_check(int modus);

// Pastes the waypoints on the clipboard into the list through wayp_import, each call with
// import_modus (-3 main window, -1 routes window). A damaged text is refused with a message
// naming this procedure and the list stays as it was. Returns the number of waypoints
// handed over (-1 when refused) and leaves the import's summary in summary.
int32_t wp_clip_einfuegen(int16_t import_modus, std::string& summary);

} // namespace model
