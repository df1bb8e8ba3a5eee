#pragma once
// The redraw protocol: every change of the view or of the drawn data ends in a redraw
// request, every change of the marked track range in a range-draw request. Neither draws:
// each writes its job text into the operations window op ("ZEI" with the drawing mode,
// "ZBE" with the range) and shows op modally, so that the drawing runs as a job with op's
// abort button and progress. A request while op shows is dropped, neither queued nor
// reported.
#include <cstdint>
#include <string>

namespace draw {

// The job texts.
std::string zei_text(int16_t mode);
std::string zbe_text(int16_t art, int32_t von, int32_t bis);

// The redraw request: mode 1 prints the drawing, 0 draws it on the screen. Afterwards the
// sheet controls of the panel are shown or hidden, the drawing window (or, while editing
// with the panel in front, the panel) comes to the front and the status window shows what
// the drawing left there (for one second) or is hidden.
void zeich_auftrag(const int16_t& mode);
// The range-draw request: art 1 marks the range von .. bis, 2 and 3 erase and redraw it.
void zeich_bereich_auftrag(const int16_t& art, const int32_t& von, const int32_t& bis);

// Registers the range-draw job ZBE with the job table (the job ZEI belongs to the engine).
void zbe_registrieren();

} // namespace draw
