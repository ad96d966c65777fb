#pragma once

namespace support {

// Asks for the heap in huge pages (2 MiB) where the system grants them on
// request. A run touches a few megabytes once; on a virtual machine each
// first touch of a 4 KiB page costs tens of microseconds, so one fault per
// 2 MiB instead of 512 takes most of the page faults out of a run. Large
// blocks come from the heap too, and freed memory stays with the process.
// Does nothing where the C library or the system cannot do this, where the
// heap is not laid out as expected, or with TORVELAN_NO_LARGE_PAGES set (see
// speed_switches.hpp). It changes
// how the whole process allocates: for a program's main, before anything
// else; a library leaves it to the program.
void prefer_large_pages();

}  // namespace support
