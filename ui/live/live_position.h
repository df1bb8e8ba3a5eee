#pragma once
// The live position's sources and steps, apart from the panel's controls: the NMEA reader
// (the sentences a receiver sends by itself: RMC for the position and time, GGA for the
// altitude, Garmin's PGRMM for the receiver's datum), the Garmin position poll and its 2 s
// rhythm, the heading arrow from the fixes of the last seconds, and the rule by which a fix
// becomes a point of the recorded track. The panel's command (zeich_st::akt_pos_Click)
// runs them once per cycle.
//
// Every wait lets window events run and uses the monotonic platform::Timer(), so the clock
// passing midnight changes nothing here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "geo/state.h"

namespace ui {

// The value of the still counter from which the shown position counts as stale; the
// counter stops there (only 0 and this value are ever tested).
inline constexpr int16_t still_grenze = 15;
inline constexpr int16_t keine_hoehe = -32768;

// The fix of one cycle: position (semicircles, WGS 84) and time (seconds since 1989-12-31
// 00:00 UTC).
struct LiveFix {
    bool da = false;
    geo::pos_rec pos{};
    int32_t zeit = 0;
};

// The state of one run, fresh for every run.
struct LiveLauf {
    geo::pos_rec vorher{};       // the position shown in the cycle before
    int16_t still_zaehler = 13;  // cycles in a row with an unchanged position
    bool gezeigt = false;        // a position was shown in this run
    float x = -100, y = -100;    // the fix on the drawing (drawing units)
    // The last six fixes whose position moved, entry 5 the newest.
    std::array<geo::pos_rec, 6> verlauf_pos{};
    std::array<int32_t, 6> verlauf_zeit{};
    double warte_start = 0;      // the clock from which the wait for data is counted
    // -4 .. -2: RMC sentences read while no PGRMM named a datum; -1 the main window's
    // datum; 0 or more the index of the receiver's datum in the datum table.
    int16_t datum_zustand = -4;
    std::string datum_name;      // the datum the last PGRMM named
    // The altitude of the last GGA and its UTC time (formats::fix_zeit): a recorded point
    // takes it only from the GGA of its own RMC's time, which may come before or after it.
    int16_t hoehe = keine_hoehe;
    std::string hoehe_zeit;
    std::string fix_zeit;        // the UTC time of the last RMC that gave a fix
    int32_t hoehe_offen = -1;    // the recorded point that waits for its GGA, and its time
    int32_t hoehe_offen_zeit = 0;
    // Recording.
    double letzte_aufzeichnung = 0; // the clock of the last recording decision
    bool track_laeuft = false;      // points were recorded since recording was switched on
    bool neues_segment = true;      // the next recorded point starts a segment
};

// --- NMEA ---

// The serial settings text of an NMEA protocol number (1 .. 7: 4800 ... 128000 baud,
// "n,8,1"); "" for another number.
std::string nmea_settings(int16_t protokoll);
// Handles one sentence as the reader takes it from the receive buffer (without its "$"
// and its line end). RMC, GGA and PGRMM of any talker that sends positions are taken only
// with a checksum that checks; every other sentence, and one whose fields make no sense,
// is skipped. True with the fix when an RMC gave one. A GGA that follows its RMC gives its
// altitude to the point recorded from that RMC.
bool nmea_satz(LiveLauf& l, const std::string& satz, LiveFix& fix);
// Waits for the next fix from the sentences the receive handler puts into the receive
// buffer: no data when no fix came for more than 7 s (the wait counts from warte_start);
// without a fix at once when stop becomes set.
LiveFix nmea_warten(LiveLauf& l, const int16_t& stop);

// --- Garmin ---

// Asks the receiver for its position and its clock: no data without a link, without an
// answer, with an answer too short for two doubles or when the clock does not answer.
LiveFix garmin_abfrage();
// Paces the polls 2 s apart (counted from warte_start), letting events run meanwhile;
// ends early when stop becomes set.
void garmin_takt(LiveLauf& l, const int16_t& stop);

// --- Display and recording ---

// Counts the still cycles (saturating) after a shown fix.
void still_zaehlen(LiveLauf& l, const LiveFix& f);
// The heading arrow of a shown fix: length (drawing units covered in 30 s at the present
// speed) and direction into the drawing's live values; 0 when the position did not move,
// the fix has no time or the drawing has no scale.
void kurs_berechnen(LiveLauf& l, const LiveFix& f);

// What the recording step does to the drawing window for a new point: a line from the
// previous point (linie) and a circle (kreis) at (x, y) in drawing units.
struct LiveStueck {
    float x = 0, y = 0;
    bool linie = false;
    float x0 = 0, y0 = 0;
    bool kreis = false;
    int16_t breite = 1;
    float radius = 0;
};
// The recording step after a shown fix: appends a point when the interval is due and the
// position is not stale, with the altitude of the GGA of the fix's time when that came
// first (else the point waits for it). True when a point was recorded; the piece to draw
// goes to zeichnen while the drawing is open.
bool aufzeichnen(LiveLauf& l, const LiveFix& f, int16_t rec_sek, bool einzelpunkte,
                 const std::function<void(const LiveStueck&)>& zeichnen);
// The name of a recorded track.
std::string live_trackname();
// Adds the recorded track's name to the track names.
void live_track_anlegen();

} // namespace ui
