#include "app/helpers.h"

#include <utility>
#include <vector>

#include <cmath>
#include <ctime>
#include <exception>

#include "app/state.h"
#include "app/times.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace app {

using platform::InStr;
using platform::InStrRev;
using platform::Left;
using platform::Mid;

// ---------------------------------------------------------------------------------------
// List texts

std::string get_token(std::string& s, std::string_view sep) {
    // A blank separator trims first, so runs of blanks never give empty tokens.
    if (sep == " ") s = platform::Trim(s);
    if (s.empty()) return std::string();

    long p = InStr(s, sep);
    // A carriage return before the separator ends the token as well, so that lines
    // ending in CR LF can be taken apart with any separator.
    long c = InStr(s, "\r");
    if (c > 0 && (p == 0 || c < p)) p = c;

    std::string token;
    if (p > 0) {
        token = Left(s, p - 1);
        s = Mid(s, p + static_cast<long>(sep.size()));
    } else {
        token = std::move(s);
        s.clear();
    }
    if (!s.empty() && s.front() == '\n') s.erase(0, 1);
    return token;
}

int32_t token_count(const std::string& s, std::string_view sep) {
    std::string rest = s;
    if (sep == " ") rest = platform::Trim(rest);
    int32_t n = 0;
    while (!rest.empty()) {
        size_t before = rest.size();
        get_token(rest, sep);
        // An empty separator takes nothing off; stop instead of looping for ever.
        if (rest.size() >= before) break;
        ++n;
    }
    return n;
}

std::string get_token_n(const std::string& s, std::string_view sep, int32_t n) {
    if (n < 1) return std::string();
    std::string rest = s;
    std::string token;
    for (int32_t i = 1; i <= n; ++i) {
        if (sep == " ") rest = platform::Trim(rest);
        if (rest.empty()) return std::string();
        token = get_token(rest, sep);
    }
    return token;
}

std::string dollar_list_reverse(const std::string& s) {
    // Each item ends in "$"; a last item without one is taken as if it had it. The items are
    // found first and then joined from the last, so that a long list costs its length once.
    std::vector<std::pair<size_t, size_t>> items;
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find('$', start);
        if (end == std::string::npos) end = s.size();
        items.emplace_back(start, end - start);
        start = end + 1;
    }
    std::string out;
    out.reserve(s.size() + 1);
    for (auto it = items.rbegin(); it != items.rend(); ++it) out.append(s, it->first, it->second).push_back('$');
    return out;
}

namespace {

// Upper-case copy without every character whose code is below that of "0".
std::string alnum_key(std::string_view s) {
    std::string k;
    k.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= '0') k.push_back(static_cast<char>(platform::ucase_char(c)));
    }
    return k;
}

} // namespace

bool str_equal_alnum(std::string_view a, std::string_view b) {
    return alnum_key(a) == alnum_key(b);
}

std::string pad_left(std::string_view v, int width, std::string_view fill) {
    std::string text(v);
    if (fill.empty() || width <= 0 || static_cast<long>(text.size()) >= width) return text;
    return std::string(static_cast<size_t>(width) - text.size(), fill.front()) + text;
}

std::string comma_to_point(std::string s) {
    size_t p = s.find(',');
    if (p != std::string::npos) s[p] = '.';
    return s;
}

// ---------------------------------------------------------------------------------------
// Number texts

std::string format_dec(float v, int limit) {
    return platform::Format(v, v >= static_cast<float>(limit) ? "0 " : "0.0 ");
}

std::string format_sig3(float v, bool sample) {
    // x only chooses the pattern; a sample value stands for the unit's usual magnitude.
    double x = v;
    if (sample) x = state().einheit_dist > 2 ? 1001.0 : 1.0;

    const char* pattern = "0";
    if (x < 1) {
        pattern = "0.000";
    } else if (x < 10) {
        pattern = "0.00";
    } else if (x < 100) {
        pattern = "0.0";
    } else if (x < 1000) {
        pattern = "0";
    } else {
        // Keep three significant digits.
        double e = std::floor(std::log(x) / std::log(10.0));
        double m = std::pow(10.0, e) / 100.0;
        v = static_cast<float>(platform::round_half_even(v / m) * m);
    }
    return platform::Format(v, pattern);
}

std::string scale_text(int32_t n) {
    std::string s = "1 : " + std::to_string(n);
    const size_t len = s.size();
    // "1 : " and four or more digits: a blank before the last three digits.
    if (len > 7) s.insert(s.size() - 3, " ");
    // Seven or more digits: another blank before the last six digits (seven characters now).
    if (len > 10) s.insert(s.size() - 7, " ");
    return s;
}

