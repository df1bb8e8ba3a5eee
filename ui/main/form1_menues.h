#pragma once
// The main window's start-option and help entries: the start option is written to the
// profile at once (it acts at the next start); the help entries open the shipped help pages.
#include <cstdint>

namespace ui {

class Form1;

void progstart_Click(Form1& f, int16_t index);
// Help entry index of the help menu (its place in the menu, separators counted).
void hilf_Click(Form1& f, int16_t index);
void hilf_verb_Click(Form1& f);

// The help topic of a help menu entry; -1 for the separators and the about box.
int hilf_thema(int16_t index);

void form1_menues_verbinden(Form1& f);

} // namespace ui
