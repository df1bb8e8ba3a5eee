#include "app/restxt.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/helpers.h"
#include "app/state.h"
#include "platform/binary.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace app {

namespace {

constexpr const char* res_file = "pelmoro.res";
constexpr const char* rep_file = "pelmoro.rep";
constexpr const char* txt_file = "pelmoro.txt";
constexpr std::string_view tab = "\t";
// The longest text a record can hold: its length is a 16-bit integer.
constexpr size_t max_record_text = 32767;

// The text table, kept for the whole run.
struct TextTable {
    bool loaded = false;        // a complete load happened and matches loaded_language
    bool ever_loaded = false;   // some load of this run reached its end
    int16_t loaded_language = 0;
    int16_t last_number = 0;    // number of the last record read: the table's upper bound
    std::vector<std::string> texts;
};

TextTable& table() {
    static TextTable t;
    return t;
}

ResFatalHook& fatal_hook() {
    static ResFatalHook hook = [] { std::exit(1); };
    return hook;
}

unsigned char rotate_left(unsigned char c, int k) {
    return static_cast<unsigned char>((c << k) | (c >> (8 - k)));
}

std::string rotate_all(std::string_view s, int k) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(rotate_left(static_cast<unsigned char>(c), k));
    return out;
}

// The language files are looked up in the current folder without regard to letter case
// (a copy from another system may be named PELMORO.RES); the name itself when none exists.
std::string local_file(const char* name) {
    std::optional<std::string> found = platform::find_name_nocase(".", name);
    return found ? *found : std::string(name);
}

std::string missing_text(int n) { return "Missing text " + std::to_string(n); }

struct Replacement {
    std::string search;
    std::string with;
};

// pelmoro.rep: "search TAB replacement" per line; a line without TAB deletes its search text.
std::vector<Replacement> read_replacements() {
    std::vector<Replacement> list;
    const std::string rep = local_file(rep_file);
    if (!datei_existiert(rep)) return list;
    platform::LineReader in;
    if (!in.open(rep)) throw platform::Error("File pelmoro.rep cannot be read");
    std::string line;
    while (in.read_line(line)) {
        if (platform::Trim(line).empty()) continue;
        Replacement r;
        size_t t = line.find('\t');
        if (t == std::string::npos) {
            r.search = line;
        } else {
            r.search = line.substr(0, t);
            size_t t2 = line.find('\t', t + 1);
            r.with = line.substr(t + 1, t2 == std::string::npos ? std::string::npos : t2 - t - 1);
        }
        list.push_back(std::move(r));
    }
    return list;
}

// The "&" marks a window's access key: it is taken out while the words are exchanged and put
// back at its old character position afterwards.
std::string apply_replacements(const std::string& text, const std::vector<Replacement>& list) {
    size_t amp = text.find('&');
    std::string s = platform::Replace(text, "&", "");
    for (const Replacement& r : list) {
        // An empty search text matches nothing.
        if (!r.search.empty()) s = platform::Replace(s, r.search, r.with);
    }
    if (amp != std::string::npos) {
        if (amp > s.size()) amp = s.size();
        s.insert(amp, "&");
    }
    return s;
}

std::string reason(const std::exception& e) { return e.what(); }

