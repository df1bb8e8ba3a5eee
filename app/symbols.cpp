// Waypoint symbol tables.
#include "app/symbols.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace app {

namespace {

// "#: the file could not be written"
constexpr int txt_nicht_geschrieben = 10130;

using SymbRec = AppState::SymbRec;
using SymbTable = AppState::SymbTable;

// The file number is one above the set: set 2 is read from SYMBOL_3.INI.
std::string file_name_of(int set) { return "SYMBOL_" + std::to_string(set + 1) + ".INI"; }

std::string hex4(int16_t v) {
    char buf[8];
    // The step through uint16_t keeps negative codes at four digits: -1 prints as "FFFF", where a
    // widened int would print as "FFFFFFFF" and be cut by the buffer.
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(static_cast<uint16_t>(v)));
    return buf;
}

std::string trim(const std::string& s) { return platform::Trim(s); }

// Splits off the first blank-separated word of s (s is left trimmed).
std::string first_word(std::string& s) {
    s = trim(s);
    // Only a blank ends a word. "07 AB Boat" gives "07" and leaves "AB Boat"; after the last word
    // s is empty, so a further call returns an empty word.
    size_t b = s.find(' ');
    std::string w = s.substr(0, b);
    s = b == std::string::npos ? std::string() : trim(s.substr(b + 1));
    return w;
}

int32_t code_number(const std::string& word, const std::string& line) {
    // A fraction is rounded to the nearest whole number, halves to the even one, so "2.5" is code
    // 2. The upper limit keeps the code within int16_t, because load also uses it as the device
    // code when a line names none.
    double v = platform::round_half_even(platform::Val(word));
    if (v < 0 || v > 32767) throw platform::Error("Invalid symbol code in line \"" + line + "\"");
    return static_cast<int32_t>(v);
}

// Takes one to four hex digits in either case and keeps their bit pattern: "8001" is 32769
// unsigned and comes back as -32767. Device codes from 0x8000 on are therefore negative everywhere
// in the table.
int16_t hex_number(const std::string& word, const std::string& line) {
    if (word.empty() || word.size() > 4) throw platform::Error("Invalid device code in line \"" + line + "\"");
    unsigned v = 0;
    for (char c : word) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else throw platform::Error("Invalid device code in line \"" + line + "\"");
        v = v * 16 + static_cast<unsigned>(d);
    }
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}

// Only enlarges the table. The codes skipped on the way get default records with line -1, which
// marks them as free. The resize can move the records, so take references to them after this call.
void grow(SymbTable& t, int32_t code) {
    if (code >= static_cast<int32_t>(t.recs.size())) t.recs.resize(static_cast<size_t>(code) + 1);
}

