#pragma once

#include <filesystem>

namespace main_script {

// The directory of the running executable, from its real path with every
// symbolic link resolved; never the current directory. Throws
// varnek::Failure when the system cannot tell.
std::filesystem::path self_dir();

}  // namespace main_script
