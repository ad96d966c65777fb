#include "main_script/startup.hpp"

#include <iostream>
#include <sstream>

#include "support/bounded_read.hpp"
#include "support/self_dir.hpp"
#include "support/errors.hpp"
#include "support/log.hpp"
#include "support/text.hpp"

namespace main_script {

namespace {

std::vector<varnek::ProcessRecord> read_cross_sections() {
    const std::string path = (support::self_dir() / "CS.dat").string();
    const support::BoundedRead file = support::read_at_most(path, MAX_CROSS_SECTION_FILE_BYTES);
    if (file.exceeded) throw support::Failure(support::text::quoted(path) + " is larger than 64 MiB");
    std::istringstream stream(file.bytes);
    try {
        return varnek::parse(stream);
    } catch (const support::Failure& e) {
        throw support::Failure(support::text::quoted(path) + ", " + e.what());
    }
}

}  // namespace

std::optional<std::vector<varnek::ProcessRecord>> start_up() {
    support::log::set_threshold(support::log::Level::error);
    try {
        return read_cross_sections();
    } catch (const std::exception& e) {
        std::cerr << "main_script: start-up failed: " << e.what() << '\n' << std::flush;
    }
    return std::nullopt;
}

}  // namespace main_script
