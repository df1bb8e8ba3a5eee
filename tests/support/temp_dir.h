#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file with the given bytes (name relative to the folder); returns its path.
    std::string write(const std::string& name, const std::string& data) const;
    std::string read(const std::string& name) const;
    // How many files and folders the folder holds (not counting deeper levels).
    long entries() const;

private:
    std::string path_;
};

// Makes the given folder current for the lifetime of the object.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& dir);
    ~CurrentFolderScope();

private:
    std::string previous_;
};

// Lowers the process's file size limit for its lifetime, so that a write beyond it fails as
// on a full disk (the signal the system would send is ignored meanwhile). ok(): it took effect.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    unsigned long old_cur_ = 0;
    void (*old_handler_)(int) = nullptr;
};

} // namespace testsupport
