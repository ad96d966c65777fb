#pragma once

#include <filesystem>

namespace support {

// The directory of the running executable, from its real path with every
// symbolic link resolved; never the current directory. Throws
// support::Failure when the system cannot tell.
std::filesystem::path self_dir();

}  // namespace support
