#include "support/large_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace support {

void prefer_large_pages() {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HUGE_PAGE = 2 << 20;
    constexpr std::uintptr_t CHUNK_HEADER = 16;  // what the C library keeps before each block
    // Where the free top of the heap starts: a block too large for any freed one.
    void* volatile probe = std::malloc(64 << 10);
    if (probe == nullptr) return;
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(probe) - CHUNK_HEADER;
    std::free(probe);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // large blocks from the heap as well
    mallopt(M_TRIM_THRESHOLD, 64 << 20);  // freed memory is kept, not faulted in again
    mallopt(M_TOP_PAD, 16 << 20);         // the heap grows in one step
    // A block that is never touched fills the heap up to a huge-page boundary
    // beyond its present end, so that the heap grows now and what follows
    // starts on the boundary. A page touched before the advice below would
    // keep its huge page from being one: nothing past the boundary is.
    const std::uintptr_t aligned =
        (std::max(top, reinterpret_cast<std::uintptr_t>(sbrk(0))) + CHUNK_HEADER + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    static void* volatile filler = nullptr;
    filler = std::malloc(aligned - top - CHUNK_HEADER - 8);
    if (filler == nullptr) return;
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(HUGE_PAGE - 1);
    if (end > aligned) madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
#endif
}

}  // namespace support
