#pragma once
// Connects the main window's menu entries, lists and title box to the file, receiver and
// list-choice commands (form1_files.h, form1_view.h), and shows the state those commands
// leave in the window's lists.
#include <functional>

namespace ui {

class Form1;

// Puts the commands behind the window's menu entries and installs the window's part of the
// commands' neighbours (closing the window, the sort list's entries, the title box's events).
void form1_befehle_verbinden(Form1& f);

// Shows the chosen format, datum, zone (its entries and visibility), sort order and the
// marked-rows-on-top box as the program state holds them, without running their handlers.
void form1_listen_zeigen(Form1& f);

// After a command: the labels, menu marks and lists of the window show the program state.
void form1_auffrischen(Form1& f);

// Puts fn behind the menu entry of that name (no array member), followed by the refresh.
void form1_befehl(Form1& f, const char* name, std::function<void()> fn);

} // namespace ui
