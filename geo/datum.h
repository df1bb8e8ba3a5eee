#pragma once
// The datum table, the table of the position formats the datum file defines, the default
// datum of every position format, and the choice of a datum for a name read from a file.
#include <cstdint>
#include <string>

namespace geo {

// One geodetic datum: its ellipsoid and its shift to WGS 84.
struct datum_rec {
    std::string name;   // as written in the file; the text of its entry in the datum list
    double a = 0;        // semi-major axis, metres
    double f = 0;        // flattening
    int16_t dx = 0;     // shift from this datum to WGS 84 along geocentric X, metres
    int16_t dy = 0;     // ... along Y
    int16_t dz = 0;     // ... along Z
    double e2 = 0;       // first eccentricity squared
    double b = 0;        // semi-minor axis, metres
    double e2p = 0;      // second eccentricity squared
    double n = 0;        // third flattening (a - b) / (a + b)
};

// One position format defined by a "#" line of the datum file.
struct grid_rec {
    float p0 = 0;   // degrees: central meridian (TM, Lambert) or prime meridian (degree formats)
    float p1 = 0;   // degrees: latitude of origin (TM, Lambert)
    float k0 = 0;   // TM: scale factor; degree formats: units per degree
    int32_t fe = 0; // false easting, metres
    int32_t fn = 0; // false northing, metres
    // Always three characters: "d  ", "dm ", "dms" degree formats, "L  " Lambert conformal
    // conic, "   " transverse Mercator.
    std::string kind = "   ";
    float sp1 = 0;  // Lambert: first standard parallel, degrees
    float sp2 = 0;  // Lambert: second standard parallel, degrees
};

// Number of the built-in position formats (0 .. 10); format 11 + k is grid_tab[k].
constexpr int16_t posform_builtin_anz = 11;
// The texts of the built-in entries of the format list, in format order (Windows-1252).
extern const char* const posform_builtin[posform_builtin_anz];

// Puts the eleven built-in entries into the format list (state().posform_liste), as the
// start-up does before the datum file is read.
void posform_builtin_fill();

// Reads "Datum.ini" from the current folder into datum_tab, grid_tab, datum_vorgabe and
// datum_wgs84 and appends the datum names to the datum list and the file's formats to the
// format list. Returns false when the file is missing (after the message: the program must
// end then); true otherwise, also when the file has no WGS 84 line (reported).
// A shift or false origin out of range throws platform::Overflow; the lines read before stay.
bool datum_datei_lesen();
// The same for a file given by its path (the message then names its folder).
bool datum_datei_lesen(const std::string& path);

// Selects the datum list entry for a datum name read from a foreign file (see datum.cpp).
void datum_select(const std::string& name, const std::string& alias);

} // namespace geo
