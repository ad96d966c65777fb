#include "support/large_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "support/speed_switches.hpp"

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace support {

void prefer_large_pages() {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    if (switched_off("LARGE_PAGES")) return;
    constexpr std::uintptr_t HUGE_PAGE = 2 << 20;
    // What the C library keeps before each block of the main heap: two
    // words. This and the heap's layout below are the C library's, not a
    // promise of it; each is checked, and where one does not hold the heap
    // is left as it is (the advice is only ever a hint to the system).
    constexpr std::uintptr_t CHUNK_HEADER = 2 * sizeof(std::size_t);
    // Where the free top of the heap starts: a block too large for any freed one.
    void* volatile probe = std::malloc(64 << 10);
    if (probe == nullptr) return;
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(probe) - CHUNK_HEADER;
    std::free(probe);
    const auto heap_end = [] { return reinterpret_cast<std::uintptr_t>(sbrk(0)); };
    // The probe must have come from the top of the main heap (not from a
    // mapping of its own or from another arena).
    if (top > heap_end() || heap_end() - top > (std::uintptr_t{64} << 20)) return;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // large blocks from the heap as well
    mallopt(M_TRIM_THRESHOLD, 64 << 20);  // freed memory is kept, not faulted in again
    mallopt(M_TOP_PAD, 16 << 20);         // the heap grows in one step
    // A block that is never touched fills the heap up to a huge-page boundary
    // beyond its present end, so that the heap grows now and what follows
    // starts on the boundary. A page touched before the advice below would
    // keep its huge page from being one: nothing past the boundary is.
    const std::uintptr_t aligned = (std::max(top, heap_end()) + CHUNK_HEADER + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    static void* volatile filler = nullptr;
    filler = std::malloc(aligned - top - CHUNK_HEADER - 8);
    if (filler == nullptr) return;
    // The filler must start where the probe did; otherwise the boundary
    // computed above means nothing for what follows.
    if (reinterpret_cast<std::uintptr_t>(filler) - CHUNK_HEADER != top) return;
    const std::uintptr_t end = heap_end() & ~(HUGE_PAGE - 1);
    if (end > aligned) madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
#endif
}

}  // namespace support
