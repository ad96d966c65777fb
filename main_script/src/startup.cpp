#include "main_script/startup.hpp"

#include <exception>
#include <iostream>

#include "support/log.hpp"
#include "support/self_dir.hpp"

namespace main_script {

std::optional<torvelan::Calculator> start_up() {
    support::log::set_threshold(support::log::Level::error);
    support::log::set_sink(support::log::standard_error_sink);
    try {
        return torvelan::Calculator(support::self_dir() / "CS.dat");
    } catch (const std::exception& e) {
        std::cerr << "main_script: start-up failed: " << e.what() << '\n' << std::flush;
    }
    return std::nullopt;
}

}  // namespace main_script
