/*
 * Holds the one clipboard in use, created in memory at first use and never null, because
 * set_clipboard replaces nullptr before swapping.
 */
#include "platform/clipboard.h"

namespace platform {

namespace {
std::unique_ptr<Clipboard>& current() {
    static std::unique_ptr<Clipboard> c = std::make_unique<MemoryClipboard>();
    return c;
}
} // namespace

Clipboard& clipboard() { return *current(); }

std::unique_ptr<Clipboard> set_clipboard(std::unique_ptr<Clipboard> c) {
    if (!c) c = std::make_unique<MemoryClipboard>();
    std::swap(c, current());
    return c;
}

} // namespace platform
