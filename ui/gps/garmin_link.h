#pragma once
// Connects the receiver link to the main window: the serial control's event goes to the
// main window's handler garmin_OnComm, which hands what arrived to the Garmin framing; the
// main window's power-off command sends through garmin_comm; the core's link closing and
// the busy mouse pointer use the real ones.
namespace ui {

void garmin_link_installieren();

} // namespace ui
