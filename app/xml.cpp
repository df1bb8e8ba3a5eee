// XML and UTF-8 helpers.
#include "app/xml.h"

#include <algorithm>
#include <functional>

#include "app/helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace app {

namespace {

constexpr size_t npos = std::string::npos;

// True when the blank run at i is followed by '="': such blanks are dropped before attributes
// are read, so that  lat ="1"  reads like  lat="1".
bool blank_dropped(std::string_view s, size_t i) {
    size_t j = i;
    while (j < s.size() && s[j] == ' ') ++j;
    return j + 1 < s.size() && s[j] == '=' && s[j + 1] == '"';
}

std::string drop_blanks_before_attr(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != ' ') {
            size_t j = s.find(' ', i);
            if (j == npos) j = s.size();
            out.append(s.substr(i, j - i));
            i = j;
            continue;
        }
        size_t j = i;
        while (j < s.size() && s[j] == ' ') ++j;
        if (!blank_dropped(s, i)) out.append(s.substr(i, j - i));
        i = j;
    }
    return out;
}

constexpr long kNoSlash = 1000000000L;

bool white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool closes_element(std::string_view r, std::string_view name) {
    return r.size() >= name.size() + 3 && r[1] == '/' && r.compare(2, name.size(), name) == 0 &&
           r[name.size() + 2] == '>';
}

// The end of an element ended by "/>": an end marker is skipped while "<name>" stands before it.
// Positions from 1 relative to base, 0 for none, as the walk counts them.
long slash_end(std::string_view s, size_t base, std::string_view name) {
    auto rel = [&s, base](std::string_view pat, size_t from) -> long {
        const size_t at = s.find(pat, from);
        return at == npos ? 0 : static_cast<long>(at - base) + 1;
    };
    std::string open = "<";
    open.append(name);
    open += '>';
    long p = 1;
    for (;;) {
        const long o = rel(open, base + static_cast<size_t>(p) - 1);
        p = rel("/>", base + static_cast<size_t>(p) - 1);
        if (o == 0 || o > p) break;
        ++p;
    }
    return p;
}

std::string next_element_plain(std::string& xml, bool flag) {
    get_token(xml, "<");
    size_t gt = xml.find('>');
    size_t bl = xml.find(' ');
    std::string name = get_token(xml, (bl != npos && gt != npos && bl < gt) ? " " : ">");
    std::string close = "</" + name + ">";
    long c = platform::InStr(1, xml, close);
    long s = flag ? platform::InStr(1, xml, "/>") : kNoSlash;
    std::string m = ((c >= 1 && c <= s) || s == 0) ? close : std::string("/>");
    long p;
    if (m == close) {
        const size_t e = xml_element_close(xml, 0, name);
        p = e == npos ? 0 : static_cast<long>(e) + 1;
    } else {
        p = slash_end(xml, 0, name);
    }
    std::string r = name + "\t";
    if (!name.empty()) {
        if (p == 0) {
            r += xml;
            xml.clear();
        } else {
            r.append(xml, 0, static_cast<size_t>(p - 1));
        }
    }
    size_t drop = static_cast<size_t>(p) + m.size() - 1;
    xml.erase(0, std::min(drop, xml.size()));
    return r;
}

// Tags with blanks, equals signs or control characters take the plain path (the cursor
// path relies on a tag holding none of them).
bool plain_tag(std::string_view tag) {
    for (char ch : tag)
        if (ch == ' ' || ch == '=' || static_cast<unsigned char>(ch) < 32) return true;
    return false;
}

} // namespace

std::string xml_get(std::string& xml, std::string_view tag, bool flag) {
    if (tag.empty()) return next_element_plain(xml, flag);
    std::string w = drop_blanks_before_attr(xml);
    std::string t(tag);
    std::string open;
    if (w.find("<" + t + ">") != npos) open = "<" + t + ">";
    else if (w.find("<" + t + " ") != npos) open = "<" + t + " ";
    std::string r;
    if (!open.empty()) {
        get_token(w, open);
        r = get_token(w, "</" + t + ">");
    } else {
        get_token(w, t + "=\"");
        r = get_token(w, " ");
    }
    if (flag) xml = std::move(w);
    return r;
}

