#pragma once
// Waypoint symbol tables: one editable text file per symbol set (SYMBOL_<set+1>.INI in the
// current folder), loaded when state().gps_symbolsatz changes.
#include <cstdint>
#include <string>

namespace app {

// A symb_ext result: a text or a number, as the query asks.
struct SymbValue {
    std::string text;
    int32_t num = 0;
    bool is_num = false;

    static SymbValue of(int32_t v) { return SymbValue{std::to_string(v), v, true}; }
    static SymbValue of(std::string s) { return SymbValue{std::move(s), 0, false}; }
    operator std::string() const { return text; }
    operator int32_t() const { return num; }
};

// Queries (mode): 0 code text, 1 code text + " " + name, 11 the same by line index, 12 name,
// 13 alias, 2 device code, 3 line index, 31 code on line key, 32 first code with device code
// key, 4 identity of the loaded table; any other mode: empty.
SymbValue symb_ext(int32_t key, int16_t mode);
// Commands (key): -1 code of the name text, -13 code of the alias text (0 when none),
// >= 100000 set the alias of code key - 100000, -15 write the table back, any other: add a
// symbol for device code key named after text (returns the new code).
SymbValue symb_ext(int32_t key, const std::string& text);

// Display mode * 256 + symbol code for a waypoint received from a Garmin receiver; asks once
// per run what to do with symbols the table lacks.
int16_t symb_frage(int16_t code, int16_t mode, const std::string& name);

// The label that precedes a symbol for a display mode.
std::string symbmode_text(int16_t mode);

// The waypoint editor's symbol controls, as wp_symbol_list fills them.
class SymbolListTarget {
public:
    virtual ~SymbolListTarget() = default;
    virtual void clear() = 0;
    virtual void add(const std::string& text, int32_t code) = 0;
    virtual int count() const = 0;
    virtual void select(int index) = 0;      // -1: no entry
    virtual void set_mode(int16_t mode) = 0; // display mode option 0, 1 or 2
};

// The note the editor's symbol list shows when the profile has no symbol table, and the
// list identity that stands for it (followed by the number of the language it was written in).
inline constexpr int txt_kein_symbolsatz = 9101;
inline constexpr const char* kein_symbolsatz_id = "-";

// Fills the editor's symbol list when the loaded table changed, and for a waypoint (i >= 0)
// with the given symbol and display mode selects its entry and mode.
void wp_symbol_list(SymbolListTarget& editor, int32_t i, int16_t symbol, int16_t display);

} // namespace app
