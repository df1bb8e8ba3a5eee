#include "platform/textfile.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path) {
    close();
    if (path.empty()) return false;
    std::FILE* f = std::fopen(utf8_from_cp1252(path).c_str(), "rb");
    if (!f) return false;
    // A folder opens on Linux but cannot be read: refuse it here.
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    f_ = f;
    return true;
}

bool LineReader::read_line(std::string& line) {
    line.clear();
    if (!f_) return false;
    bool any = false;
    for (;;) {
        int c = getc_unlocked(f_);
        if (c == EOF) return any;
        any = true;
        if (c == '\n') return true;
        if (c == '\r') {
            int next = getc_unlocked(f_);
            if (next != '\n' && next != EOF) ungetc(next, f_);
            return true;
        }
        line += static_cast<char>(c);
    }
}

bool LineReader::eof() {
    if (!f_) return true;
    int c = getc_unlocked(f_);
    if (c == EOF) return true;
    ungetc(c, f_);
    return false;
}

void LineReader::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
}

bool read_lines(const std::string& path, std::vector<std::string>& lines) {
    // Read in one piece so that a read error is not mistaken for the end of the file.
    std::string data;
    if (!read_file(path, data)) return false;
    lines.clear();
    size_t start = 0;
    const size_t n = data.size();
    while (start < n) {
        size_t end = data.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(data.substr(start));
            break;
        }
        lines.push_back(data.substr(start, end - start));
        start = end + 1;
        if (data[end] == '\r' && start < n && data[start] == '\n') ++start;
    }
    return true;
}

LineWriter::LineWriter(std::string path, bool append) : path_(std::move(path)), append_(append) {}

bool LineWriter::commit() {
    if (!append_) return write_file_atomic(path_, text_);
    std::string old;
    if (!read_file(path_, old)) {
        // Only a missing file starts empty; an unreadable one is left alone.
        if (errno != ENOENT) return false;
        old.clear();
    }
    return write_file_atomic(path_, old + text_);
}

} // namespace platform