bool xml_next_element(std::string_view& s, size_t& pos, std::string_view& name,
                      std::string_view& content) {
    auto lf = [&s](size_t& at) {
        if (at < s.size() && s[at] == '\n') ++at;
    };
    const size_t lt = s.find('<', pos);
    pos = lt == npos ? s.size() : lt + 1;
    lf(pos);
    const size_t gt = s.find('>', pos);
    const bool blank = gt != npos && s.substr(pos, gt - pos).find(' ') != npos;
    name = {};
    if (blank) {
        while (pos < s.size() && s[pos] == ' ') ++pos;
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        if (pos < s.size()) {
            size_t e = s.find(' ', pos);
            if (e == npos) e = s.size();
            name = s.substr(pos, e - pos);
            pos = std::min(s.size(), e + 1);
        }
    } else if (pos < s.size()) {
        const size_t e = gt == npos ? s.size() : gt;
        name = s.substr(pos, e - pos);
        pos = std::min(s.size(), e + 1);
    }
    lf(pos);
    if (name.empty()) return false;
    const size_t base = pos;
    std::string close = "</";
    close.append(name);
    close += '>';
    if (s.find(close, base) != npos) {
        // The close tag that ends it, past the elements of the same name inside it.
        const size_t e = xml_element_close(s, base, name);
        content = e == npos ? s.substr(base) : s.substr(base, e - base);
        pos = e == npos ? s.size() : std::min(s.size(), e + close.size());
        return true;
    }
    // Without a close tag the element ends at the next "/>".
    const long p = slash_end(s, base, name);
    content = p == 0 ? s.substr(base) : s.substr(base, static_cast<size_t>(p) - 1);
    pos = p == 0 ? s.size() : std::min(s.size(), pos + static_cast<size_t>(p) + 1);
    return true;
}

bool xml_opens_element(std::string_view s, std::string_view name) {
    if (s.size() < name.size() + 2 || s[0] != '<' || s.compare(1, name.size(), name) != 0) return false;
    const size_t e = name.size() + 1;
    if (s[e] == '>') return true;
    if (!white(s[e])) return false;
    // Attributes (or blanks) follow: the tag opens an element unless "/>" ends it.
    const size_t gt = s.find_first_of("<>", e);
    return gt == npos || s[gt] == '<' || s[gt - 1] != '/';
}

size_t xml_element_close(std::string_view s, size_t base, std::string_view name) {
    // One pass over the tags: the openings of the same name inside it are counted off.
    size_t tiefe = 0;
    for (size_t q = s.find('<', base); q != npos; q = s.find('<', q + 1)) {
        const std::string_view r = s.substr(q);
        if (closes_element(r, name)) {
            if (tiefe == 0) return q;
            --tiefe;
        } else if (xml_opens_element(r, name)) {
            ++tiefe;
        }
    }
    return npos;
}

XmlText::XmlText(std::string text) { set(std::move(text)); }

void XmlText::set(std::string text) {
    buf_ = std::move(text);
    pos_ = 0;
    norm_ = false;
    has_cr_ = buf_.find('\r') != npos;
    memo_.clear();
}

void XmlText::normalize_rest() {
    if (norm_) return;
    buf_ = drop_blanks_before_attr(rest());
    pos_ = 0;
    norm_ = true;
    memo_.clear();
}

size_t XmlText::find(std::string_view pat, size_t from) {
    for (Memo& m : memo_) {
        if (m.pattern != pat) continue;
        m.used = ++clock_;
        if (from >= m.from && (m.at == npos || from <= m.at))
            return (m.at != npos && m.at + pat.size() > buf_.size()) ? npos : m.at;
        m.from = from;
        m.at = buf_.find(pat, from);
        return m.at;
    }
    if (memo_.size() >= 32) {
        auto old = std::min_element(memo_.begin(), memo_.end(),
                                    [](const Memo& a, const Memo& b) { return a.used < b.used; });
        memo_.erase(old);
    }
    memo_.push_back(Memo{std::string(pat), from, buf_.find(pat, from), ++clock_});
    return memo_.back().at;
}

