#pragma once
// Editing the loaded track points: one command, track_loeschen, with a mode. It deletes the
// current point, the marked range or everything outside it, removes all segment breaks,
// track marks or time stamps, merges neighbouring pairs, aligns the altitudes of the marked
// range, takes the copy a trim starts from and undoes the last edit.
//
// Every edit takes one undo copy of the whole track first (draw::state().trackp_kopie);
// there is exactly one level of undo, and it restores the copy only while the track is as
// the edit that took it left it. Anything that replaces or extends the track outside
// these edits (reading a file, a receiver download, a paste, a route made into a track, a
// recording, a new hand-drawn track) drops the copy with trackp_kopie_verwerfen, so that an
// undo never brings back points of another track.
#include <cstdint>
#include <functional>
#include <string>

namespace draw {

// The modes of track_loeschen.
enum TrackLoeschenModus : int16_t {
    tl_taste = -1,          // the Delete key: the marked range when one is valid, else the point
    tl_punkt = 0,           // the current point
    tl_bereich = 1,         // the points mark_von .. mark_bis
    tl_ausser_bereich = 2,  // every point before mark_von and after mark_bis
    tl_pausen = 3,          // every segment break after the first point
    tl_trackmarken = 4,     // every track mark after the first point
    tl_zeitstempel = 5,     // every time and pulse
    tl_komprimieren = 6,    // merges neighbouring pairs into one point
    tl_hoehe = 11,          // aligns the altitudes of the marked range
    tl_rueckgaengig = 15,   // undoes the last edit
    tl_trim_kopie = 100,    // takes the undo copy only (a trim starts from it)
};

// The edit command. Outside the track editing mode only tl_trim_kopie does anything.
void track_loeschen(int16_t modus);

// Whether a valid marked range exists: mark_von >= 0, mark_bis > 0, mark_von < trackp_max
// and mark_bis <= trackp_max.
bool track_bereich_gueltig();
// Hides the marked range without forgetting it: both ends negated while mark_bis > 0.
void track_bereich_parken();

// Replaces the undo copy by the whole track now and offers the undo (the hand edits of the
// drawing window call it before they move or insert a point). neue_punkte: how many points
// the edit about to run adds; the undo takes the copy back only while the track has the
// length that edit leaves it with.
void trackp_kopie_nehmen(int32_t neue_punkte = 0);
// Drops the undo copy and withdraws the undo.
void trackp_kopie_verwerfen();

// The altitude dialog of the alignment: the new altitudes typed for the first (0) and the
// last (1) point of the range, the present altitudes shown and the unit.
struct HoehenDialog {
    std::string neu[2];
    std::string alt[2];
    std::string unit[2];
};

// What the editing needs of the windows; each may stay empty (the step is then skipped).
struct TrackLoeschenNachbarn {
    // Shows text briefly in the drawing window's popup label at (x, y) in drawing units.
    std::function<void(const std::string& text, float x, float y)> wp_popup_zeigen;
    // Shows the altitude dialog modally; OK leaves the boxes as typed, Cancel empties both.
    std::function<void(HoehenDialog&)> alt_align_zeigen;
    // The panel shows whether the undo is offered (draw::state().rueckgaengig_an).
    std::function<void()> rueckgaengig_zeigen;
};
TrackLoeschenNachbarn& track_loeschen_nachbarn();

// The alignment of the marked range's altitudes with the two new end altitudes in metres:
// the correction changes linearly from the first to the last point, weighted by time when
// every point of the range has one, else by the distance along the track. Points without an
// altitude stay without. Nothing changes when the range has no weight to share out
// or a new altitude would leave -32767 .. 32767 m. Throws platform::Error for a range
// outside the track.
enum class HoeheErgebnis { ok, ohne_gewicht, ausser_bereich };
HoeheErgebnis hoehe_angleichen(int32_t von, int32_t bis, double neu_von_m, double neu_bis_m);

} // namespace draw
