// XML and UTF-8 helpers.
#include "app/xml.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"

namespace app {

namespace {

constexpr size_t npos = std::string::npos;

// The program's list cut: the text before the first sep (or before a carriage return that
// comes first); s loses it and the separator, and a line feed that then leads s.
std::string take_token(std::string& s, std::string_view sep) {
    if (sep == " ") {
        size_t a = s.find_first_not_of(' ');
        if (a == npos) {
            s.clear();
        } else {
            size_t e = s.find_last_not_of(' ');
            s = s.substr(a, e - a + 1);
        }
    }
    if (s.empty()) return std::string();
    size_t p = s.find(sep);
    size_t c = s.find('\r');
    if (c != npos && (p == npos || c < p)) p = c;
    std::string t;
    if (p != npos) {
        t = s.substr(0, p);
        s.erase(0, std::min(s.size(), p + sep.size()));
    } else {
        t.swap(s);
        s.clear();
    }
    if (!s.empty() && s[0] == '\n') s.erase(0, 1);
    return t;
}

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

// 1-based position of f in s from position start, 0 when absent.
long instr(long start, const std::string& s, const std::string& f) {
    if (start < 1 || static_cast<size_t>(start - 1) > s.size()) return 0;
    size_t p = s.find(f, static_cast<size_t>(start - 1));
    return p == npos ? 0 : static_cast<long>(p) + 1;
}

constexpr long kNoSlash = 1000000000L;

std::string next_element_plain(std::string& xml, bool flag) {
    take_token(xml, "<");
    size_t gt = xml.find('>');
    size_t bl = xml.find(' ');
    std::string name = take_token(xml, (bl != npos && gt != npos && bl < gt) ? " " : ">");
    std::string close = "</" + name + ">";
    std::string open = "<" + name + ">";
    long c = instr(1, xml, close);
    long s = flag ? instr(1, xml, "/>") : kNoSlash;
    std::string m = ((c >= 1 && c <= s) || s == 0) ? close : std::string("/>");
    long p = 1;
    for (;;) {
        long o = instr(p, xml, open);
        p = instr(p, xml, m);
        if (o == 0 || o > p) break;
        ++p;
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
        take_token(w, open);
        r = take_token(w, "</" + t + ">");
    } else {
        take_token(w, t + "=\"");
        r = take_token(w, " ");
    }
    if (flag) xml = std::move(w);
    return r;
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
        std::string open = "<" + name + ">";
        long c = rel(x.find(close, base));
        long s = flag ? rel(x.find("/>", base)) : kNoSlash;
        std::string m = ((c >= 1 && c <= s) || s == 0) ? close : std::string("/>");
        long p = 1;
        for (;;) {
            long o = rel(x.find(open, base + static_cast<size_t>(p) - 1));
            p = rel(x.find(m, base + static_cast<size_t>(p) - 1));
            if (o == 0 || o > p) break;
            ++p;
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
