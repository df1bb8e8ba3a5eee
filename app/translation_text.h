#pragma once
// Texts of the window translation that need no window: the "&" protection of free texts
// shown as captions and the entries of the lists that are built from texts and unit names.
#include <string>
#include <vector>

namespace app {

// The text with every "&" doubled, so that a caption shows it instead of taking it as the
// access-key mark.
std::string amp_doppeln(std::string text);

// The fourteen entries of the main window's sort list in the current language; position i is
// sort order i. posform is the selected position format (-1 none): the degree formats 0 to 2
// name the coordinate orders by longitude and latitude, every other format by easting and
// northing.
std::vector<std::string> sort_liste_texte(int posform);

// The entries of the drawing control panel's lists, with the current unit names.
std::vector<std::string> Lfarbe_sel_texte();   // what the track colour classes measure
std::vector<std::string> tr_interv_texte();    // interval kinds of the track marks
std::vector<std::string> zeigen_diag_y_texte();// vertical quantity of the diagram
std::vector<std::string> zeigen_diag_x_texte();// horizontal quantity of the diagram

} // namespace app
