/*
 * Writes a text log to a file through one process-wide state, and builds the line that opens it.
 * log_schalter asks the user, may remove an old file, has log_oeffnen open the path and only then
 * sets the flag that trace_write and trace_log go by. The opening line joins date, time, version
 * and system text in fixed columns; the system text comes from the os-release file and uname,
 * turned into code page 1252.
 */
#include "app/tracelog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "app/helpers.h"
#include "app/restxt.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace app {

namespace {

// fd can be open while on is false, after log_oeffnen alone; trace_write then writes nothing.
struct LogState {
    int fd = -1;
    bool on = false;
    unsigned long long geschrieben = 0;
};

LogState& log_state() {
    static LogState s;
    return s;
}

constexpr size_t zone_breite = 14;

// A value of an os-release line, without its surrounding quotes.
std::string release_value(const std::string& line, const std::string& key) {
    // The "=" is part of the comparison at the start of the line, so NAME matches neither
    // PRETTY_NAME nor a longer key.
    if (line.compare(0, key.size() + 1, key + "=") != 0) return std::string();
    std::string v = line.substr(key.size() + 1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return platform::cp1252_from_utf8(v);
}

} // namespace

bool trace_log() {
    return log_state().on;
}

unsigned long long trace_stand() {
    return log_state().geschrieben;
}

void trace_write(const std::string& text) {
    LogState& s = log_state();
    if (!s.on || s.fd < 0) return;
    // Counted before the write, so a text that fails still changes trace_stand.
    ++s.geschrieben;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(s.fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return; // a full disk must not stop the receiver job that writes the trace
        }
        // write may take only part of the text; the loop goes on with the rest.
        p += n;
        left -= static_cast<size_t>(n);
    }
}

std::string log_datei() { return path_join(platform::program_folder(), "pelmoro.log"); }

bool log_oeffnen(const std::string& path) {
    LogState& s = log_state();
    // An open log stays as it is, whatever path is passed.
    if (s.fd >= 0) return true;
    // A log the user may not write (mode 444) is not written, also where the administrator
    // could write it, as no other file is.
    if (!platform::file_writable(path)) return false;
    const std::string os_path = platform::utf8_from_cp1252(path);
    int fd = ::open(os_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st {};
    // The open descriptor is tested, not the path, so the answer is about the very file that will
    // be written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    s.fd = fd;
    return true;
}

void log_schliessen_fuer_tests() {
    LogState& s = log_state();
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.on = false;
}

void print_zone(std::string& line, const std::string& item) {
    if (!line.empty()) {
        // The 10 characters of "***** open" go to 14 with four blanks. A line of exactly 14 goes
        // on to 28, so at least one blank stands between items.
        size_t next = (line.size() / zone_breite + 1) * zone_breite;
        line.append(next - line.size(), ' ');
    }
    line += item;
}

std::string version_druck() {
    return " " + std::to_string(res_version) + " .2";
}

std::string log_kopfzeile(const std::string& datum, const std::string& zeit,
                          const std::string& os_text) {
    std::string line = "***** open";
    print_zone(line, datum);
    print_zone(line, zeit);
    print_zone(line, version_druck());
    print_zone(line, os_text);
    return line;
}

void log_schalter() {
    LogState& s = log_state();
    if (s.on) return;
    if (platform::MsgBox(res_txt(50), platform::vbOKCancel) != platform::vbOK) return;

    const std::string path = log_datei();
    if (auto mtime = platform::file_mtime(path)) {
        const double now = static_cast<double>(std::time(nullptr));
        if (*mtime < now - 86400) {
            if (platform::MsgBox(res_txt(51), platform::vbOKCancel) == platform::vbOK) {
                try {
                    platform::remove_file(path);
                } catch (const std::exception&) {
                    // kept: the log is appended to
                }
            }
        }
    }
    if (!log_oeffnen(path)) {
        platform::MsgBox(res_txt(52, path), platform::vbExclamation);
        return;
    }
    // Set before the first trace_write, which would otherwise drop the opening line.
    s.on = true;
    const platform::Date now = platform::NowLocal();
    trace_write("\r\n" +
                log_kopfzeile(platform::short_date_text(now), platform::long_time_text(now),
                              os_version_text()) +
                "\r\n");
}

void os_version_get(OsVersion& v, const std::string& os_release_file) {
    v = OsVersion{};
    std::vector<std::string> lines;
    if (platform::read_lines(os_release_file, lines)) {
        for (const std::string& l : lines) {
            if (std::string s = release_value(l, "NAME"); !s.empty()) v.name = s;
            if (std::string s = release_value(l, "VERSION_ID"); !s.empty()) v.version = s;
            if (std::string s = release_value(l, "VERSION_CODENAME"); !s.empty()) v.sp = s;
        }
    }
    struct utsname u {};
    if (::uname(&u) == 0) {
        v.build = platform::cp1252_from_utf8(u.release);
        // The kernel's system name stands in when the file gave none.
        if (v.name.empty()) v.name = platform::cp1252_from_utf8(u.sysname);
    }
}

std::string os_version_text(const OsVersion& v) {
    // Empty fields keep their separators: with only name and build it reads "Linux  build 6.1.0
    // ()".
    return v.name + " " + v.version + " build " + v.build + " (" + v.sp + ")";
}

std::string os_version_text() {
    OsVersion v;
    os_version_get(v);
    return os_version_text(v);
}

} // namespace app
