#pragma once
// Magellan receivers: the sentence link ("$PMGN..." sentences with an exclusive-or checksum,
// each data sentence acknowledged by a "CSM" sentence that repeats its checksum), the unit
// mounted as a drive (the same sentences in files), and the waypoint transfers.
#include <cstdint>
#include <string>

#include "gps/wpt_transfer.h"

namespace gps {

// The serial settings text of the Magellan setting gps_protokoll (1 .. 7).
std::string mag_settings(int16_t protokoll);

// The two upper-case hexadecimal digits of the exclusive or of s from its second character.
std::string mag_pruefziffern(const std::string& s);

// Sends "$PMGN" befehl "*" checksum CR LF and waits (3 s at most) for the reply sentence
// with the tag erwartet ("WPL", "RTE", "TRK", "CSM", "VER"; "" sends only). Result: the
// reply from its "$" to its checksum digits; "" without a link, after sending only, on a
// time-out, a wrong acknowledgement or an error. Opens the serial port when it is closed.
std::string mag_comm(const std::string& befehl, const std::string& erwartet);

// Appends "*" and the checksum to the file sentence satz (which starts with "$").
void mag_checksum(std::string& satz);

// The sentence end and its checksum, as the receiver sends it.
inline constexpr const char* mag_ende = "$PMGNCMD,END*3D";

// --- The unit as a drive ---

// Chooses the data file of a unit drive and opens it as the transfer's file: modus is the
// kind ("W", "R", "T") and the direction ("L", "S"); laufwerke the letters of the unit
// drives. Result: the unit's identification ("unknown" without one), "" when nothing was
// opened.
std::string mag_usb_datei(const std::string& modus, const std::string& laufwerke);

// The open data file of the unit: the reading position and the lines written.
struct MagDatei {
    bool offen = false;
    bool schreiben = false;
    std::string pfad;
    std::string inhalt;  // the whole file when reading
    size_t pos = 0;      // reading position in inhalt
    std::string aus;     // the lines written so far
    bool am_ende() const { return pos >= inhalt.size(); }
    std::string zeile();              // the next line ("" at the end)
    void schreibe(const std::string& line);
    void schliessen();                // writes the file when writing
};
MagDatei& mag_datei();

// --- Waypoints ---

// The body of waypoint i's sentence, beginning with "WPL,".
std::string mag_wpl_satz(int32_t i);
// Downloads the waypoints of the receiver or of the unit's file into the list; aus_datei:
// the route download has opened the file and reads the waypoints in it.
void mag_w_lesen(bool aus_datei);
// Uploads the chosen waypoints to the receiver or to a new file on the unit.
void mag_w_schreiben(const WpAuswahl& a);

// Installs the Magellan transfers as the neighbours of the receiver jobs.
void magellan_installieren();

} // namespace gps