std::string xml_get(XmlText& x, std::string_view tag, bool flag) {
    if (x.has_cr_ || plain_tag(tag)) {
        std::string s = x.str();
        std::string r = xml_get(s, tag, flag);
        if (tag.empty() || flag) x.set(std::move(s));
        return r;
    }
    std::string& b = x.buf_;
    size_t& pos = x.pos_;
    auto drop_lf = [&b](size_t& at) {
        if (at < b.size() && b[at] == '\n') ++at;
    };

    if (tag.empty()) {
        size_t lt = b.find('<', pos);
        pos = lt == npos ? b.size() : lt + 1;
        drop_lf(pos);
        size_t gt = b.find('>', pos);
        bool blank_sep = gt != npos && std::string_view(b).substr(pos, gt - pos).find(' ') != npos;
        std::string name;
        if (blank_sep) {
            while (pos < b.size() && b[pos] == ' ') ++pos;
            while (b.size() > pos && b.back() == ' ') b.pop_back();
            if (pos < b.size()) {
                size_t e = b.find(' ', pos);
                if (e == npos) e = b.size();
                name = b.substr(pos, e - pos);
                pos = std::min(b.size(), e + 1);
            }
        } else if (pos < b.size()) {
            size_t e = gt == npos ? b.size() : gt;
            name = b.substr(pos, e - pos);
            pos = std::min(b.size(), e + 1);
        }
        drop_lf(pos);

        const size_t base = pos;
        auto rel = [base](size_t at) -> long { return at == npos ? 0 : static_cast<long>(at - base) + 1; };
        std::string close = "</" + name + ">";
        long c = rel(x.find(close, base));
        long s = flag ? rel(x.find("/>", base)) : kNoSlash;
        std::string m = ((c >= 1 && c <= s) || s == 0) ? close : std::string("/>");
        long p;
        if (m == close) {
            p = rel(xml_element_close(b, base, name));
        } else {
            // Ended by "/>": the remembered searches keep a long walk of such elements linear.
            const std::string open = "<" + name + ">";
            p = 1;
            for (;;) {
                long o = rel(x.find(open, base + static_cast<size_t>(p) - 1));
                p = rel(x.find(m, base + static_cast<size_t>(p) - 1));
                if (o == 0 || o > p) break;
                ++p;
            }
        }
        std::string r = name + "\t";
        if (!name.empty()) {
            if (p == 0) {
                r.append(b, base, npos);
                pos = b.size();
            } else {
                r.append(b, base, static_cast<size_t>(p - 1));
            }
        }
        size_t drop = static_cast<size_t>(p) + m.size() - 1;
        pos = std::min(b.size(), pos + drop);
        return r;
    }

    const std::string t(tag);
    const std::string_view bv(b);
    const std::string open1 = "<" + t + ">";
    const std::string open2 = "<" + t + " ";
    size_t at = x.find(open1, pos);
    size_t olen = open1.size();
    if (at == npos) {
        olen = open2.size();
        size_t from = pos;
        for (;;) {
            at = x.find(open2, from);
            if (at == npos || x.norm_ || !blank_dropped(bv, at + olen - 1)) break;
            from = at + 1;
        }
    }
    auto cut = [&](size_t a, size_t e) {
        return x.norm_ ? b.substr(a, e - a) : drop_blanks_before_attr(bv.substr(a, e - a));
    };

    std::string r;
    size_t after;
    if (at != npos) {
        size_t start = at + olen;
        drop_lf(start);
        const std::string close = "</" + t + ">";
        size_t ce = x.find(close, start);
        r = cut(start, ce == npos ? b.size() : ce);
        after = ce == npos ? b.size() : ce + close.size();
        drop_lf(after);
        if (flag) {
            pos = after;
            x.normalize_rest();
        }
        return r;
    }

    // An attribute: the name, any blanks that are dropped, '="', then the text to the next blank.
    size_t v = npos;
    if (x.norm_) {
        size_t q = x.find(t + "=\"", pos);
        if (q != npos) v = q + t.size() + 2;
    } else {
        size_t from = pos;
        for (;;) {
            size_t q = x.find(t, from);
            if (q == npos) break;
            size_t j = q + t.size();
            while (j < b.size() && b[j] == ' ') ++j;
            if (j + 1 < b.size() && b[j] == '=' && b[j + 1] == '"') {
                v = j + 2;
                break;
            }
            from = q + 1;
        }
    }
    if (v == npos) {
        if (flag) pos = b.size();
        return r;
    }
    drop_lf(v);
    size_t end = b.size();
    while (end > v && b[end - 1] == ' ') --end;
    while (v < end && b[v] == ' ') ++v;
    after = end;
    if (v < end) {
        size_t k = v, tok_end = end;
        for (;;) {
            k = b.find(' ', k);
            if (k == npos || k >= end) break;
            if (x.norm_ || !blank_dropped(bv, k)) {
                tok_end = k;
                after = k + 1;
                break;
            }
            while (k < b.size() && b[k] == ' ') ++k;
        }
        r = cut(v, tok_end);
        drop_lf(after);
    }
    if (flag) {
        b.resize(end);
        pos = std::min(after, end);
        x.normalize_rest();
    }
    return r;
}

