/*
 * Reads and edits INI files as a list of text lines, each kept beside its parsed form. A lookup
 * loads the file, takes the first header that matches the section and searches the lines up to the
 * next header, so keys above the first header are out of its reach. Writing starts the same way,
 * changes the lines in memory and hands the whole text to write_file_atomic. Names are trimmed
 * before they are compared, on the caller's side as well as in the file.
 */
#include "platform/profile.h"

#include <cerrno>
#include <climits>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace platform {

namespace {

// Blanks and tabs around names and values do not count.
std::string trim_ws(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// A text written to the file ends at its first line end, so that it cannot add lines.
std::string one_line(std::string_view s) {
    // Without a line end the text passes whole; "a\r\nb" gives "a".
    size_t p = s.find_first_of("\r\n");
    return std::string(p == std::string_view::npos ? s : s.substr(0, p));
}

// Other takes in comments, text without '=', an empty key name and a header without its closing
// bracket. Lookups pass over such lines, but they stay in raw, so a write keeps them.
enum class Kind { Other, Blank, Section, Key };

struct Line {
    Kind kind = Kind::Other;
    std::string name;  // section or key name, trimmed, as written
    std::string value; // key value, trimmed, quotes kept
};

// Sorts a line by its first character after trimming, so an indented header or key counts like one
// at the margin. " Name = a=b ; c " gives the key "Name" with the value "a=b ; c": the split is at
// the first '=', and a semicolon further on belongs to the value.
Line parse(const std::string& raw) {
    Line l;
    std::string t = trim_ws(raw);
    if (t.empty()) {
        l.kind = Kind::Blank;
        return l;
    }
    if (t[0] == '[') {
        // The last bracket closes the name, so "[a]b]" names the section "a]b". Without one the
        // line stays Other and does not end the section above it.
        size_t close = t.rfind(']');
        if (close != std::string::npos) {
            l.kind = Kind::Section;
            l.name = trim_ws(std::string_view(t).substr(1, close - 1));
        }
        return l;
    }
    if (t[0] == ';') return l; // a comment
    size_t eq = t.find('=');
    if (eq == std::string::npos) return l;
    l.name = trim_ws(std::string_view(t).substr(0, eq));
    if (l.name.empty()) return l;
    l.kind = Kind::Key;
    l.value = trim_ws(std::string_view(t).substr(eq + 1));
    return l;
}

// Names of different length are told apart before either is converted to upper case.
bool same_name(const std::string& a, const std::string& b) { return a.size() == b.size() && UCase(a) == UCase(b); }

// The profile file's lines, each parsed. missing is set when the file does not exist;
// false when it exists but cannot be read.
struct Profile {
    // raw and lines run in parallel: lines[i] is the parse of raw[i]. After loading, changes must
    // go through erase and insert, or an index found in lines would point to the wrong text in
    // raw.
    std::vector<std::string> raw;
    std::vector<Line> lines;

    bool load(const std::string& file, bool& missing) {
        missing = false;
        raw.clear();
        lines.clear();
        if (file.empty()) return false;
        if (!read_lines(file, raw)) {
            // The errno left by read_lines tells a file that does not exist, which counts as an
            // empty profile, from one that cannot be read. Without this difference a write could
            // replace an unreadable file with one holding a single key.
            if (errno != ENOENT) return false;
            missing = true;
            raw.clear();
        }
        lines.reserve(raw.size());
        for (const std::string& r : raw) lines.push_back(parse(r));
        return true;
    }

    // Index of the first header of the section, or npos.
    size_t section(const std::string& name) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Kind::Section && same_name(lines[i].name, name)) return i;
        return std::string::npos;
    }

    // One past the last line of the section whose header is at hdr.
    size_t section_end(size_t hdr) const {
        // Without a further header the section runs to the end of the file.
        size_t i = hdr + 1;
        while (i < lines.size() && lines[i].kind != Kind::Section) ++i;
        return i;
    }

    // Index of the first line in the section that sets the key, or npos; a later duplicate is not
    // reached.
    size_t key(size_t hdr, const std::string& name) const {
        size_t end = section_end(hdr);
        for (size_t i = hdr + 1; i < end; ++i)
            if (lines[i].kind == Kind::Key && same_name(lines[i].name, name)) return i;
        return std::string::npos;
    }

    // Removes the lines from from up to, but not including, to.
    void erase(size_t from, size_t to) {
        raw.erase(raw.begin() + static_cast<long>(from), raw.begin() + static_cast<long>(to));
        lines.erase(lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(to));
    }

    void insert(size_t at, const std::string& r) {
        raw.insert(raw.begin() + static_cast<long>(at), r);
        lines.insert(lines.begin() + static_cast<long>(at), parse(r));
    }

    // The file as it would be written; the last line gets a line end too.
    std::string text() const {
        std::string out;
        for (const std::string& r : raw) {
            out += r;
            out += "\r\n";
        }
        return out;
    }
};

// The value as found in the file (quotes kept), or nullopt when the key is missing.
std::optional<std::string> find_value(const std::string& section, const std::string& key, const std::string& file) {
    const std::string sec = trim_ws(section), k = trim_ws(key);
    if (sec.empty() || k.empty()) return std::nullopt;
    Profile p;
    bool missing = false;
    // A missing file loads with success but holds nothing to find, so it is answered like an
    // unreadable one.
    if (!p.load(file, missing) || missing) return std::nullopt;
    size_t hdr = p.section(sec);
    if (hdr == std::string::npos) return std::nullopt;
    size_t i = p.key(hdr, k);
    if (i == std::string::npos) return std::nullopt;
    return p.lines[i].value;
}

