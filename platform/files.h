#pragma once
// Files and folders: existence, listing, times, atomic replacement, the program's folder.
// Paths are 8-bit texts with "/" as separator.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool file_exists(const std::string& path);      // a regular file (symbolic links followed)
bool folder_exists(const std::string& path);
bool is_hidden_name(const std::string& name);   // a name starting with "." counts as hidden

struct DirEntry {
    std::string name;   // the entry's name alone
    bool is_dir = false;
    bool is_file = false;
    bool is_symlink = false;
    bool hidden = false;
};
// The entries of a folder except "." and "..", sorted by name. Throws platform::Error
// naming the folder when it cannot be read.
std::vector<DirEntry> list_dir(const std::string& dir);

// Last-write time in seconds since 1970-01-01 UTC (with fractions); nullopt when missing.
std::optional<double> file_mtime(const std::string& path);
// Last-write time (as file_mtime) and size in bytes of an existing file or folder, from one
// status call; nullopt when missing.
struct FileStatus {
    double mtime = 0;
    int64_t size = 0;
};
std::optional<FileStatus> file_status(const std::string& path);
bool set_file_mtime(const std::string& path, double unix_seconds);

// Throw platform::Error with the system's reason on failure.
// rename_file replaces an existing file of the new name, as POSIX rename does.
void remove_file(const std::string& path);
void rename_file(const std::string& from, const std::string& to);

// Reads a whole file; false when it cannot be read.
bool read_file(const std::string& path, std::string& data);
// Whether the file path names may be replaced or written by this user, by the rule every
// writer keeps: true when it does not exist; false when its own mode gives no write right to
// anyone (such as 444; also for the administrator, whom the system would let write it) or
// the system does not let this user write it.
bool file_writable(const std::string& path);
// Writes data to a temporary file in the same folder and renames it over path only after
// the write succeeded; false (and path unchanged) on failure. An existing file that the user
// may not write (no write right in its own mode, such as 444, even for the administrator, or
// none for this user) is not replaced: false. With a backup name, the file that is replaced
// stays as that backup (replacing an older one there), but only once the new file is
// complete: path keeps its old file under its name until the new one takes it, and a failed
// write changes neither file. A backup the user may not write fails the write as well.
bool write_file_atomic(const std::string& path, const std::string& data, const std::string& backup = {});

// The same for a file written in pieces: the pieces go to a temporary file in the target's
// folder as they come, and commit() renames it over path only when every write succeeded.
// Without a successful commit (a failed write, an exception, no commit at all) the temporary
// file is removed and path stays as it was. The rights and the backup are those of
// write_file_atomic.
class AtomicWriter {
public:
    explicit AtomicWriter(const std::string& path, const std::string& backup = {});
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    void write(std::string_view data);   // ignored after a failure
    bool ok() const;                     // the temporary file is open and every write went in
    bool commit();                       // false (and path unchanged) on failure; once

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A file read from its front to its end in pieces, for readers of large files that should
// not hold all of it at once. A folder or a missing file cannot be opened. What is not a
// plain file (a named pipe) is read whole when opened, so that it can be read again as well.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool open(const std::string& path);   // false when the file cannot be read
    // Appends up to n more bytes to buf; the number appended, 0 at the end and after an error.
    size_t read(std::string& buf, size_t n);
    bool failed() const { return failed_; } // a read went wrong
    bool at_end() const { return at_end_; } // the last read reached the end of the file
    bool rewind();                          // back to the start for another pass
    uint64_t size() const { return size_; } // the size when opened

private:
    int fd_ = -1;
    bool held_ = false;     // the content was read whole into whole_
    std::string whole_;
    size_t pos_ = 0;        // next byte of whole_ to hand out
    bool failed_ = false;
    bool at_end_ = false;
    uint64_t size_ = 0;
};

std::string current_folder();
bool set_current_folder(const std::string& dir);

// The program's folder: where pelmoro.ini, Datum.ini, the language file and the log live.
// The folder of the executable when it is writable, otherwise $XDG_CONFIG_HOME/pelmoro
// (default ~/.config/pelmoro), filled with the shipped files of the executable's folder on
// first use. Set by the start-up (init_program_folder) and by tests.
const std::string& program_folder();
void set_program_folder(const std::string& dir);
// exe_dir: the folder of the executable. Returns the chosen folder.
std::string init_program_folder(const std::string& exe_dir);
// The per-user folder ($XDG_CONFIG_HOME/pelmoro or ~/.config/pelmoro), created with mode 0700
// and given copies of the regular, non-executable files of exe_dir that it lacks; "" when it
// cannot be created. Used by init_program_folder when exe_dir is not writable.
std::string user_program_folder(const std::string& exe_dir);

// Removable or fixed medium, from the mount table: 2 removable, 3 fixed, 1 unknown path.
int drive_type(const std::string& path);
// Mount points of the mounted file systems worth offering to the user: the root, the home
// folder and the mounted removable media.
std::vector<std::string> mount_points();
// The same, reading the given mount table (format of /proc/self/mounts) and block device
// folder (layout of /sys/class/block) instead of the system's.
int drive_type_in(const std::string& path, const std::string& mounts_file, const std::string& sys_class_block);
std::vector<std::string> mount_points_in(const std::string& mounts_file, const std::string& sys_class_block);

// The mounted removable media in the order the receiver code gives them drive letters from
// D on: their mount points, sorted, at most 23. Tests replace the list with
// set_removable_drives (nullopt: back to the mount table).
std::vector<std::string> removable_drives();
void set_removable_drives(std::optional<std::vector<std::string>> drives);

// A name lookup without regard to letter case in dir: the existing entry's name, or nullopt.
std::optional<std::string> find_name_nocase(const std::string& dir, const std::string& name);
// The path of name in dir, spelt as the entry that find_name_nocase finds, else as given.
std::string pfad_nocase(const std::string& dir, const std::string& name);

} // namespace platform
