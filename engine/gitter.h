#pragma once
// The text arithmetic of the coordinate grid: the spacing for a scale, the start texts cut
// down to the grid, the next metric value with its width kept, and the labels of the
// formats that count within 100 km squares.
#include <cstdint>
#include <string>

namespace engine {

// The grid's step s and divisor u for the scale denominator massstab and the grid density
// (entry 16 of font_size); format_art 0, 1, 2 the degree kinds, -1 a metric grid. In the
// degree kinds s counts hundredths of a degree (kind 0) or minutes (kinds 1 and 2), 100 one
// degree, and u is 1; in the metric grids the spacing is s / u kilometres.
struct GitterSchritt {
    int32_t s = 1;
    int32_t u = 1;
};
GitterSchritt gitter_schritt(double massstab, int16_t dichte, int16_t format_art);
// The number of leading digits a metric start text keeps: the integer part of
// log10(s) + 1.9.
int32_t gitter_stellen(int32_t s);

// A degree text cut down to whole degrees: after its first "°" (kinds 1 and 2) or "."
// (kind 0); one degree further west or south when it lies there (W011.5 gives W012°).
// breite: a latitude text ("S" and two digits), else a longitude ("W" and three digits).
std::string grad_start(const std::string& text, int16_t format_art, bool breite);
// A metric text cut down to the grid: n leading digits of its whole part, then zeros, a
// point and one decimal zero for u = 10, two for u = 100 (693457 with n = 3 gives 600.).
std::string metrisch_start(const std::string& text, int32_t n, int32_t u);
// The next metric text: the value plus schritt kilometres, with the width of the whole part
// kept and the sign in front (093. gives 094., -04. gives -03.).
std::string metrisch_weiter(const std::string& text, double schritt);
// The label of a grid value in the formats that count within 100 km squares: beyond the
// square "+1 25." or "-1 97.", within it unchanged.
std::string quadrat_label(const std::string& text);

} // namespace engine
