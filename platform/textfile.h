#pragma once
// Text files of 8-bit lines. Readers end a line at CR LF, CR or a lone LF; writers write CR LF.
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const std::string& path) { open(path); }
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const std::string& path); // false when the file cannot be opened for reading
    bool is_open() const { return f_ != nullptr; }
    // Reads the next line without its end; false at the end of the file. A last line
    // without a line end is still returned.
    bool read_line(std::string& line);
    bool eof();
    void close();

private:
    std::FILE* f_ = nullptr;
};

// All lines of a file; false when it cannot be read.
bool read_lines(const std::string& path, std::vector<std::string>& lines);

// Collects text in memory and writes it to its file atomically on commit().
class LineWriter {
public:
    explicit LineWriter(std::string path, bool append = false);
    void write_line(const std::string& line) { text_ += line; text_ += "\r\n"; }
    void write(const std::string& text) { text_ += text; }
    // Writes the file (appending to the old content when opened for appending);
    // false on failure, the old file then unchanged.
    bool commit();
    const std::string& text() const { return text_; }

private:
    std::string path_;
    bool append_;
    std::string text_;
};

} // namespace platform
