#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/error.h"
#include "platform/text.h"

namespace platform {

namespace {

// Paths inside the program are Windows-1252; the file system speaks UTF-8.
std::string os(const std::string& path) { return utf8_from_cp1252(path); }

// The system's reason for the last failure, as a program text.
std::string reason(int err) { return cp1252_from_utf8(std::strerror(err)); }

bool stat_os(const std::string& os_path, struct stat& st) { return ::stat(os_path.c_str(), &st) == 0; }

// The folder part of a UTF-8 path ("." for a bare name).
std::string os_dirname(const std::string& p) {
    size_t s = p.rfind('/');
    if (s == std::string::npos) return ".";
    if (s == 0) return "/";
    return p.substr(0, s);
}

std::string os_basename(const std::string& p) {
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

bool write_all(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A file opened for reading, -1 when it cannot be opened or is a folder; st gets its status.
int open_for_reading(const std::string& os_path, struct stat& st) {
    const int fd = ::open(os_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

bool read_all_os(const std::string& os_path, std::string& data) {
    struct stat st {};
    const int fd = open_for_reading(os_path, st);
    if (fd < 0) return false;
    std::string out;
    if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            errno = e;
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    data = std::move(out);
    return true;
}

// The mode a newly created file gets (0666 less the process's umask). The umask is read
// from /proc, so that it is never changed, not even for a moment, under other threads.
mode_t new_file_mode() {
    std::string status;
    if (read_all_os("/proc/self/status", status)) {
        size_t p = status.find("\nUmask:");
        if (p != std::string::npos) {
            mode_t mask = static_cast<mode_t>(std::strtoul(status.c_str() + p + 7, nullptr, 8));
            return 0666 & ~mask;
        }
    }
    mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether the user may write an existing file: its own rights must allow a write by someone
// (a file without any write right, mode 444, is refused to every user, as the user would
// expect, also to the system's administrator whom the system itself would let write it), and
// the system must allow this user to write it.
bool may_write(const std::string& os_path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return false;
    return ::faccessat(AT_FDCWD, os_path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A new name beside path for a temporary file: the folder, "." and the name, a tag and six
// characters that make it unique; the file is created (fd open) as mkstemp does.
int temp_beside(const std::string& os_path, std::string& tmp) {
    std::string base = os_basename(os_path);
    if (base.size() > 200) base.resize(200);
    tmp = os_dirname(os_path) + "/." + base + ".tmp-XXXXXX";
    return ::mkstemp(tmp.data());
}

// Puts the file os_old (status st) at os_backup as well, replacing what stood there, while it
// keeps its own name: a second name for the same file where the medium has them, else a copy
// with the old file's rights and last-write time. False (errno set, nothing changed) when
// that fails.
bool keep_as_backup(const std::string& os_old, const struct stat& st, const std::string& os_backup) {
    std::string tmp;
    int fd = temp_beside(os_backup, tmp);
    if (fd < 0) return false;
    ::close(fd);
    bool done = false;
    if (::unlink(tmp.c_str()) == 0 && ::link(os_old.c_str(), tmp.c_str()) == 0) {
        done = true;
    } else {
        // A medium without second names (FAT): a copy.
        std::string data;
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            done = read_all_os(os_old, data) && write_all(fd, data) && ::fchmod(fd, st.st_mode & 07777) == 0;
            if (done) {
                const struct timespec times[2] = {st.st_atim, st.st_mtim};
                (void)::futimens(fd, times);
                done = ::fsync(fd) == 0;
            }
            if (::close(fd) != 0) done = false;
        }
    }
    if (done && ::rename(tmp.c_str(), os_backup.c_str()) == 0) return true;
    const int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    return false;
}

} // namespace

// The temporary file beside the target that a write goes to until it is renamed over it.
struct AtomicWriter::Impl {
    std::string os_target;
    std::string os_backup; // where the replaced file goes; "" when it is not kept
    std::string dir;
    std::string tmp;
    int fd = -1;
    bool ok = false;
    bool exists = false;
    struct stat st {};
    int err = 0;

    void open(const std::string& os_target_in) {
        // A link is replaced through its target, so that the link itself stays.
        os_target = os_target_in;
        struct stat lst {};
        if (::lstat(os_target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            char resolved[PATH_MAX];
            if (::realpath(os_target.c_str(), resolved)) os_target = resolved;
        }
        exists = ::stat(os_target.c_str(), &st) == 0;
        if (exists && !S_ISREG(st.st_mode)) {
            err = EISDIR;
            return;
        }
        // A file the user may not write is not replaced, although the folder would let a new
        // file take its name.
        if (exists && !may_write(os_target, st)) {
            err = EACCES;
            return;
        }
        if (!os_backup.empty()) {
            struct stat bst {};
            if (::stat(os_backup.c_str(), &bst) == 0 && (!S_ISREG(bst.st_mode) || !may_write(os_backup, bst))) {
                err = S_ISREG(bst.st_mode) ? EACCES : EISDIR;
                return;
            }
        }
        dir = os_dirname(os_target);
        fd = temp_beside(os_target, tmp);
        if (fd < 0) {
            err = errno;
            return;
        }
        ok = true;
    }

    void fail() {
        if (ok) err = errno;
        ok = false;
    }

    // Closes and removes the temporary file when it is still there.
    void discard() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
            ::unlink(tmp.c_str());
        }
    }

    bool commit() {
        if (!ok) {
            discard();
            errno = err;
            return false;
        }
        // Keep the old file's rights; a new file gets the usual ones.
        if (::fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode()) != 0) fail();
        // The owner stays too where the process may set it (it may not as a normal user).
        if (ok && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
            (void)!::fchown(fd, st.st_uid, st.st_gid);
        if (ok && ::fsync(fd) != 0) fail();
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) fail();
        // The old file becomes the backup only now that the new one is complete; until the
        // new one takes the name, the old one keeps it.
        if (ok && exists && !os_backup.empty() && !keep_as_backup(os_target, st, os_backup)) fail();
        if (ok && ::rename(tmp.c_str(), os_target.c_str()) != 0) fail();
        if (!ok) {
            ::unlink(tmp.c_str());
            errno = err;
            return false;
        }
        // Make the rename itself durable.
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        return true;
    }
};

AtomicWriter::AtomicWriter(const std::string& path, const std::string& backup) : impl_(std::make_unique<Impl>()) {
    if (path.empty()) {
        impl_->err = ENOENT;
        return;
    }
    if (!backup.empty()) impl_->os_backup = os(backup);
    impl_->open(os(path));
}

AtomicWriter::~AtomicWriter() {
    if (impl_) impl_->discard();
}

bool AtomicWriter::ok() const { return impl_ && impl_->ok; }

void AtomicWriter::write(std::string_view data) {
    if (!impl_ || !impl_->ok) return;
    if (!write_all(impl_->fd, data)) impl_->fail();
}

bool AtomicWriter::commit() {
    if (!impl_) return false;
    const bool done = impl_->commit();
    impl_.reset();
    return done;
}

namespace {

bool write_atomic_os(const std::string& os_target, const std::string& data, const std::string& os_backup = {}) {
    AtomicWriter::Impl w;
    w.os_backup = os_backup;
    w.open(os_target);
    if (w.ok && !write_all(w.fd, data)) w.fail();
    return w.commit();
}

std::string& program_folder_value() {
    static std::string folder;
    return folder;
}

// mkdir -p with the given mode for every folder it creates.
bool make_folders(const std::string& os_path, mode_t mode) {
    if (os_path.empty()) return false;
    struct stat st {};
    if (::stat(os_path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = os_dirname(os_path);
    if (parent != os_path && parent != "." && parent != "/" && !make_folders(parent, mode)) return false;
    if (::mkdir(os_path.c_str(), mode) == 0) return true;
    return errno == EEXIST && ::stat(os_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A mount table field with its octal escapes (\040 for a blank) decoded.
std::string unescape_mount_field(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        auto oct = [&s](size_t k) { return s[k] >= '0' && s[k] <= '7'; };
        if (s[i] == '\\' && i + 3 < s.size() && oct(i + 1) && oct(i + 2) && oct(i + 3)) {
            out += static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct Mount {
    std::string device;
    std::string point; // UTF-8
};

std::vector<Mount> read_mounts(const std::string& mounts_file) {
    std::vector<Mount> out;
    std::string text;
    if (!read_all_os(mounts_file, text)) return out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t a = line.find(' ');
        if (a == std::string::npos) continue;
        size_t b = line.find(' ', a + 1);
        if (b == std::string::npos) b = line.size();
        out.push_back({unescape_mount_field(line.substr(0, a)), unescape_mount_field(line.substr(a + 1, b - a - 1))});
    }
    return out;
}

// True when mount point p contains path (both absolute, UTF-8).
bool under(const std::string& path, const std::string& p) {
    if (p == "/") return true;
    return path.size() >= p.size() && path.compare(0, p.size(), p) == 0 &&
           (path.size() == p.size() || path[p.size()] == '/');
}

bool read_flag(const std::string& file) {
    std::string v;
    return read_all_os(file, v) && !v.empty() && v[0] == '1';
}

// The block device's "removable" flag; a partition takes its disk's flag.
bool device_removable(const std::string& device, const std::string& sys_class_block) {
    if (device.compare(0, 5, "/dev/") != 0) return false;
    std::string dev = device;
    char resolved[PATH_MAX];
    if (::realpath(dev.c_str(), resolved)) dev = resolved;
    const std::string name = os_basename(dev);
    if (name.empty()) return false;
    std::string node = sys_class_block + "/" + name;
    if (::realpath(node.c_str(), resolved)) node = resolved;
    struct stat st {};
    if (::stat((node + "/removable").c_str(), &st) == 0) return read_flag(node + "/removable");
    return read_flag(os_dirname(node) + "/removable");
}

bool removable_mount(const Mount& m, const std::string& sys_class_block) {
    return under(m.point, "/media") || under(m.point, "/run/media") || device_removable(m.device, sys_class_block);
}

} // namespace

bool file_exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat_os(os(path), st) && S_ISREG(st.st_mode);
}

bool folder_exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat_os(os(path), st) && S_ISDIR(st.st_mode);
}

bool is_hidden_name(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::vector<DirEntry> list_dir(const std::string& dir) {
    const std::string od = os(dir.empty() ? std::string(".") : dir);
    DIR* d = ::opendir(od.c_str());
    if (!d) throw Error(reason(errno) + ": " + dir);
    std::vector<DirEntry> out;
    const int dfd = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        DirEntry de;
        de.name = cp1252_from_utf8(n);
        de.hidden = is_hidden_name(de.name);
        // The entry's type from the listing itself where the file system gives it; a status
        // call only for links and unknown types.
        if (e->d_type == DT_REG || e->d_type == DT_DIR) {
            de.is_dir = e->d_type == DT_DIR;
            de.is_file = e->d_type == DT_REG;
            out.push_back(std::move(de));
            continue;
        }
        struct stat st {};
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode)) {
                de.is_symlink = true;
                // A link to a file counts as that file; a link to a folder is never a
                // folder here, so that recursive walks cannot loop.
                struct stat target {};
                if (::fstatat(dfd, e->d_name, &target, 0) == 0) de.is_file = S_ISREG(target.st_mode);
            } else {
                de.is_dir = S_ISDIR(st.st_mode);
                de.is_file = S_ISREG(st.st_mode);
            }
        }
        out.push_back(std::move(de));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<double> file_mtime(const std::string& path) {
    struct stat st {};
    if (path.empty() || !stat_os(os(path), st)) return std::nullopt;
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

std::optional<FileStatus> file_status(const std::string& path) {
    struct stat st {};
    if (path.empty() || !stat_os(os(path), st)) return std::nullopt;
    return FileStatus{static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9,
                      static_cast<int64_t>(st.st_size)};
}

bool set_file_mtime(const std::string& path, double unix_seconds) {
    if (path.empty() || !std::isfinite(unix_seconds)) return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT; // the access time stays
    double whole = std::floor(unix_seconds);
    times[1].tv_sec = static_cast<time_t>(whole);
    long ns = std::lround((unix_seconds - whole) * 1e9);
    if (ns >= 1000000000L) {
        ns -= 1000000000L;
        times[1].tv_sec += 1;
    }
    times[1].tv_nsec = ns;
    return ::utimensat(AT_FDCWD, os(path).c_str(), times, 0) == 0;
}

void remove_file(const std::string& path) {
    if (::unlink(os(path).c_str()) != 0) throw Error(reason(errno) + ": " + path);
}

void rename_file(const std::string& from, const std::string& to) {
    if (::rename(os(from).c_str(), os(to).c_str()) != 0) throw Error(reason(errno) + ": " + from);
}

bool read_file(const std::string& path, std::string& data) { return !path.empty() && read_all_os(os(path), data); }

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileReader::open(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    failed_ = false;
    at_end_ = false;
    size_ = 0;
    held_ = false;
    whole_.clear();
    pos_ = 0;
    if (path.empty()) return false;
    struct stat st {};
    const int fd = open_for_reading(os(path), st);
    if (fd < 0) return false;
    fd_ = fd;
    if (S_ISREG(st.st_mode)) {
        size_ = static_cast<uint64_t>(st.st_size);
        return true;
    }
    // A pipe cannot be rewound nor measured: its content is taken in at once.
    while (read(whole_, size_t{1} << 20) > 0) {
    }
    ::close(fd_);
    fd_ = -1;
    if (failed_) {
        whole_.clear();
        return false;
    }
    held_ = true;
    at_end_ = false;
    size_ = whole_.size();
    return true;
}

size_t FileReader::read(std::string& buf, size_t n) {
    if (held_) {
        if (at_end_ || n == 0) return 0;
        const size_t got = std::min(n, whole_.size() - pos_);
        buf.append(whole_, pos_, got);
        pos_ += got;
        if (got < n) at_end_ = true;
        return got;
    }
    if (fd_ < 0 || failed_ || at_end_ || n == 0) return 0;
    const size_t old = buf.size();
    buf.resize(old + n);
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd_, buf.data() + old + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            break;
        }
        if (r == 0) {
            at_end_ = true;
            break;
        }
        got += static_cast<size_t>(r);
    }
    buf.resize(old + got);
    return got;
}

bool FileReader::rewind() {
    if (held_) {
        pos_ = 0;
        at_end_ = false;
        return true;
    }
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    failed_ = false;
    at_end_ = false;
    return true;
}

bool file_writable(const std::string& path) {
    const std::string p = os(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return errno == ENOENT;
    return may_write(p, st);
}

bool write_file_atomic(const std::string& path, const std::string& data, const std::string& backup) {
    return !path.empty() && write_atomic_os(os(path), data, backup.empty() ? std::string() : os(backup));
}

std::string current_folder() {
    std::string buf(PATH_MAX, '\0');
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) {
            buf.resize(std::strlen(buf.c_str()));
            return cp1252_from_utf8(buf);
        }
        if (errno != ERANGE) return std::string();
        buf.resize(buf.size() * 2);
    }
}

bool set_current_folder(const std::string& dir) { return !dir.empty() && ::chdir(os(dir).c_str()) == 0; }

const std::string& program_folder() {
    const std::string& f = program_folder_value();
    if (!f.empty()) return f;
    // Not chosen yet: the current folder, without fixing it for later calls.
    static std::string cwd;
    cwd = current_folder();
    return cwd;
}

void set_program_folder(const std::string& dir) { program_folder_value() = dir; }

std::string user_program_folder(const std::string& exe_dir) {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return std::string();
        base = std::string(home) + "/.config";
    }
    const std::string folder = base + "/pelmoro";
    if (!make_folders(folder, 0700)) return std::string();
    // Copy the shipped data files that are missing; the program itself and other
    // executables stay where they are.
    const std::string oexe = os(exe_dir);
    if (DIR* d = ::opendir(oexe.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            const std::string src = oexe + "/" + n;
            const std::string dst = folder + "/" + n;
            struct stat st {};
            if (::lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0111)) continue;
            struct stat dst_st {};
            if (::lstat(dst.c_str(), &dst_st) == 0) continue;
            std::string data;
            if (read_all_os(src, data)) write_atomic_os(dst, data);
        }
        ::closedir(d);
    }
    return cp1252_from_utf8(folder);
}

std::string init_program_folder(const std::string& exe_dir) {
    std::string folder = exe_dir;
    if (::access(os(exe_dir).c_str(), W_OK | X_OK) != 0) {
        std::string user = user_program_folder(exe_dir);
        if (!user.empty()) folder = user;
    }
    set_program_folder(folder);
    return folder;
}

int drive_type_in(const std::string& path, const std::string& mounts_file, const std::string& sys_class_block) {
    if (path.empty()) return 1;
    char resolved[PATH_MAX];
    if (!::realpath(os(path).c_str(), resolved)) return 1;
    const std::string p = resolved;
    const Mount* best = nullptr;
    std::vector<Mount> mounts = read_mounts(mounts_file);
    // The last mount over the deepest mount point is the one in effect.
    for (const Mount& m : mounts)
        if (under(p, m.point) && (!best || m.point.size() >= best->point.size())) best = &m;
    if (!best) return 3;
    return removable_mount(*best, sys_class_block) ? 2 : 3;
}

int drive_type(const std::string& path) { return drive_type_in(path, "/proc/self/mounts", "/sys/class/block"); }

std::vector<std::string> mount_points_in(const std::string& mounts_file, const std::string& sys_class_block) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& os_point) {
        std::string p = cp1252_from_utf8(os_point);
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    add("/");
    const char* home = std::getenv("HOME");
    struct stat st {};
    if (home && home[0] == '/' && ::stat(home, &st) == 0 && S_ISDIR(st.st_mode)) add(home);
    for (const Mount& m : read_mounts(mounts_file))
        if (!m.point.empty() && m.point[0] == '/' && removable_mount(m, sys_class_block)) add(m.point);
    return out;
}

namespace {
std::optional<std::vector<std::string>>& drives_override() {
    static std::optional<std::vector<std::string>> d;
    return d;
}
} // namespace

void set_removable_drives(std::optional<std::vector<std::string>> drives) {
    drives_override() = std::move(drives);
}

std::vector<std::string> removable_drives() {
    std::vector<std::string> out;
    if (drives_override()) {
        out = *drives_override();
    } else {
        for (const std::string& p : mount_points())
            if (drive_type(p) == 2) out.push_back(p);
        std::sort(out.begin(), out.end());
    }
    if (out.size() > 23) out.resize(23);
    return out;
}

std::vector<std::string> mount_points() { return mount_points_in("/proc/self/mounts", "/sys/class/block"); }

std::optional<std::string> find_name_nocase(const std::string& dir, const std::string& name) {
    if (name.empty()) return std::nullopt;
    DIR* d = ::opendir(os(dir.empty() ? std::string(".") : dir).c_str());
    if (!d) return std::nullopt;
    const std::string want = UCase(name);
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        const std::string n = cp1252_from_utf8(e->d_name);
        if (n == "." || n == "..") continue;
        if (n == name) {
            found = n; // an exact match wins over one that differs in case
            break;
        }
        if (!found && UCase(n) == want) found = n;
    }
    ::closedir(d);
    return found;
}

std::string pfad_nocase(const std::string& dir, const std::string& name) {
    const std::optional<std::string> n = find_name_nocase(dir, name);
    return dir + "/" + (n ? *n : name);
}

} // namespace platform
