#pragma once
// Magellan receivers: the sentence link ("$PMGN..." sentences with an exclusive-or checksum,
// each data sentence acknowledged by a "CSM" sentence that repeats its checksum), the unit
// mounted as a drive (the same sentences in files), and the waypoint transfers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gps/wpt_transfer.h"
#include "platform/files.h"

namespace gps {

// The serial settings text of the Magellan setting gps_protokoll (1 .. 7).
std::string mag_settings(int16_t protokoll);

// The two upper-case hexadecimal digits of the exclusive or of s from its second character.
std::string mag_pruefziffern(const std::string& s);

// Sends "$PMGN" befehl "*" checksum CR LF and waits (3 s at most) for the reply sentence
// with the tag erwartet ("WPL", "RTE", "TRK", "CSM", "VER"; "" sends only). Result: the
// reply from its "$" to its checksum digits; "" without a link, after sending only, on a
// time-out, a wrong acknowledgement or an error. Opens the serial port when it is closed.
// After an acknowledgement ("CSM,..."), a repeat of the data sentence taken last (the
// receiver sends it again while our acknowledgement has not reached it) is passed over.
// The end line "$PMGNCMD,END" answers only a wait for "WPL", "RTE" or "TRK" (a download);
// waiting for "VER" or "CSM" it is passed over. The handshake, the version question and the
// download requests begin a transfer: nothing received before them answers them.
std::string mag_comm(const std::string& befehl, const std::string& erwartet);
// Turns the unit's handshake on ("CMD,HANDON") and waits a moment for its acknowledgement,
// which a unit with handshaking on sends and others do not; an acknowledgement that comes
// later is not taken as the answer to a later sentence.
void mag_handon();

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

// The start of an upload: asks for the receiver (text 2658 in the operations window) and opens
// the transfer, on a unit drive the new data file of the kind ("WS", "RS", "TS"), on the
// serial link with HANDON. Returns the identification; empty when there is no receiver
// (text 1110 shown) or no file was opened: nothing to send then.
std::string mag_upload_beginnen(const std::string& modus);
// The end of an upload begun so, however it ends: the file gets its end line and is closed,
// the receiver its HANDOFF.
void mag_upload_beenden();

// The open data file of the unit: the reading position and the lines written.
struct MagDatei {
    bool offen = false;
    bool schreiben = false;
    std::string pfad;
    std::string inhalt;  // the whole file when reading
    size_t pos = 0;      // reading position in inhalt
    std::string aus;     // the lines written so far
    // The new file when writing, begun beside the unit's file, which keeps its name and
    // content until the new one is complete.
    std::unique_ptr<platform::AtomicWriter> neu;
    bool am_ende() const { return pos >= inhalt.size(); }
    std::string zeile();              // the next line ("" at the end)
    // The first data line: the end sentence when the file holds nothing more, so that a
    // file with only its format line reads as an empty one.
    std::string datenzeile();
    void schreibe(const std::string& line);
    // Writes the file when writing; throws platform::Error naming the file when it cannot be
    // written (the unit's file then stays as it was).
    void schliessen();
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

// The position fields "ddmm.mmm,N,dddmm.mmm,E" of a sentence.
std::string mag_positionsfelder(int32_t lat, int32_t lon);
// Reads the four position fields from the front of rest; false when they are too short.
bool mag_position_lesen(std::string& rest, int32_t& lat, int32_t& lon);
// Reads the altitude and unit fields from the front of rest (feet converted to metres).
int16_t mag_hoehe_lesen(std::string& rest);

// Installs the Magellan transfers as the neighbours of the receiver jobs.
void magellan_installieren();

} // namespace gps

namespace gps {

// --- Routes ---

// What the transfer selection chose of the routes.
struct MagRoutenWahl {
    bool ausw_w = false;          // waypoints are sent as well (their result stands in op2)
    bool ausw_rm = false;         // only the routes selected in routen_m
    std::vector<bool> routen_m;   // per route: selected
    int16_t gar_v = 1;            // number of the first route sent
};
// Downloads the routes of the receiver or of a route file of the unit and appends them.
void Mag_R_Lesen();
// Uploads the chosen routes to the receiver or to a new route file of the unit.
void mag_r_schreiben(const MagRoutenWahl& w);

// --- Tracks ---

// Downloads the receiver's track log or a track file of the unit and appends its points to
// the track array (the caller has set track_max to the track they belong to).
void mag_t_lesen();
// Uploads all points of the track array.
void mag_t_schreiben();

} // namespace gps