// Reads pelmoro.res into the table. Throws on any failure; the table then stays unloaded.
void load_table() {
    TextTable& t = table();
    AppState& st = state();
    t.loaded = false;

    std::vector<Replacement> reps = read_replacements();

    if (!t.ever_loaded && st.command_line == res_rebuild_word) res_erzeugen();

    const std::string res = local_file(res_file);
    if (!platform::file_exists(res)) {
        platform::MsgBox("File pelmoro.res not found", platform::vbCritical);
        fatal_hook()();
        throw platform::Error("File pelmoro.res not found");
    }

    // The whole file is read at once, so nothing stays open when a record turns out damaged.
    platform::BinReader in;
    if (!in.load(res)) throw platform::Error("File pelmoro.res cannot be read");

    int16_t header_len = in.i16();
    if (header_len < 0) throw platform::Error("Damaged header in pelmoro.res");
    std::string header = res_unscramble(in.bytes(static_cast<size_t>(header_len)));
    if (!t.ever_loaded) {
        std::string h = header;
        std::string version = get_token(h, tab);
        if (platform::Val(version) != res_version) {
            platform::MsgBox("Wrong res file for " + std::to_string(res_version) + ".2",
                             platform::vbCritical);
        }
        get_token(h, tab); // kept in the file, not used
        std::vector<std::string> names;
        while (!h.empty()) names.push_back(get_token(h, tab));
        st.sprachen_anz = static_cast<int16_t>(names.size());
        if (st.sprache > st.sprachen_anz) st.sprache = 0;
        st.lang_menu = std::move(names);
    }

    // A language below 0 takes every text from the first column.
    const int32_t column = st.sprache < 0 ? 1 : st.sprache + 1;

    std::vector<std::string> texts(1001);
    int16_t last = 0;
    while (!in.at_end()) {
        int16_t number = in.i16();
        if (number < 0) throw platform::Error("Negative text number in pelmoro.res");
        int16_t len = in.i16();
        if (len < 0) throw platform::Error("Damaged record in pelmoro.res");
        std::string record = res_unscramble(in.bytes(static_cast<size_t>(len)));
        last = number;
        if (static_cast<size_t>(number) >= texts.size()) texts.resize(number + 100);

        std::string& slot = texts[number];
        if (!slot.empty()) {
            platform::MsgBox("Double text at " + std::to_string(number), platform::vbCritical);
        }
        std::string text = get_token_n(record, tab, column);
        if (text.empty()) text = get_token_n(record, tab, 1);
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        if (!reps.empty()) text = apply_replacements(text, reps);
        slot = std::move(text);
    }

    // The table ends at the number of the last record read.
    texts.resize(static_cast<size_t>(last) + 1);
    t.texts = std::move(texts);
    t.last_number = last;
    t.loaded_language = st.sprache;
    t.loaded = true;
    t.ever_loaded = true;
}

std::string fill_placeholders(std::string text, const std::string* args[3]) {
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        size_t p = text.find('#', from);
        if (p == std::string::npos) break;
        const std::string& a = *args[i];
        text.replace(p, 1, a);
        // A "#" inside the inserted argument is never a placeholder.
        from = p + a.size();
    }
    return text;
}

} // namespace

bool res_txt_geladen() { return table().ever_loaded; }

