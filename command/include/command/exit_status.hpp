#pragma once

namespace command::exit_status {

inline constexpr int success = 0;       // every point is ok
inline constexpr int point_failed = 1;  // some point failed (its row says why), or the output broke off
inline constexpr int unusable = 2;      // the command line or an input file cannot be used; nothing written

}  // namespace command::exit_status
