#pragma once
// Field helpers of the line-oriented exchange formats: blank-delimited tokens, the fixed
// 16-character route name, and the main window's position format and datum switched for the
// time of a file job.
#include <cstdint>
#include <string>

namespace formats {

// The token at the front of s: leading blanks skipped, ended by the next blank, which is
// removed with it (the rest keeps its own blanks).
std::string wort(std::string& s);

// A route name in its fixed 16-character field: cut after 16 characters, padded with blanks.
std::string name16(const std::string& name);

// Switches the main window to the position format k (which chooses its own datum) and then
// back to the datum the job started with.
void format_fuer_job(int16_t k, int16_t datum);

// The position texts of a waypoint (zone, x, y) in the main window's format and datum, never
// relative to the editor's preset, with a decimal point whatever the locale.
void pos_texte(int32_t lat, int32_t lon, std::string& zone, std::string& x, std::string& y);
// The position read from its texts in format fmt (-1: the main window's) on the main
// window's datum, into lat and lon.
void position_lesen(const std::string& zone, const std::string& x, const std::string& y, int16_t fmt,
                    int32_t& lat, int32_t& lon);

struct SchreibJob;
// Writes the export's text as the job's file and closes the section (text 2580, "OK"). A file
// cut short by the user is no finished export: it reports no "OK".
void export_abschliessen(SchreibJob& job, const std::string& out, bool abbruch);

} // namespace formats
