#pragma once
// The main window's edit menu: copying, cutting, pasting and deleting the marked waypoints
// through the clipboard, testing the clipboard, and the marks of the list (all, inverted, a
// group from the current waypoint, the marks saved last).
#include <cstdint>
#include <string>

namespace ui {

class Form1;

// The menu opens: its entries are enabled by the clipboard and the marks.
void bbb_Click(Form1& f);
void B_kop_Click();
void B_aus_Click(Form1& f);
void B_loesch_Click(Form1& f);
void B_einfueg_Click();
// The job W_E: a long paste of B_einfueg_Click, with the job window's progress and Cancel.
void job_W_E(const std::string& parameter);
void B_test_Click();
void B_alle_Click();
void mark_inv_Click();
void mark_g_Click();
void mark_recover_Click();

// The group size last entered (0 until the group command ran once).
int32_t& gruppe_anz();

// Puts these commands behind the edit menu's entries and the list's keys.
void form1_edit_verbinden(Form1& f);

} // namespace ui
