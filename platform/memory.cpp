/*
 * Trims a block to the whole 4096-byte pages inside it and advises the kernel to back them with
 * huge pages, ignoring failure.
 */
#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void advise_random_access(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr size_t gross = size_t{4} << 20; // a few huge pages at least
    if (!p || bytes < gross) return;
    constexpr uintptr_t seite = 4096;
    // The start rounds up, since madvise rejects an unaligned address: 0x1010 becomes 0x2000.
    const uintptr_t a = (reinterpret_cast<uintptr_t>(p) + seite - 1) & ~(seite - 1);
    const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(seite - 1);
    if (e > a) ::madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

} // namespace platform
