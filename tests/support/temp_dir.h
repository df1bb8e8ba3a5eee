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

} // namespace testsupport
