#pragma once
// The system clipboard as plain text in Windows-1252. The program installs the Qt clipboard
// (ui/base/qt_clipboard.h); without one, and in tests, an in-memory clipboard is used.
#include <memory>
#include <string>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The text on the clipboard; "" when it holds none.
    virtual std::string text() = 0;
    virtual void set_text(const std::string& text) = 0;
};

// Keeps the text in memory.
class MemoryClipboard : public Clipboard {
public:
    std::string text() override { return text_; }
    void set_text(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

// The clipboard in use (an in-memory one until another is installed).
Clipboard& clipboard();
// Installs a clipboard and returns the previous one; nullptr puts a fresh in-memory one in place.
std::unique_ptr<Clipboard> set_clipboard(std::unique_ptr<Clipboard> c);

} // namespace platform
