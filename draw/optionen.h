#pragma once
// What a change of the drawing control panel's options does before the next drawing: the
// print button waits for a new drawing, "all sheets" is hidden, the web map button is
// disabled and, for a change of what is drawn, the heading is built anew. The drawing pass
// enables printing again when it has finished.
namespace draw {

// Printing and the web map wait for a new drawing; the heading stays.
void druck_veraltet();
// The option-change step: as druck_veraltet, and the next drawing builds its heading anew.
void option_geaendert();

} // namespace draw