namespace {

std::string lookup(int n, const std::string& a1, const std::string& a2, const std::string& a3) {
    if (n < 1) return std::string();
    TextTable& t = table();
    AppState& st = state();
    if (!t.loaded || st.sprache != t.loaded_language) {
        try {
            load_table();
        } catch (const std::exception&) {
            // A failed load or rebuild ends this lookup silently; the next one tries again.
            t.loaded = false;
            return missing_text(n);
        }
    }

    std::string text;
    if (n <= t.last_number) text = t.texts[static_cast<size_t>(n)];
    if (text.empty() && n != 12) {
        text = missing_text(n);
        if (st.txt_fehlt_melden) platform::MsgBox(text, platform::vbCritical);
    }
    const std::string* args[3] = {&a1, &a2, &a3};
    return fill_placeholders(std::move(text), args);
}

const std::string& unset_arg() {
    static const std::string hash = "#";
    return hash;
}

std::string build_error(size_t line_no, const std::string& what) {
    return "line " + std::to_string(line_no) + ": " + what;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Placeholder arguments

TxtArg::TxtArg(int v) : text_(std::to_string(v)) {}
TxtArg::TxtArg(long v) : text_(std::to_string(v)) {}
TxtArg::TxtArg(long long v) : text_(std::to_string(v)) {}
TxtArg::TxtArg(unsigned v) : text_(std::to_string(v)) {}
TxtArg::TxtArg(double v) : text_(platform::CStr(v)) {}
TxtArg::TxtArg(float v) : text_(platform::CStr(v)) {}

// ---------------------------------------------------------------------------------------
// Lookup

std::string res_txt(int n) { return lookup(n, unset_arg(), unset_arg(), unset_arg()); }

std::string res_txt(int n, const TxtArg& a1) {
    return lookup(n, a1.text(), unset_arg(), unset_arg());
}

std::string res_txt(int n, const TxtArg& a1, const TxtArg& a2) {
    return lookup(n, a1.text(), a2.text(), unset_arg());
}

std::string res_txt(int n, const TxtArg& a1, const TxtArg& a2, const TxtArg& a3) {
    return lookup(n, a1.text(), a2.text(), a3.text());
}

std::string res_txt_anzahl(long long anzahl, int eins, int viele) {
    return anzahl == 1 ? res_txt(eins) : res_txt(viele, anzahl);
}

int datei_meldung(const std::string& datei, int n, int flags) {
    return platform::MsgBox(datei + "\r\n" + res_txt(n), flags);
}

std::string datei_titel(const std::string& titel) {
    return platform::Trim(titel) == res_txt(1330) ? std::string() : titel;
}

std::string satzanfang(std::string s) {
    if (!s.empty()) s[0] = platform::UCase(s.substr(0, 1))[0];
    return s;
}

void res_txt_reset() { table() = TextTable{}; }

ResFatalHook set_res_fatal_hook(ResFatalHook hook) {
    ResFatalHook previous = std::move(fatal_hook());
    fatal_hook() = std::move(hook);
    return previous;
}

// ---------------------------------------------------------------------------------------
// Scrambling

std::string res_scramble(std::string_view s) { return rotate_all(s, res_rotation); }
std::string res_unscramble(std::string_view s) { return rotate_all(s, 8 - res_rotation); }

// ---------------------------------------------------------------------------------------
// Building the language file

std::string res_build_image(const std::vector<std::string>& lines, bool require_ascending) {
    if (lines.empty()) throw platform::Error(build_error(1, "the header line is missing"));

    platform::BinWriter out;
    // Header: field 1, a TAB and the line from field 3 on (field 2 is left out).
    std::string h = lines[0];
    std::string version = get_token(h, tab);
    get_token(h, tab);
    std::string header = version + "\t" + h;
    if (header.size() > max_record_text)
        throw platform::Error(build_error(1, "the header line is too long"));
    std::string scrambled = res_scramble(header);
    out.i16(static_cast<int16_t>(scrambled.size()));
    out.bytes(scrambled);

    bool have_previous = false;
    int16_t previous = 0;
    size_t previous_line = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const size_t line_no = i + 1;
        size_t t = line.find('\t');
        std::string field = line.substr(0, t);
        int16_t number = 0;
        try {
            number = platform::CInt(platform::Val(field));
        } catch (const platform::Error&) {
            throw platform::Error(build_error(line_no, "the text number \"" + field +
                                                           "\" is outside the range -32768 to 32767"));
        }
        if (require_ascending) {
            if (number < 0)
                throw platform::Error(build_error(line_no, "the text number " +
                                                               std::to_string(number) + " is negative"));
            if (have_previous && number <= previous)
                throw platform::Error(build_error(
                    line_no, "the text number " + std::to_string(number) +
                                 (number == previous ? " repeats the number of line "
                                                     : " is smaller than the number of line ") +
                                 std::to_string(previous_line) + " (numbers must ascend)"));
        }
        std::string rest = t == std::string::npos ? std::string() : line.substr(t + 1);
        if (rest.size() > max_record_text)
            throw platform::Error(build_error(line_no, "the text is longer than 32767 characters"));
        out.i16(number);
        std::string text = res_scramble(rest);
        out.i16(static_cast<int16_t>(text.size()));
        out.bytes(text);
        have_previous = true;
        previous = number;
        previous_line = line_no;
    }
    return std::move(out.data());
}

void res_build_file(const std::string& txt_path, const std::string& res_path,
                    bool require_ascending) {
    std::vector<std::string> lines;
    if (!platform::read_lines(txt_path, lines))
        throw platform::Error("File " + txt_path + " cannot be read");
    std::string image;
    try {
        image = res_build_image(lines, require_ascending);
    } catch (const platform::Error& e) {
        throw platform::Error(txt_path + " " + reason(e));
    }
    // A failed write leaves the old language file in place, so the program can still start.
    if (!platform::write_file_atomic(res_path, image))
        throw platform::Error("File " + res_path + " cannot be written");
}

void res_erzeugen() {
    AppState& st = state();
    st.txt_fehlt_melden = true;

    const std::string txt = local_file(txt_file);
    const std::string res = local_file(res_file);
    std::optional<double> txt_time = platform::file_mtime(txt);
    std::optional<double> res_time = platform::file_mtime(res);
    if (res_time) {
        // Without a text form there is nothing to rebuild from; the existing file stays.
        if (!txt_time || *txt_time < *res_time) return;
    } else if (!txt_time) {
        throw platform::Error("File pelmoro.txt not found");
    }

    if (platform::MsgBox("File pelmoro.res updated", platform::vbOKCancel) != platform::vbOK) return;

    res_build_file(txt, res, false);
    platform::Beep();
}

void res_read_image(const std::string& data, std::string& header, std::vector<ResRecord>& records) {
    platform::BinReader in(data);
    records.clear();
    int16_t len = in.i16();
    if (len < 0) throw platform::Error("Damaged header");
    header = res_unscramble(in.bytes(static_cast<size_t>(len)));
    while (!in.at_end()) {
        ResRecord r;
        r.number = in.i16();
        len = in.i16();
        if (len < 0) throw platform::Error("Damaged record");
        r.text = res_unscramble(in.bytes(static_cast<size_t>(len)));
        records.push_back(std::move(r));
    }
}

} // namespace app
