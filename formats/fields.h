#pragma once
// Small field helpers of the waypoint and track file sections: the lines of a text file,
// unquoting a field and the datum question before an export that names its datum.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/waypoints.h"

namespace formats {

// The lines of a text file held in memory, one at a time: a line ends at CR LF, CR or a lone
// LF; a last line without an end is still a line. pos() is the read position, for the
// progress bar.
class Zeilen {
public:
    explicit Zeilen(const std::string& text) : s_(text) {}
    bool naechste(std::string& zeile);
    size_t pos() const { return pos_; }
    bool ende() const { return pos_ >= s_.size(); }

private:
    const std::string& s_;
    size_t pos_ = 0;
};

// The fields of a line between the separators (views into zeile): n separators give n + 1
// fields, the last one up to the line's end.
void felder_teilen(std::string_view zeile, char trenner, std::vector<std::string_view>& felder);

// A day-first date as many programs write it: dd.mm.yyyy, dd/mm/yyyy (or a two-digit year,
// 00 to 29 this century), optionally followed by a blank and a time of day hh:mm[:ss]. False
// for any other text or a day, month or time out of range.
bool datum_tag_zuerst(const std::string& text, double& d);

// A field that is a number of decimal degrees and nothing else (blanks around it allowed) with
// a magnitude of at most grenze (90 for a latitude, 180 for a longitude); its value in grad.
bool grad_feld(const std::string& feld, double grenze, double& grad);

// A text file damaged at a line: its path, a line break and text 2430 (critical icon); when
// lines were taken before it, a line break and how many.
void beschaedigt_melden(const std::string& datei, int32_t zeilen);

// Degrees to semicircles, rounded halves to even; a full turn more or less is the same
// place, so 180 degrees of longitude becomes -180. A value that is no number gives 0.
int32_t semikreise(double grad);

// After reading the waypoints of a file that also holds tracks: the status window says so
// (text 2414), and the file waits to be opened as a track too, unless other files wait to be
// read first.
void tracks_melden(const std::string& datei);

// A route read from a file goes to route appending without a colour of its own (so that it
// gets its default colour); its key list is empty afterwards.
void route_abgeben(model::route_rec& r);

// The time the readers give a waypoint whose file has none: today at 00:00:01.
int32_t heute_zeit();

// The first waypoint of each key in array order, for the route points of an export (keys are
// compared exactly).
std::unordered_map<std::string, int32_t> erste_wegpunkte();

// The latitude and longitude texts of the OziExplorer and Waypoint+ lines in decimal degrees
// on the main window's datum (always absolute): a blank, "-" for south or west, at least two
// (three) integer digits and five decimals, a point.
void grad5_texte(const model::wayp_rec& w, std::string& lat, std::string& lon);
// The same for a position in semicircles (a track point).
void grad5_texte(int32_t lat_semi, int32_t lon_semi, std::string& lat, std::string& lon);

// Puts the main window's position format and then its datum back (the format's own default
// datum must not count).
void anzeige_zurueck(int16_t posform, int16_t datum);

// The same when the scope ends, whatever way: for the sections that show positions in the
// format of the file while they run.
class AnzeigeZurueck {
public:
    AnzeigeZurueck(int16_t posform, int16_t datum) : posform_(posform), datum_(datum) {}
    ~AnzeigeZurueck() { anzeige_zurueck(posform_, datum_); }
    AnzeigeZurueck(const AnzeigeZurueck&) = delete;
    AnzeigeZurueck& operator=(const AnzeigeZurueck&) = delete;

private:
    int16_t posform_, datum_;
};

// The start of a reading section's loop over the text of its file: lese_beginn, the text's
// length for the progress bar, and an empty operations line.
struct LeseJob;
void lese_anfang(LeseJob& job, const std::string& text);

// The whole file a reading section reads; a file that cannot be read ends the job with an
// error naming it.
std::string datei_text(const std::string& datei);

// The closing of a foreign format's writing section: the counts, and "OK" unless the user
// aborted the export (a file cut short is no finished export).
struct SchreibJob;
void fremd_abschluss(SchreibJob& job, bool abbruch);

// The job window's words for a file of a format, in the chosen language: the format's name
// and the word for a file ("GPX file", "GPX-Datei").
std::string dateiart(const std::string& format);

// The start of an export's writing: the hourglass, and the kind of file (dateiart of the
// format) in the operations window, shown at once.
void schreiben_anzeigen(const std::string& format);

// The waypoints an export writes, in list order (zeile_gewaehlt, with or without the route
// points): each is counted in job.wp_anz and then handed to eintragen with its index, and the
// progress is shown after every row. True when the user aborted.
bool wegpunkte_schreiben(SchreibJob& job, bool mit_routenpunkten,
                         const std::function<void(const model::wayp_rec& w, int32_t i)>& eintragen);

// Semicircles as degrees with six decimals and a point ("-0.000000" is written "0.000000").
std::string grad_text(int32_t semi);

// The field without its quotes: a text that begins and ends with a double quote loses both,
// and every doubled double quote inside becomes one. Any other text is returned unchanged
// (not trimmed).
std::string gaenseweg(const std::string& feld);

// The datum name an export writes. While the main window's datum list is not on WGS 84 the
// user is asked (text 3010) whether to write on WGS 84 instead; Yes switches the list. The
// result is wgs_name when it is not empty and the list stands on WGS 84, otherwise the name
// the datum list shows.
std::string datum_schreiben(const std::string& wgs_name);

// Where the position of a waypoint line begins: the smallest i (4 <= i <= length - 20) such
// that character i + 1 is a blank and the next two blank-separated words are a latitude and a
// longitude (the first beginning with "N", "S", "+" or "-", the second with "E", "W", "+" or
// "-", each holding exactly one "." and numeric after its first character). The text up to i
// is the name part. 0 when there is none.
int32_t koord_lesen(const std::string& zeile);

// The path of a file that an export writes beside the chosen one: the chosen path with its
// extension (from the last "." of the file name) replaced by ext, or ext appended when the
// file name has none, so that the new name never leaves the chosen folder.
std::string endung_ersetzen(const std::string& pfad, const std::string& ext);

} // namespace formats
