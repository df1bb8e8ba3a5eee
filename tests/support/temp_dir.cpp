/*
 * Gives a test a folder of its own, another current directory or a lower file size limit for as
 * long as an object lives. The scopes for the directory and the limit save the old value when made
 * and put it back when destroyed, so nested ones must end in reverse order. Both settings belong
 * to the whole process, so other threads feel them too.
 */
#include "support/temp_dir.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp() replaces the six X in place, so it needs a writable buffer; afterwards tmpl holds
    // the name of the folder made.
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelmoro-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything removable again (tests may take rights away).
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The rights are added before increment() descends, so a folder that a test locked can be
        // entered.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& data) const {
    std::string p = file(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream out(p, std::ios::binary);
    out << data;
    return p;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

CurrentFolderScope::CurrentFolderScope(const std::string& dir) {
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

CurrentFolderScope::~CurrentFolderScope() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

long TempDir::entries() const {
    return static_cast<long>(std::distance(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()));
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    // Ignored before the limit drops, since the signal's default action ends the process; the
    // destructor undoes both in reverse order.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim {};
    if (getrlimit(RLIMIT_FSIZE, &lim) != 0) return;
    old_cur_ = lim.rlim_cur;
    // Only the soft limit changes: a lowered hard limit could not be raised again without
    // privileges.
    lim.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (ok_) {
        rlimit lim {};
        getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = old_cur_;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    std::signal(SIGXFSZ, old_handler_);
}

} // namespace testsupport