// Takes off one pair of equal quotes. A lone quote is too short to be a pair and stays, as do
// unlike quotes at the two ends.
std::string unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& file, size_t max_chars) {
    std::optional<std::string> v = find_value(section, key, file);
    std::string out = v ? unquote(*v) : def;
    // The cut comes after the quotes are off and applies to def as well: with max_chars 5,
    // "abcdef" becomes "abcd", and with 1 the result is empty.
    if (max_chars > 0 && out.size() > max_chars - 1) out.resize(max_chars - 1);
    return out;
}

std::vector<std::string> GetPrivateProfileKeys(const std::string& section, const std::string& file) {
    std::vector<std::string> out;
    const std::string sec = trim_ws(section);
    Profile p;
    bool missing = false;
    if (sec.empty() || !p.load(file, missing) || missing) return out;
    size_t hdr = p.section(sec);
    if (hdr == std::string::npos) return out;
    size_t end = p.section_end(hdr);
    for (size_t i = hdr + 1; i < end; ++i) {
        if (p.lines[i].kind != Kind::Key) continue;
        // A key written twice is listed once, as the first one counts.
        bool seen = false;
        for (const std::string& k : out) seen = seen || same_name(k, p.lines[i].name);
        if (!seen) out.push_back(p.lines[i].name);
    }
    return out;
}

std::vector<std::string> GetPrivateProfileSections(const std::string& file) {
    std::vector<std::string> out;
    Profile p;
    bool missing = false;
    if (!p.load(file, missing) || missing) return out;
    for (const Line& l : p.lines) {
        if (l.kind != Kind::Section) continue;
        // Headers that repeat a name are listed once, in the spelling of the first.
        bool seen = false;
        for (const std::string& s : out) seen = seen || same_name(s, l.name);
        if (!seen) out.push_back(l.name);
    }
    return out;
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int def, const std::string& file) {
    std::optional<std::string> v = find_value(section, key, file);
    if (!v) return def;
    // Trimmed once more, because blanks inside the quotes survive the first trimming.
    const std::string s = trim_ws(unquote(*v));
    if (s.empty()) return def;
    size_t i = 0;
    bool neg = false;
    if (s[i] == '-' || s[i] == '+') {
        neg = s[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        n = n * 10 + (s[i] - '0');
        // Held one above INT_MAX, so that n cannot overflow however many digits follow. The extra
        // one leaves room for INT_MIN: "-2147483648" comes out exactly, while "2147483648" ends at
        // INT_MAX below.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

// Tests the names in the form in which they would be written, cut at the first line end and
// trimmed, so that this check and WritePrivateProfileString judge the same text.
bool ProfileNamesAllowed(const std::string& section, const std::optional<std::string>& key) {
    if (trim_ws(one_line(section)).empty()) return false;
    if (!key) return true;
    const std::string k = trim_ws(one_line(*key));
    // A name that would read back as a section, a comment or another key is refused.
    return !k.empty() && k[0] != '[' && k[0] != ';' && k.find('=') == std::string::npos;
}

bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& file) {
    if (file.empty() || !ProfileNamesAllowed(section, key)) return false;
    const std::string sec = trim_ws(one_line(section));
    const std::string k = key ? trim_ws(one_line(*key)) : std::string();
    Profile p;
    bool missing = false;
    if (!p.load(file, missing)) return false;
    // Both texts come from text(), so the comparison at the end sees changed lines but not the
    // kind of line end: a file with LF ends is left alone when its lines stay the same.
    const std::string before = missing ? std::string() : p.text();
    size_t hdr = p.section(sec);

    if (!key) {
        // Deleting what is not there counts as success and creates no file.
        if (hdr == std::string::npos) return true;
        p.erase(hdr, p.section_end(hdr));
    } else if (!value) {
        if (hdr == std::string::npos) return true;
        // Goes backwards, so that an erase does not shift the lines still to be looked at.
        // Duplicates go as well; if only the first were removed, the next one would be read in its
        // place.
        for (size_t i = p.section_end(hdr); i-- > hdr + 1;)
            if (p.lines[i].kind == Kind::Key && same_name(p.lines[i].name, k)) p.erase(i, i + 1);
    } else {
        const std::string v = one_line(*value);
        if (hdr == std::string::npos) {
            // A blank line sets the new section apart, unless the file is empty or already ends in
            // one. The test of raw comes first because back() needs at least one line.
            if (!p.raw.empty() && p.lines.back().kind != Kind::Blank) p.insert(p.raw.size(), "");
            p.insert(p.raw.size(), "[" + sec + "]");
            p.insert(p.raw.size(), k + "=" + v);
        } else if (size_t i = p.key(hdr, k); i != std::string::npos) {
            // The key keeps the spelling it has in the file, and the line keeps its place.
            const std::string line = p.lines[i].name + "=" + v;
            p.erase(i, i + 1);
            p.insert(i, line);
        } else {
            // At the end of the section, before the blank lines that close it.
            size_t at = p.section_end(hdr);
            while (at > hdr + 1 && p.lines[at - 1].kind == Kind::Blank) --at;
            p.insert(at, k + "=" + v);
        }
    }
    const std::string after = p.text();
    if (!missing && after == before) return true;
    return write_file_atomic(file, after);
}

} // namespace platform