std::string utf8_decode(const std::string& s) {
    if (s.empty()) return std::string();
    const auto u = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    // The second byte of a pair is missing: the decoding fails and gives an empty text.
    if (s.size() == 1 && (u(0) & 192) == 192) return std::string();
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (i + 1 < s.size() && (u(i) & 192) == 192 && (u(i + 1) & 192) == 128) {
            out.push_back(static_cast<char>((u(i) & 3) * 64 + (u(i + 1) & 63)));
            i += 2;
        } else {
            out.push_back(s[i]);
            ++i;
        }
    }
    return out;
}

namespace {

bool xml_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Copies the tag that starts at s[i] == '<' in normal form to out; returns the position after
// its ">" (npos, after copying all of it, when the tag is not closed within s).
size_t normalize_tag(std::string_view s, size_t i, std::string& out) {
    const size_t n = s.size();
    out.push_back('<');
    ++i;
    const size_t name_start = out.size();
    size_t name_len = std::string::npos;
    bool blank = false; // a blank is pending
    while (i < n) {
        const char c = s[i];
        if (xml_space(c)) {
            if (name_len == std::string::npos) name_len = out.size() - name_start;
            blank = true;
            ++i;
            continue;
        }
        if (c == '>' || (c == '/' && i + 1 < n && s[i + 1] == '>')) {
            if (name_len == std::string::npos) name_len = out.size() - name_start;
            const bool empty = c == '/';
            const std::string name = out.substr(name_start, name_len);
            out.push_back('>');
            if (empty) {
                out += "</";
                out += name;
                out.push_back('>');
            }
            return i + (empty ? 2 : 1);
        }
        if (c == '=') {
            out.push_back('=');
            blank = false;
            ++i;
            while (i < n && xml_space(s[i])) ++i;
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        if (c == '"' || c == '\'') {
            out.push_back('"');
            size_t j = i + 1;
            while (j < n && s[j] != c) {
                const char v = s[j];
                if (v == '"') out += "&quot;";
                else if (v == '>') out += "&gt;";
                else if (xml_space(v)) out.push_back(' ');
                else out.push_back(v);
                ++j;
            }
            out.push_back('"');
            i = j < n ? j + 1 : n;
            continue;
        }
        if (name_len == std::string::npos && c == '/' && out.size() > name_start) name_len = out.size() - name_start;
        out.push_back(c);
        ++i;
    }
    return std::string::npos;
}

// The position after the ">" of the tag at s[i] == '<' as normalize_tag finds it (quoted
// runs skipped), npos when the tag is not closed within s.
size_t tag_end(std::string_view s, size_t i) {
    for (size_t k = i + 1; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '>') return k + 1;
        if (c != '"' && c != '\'') continue;
        const size_t q = s.find(c, k + 1);
        if (q == std::string::npos) return q;
        k = q;
    }
    return std::string::npos;
}

// The text between tags: carriage returns and TABs dropped, line feeds as blanks.
void normalize_text(std::string_view s, std::string& out, bool cdata) {
    // Runs of plain characters are copied as a whole.
    const auto plain = [cdata](char c) {
        return c != '\r' && c != '\t' && c != '\n' && (!cdata || (c != '&' && c != '<' && c != '>'));
    };
    size_t i = 0;
    while (i < s.size()) {
        size_t e = i;
        while (e < s.size() && plain(s[e])) ++e;
        out.append(s.data() + i, e - i);
        if (e == s.size()) return;
        const char c = s[e];
        i = e + 1;
        if (c == '\r' || c == '\t') continue;
        if (c == '\n') out.push_back(' ');
        else if (cdata && c == '&') out += "&amp;";
        else if (cdata && c == '<') out += "&lt;";
        else if (cdata && c == '>') out += "&gt;";
        else out.push_back(c);
    }
}

// The end of a declaration such as <!DOCTYPE ...>, with its internal part in brackets; npos
// when it does not end within s.
size_t declaration_end(std::string_view s, size_t i) {
    int depth = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '[') ++depth;
        else if (s[i] == ']' && depth > 0) --depth;
        else if (s[i] == '>' && depth == 0) return i + 1;
    }
    return std::string::npos;
}

