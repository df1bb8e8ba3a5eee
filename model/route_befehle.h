#pragma once
// The routes window's route commands and the edits of its fields, on the shared route list:
// the route name and colour, the speed, course correction and instruction of the marked
// legs, choosing, creating, copying, deleting, sorting and reordering routes, and moving a
// marked block of legs. The window calls these and shows what they leave in
// routen_fenster(); the route chooser is reached through routen_waehler().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace model {

// --- Route name and colour ---

// The name box holds routen_fenster().nam: stores it in the current route (a beep when it is
// longer than 16 characters, which are kept), shows the duplicate warning when unique names
// are required and another route shares its first 13 characters, rebuilds the route menu
// and the drawing panel's list, and marks the list changed. Does nothing while it runs.
void route_name_geaendert();
// Colour option index (1 .. 6) chosen for the current route.
void route_farbe_waehlen(int16_t index);

// --- Leg fields ---

enum class ZweigFeld { speed, korr, anw };

// The value stored for a typed text: a speed in km/h with two decimals ("" for none; with a
// pace unit the text is minutes per unit), a course correction in its shortest form with a
// point ("" for none), an instruction trimmed with "$" made "-".
std::string zweig_wert(ZweigFeld feld, const std::string& text);
// The field's text changed: while the field has the focus its value goes into every marked
// leg from row 1 on (every row when the list has at most one), the list is rebuilt with its
// marks kept; with no such leg marked text 3290 is shown.
void zweig_feld_geaendert(ZweigFeld feld, const std::string& text);
// Marks every row of the leg list and fills the leg fields.
void zweige_alle_markieren();

// --- Moving a block of legs ---

// The drop place t for a block von .. bis over row t (0-based) of n rows: the row right
// after the block means the row after that one.
int32_t zweig_ziel(int32_t t, int32_t von, int32_t bis, int32_t n);
// Moves points von .. bis of the current route before row t (t = n - 1: to the end), with
// their speeds, corrections and instructions; items beyond the points stay at the end.
// first and end give the rows the block holds afterwards.
void zweige_verschieben(int32_t von, int32_t bis, int32_t t, int32_t n, int32_t& first, int32_t& end);

// --- Route chooser ---

// Shows the route chooser with a caption and a mode letter ("L", "l", "D", "V", "S") and
// returns the selected state of each route's item as it closed (modes "L" and "l" leave their
// choice in route_akt). Installed by the chooser window; without it nothing is chosen.
using RoutenWaehler = std::function<std::vector<bool>(const std::string& caption, const std::string& mode)>;
RoutenWaehler& routen_waehler();

// --- Route commands ---

// Makes another route current. index -1 the next, -2 the previous, -3 the current again,
// 0 or more the route menu entry of that index: "R" and a route number, "R+" and "R-" open
// the chooser, "RN" adds a new empty route.
void m_rlist_Click(int32_t index);
// Copies the current route into a new last route and makes it current.
void m_r_kop_Click();
// Deletes the routes chosen in the chooser (the current one preselected).
void m_r_loesch_Click();
// Sorts the routes by their name fields (character codes, stable).
void m_r_sort_Click();
// Lets the user reorder the routes in the chooser.
void m_r_versch_Click();

// The reordering of the chooser: the selected routes, in their order, are placed before
// route t (at the end for t = route_max + 1); the others keep their order. route_akt follows
// its route. Returns the new positions of the moved routes.
std::vector<int32_t> routen_umordnen(const std::vector<bool>& gewaehlt, int32_t t);
// The routes whose selected flag is set are removed; route_akt becomes one less than the
// lowest removed index (kept inside the list).
void routen_loeschen(const std::vector<bool>& gewaehlt);

} // namespace model