void load(SymbTable& t, int set) {
    t = SymbTable{};
    // The set is noted before the file is looked for. If the file is missing, table() then finds
    // the set unchanged and does not load again, so the message appears once per change of set and
    // the empty file name tells callers that there is no table.
    t.set = static_cast<int16_t>(set);
    if (set <= 0) return;
    const std::string name = file_name_of(set);
    const std::string dir = platform::current_folder();
    std::optional<std::string> found = platform::find_name_nocase(dir, name);
    std::vector<std::string> lines;
    const std::string path = found ? path_join(dir, *found) : std::string();
    if (!found || !platform::read_lines(path, lines)) {
        platform::MsgBox(res_txt(1010, name, dir), platform::vbCritical);
        return;
    }
    t.file = path;
    for (const std::string& raw : lines) {
        std::string rest = raw;
        std::string w1 = first_word(rest);
        // Blank lines (a file edited by hand often ends in one) hold no symbol.
        if (w1.empty()) continue;
        int32_t code;
        int16_t device;
        size_t colon = w1.find(':');
        // "05:1A2B" is code 5 with device code 0x1A2B; a plain "05" uses 5 for both.
        if (colon != std::string::npos) {
            code = code_number(w1.substr(0, colon), raw);
            device = hex_number(w1.substr(colon + 1), raw);
        } else {
            code = code_number(w1, raw);
            device = static_cast<int16_t>(code);
        }
        std::string left = rest, alias;
        size_t bs = rest.find('\\');
        if (bs != std::string::npos) {
            left = rest.substr(0, bs);
            alias = trim(rest.substr(bs + 1));
        }
        std::string code_text = first_word(left);
        std::string sym_name = left;
        if (alias.empty()) alias = sym_name;
        // A single word after the code is the name, not a code text: "07 Boat" is named "Boat",
        // and its code text is filled with blanks below.
        if (sym_name.empty()) {
            sym_name = code_text;
            code_text.clear();
        }
        grow(t, code);
        // A code repeated further down overwrites its record, and both line entries then lead to
        // that record.
        t.lines.push_back(code);
        SymbRec& r = t.recs[static_cast<size_t>(code)];
        r.code_text = code_text;
        r.name = sym_name;
        r.device = device;
        r.line = static_cast<int16_t>(t.lines.size() - 1);
        r.alias = alias;
        if (code_text.size() > t.width) t.width = code_text.size();
    }
    // A line that holds a code and nothing else leaves an empty record. It is marked free here,
    // like the gaps between codes. This pass has to follow the reading loop, because the final
    // width is known only then.
    for (SymbRec& r : t.recs) {
        if (r.code_text.empty() && r.name.empty()) {
            r.line = -1;
            r.device = -1;
        }
        // Code texts are padded on the left to one width, free codes included: with width 2, "A"
        // becomes " A".
        if (r.code_text.size() < t.width) r.code_text.insert(0, t.width - r.code_text.size(), ' ');
    }
}

// Queries and commands get the table through here, so a changed gps_symbolsatz takes effect at the
// next access. The reference is to the shared state itself, so edits persist in memory, but
// loading another set discards aliases that were not written back.
SymbTable& table() {
    AppState& st = state();
    if (st.gps_symbolsatz != st.symb.set) {
        load(st.symb, st.gps_symbolsatz);
    } else if (st.gps_symbolsatz <= 0) {
        st.symb = SymbTable{};
        st.symb.set = st.gps_symbolsatz;
    }
    return st.symb;
}

void check_key(int32_t key) {
    if (key < 0) throw platform::Error("Subscript out of range");
}

// The key is a symbol code in most modes, a line index in modes 11 and 31, and a device code in
// mode 32. Codes are checked against max and line indexes against last_line; both are -1 for an
// empty table, so even key 0 then counts as past the end. Mode 32 skips check_key because device
// codes may be negative.
SymbValue query(SymbTable& t, int32_t key, int16_t mode) {
    const int32_t max = static_cast<int32_t>(t.recs.size()) - 1;
    const int32_t last_line = static_cast<int32_t>(t.lines.size()) - 1;
    auto rec = [&t](int32_t code) -> const SymbRec& { return t.recs[static_cast<size_t>(code)]; };
    switch (mode) {
    case 0: check_key(key); return SymbValue::of(key > max ? "?" : rec(key).code_text);
    case 1: check_key(key); return SymbValue::of(key > max ? "?" : rec(key).code_text + " " + rec(key).name);
    case 11: {
        check_key(key);
        if (key > last_line) return SymbValue::of("?");
        const SymbRec& r = rec(t.lines[static_cast<size_t>(key)]);
        return SymbValue::of(r.code_text + " " + r.name);
    }
    case 12: check_key(key); return SymbValue::of(key > max ? "?" : rec(key).name);
    case 13: check_key(key); return SymbValue::of(key > max ? "?" : rec(key).alias);
    case 2: check_key(key); return SymbValue::of(key > max ? 0 : rec(key).device);
    case 3: check_key(key); return SymbValue::of(key > max ? -1 : rec(key).line);
    case 31: check_key(key); return SymbValue::of(key > last_line ? -1 : t.lines[static_cast<size_t>(key)]);
    case 32:
        // Free codes carry device code -1 as a mark, not as a receiver's number.
        for (int32_t c = 0; c <= max; ++c)
            if (rec(c).line != -1 && rec(c).device == key) return SymbValue::of(c);
        return SymbValue::of(-1);
    // Set 2 with highest code 40 gives "2/40".
    case 4: return SymbValue::of(std::to_string(t.set) + "/" + std::to_string(max));
    default: return SymbValue{};
    }
}