size_t after(std::string_view s, size_t from, std::string_view end) {
    const size_t p = s.find(end, from);
    return p == std::string::npos ? p : p + end.size();
}

// The end of the tag at s[i] == '<' when it stands in the file in its normal form already (one
// blank between its parts, none around "=" or before ">", values in double quotes without
// ">" or other white space, no "/>"); npos otherwise. Such a tag is copied as it is.
size_t normal_tag_end(std::string_view s, size_t i) {
    char prev = '<';
    for (size_t k = i + 1; k < s.size(); ++k) {
        const char c = s[k];
        switch (c) {
        case '>':
            return prev == ' ' || prev == '/' ? std::string::npos : k + 1;
        case ' ':
            if (prev == ' ' || prev == '=') return std::string::npos;
            break;
        case '=':
            if (prev == ' ') return std::string::npos;
            break;
        case '"':
            for (++k; k < s.size() && s[k] != '"'; ++k)
                if (s[k] == '>' || s[k] == '\t' || s[k] == '\r' || s[k] == '\n') return std::string::npos;
            if (k >= s.size()) return std::string::npos;
            break;
        case '\'':
        case '\t':
        case '\r':
        case '\n':
            return std::string::npos;
        default:
            break;
        }
        prev = c;
    }
    return std::string::npos;
}

// The longest opening of a construct that must be seen whole before it can be told apart.
constexpr size_t longest_opening = 9; // "<![CDATA["

// One walk over the constructs of s from i on for xml_normalize_piece (out set) and
// xml_scan_piece (out null: only the tags are handed to the scan).
size_t walk_piece(std::string_view s, size_t i, std::string* out, bool at_end, const XmlTagScan* scan) {
    const size_t n = s.size();
    // A tag at i normalised into out, or handed to the scan; where it ends.
    auto tag = [&](size_t at) {
        if (out) {
            const size_t mark = out->size();
            const size_t e = normalize_tag(s, at, *out);
            if (e == std::string::npos && !at_end) out->resize(mark);
            return e;
        }
        const size_t e = tag_end(s, at);
        if (e != std::string::npos || at_end) (*scan)(at, s.substr(at, e == std::string::npos ? n - at : e - at));
        return e;
    };
    while (i < n) {
        const size_t lt = s.find('<', i);
        if (lt == std::string::npos) {
            // Text between tags can be split anywhere.
            if (out) normalize_text(s.substr(i), *out, false);
            return n;
        }
        if (out) normalize_text(s.substr(i, lt - i), *out, false);
        i = lt;
        if (!at_end && n - i < longest_opening) return i;
        const std::string_view at = s.substr(i);
        size_t next;
        if (i + 1 < n && s[i + 1] != '!' && s[i + 1] != '?') {
            // A tag, mostly in its normal form already.
            next = out ? normal_tag_end(s, i) : std::string::npos;
            if (next != std::string::npos)
                out->append(s.data() + i, next - i);
            else
                next = tag(i);
        } else if (at.starts_with("<!--")) {
            next = after(s, i + 4, "-->");
        } else if (at.starts_with("<![CDATA[")) {
            const size_t e = s.find("]]>", i + 9);
            if (e == std::string::npos && !at_end) return i;
            const size_t stop = e == std::string::npos ? n : e;
            if (out) normalize_text(s.substr(i + 9, stop - i - 9), *out, true);
            next = e == std::string::npos ? n : e + 3;
        } else if (at.starts_with("<?")) {
            next = after(s, i + 2, "?>");
        } else if (at.starts_with("<!")) {
            next = declaration_end(s, i + 2);
        } else {
            next = tag(i);
        }
        if (next == std::string::npos) {
            if (!at_end) return i;
            next = n;
        }
        i = next;
    }
    return n;
}

void put_utf8_char(char32_t u, std::string& out) {
    if (u < 256) out.push_back(static_cast<char>(u));
    else out.push_back(static_cast<char>(platform::unicode_to_cp1252(u)));
}

