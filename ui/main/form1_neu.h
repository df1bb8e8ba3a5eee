#pragma once
// The main window's "new" commands and its reference point: a waypoint at the mean of the
// marked ones, the list of the symbols, and the reference-point box.
namespace ui {

class Form1;

void neu_mitt_Click();
void neu_symb_Click();
// The reference-point box got the focus: the current waypoint becomes the reference point.
void refp_GotFocus(Form1& f);
// The label beside it hands the focus to the box.
void refp_h_Click(Form1& f);

// Puts these commands behind the window's menu entries and the reference-point box.
void form1_neu_verbinden(Form1& f);

} // namespace ui