// A received name becomes part of a line of the file: no line breaks, TABs or "\" in it.
std::string safe_name(const std::string& text) {
    std::string s = text.substr(0, 80);
    // load cuts a line at the first backslash, so one inside a name would turn the remainder into
    // an alias. Each character is replaced by one blank, which leaves the length unchanged.
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\t' || c == '\\') c = ' ';
    return s;
}

// Takes the lowest free code, or the next one after the end: with 0, 1 and 3 in use, the new
// symbol gets 2 and the one after it 4. The table must have a file; both callers check that first.
int32_t add_symbol(SymbTable& t, int16_t device, const std::string& text) {
    int32_t code = -1;
    for (size_t c = 0; c < t.recs.size(); ++c)
        if (t.recs[c].line == -1) {
            code = static_cast<int32_t>(c);
            break;
        }
    if (code < 0) code = static_cast<int32_t>(t.recs.size());
    grow(t, code);
    t.lines.push_back(code);
    SymbRec& r = t.recs[static_cast<size_t>(code)];
    r.code_text = "??";
    r.name = "<" + safe_name(text) + ">";
    r.alias = r.name;
    r.device = device;
    r.line = static_cast<int16_t>(t.lines.size() - 1);
    platform::LineWriter w(t.file, true);
    w.write_line(platform::Format(code, "00") + ":" + hex4(device) + " ?? " + r.name);
    if (!w.commit()) throw platform::Error(res_txt(txt_nicht_geschrieben, t.file));
    return code;
}

// Follows t.lines, not the codes, so the symbols keep their order in the file. Blank lines are not
// kept, as load does not record them. The whole text is built before anything is written.
void write_back(SymbTable& t) {
    std::string out;
    for (int32_t code : t.lines) {
        const SymbRec& r = t.recs[static_cast<size_t>(code)];
        if (r.name.empty()) continue;
        out += platform::Format(code, "00");
        // The Garmin set keeps every device code; the other sets keep those that differ from
        // the code (symbols added from a receiver), so that they are still found next time.
        if (t.set == 2 || r.device != code) out += ":" + hex4(r.device);
        out += " " + r.code_text + " " + r.name;
        if (r.alias != r.name) out += " \\ " + r.alias;
        out += "\r\n";
    }
    if (!platform::write_file_atomic(t.file, out)) throw platform::Error(res_txt(txt_nicht_geschrieben, t.file));
}

int32_t find_by(const SymbTable& t, const std::string& text, bool alias) {
    // Free codes have empty names and aliases, so an empty text would otherwise match the first of
    // them.
    if (text.empty()) return 0;
    const std::string want = platform::UCase(text);
    // Upper and lower case count as equal, and the lowest matching code wins. The result 0 can
    // mean code 0 as well as no match.
    for (size_t c = 0; c < t.recs.size(); ++c)
        if (platform::UCase(alias ? t.recs[c].alias : t.recs[c].name) == want) return static_cast<int32_t>(c);
    return 0;
}

} // namespace

SymbValue symb_ext(int32_t key, int16_t mode) {
    try {
        return query(table(), key, mode);
    } catch (const std::exception& e) {
        // Errors end here: they are reported, and the caller gets an empty text that also reads as
        // number 0.
        platform::report_error(e, "symb_ext");
        return SymbValue{};
    }
}

SymbValue symb_ext(int32_t key, const std::string& text) {
    try {
        SymbTable& t = table();
        if (t.file.empty()) return SymbValue{};
        if (key == -1) return SymbValue::of(find_by(t, text, false));
        if (key == -13) return SymbValue::of(find_by(t, text, true));
        // Key 100007 sets the alias of code 7. A code past the table is ignored. The change stays
        // in memory until key -15 writes the table.
        if (key >= 100000) {
            int32_t code = key - 100000;
            if (code < static_cast<int32_t>(t.recs.size())) t.recs[static_cast<size_t>(code)].alias = text;
            return SymbValue{};
        }
        if (key == -15) {
            write_back(t);
            return SymbValue{};
        }
        if (key < 0) throw platform::Error("Subscript out of range");
        // Keys from 32768 to 99999 belong to no command and do not fit a device code. The error is
        // reported below like the others.
        if (key > 32767) throw platform::Overflow();
        return SymbValue::of(add_symbol(t, static_cast<int16_t>(key), text));
    } catch (const std::exception& e) {
        platform::report_error(e, "symb_ext");
        return SymbValue{};
    }
}

