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

// The columns of the record types a reader takes. MapSource lets its user choose, hide and
// order the columns of its export; each section begins with a "Header" line that names them,
// and that line belongs to the record type of the next record line. Lines before any header
// of their type take each column at its fixed place. The last header of a type decides for
// that type's lines after it:
// - it names the key column (the position): every column is taken by its name, letter case
//   aside, and a column it does not name is absent (an empty field);
// - it names none of the columns the reader knows (a header in another language): the fixed
//   places, as before any header;
// - it names some of them but not the key column: the lines are passed over (kein_schluessel).
class MapsourceSpalten {
public:
    struct Spalte {
        std::string name;
        size_t fest; // fixed place: the field number after the record type, from 1
    };
    struct Satzart {
        std::string typ;             // the first field of its lines
        std::vector<Spalte> spalten; // the columns the reader needs
        size_t schluessel = 0;       // the column without which a line gives nothing
    };
    explicit MapsourceSpalten(std::vector<Satzart> arten);

    // satz() of a line of a type whose header does not name the key column.
    static constexpr int kein_schluessel = -2;

    // The record type of a line (its index in the types); -1 for a header, an empty line or a
    // type not listed; kein_schluessel for a line to pass over. A header's names are kept for
    // the next record line.
    int satz(const std::vector<std::string_view>& felder);
    // Column j of type art in the fields of one of its lines; empty beyond the line's end and
    // for a column its header does not name.
    std::string feld(int art, const std::vector<std::string_view>& felder, size_t j) const;

private:
    static constexpr size_t fehlt = static_cast<size_t>(-1);
    std::vector<Satzart> arten_;
    std::vector<std::vector<size_t>> plaetze_; // per type, per column: its field number or fehlt
    std::vector<bool> ohne_schluessel_;        // per type: its header lacks the key column
    std::vector<std::string> kopf_;            // the names of the header not yet taken, in capitals
    bool kopf_offen_ = false;
};

// The position field of a line in degree format f: latitude and then longitude, each its
// hemisphere letter (N or S, then E or W) followed by one, two or three numbers. Read into
// pos in the main window's format and datum. False, pos unchanged, for a field that does not
// read so (a letter missing, a number that is no number or beyond the poles or the date line).
bool mapsource_position(const std::string& feld, int16_t f, geo::pos_rec& pos);

// An altitude field: a number and " m", or " ft" (feet, in metres); -32768 (none) for any other
// text and for a value beyond the range of altitudes.
int16_t mapsource_hoehe(const std::string& feld);

// Texts of the count of lines passed over because their position could not be read, and
// because the header before them does not name the position column: one, and "#" of them.
inline constexpr int txt_position_falsch = 10242;
inline constexpr int txt_positionen_falsch = 10030;
inline constexpr int txt_kopf_ohne_position = 10244;
inline constexpr int txt_koepfe_ohne_position = 10243;

// The lines of the file datei that a reader passed over, when there are any: the path, a line
// break and the text of their count (text eins for one, else text viele with the count in its
// "#"), with the exclamation icon.
void uebergangen_melden(const std::string& datei, int eins, int viele, int32_t anzahl);

} // namespace formats
