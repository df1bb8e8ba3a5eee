#pragma once
// The track file jobs of the operations window: the reader D_T_Lesen_click, which appends the
// points of one file to the track array, and the writer D_T_Schreiben, which writes a range of
// it to one file. Each is one frame (head, dispatch by the format key in track_format, common
// ends) around one section per format; the sections of all track formats stand in one table
// by key (track_format_tabelle), each behind the same small signature, and keep the frame's
// protocol with the helpers below, so that no section repeats the frame.
//
// Writing goes to a buffer that the writer's closing puts in place of the file (a temporary
// file renamed over the old one), so that a stopped or failed save leaves the old file as it
// was; a stopped save is not reported as "OK". A section that writes much hands the buffer to
// the temporary file in pieces on the way (track_schreib_weiter).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/trackpoints.h"
#include "formats/fields.h" // gaenseweg, shared with the waypoint sections
#include "platform/files.h"

namespace formats {

// --- The reader ---

// What a reading section shares with the frame.
struct TrackLeseJob {
    int16_t modus = 0;            // 0 job T_O, 1 a receiver's GPX file transfer
    int16_t datum_alt = -1;       // Form1.Datum's and Form1.posform's list indexes at the start
    int16_t posform_alt = -1;
    int32_t erster_neuer = 0;     // index of the first point this file adds
    int32_t punkte = 0;           // points read from this file
    bool erster_punkt = false;    // a point of this file (or of the current track) is stored
    bool wegpunkte = false;       // the file also holds waypoints
    double laenge = 0;            // the file's length in bytes, for the progress bar
};

// How a reading section ends: through end A (the array is cut to its points and index 0
// starts a segment) and end B, or through end B alone (the file was not taken in).
enum class TrackLeseEnde { A, B };

using TrackLeseSektion = std::function<TrackLeseEnde(TrackLeseJob&)>;

// Reads app::state().job_datei in the format app::state().track_format. job_datei is kept
// afterwards only when the file also held waypoints.
void D_T_Lesen_click(int16_t modus);

// Appends a fresh point (all fields 0 or empty, pulse none, trk_no the newest track) and
// counts it; the array grows by 1000 elements at a time (at most to the room it has reserved).
draw::trackp_rec& punkt_anhaengen(TrackLeseJob& job);
// Takes the point appended last off again (a damaged record).
void punkt_entfernen(TrackLeseJob& job);
// The once-a-second progress point of a reader: pos is the next byte to read. True after an
// abort (text 2420 shown): the section stops reading and keeps what it has.
bool track_lese_fortschritt(TrackLeseJob& job, double pos);
// After reading, also after a stop: op2 shows the number of points read, the pointer is normal.
void track_lese_schluss(TrackLeseJob& job);
// A file that does not fit the format: its path, a line break and the text (critical icon).
void track_datei_meldung(int text, int icon);
// What the panel shows when the track list was filled anew (from a file or a receiver):
// the track shown, no marked stretch, no pending head, nothing to confirm.
void track_anzeige_neu();

// --- The writer ---

// What a writing section shares with the frame.
struct TrackSchreibJob {
    std::string buchst;           // the selection letters ("B" the marked range, "A" append)
    int32_t erster = 0;           // the range to write
    int32_t letzter = -1;
    int16_t datum_alt = -1;
    int16_t posform_alt = -1;
    int32_t punkte = 0;           // points written
    bool gestoppt = false;        // the user stopped the writing
    bool ok = false;              // the file was written completely and is in place
    std::string daten;            // the file's new content (what is not yet in datei)
    std::unique_ptr<platform::AtomicWriter> datei; // the temporary file, once a piece went in
};

using TrackSchreibSektion = std::function<void(TrackSchreibJob&)>;

// Writes the points of the chosen range into app::state().job_datei in the format
// app::state().track_format; app::jobs().akt reads "OK" afterwards when the file was written
// completely.
void D_T_Schreiben(const std::string& buchst);

// Progress after the point at index i was written; true after an abort (text 2500 shown).
bool track_schreib_fortschritt(TrackSchreibJob& job, int32_t i);
// Hands job.daten to the temporary file once it holds a megabyte or more.
void track_schreib_weiter(TrackSchreibJob& job);
// The section's closing: op2 shows the number of points written and the pointer is normal;
// unless the user stopped, job.daten (after the pieces handed on before) replaces the file and
// "OK" is reported. Throws platform::Error naming the file when it cannot be written.
void track_schreib_schluss(TrackSchreibJob& job);

// --- Shared by both ---

// Sets Form1.posform and Form1.Datum back to the indexes they had at the job's start,
// position format first.
void form1_listen_zurueck(int16_t posform, int16_t datum);

// --- The dispatch table ---

struct TrackFormatEintrag {
    std::string key;              // the format key, compared exactly
    TrackLeseSektion lesen;       // empty: files of this key cannot be read
    TrackSchreibSektion schreiben;// empty: files of this key cannot be written
    // A complete save of the whole array in this format keeps every field of the points, so
    // the track counts as saved afterwards. Formats that lose fields leave it marked changed.
    bool speichert_alles = false;
};

// Every track format, in the reading job's order.
const std::vector<TrackFormatEintrag>& track_format_tabelle();
// Installs the sections of a key (a new key is added at the end) and returns the previous
// entry, so that tests can register a stub section and put the old one back.
TrackFormatEintrag register_track_format(const TrackFormatEintrag& e);
// The entry of a key, nullptr when there is none.
const TrackFormatEintrag* track_format_eintrag(const std::string& key);

} // namespace formats
