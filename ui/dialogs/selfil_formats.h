#pragma once
// The file dialog's tables and rules that need no window: the modes with their file-type
// lists and format keys, the format order, the options and the recently used files kept in
// the settings file, the completion of a typed name and the shortening of shown paths.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// --- Modes ---
// Kind letter of a mode: 'W' waypoints, 'T' track, 'K' map picture; 0 for an unknown mode.
char selfil_art(const std::string& modus);
// True for the save modes W_C and T_C.
bool selfil_speichern(const std::string& modus);
// Number of entries of the mode's table: 16 W_O, 13 W_C, 18 T_O, 13 T_C; 0 otherwise.
int selfil_anzahl(const std::string& modus);
// The literal of entry n (1 .. selfil_anzahl) of the mode's table: a description, a blank and
// the patterns from the first "*" on.
const std::string& selfil_eintrag(const std::string& modus, int n);
// The program's own type of a kind ("PELmoro Waypoints *.wp", "PELmoro Track *.t").
std::string selfil_eigener_typ(char art);
// The extra entry of the mode that the user-form value asks for; "" when none.
std::string selfil_extra(const std::string& modus, const std::string& user_form);
// The user-form value of this run from the settings: user_form, else "3D" when the older key
// track_depth is set, else "none".
std::string user_form_lesen();

// Item number of the entry that rebuilds the list with every file type.
inline constexpr int mehr_formate_nr = 99;

// --- File-type entries ---
// The text shown for a literal: the part before the first "*", three blanks, then "*" and the
// rest ("   *" appended to a text without "*").
std::string filter_anzeige(const std::string& text);
// The pattern part from the first "*" on ("*" for a text without one).
std::string filter_muster(const std::string& text);
// The extensions of an entry's patterns (the text after its first "*", split at "*" and ";"),
// for example ".wpt" and ".rte".
std::vector<std::string> muster_endungen(const std::string& eintrag);
// The format key of an entry: its second blank-separated word.
std::string format_schluessel(const std::string& eintrag);
// True when the entry's text contains the word (letter case counts).
bool eintrag_enthaelt(const std::string& eintrag, const std::string& wort);

// --- Format order (settings key File_order followed by the mode) ---
// Deletes the older key File_order, reads the mode's order and returns the order to use:
// the stored numbers from 1 to count in their order (each once), then the missing ones
// ascending; each as a blank and the number.
std::string format_reihenfolge(const std::string& modus, int count);
// The numbers of an order text, in order.
std::vector<int> format_folge_zahlen(const std::string& folge);
// The order written at a closing: the item number of the chosen entry when it is above 0,
// then the item numbers above 0 of the other entries in list order; each a blank and the
// number.
std::string format_folge_text(const std::vector<int>& item_nummern, int gewaehlt);

// --- Options (settings key File_opt): Trenn, Zeitf, posform, GPX_Tracks, Flug ---
using FileOpt = std::array<int, 5>;
// Each index as a blank and the number; a negative index without the blank.
std::string file_opt_text(const FileOpt& o);
// The indexes of a stored value; an empty or missing token gives 0.
FileOpt file_opt_lesen(const std::string& wert);

// --- Recently used files (settings keys Last_ followed by the kind and 0 .. 7) ---
using MruListe = std::array<std::string, 8>; // each "path|format key", newest first
std::string mru_pfad(const std::string& eintrag);   // the part before the last "|"
std::string mru_format(const std::string& eintrag); // the part after the last "|"
// Reads the entries up to the first missing or empty one. In folder mode an entry whose
// folder equals the folder of an earlier entry is dropped and the rest moves up.
MruListe mru_lesen(char art, bool ordnerwahl);
// After a confirmation: drops entries whose file no longer exists, puts each chosen file at
// the front (files: the first full path, then "|" and further names of the same folder)
// with the format key, and writes the entries back.
void mru_schreiben(MruListe& liste, char art, const std::string& dateien, const std::string& key);

// --- Names and paths ---
// The path for a typed name: joined to the folder, then completed with the entry's first
// extension unless it already ends with one of them (kinds W and T), or with the picture's
// extension found beside it (kind K: a name with a map picture type stays, else the first
// of those types found beside it, else ".gif").
std::string karte_bild_suchen(char art, const std::string& ordner, const std::string& filnam,
                              const std::string& eintrag);
// A text shortened to fit max_width: while the text with "..." appended is wider, the part
// up to and including its first "/" is dropped; a shortened text gets "..." in front.
std::string pfad_kuerzen(const std::string& text, const std::function<int(const std::string&)>& breite,
                         int max_width);
// Replaces the first NUL by "/" and every further one by "|" (several files from a browse
// result: the folder, NUL and NUL-separated names).
std::string pfad_nul_ersetzen(std::string pfad);
// The path without the extension of its file name (a "." in a folder name does not count).
std::string ohne_endung(const std::string& pfad);

// --- Result letters of a save ---
struct AuswahlWerte {
    int ausw_w = 0, ausw_wm = 0, ausw_r = 0, ausw_rm = 0, ausw_b = 0; // 0 or 1
};
// The letters of a confirmed save: kind W "W", "M", "R", "M"; kind T "B"; then "A" for the
// append button (2) or "U" for the merge button (3).
std::string ergebnis_buchstaben(char art, const AuswahlWerte& a, int knopf);

} // namespace ui
