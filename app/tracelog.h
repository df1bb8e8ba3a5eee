#pragma once
// The communication log pelmoro.log in the program's folder: switched on at most once per
// run (from the about box's picture), then open until the program ends; every trace writer
// tests trace_log before writing. Also the system version text of its opening line.
#include <string>

namespace app {

// True while the log is open; set only by log_schalter after the file was opened.
bool trace_log();
// Appends text to the open log (nothing when it is off); the caller adds line ends.
void trace_write(const std::string& text);
// The number of texts written to the log so far: a writer that finds it unchanged since its
// own last write knows that nothing else came in between.
unsigned long long trace_stand();

// Path of the log: pelmoro.log in the program's folder.
std::string log_datei();
// Opens the log for appending (created with mode 0600 when missing; a symbolic link or
// anything but a plain file is refused). False when it cannot be opened; the log stays off.
bool log_oeffnen(const std::string& path);
// Closes the log (tests only: the program keeps it open until it ends).
void log_schliessen_fuer_tests();

// The log switch: asks text 50, offers to delete a log older than a day (text 51), opens the
// log and writes an empty line and the opening line. When the file cannot be opened the user
// is told (text 52) and the log stays off. Does nothing while the log is on.
void log_schalter();

// The opening line without its line end: "***** open", the date, the time, the version and
// the system version text, each item at the start of the next 14-character print zone.
std::string log_kopfzeile(const std::string& datum, const std::string& zeit,
                          const std::string& os_text);
// Appends item to line at the start of the next print zone (14 characters wide).
void print_zone(std::string& line, const std::string& item);

// The program's version as the log writes it: the major version as a printed number
// (a blank, 301, a blank) followed by ".2".
std::string version_druck();

// The system version, from the operating system's release file and the kernel.
struct OsVersion {
    int platform_id = 0;   // always 0 here
    std::string name;      // e.g. "Debian GNU/Linux"
    std::string version;   // e.g. "12"
    std::string sp;        // the release's code name, e.g. "bookworm"
    std::string build;     // the kernel release, e.g. "6.1.0-18-amd64"
};
// Fills the record from an os-release file (name, version, code name) and the kernel
// release; fields it cannot find stay empty.
void os_version_get(OsVersion& v, const std::string& os_release_file = "/etc/os-release");
// name + " " + version + " build " + build + " (" + sp + ")".
std::string os_version_text(const OsVersion& v);
std::string os_version_text();

} // namespace app