int32_t scale_parse(const std::string& s) {
    try {
        std::string t = s;
        long p = InStr(t, ":");
        if (p > 0) t = Mid(t, p + 1);
        t = platform::Replace(t, " ", "");
        return platform::CLng(platform::Val(t));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string duration_text(int32_t sec, bool with_sec) {
    int32_t d = sec / 86400; // whole days, toward zero
    platform::Date t = sec / 86400.0;
    if (d != 0)
        return pad_left(d, 2, " ") + "d" +
               platform::FormatDate(t, with_sec ? "hh:mm:ss" : "hh:mm");
    return pad_left(platform::FormatDate(t, with_sec ? "h:mm:ss" : "h:mm"), 8, " ");
}

// ---------------------------------------------------------------------------------------
// Paths

std::string file_ext(std::string_view name) {
    long p = InStrRev(name, ".");
    return p > 0 ? Mid(name, p) : std::string();
}

std::string file_base(std::string_view name) {
    long p = InStrRev(name, ".");
    return p > 0 ? Left(name, p - 1) : std::string(name);
}

std::string file_name(std::string_view path) {
    long p = InStrRev(path, "/");
    return p > 0 ? Mid(path, p + 1) : std::string(path);
}

std::string file_dir(std::string_view path) {
    long p = InStrRev(path, "/");
    std::string d;
    if (p == 1)
        d = "/";
    else if (p > 1)
        d = Left(path, p - 1);
    if (d.empty() || d.front() != '/') {
        // A relative folder: made absolute against the current folder.
        std::string cur = platform::current_folder();
        if (d.empty() || (!cur.empty() && cur.back() == '/'))
            d = cur + d;
        else
            d = cur + "/" + d;
    }
    return d;
}

std::string path_join(std::string_view dir, std::string_view name) {
    if (!name.empty() && name.front() == '/') return std::string(name);
    std::string out(dir);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

// ---------------------------------------------------------------------------------------
// Files

bool datei_existiert(const std::string& name) {
    try {
        std::string n = platform::Trim(name);
        if (n.empty()) return false;
        // Only a plain file of exactly that name: no wildcards, no hidden files, no folders.
        if (n.find_first_of("*?") != std::string::npos) return false;
        std::string base = file_name(n);
        if (base.empty() || platform::is_hidden_name(base)) return false;
        return platform::file_exists(n);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// One folder of f_listdir; subfolders first collected, then searched depth first.
int32_t listdir_folder(const std::string& dir, const std::string& ext, int flags) {
    AppState& st = state();
    std::vector<std::string> subfolders;
    try {
        for (const platform::DirEntry& e : platform::list_dir(dir)) {
            // Hidden entries are not listed; links to folders are not followed, so that a
            // link loop on an outside medium cannot trap the search.
            if (e.hidden) continue;
            std::string full = path_join(dir, e.name);
            if (e.is_dir) {
                if (!e.is_symlink) subfolders.push_back(full);
            } else if (e.is_file && platform::LCase(file_ext(full)) == ext) {
                st.dir_liste.push_back(full);
                st.dir_anz = static_cast<int32_t>(st.dir_liste.size()) - 1;
            }
        }
    } catch (const std::exception& ex) {
        // An unreadable folder is reported and left out; the search goes on.
        platform::report_error(ex, "f_listdir; file = " + dir);
        subfolders.clear();
    }
    const auto found = static_cast<int32_t>(subfolders.size());
    if (flags & 2)
        for (const std::string& sub : subfolders) listdir_folder(sub, ext, flags);
    return found;
}

} // namespace

int32_t f_listdir(const std::string& dir, std::string& ext, int flags, bool cont) {
    AppState& st = state();
    if (!cont) {
        st.dir_liste.clear();
        st.dir_anz = -1;
    }
    ext = platform::LCase(ext);
    int32_t subfolders = listdir_folder(dir, ext, flags);
    if (flags & 1) return subfolders;
    return st.dir_anz + 1;
}

std::string file_backup(const std::string& name) {
    const std::string ext = platform::LCase(file_ext(name));
    return ext == ".wp" || ext == ".t" ? name + "b" : std::string();
}

int datei_zeit(const std::string& file, int32_t t) {
    try {
        if (!platform::file_exists(file)) return 0;
        // 00:00 local time of t's local date, converted to UTC by the system's time zone.
        platform::Date local = time_to_local(t);
        std::tm tm{};
        tm.tm_year = platform::Year(local) - 1900;
        tm.tm_mon = platform::Month(local) - 1;
        tm.tm_mday = platform::Day(local);
        tm.tm_isdst = -1;
        std::time_t utc = std::mktime(&tm);
        if (utc == static_cast<std::time_t>(-1)) return 0;
        auto now = platform::file_mtime(file);
        if (!now) return 0;
        const double wanted = static_cast<double>(utc);
        if (*now == wanted) return 0;
        return platform::set_file_mtime(file, wanted) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace app
