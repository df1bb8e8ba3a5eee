#pragma once
// The values that the steps of a drawing pass share during one pass, and how a step tells
// the pass to go on.
#include <cstdint>
#include <string>

namespace engine {

// What a step asks of the pass when it returns.
enum class Schritt {
    weiter,    // the next step
    abschluss, // straight to the closing steps (an abort, nothing to draw, a message)
    neustart,  // from the restart point without the closing steps (the overview was chosen)
};

struct Durchgang {
    int16_t ziel = 0;          // 0 the window, 1 the printer
    int16_t format_art = 0;    // 0, 1, 2 the degree formats, -1 a grid format
    int16_t querformat = 0;    // -1 the sheet is landscape
    std::string hinweis_text;  // closing note ("" at the restart point)
    int16_t inhalt_flags = 0;  // 1 a map background was drawn, 2 something lies inside
};

} // namespace engine
