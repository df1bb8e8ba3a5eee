#pragma once
// Garmin waypoint records by D type (D100 to D110, D150 to D155, D400, D403, D450) and the
// comment conventions that carry what a record type cannot hold (aviation tag, depth text,
// colour suffix, altitude text), the 40-character comment field and the time of a received
// waypoint.
#include <cstdint>
#include <string>

#include "model/waypoints.h"

namespace gps {

// The 40-character comment field: the receiver's name rules applied, trimmed, a NUL when
// there is room, blanks to 40; 16 "_" for an empty comment.
std::string kommentar_feld(const std::string& text);
// The time of a received waypoint: the record's 4 time bytes ("" or blanks: none), else a
// date text in the comment (a local time when the receiver option says so), else today at
// 00:00:01. Seconds since 1989-12-31 00:00 UTC.
int32_t wpdat(const std::string& time_bytes, const std::string& comment);
// An altitude written at the start of the comment ("123M", "1000FT"): taken out of the
// comment into alt (metres); alt -32768 and the comment only trimmed when there is none.
void alt_from_kom(std::string& comment, int16_t& alt);
// The depth text "$ 12.3 m " of a depth in metres, in the altitude unit and the locale's
// number format.
std::string tiefe_text(float metres);
// The depth text in a comment: its value in metres (false when there is none) and the
// trimmed comment without it.
bool tiefe_lesen(const std::string& comment, float& metres, std::string& ohne);

// One received Wpt_Data, Prx_Wpt_Data or Rte_Wpt_Data packet (a frame as garmin_comm
// returns it) read as D type dtype; an empty record for a frame that is no such packet.
model::wayp_io_rec wpt_dekodieren(const std::string& frame, int16_t dtype);
// The data bytes of a record of D type dtype for a list waypoint; avd (with the receiver
// option) turns the comment's aviation tag into class and country. Records longer than 255
// bytes are cut in their comment so that the record still ends as its type demands. An
// unknown D type gives "" (after text 1115 once), so that nothing of an unknown layout is sent.
std::string wpt_kodieren(const model::wayp_rec& w, int16_t dtype, bool avd);

// The warnings about an unknown D type, one per direction, shown once while the program runs.
struct DtypWarnungen {
    bool dekodieren = false;
    bool kodieren = false;
};
DtypWarnungen& dtyp_warnungen();

} // namespace gps
