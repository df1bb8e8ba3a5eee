#pragma once
// The routes window's leg commands on the marked rows of the leg list: removing, reversing
// and optimising legs, renaming their waypoints by a numbering pattern, carrying the marks
// to and from the main list, and copying, cutting and pasting legs with their speeds,
// course corrections and instructions through the clipboard. The current route's four "$"
// lists stay in step on every path.
#include <cstdint>
#include <string>

namespace model {

// The waypoint of the current row's leg becomes wayp_akt; false (after a beep) for the final
// row or a leg whose key matches no waypoint.
bool m_w_open_waypoint();
// Removes the marked legs (asks text 1695 when more than one route point is marked).
void m_w_entf_Click();
// Reverses the marked block of at least two route points (text 3335 otherwise).
void m_w_umk_Click();
// Orders the marked intermediate points by their distances (text 3335 for too small a range).
void m_w_opt_Click();
// Renames the waypoints of the marked legs by a numbering pattern the user gives.
void m_w_rename_Click();
// Marks in the main list the waypoints of the marked legs.
void m_w_mark_Click();
// Marks the legs whose waypoints are marked in the main list.
void m_w_markw_Click();
// The hint that legs are reordered by dragging them (text 3230).
void m_w_man_Click();

// Copies the marked legs to the clipboard; the clipboard is emptied first in any case.
void m_w_kop_Click();
// Copies, then removes the marked legs.
void m_w_aus_Click();
// Pastes the clipboard's waypoints into the list and in front of the current row's point.
void m_w_einf_Click();
// Shows what the clipboard holds.
void m_w_test_Click();
// Whether the clipboard holds a waypoint text (paste) or any text of the program (test).
bool zweige_einfuegbar();
bool ablage_pruefbar();

} // namespace model