// The character of a reference "&...;" at s[i]; len receives its length, 0 when there is
// no known reference.
char32_t reference(std::string_view s, size_t i, size_t& len) {
    len = 0;
    const size_t semi = s.find(';', i);
    if (semi == std::string::npos || semi - i > 12) return 0;
    const std::string_view r = s.substr(i + 1, semi - i - 1);
    char32_t u = 0;
    if (r == "amp") u = '&';
    else if (r == "lt") u = '<';
    else if (r == "gt") u = '>';
    else if (r == "quot") u = '"';
    else if (r == "apos") u = '\'';
    else if (r.size() >= 2 && r[0] == '#') {
        const bool hex = r[1] == 'x' || r[1] == 'X';
        const std::string_view d = r.substr(hex ? 2 : 1);
        if (d.empty()) return 0;
        uint32_t v = 0;
        for (char c : d) {
            int k = -1;
            if (c >= '0' && c <= '9') k = c - '0';
            else if (hex && c >= 'a' && c <= 'f') k = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') k = c - 'A' + 10;
            if (k < 0) return 0;
            v = v * (hex ? 16 : 10) + static_cast<uint32_t>(k);
            if (v > 0x10FFFF) return 0;
        }
        if (v == 0) return 0;
        u = v;
    } else {
        return 0;
    }
    len = semi - i + 1;
    return u;
}

} // namespace

std::string xml_normalize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    walk_piece(s, 0, &out, true, nullptr);
    return out;
}

size_t xml_normalize_piece(std::string_view s, size_t i, std::string& out, bool at_end) {
    return walk_piece(s, i, &out, at_end, nullptr);
}

size_t xml_scan_piece(std::string_view s, size_t i, bool at_end, const XmlTagScan& tag) {
    return walk_piece(s, i, nullptr, at_end, &tag);
}

std::string xml_normalize_tag(std::string_view tag) {
    std::string out;
    if (!tag.empty() && tag[0] == '<') normalize_tag(tag, 0, out);
    return out;
}

std::string xml_text_decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const auto u = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
    const auto cont = [&](size_t k) { return k < s.size() && (u(k) & 0xC0) == 0x80; };
    // Up to the first reference or lead byte every byte stands for itself.
    size_t i = 0;
    while (i < s.size() && s[i] != '&' && u(i) < 0xC0) ++i;
    out.append(s.data(), i);
    while (i < s.size()) {
        const unsigned char b = u(i);
        if (b == '&') {
            size_t len = 0;
            const char32_t c = reference(s, i, len);
            if (len > 0) {
                put_utf8_char(c, out);
                i += len;
                continue;
            }
        } else if (b >= 0xE0 && b < 0xF0 && cont(i + 1) && cont(i + 2)) {
            put_utf8_char((char32_t(b & 0x0F) << 12) | (char32_t(u(i + 1) & 0x3F) << 6) | (u(i + 2) & 0x3F), out);
            i += 3;
            continue;
        } else if (b >= 0xF0 && b < 0xF8 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            out.push_back('?');
            i += 4;
            continue;
        } else if ((b & 0xC0) == 0xC0 && cont(i + 1)) {
            // Two bytes as utf8_decode combines them: the low eight bits of the character.
            // A lead byte of a longer character keeps that rule too.
            if (b < 0xC4 || b >= 0xE0) out.push_back(static_cast<char>((b & 3) * 64 + (u(i + 1) & 63)));
            else put_utf8_char(char32_t(b & 0x1F) << 6 | (u(i + 1) & 0x3F), out);
            i += 2;
            continue;
        }
        out.push_back(static_cast<char>(b));
        ++i;
    }
    return out;
}

std::string gpx_files_find(const std::string& dir_in, int32_t base) {
    if (base == 0) base = static_cast<int32_t>(dir_in.size());
    std::string dir = dir_in;
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    std::string result;
    auto add = [&result](const std::string& name) {
        if (name.empty()) return;
        if (!result.empty()) result += '|';
        result += name;
    };
    std::vector<std::string> subfolders;
    for (const platform::DirEntry& e : platform::list_dir(dir)) {
        std::string p = dir + "/" + e.name;
        // A link to a folder is neither searched nor listed, so that the search cannot loop.
        if (e.is_symlink && !e.is_file) continue;
        if (base >= 4 && e.is_dir) {
            subfolders.push_back(p);
            continue;
        }
        size_t dot = e.name.rfind('.');
        std::string ext = dot == npos ? std::string() : platform::LCase(e.name.substr(dot));
        if (ext == ".gpx") add(static_cast<size_t>(base) < p.size() ? p.substr(static_cast<size_t>(base)) : std::string());
    }
    for (const std::string& sub : subfolders) add(gpx_files_find(sub, base));
    return result;
}

} // namespace app
