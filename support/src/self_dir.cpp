#include "support/self_dir.hpp"

#include <system_error>

#include "support/errors.hpp"

namespace support {

std::filesystem::path self_dir() {
    // The kernel gives the executable's path with links already resolved; the
    // canonical form also resolves a link of the link's target directory.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error) {
        throw support::Failure("cannot find the program's own directory from /proc/self/exe: " + error.message());
    }
    return executable.parent_path();
}

}  // namespace support
