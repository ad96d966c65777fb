/*
 * Reads the environment anew at each call; an unset variable and an empty one count alike.
 */
#include "support/speed_switches.hpp"

#include <cstdlib>
#include <string>

namespace support {

bool switched_off(std::string_view what) {
    const std::string name = "TORVELAN_NO_" + std::string(what);
    const char* value = std::getenv(name.c_str());
    return value != nullptr && *value != '\0';
}

}  // namespace support
