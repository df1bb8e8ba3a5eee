#pragma once
// What the two readers of MapSource text (waypoints and routes, tracks) share: the degree
// format of the grid line, the columns that the "Header" lines name, and the position field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geo/state.h"

namespace formats {

// The degree format the grid line names, looked for in this order: 0 "hddd.ddddd°",
// 1 "hddd°mm.mmm'", 2 "hddd°mm'ss.s"; -1 when it names none of them.
int16_t mapsource_format(const std::string& zeile);

// The columns of the record types a reader takes. MapSource lets its user choose and order
// the columns of its export; each section begins with a "Header" line that names them, and
// that line belongs to the record type of the next record line. The last header of a type
// fixes the columns of that type's lines after it: when it names every column the reader
// needs, each is taken by its name; otherwise, and before any header, each column stands at
// its fixed place, never some by name and some by place.
class MapsourceSpalten {
public:
    struct Spalte {
        std::string name;
        size_t fest; // fixed place: the field number after the record type, from 1
    };
    struct Satzart {
        std::string typ;             // the first field of its lines
        std::vector<Spalte> spalten; // the columns the reader needs
    };
    explicit MapsourceSpalten(std::vector<Satzart> arten);

    // The record type of a line (its index in the types), -1 for a header, an empty line or
    // a type not listed. A header's names are kept for the next record line.
    int satz(const std::vector<std::string_view>& felder);
    // Column j of type art in the fields of one of its lines; empty beyond the line's end.
    std::string feld(int art, const std::vector<std::string_view>& felder, size_t j) const;

private:
    std::vector<Satzart> arten_;
    std::vector<std::vector<size_t>> plaetze_; // per type, per column: its field number
    std::vector<std::string> kopf_;            // the names of the header not yet taken
    bool kopf_offen_ = false;
};

// The position field of a line in degree format f: latitude and then longitude, each its
// hemisphere letter (N or S, then E or W) followed by one, two or three numbers. Read into
// pos in the main window's format and datum. False, pos unchanged, for a field that does not
// read so (a letter missing, a number that is no number or beyond the poles or the date line).
bool mapsource_position(const std::string& feld, int16_t f, geo::pos_rec& pos);

// Text of the count of lines whose position could not be read and that were passed over.
inline constexpr int txt_positionen_falsch = 10030;

// The lines of the file datei that a reader passed over, when there are any: the path, a line
// break and the text (its "#" the count), with the exclamation icon.
void uebergangen_melden(const std::string& datei, int text, int32_t anzahl);

} // namespace formats
