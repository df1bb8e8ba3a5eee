#pragma once
// The rows of the main window's waypoint list Waypl2: one row per waypoint, keyed "I" and
// the waypoint's index, in the user's order; a row's mark is the waypoint's mark. Columns:
// 0 name, 1 comment, 2 altitude, 3 symbol, 4 distance (or the value of the sort order),
// 5 position, 6 date, 7 the hidden sort key.
#include <cstdint>
#include <string>

#include "geo/state.h"

namespace model {

// The route mask of sort order 11 (one "1" or "0" per route): the rows' distances are taken
// from the course lines of the routes marked "1"; a mask without any "1" (no route chosen,
// or no routes at all) makes every distance 0, never one of an earlier choice.
void route_spalte_waehlen(const std::string& maske);

// The fourteen sort orders, by their position in the main window's sort list.
constexpr int sort_orders = 14;
// The column of each sort order.
int sort_order_column(int order);

// Upper-cased name taken apart at every "-", each part followed by a blank.
std::string name_key(const std::string& name);
// Key of the row of waypoint i: "I" and the index.
std::string row_key(int32_t i);
// The position column's text of a position in the selected format and datum: latitude before
// longitude for the degree formats, the zone and two blanks before easting and northing for a
// grid; optionally the zone (with its blanks), x and y texts apart.
std::string position_spalte_text(const geo::pos_rec& pos, std::string* zone = nullptr,
                                 std::string* x = nullptr, std::string* y = nullptr);

// The four parts of column k (0 .. 6) of waypoint i, joined by "|": text, tooltip, key (only
// for the column of the current sort order) and header.
std::string wp_spalte(int32_t i, int k, bool markiert);
// The same parts taken apart; the header only when with_header is true (it is looked up in
// the language texts, which rows that do not rewrite headers can skip).
struct SpalteParts {
    std::string text, tooltip, key, header;
};
SpalteParts wp_spalte_parts(int32_t i, int k, bool markiert, bool with_header = true);
// The key part alone: wp_spalte_parts(i, k, markiert).key, without making the texts where
// the key does not need them.
std::string wp_spalte_key(int32_t i, int k, bool markiert);

// Adds the row of waypoint i at the end of the list, marked when markiert is true.
void waypl_einfueg(int32_t i, bool markiert);
// Recomputes distance and bearing of waypoint i and rebuilds its row: at the end, or at
// the place it has with platz_behalten (a waypoint moved on the drawing keeps its row).
void wp_abst_neu(int32_t i, bool platz_behalten = false);

// Row position from 0 <-> waypoint index, marks.
int32_t lv_wp_index(int32_t row);
bool lv_selected(int32_t row);
bool wp_lv_selected(int32_t i);
// Position from 0 of the row of waypoint i; 0 when it has none.
int32_t wp_lv_pos(int32_t i);

// Updates wayp_markiert, the count label and the snapshot of the marks.
void wp_count_show();
// Rewrites the marked-rows-to-the-top prefix of every row (an 1 on, 0 off) and sorts.
void sort_oben_do(int an);
// Scrolls the list to the current waypoint's row (else the focused row, else the top), as
// after a new sort order or position format.
void zeile_zeigen();
// Fills the operations window's job "SOR " and a column (wayp_sort_do); wayp_sort does it
// when the job has no procedure yet.
void register_list_jobs();
// Requests a refresh of column spalte in every row and a sort, through the operations window.
void wayp_sort(int spalte);
// Refreshes column art in every row and sorts.
void wayp_sort_do(int art);
// Recomputes distance and bearing of every waypoint; refreshes column 4 when it shows them.
void wp_dist_update();
// Writes the header of column 4 for the current order and distance unit, without a sort:
// after a unit change the header follows whether or not the order sorted column 4 anew.
void wp_dist_kopf();

} // namespace model
