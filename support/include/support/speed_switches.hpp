#pragma once

#include <string_view>

namespace support {

// Whether a faster form of the program is switched off for a measurement of
// its gain: the environment variable TORVELAN_NO_<what> is set and not
// empty ("TORVELAN_NO_LARGE_PAGES=1"). The faster forms give the same bits
// as the plain ones, so the switches change the time of a run, never its
// numbers.
bool switched_off(std::string_view what);

}  // namespace support