int16_t symb_frage(int16_t code, int16_t mode, const std::string& name) {
    AppState& st = state();
    const int set = st.gps_symbolsatz;
    // For set 2, mode 1 stays 1, 5 becomes 2 and the others become 0. For the other sets, 0 to 2
    // pass unchanged.
    if (set == 2) mode = mode == 1 ? 1 : (mode == 5 ? 2 : 0);
    else if (mode < 0 || mode > 2) mode = 0;

    int32_t symbol = symb_ext(code, 32).num;
    if (symbol == -1 && set > 0) {
        // The answer is kept in the shared state, so further unknown symbols follow it without a
        // new question.
        if (st.symb_frage_antwort == 0) {
            st.symb_frage_antwort = platform::MsgBox(res_txt(1780, name), platform::vbYesNo + platform::vbExclamation);
            if (st.symb_frage_antwort == platform::vbYes)
                platform::MsgBox(res_txt(1790, st.symb.file, "\r\n"), platform::vbYesNo + platform::vbInformation);
        }
        // Without a yes the result is plain 0, and the display mode is dropped too.
        if (st.symb_frage_antwort != platform::vbYes) return 0;
        // Added directly by its device code: codes from 0x8000 on are symbols like any other.
        try {
            // The text form of symb_ext would take negative device codes for commands: 0xFFFF
            // arrives as -1, its name lookup.
            SymbTable& t = table();
            symbol = t.file.empty() ? 0 : add_symbol(t, code, name);
        } catch (const std::exception& e) {
            platform::report_error(e, "symb_ext");
            symbol = 0;
        }
    }
    // Mode 1 with symbol 12 gives 268.
    return static_cast<int16_t>(mode * 256 + symbol);
}

// Modes other than 0 and 2 have no label.
std::string symbmode_text(int16_t mode) {
    if (mode == 0) return res_txt(1650) + " + ";
    if (mode == 2) return res_txt(1800) + " + ";
    return std::string();
}

void wp_symbol_list(SymbolListTarget& editor, int32_t i, int16_t symbol, int16_t display) {
    AppState& st = state();
    // Without a table (no symbol set, or its file is missing) the list holds one note
    // instead of symbols that belong to another profile.
    const bool mit_tabelle = st.gps_symbolsatz > 0 && symb_ext(0, 31).num != -1;
    if (mit_tabelle) {
        std::string id = symb_ext(0, 4).text;
        // Refilling only on a changed identity saves rebuilding the list for each waypoint. The
        // note's identity starts with "-", so it cannot equal a table's, which starts with the set
        // number.
        if (id != st.symb_liste_id) {
            st.symb_liste_id = id;
            editor.clear();
            // Entries are added in line order, so an entry's index equals the line index that mode
            // 3 returns for the selection below. A real entry has a blank between code text and
            // name and so never equals the "?" that ends the loop.
            for (int32_t k = 0;; ++k) {
                std::string text = symb_ext(k, 11).text;
                if (text == "?") break;
                editor.add(text, symb_ext(k, 31).num);
            }
        }
    } else if (const std::string id = kein_symbolsatz_id + std::to_string(st.sprache); st.symb_liste_id != id) {
        // The note is written again after a change of language.
        st.symb_liste_id = id;
        editor.clear();
        editor.add(res_txt(txt_kein_symbolsatz), -1);
    }
    if (i >= 0) {
        if (mit_tabelle) {
            // A negative symbol, a free code or one past the table selects no entry.
            int32_t k = symbol < 0 ? -1 : symb_ext(symbol, 3).num;
            editor.select(k < editor.count() ? k : -1);
        } else {
            editor.select(0);
        }
        // A display mode outside 0 to 2 leaves the editor's option as it was.
        if (display >= 0 && display <= 2) editor.set_mode(display);
    }
}

} // namespace app
