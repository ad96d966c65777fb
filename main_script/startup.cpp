#include "main_script/startup.hpp"

#include <iostream>
#include <sstream>

#include "main_script/bounded_read.hpp"
#include "main_script/self_dir.hpp"
#include "varnek/errors.hpp"
#include "varnek/log.hpp"
#include "varnek/text.hpp"

namespace main_script {

namespace {

std::vector<varnek::ProcessRecord> read_cross_sections() {
    const std::string path = (self_dir() / "CS.dat").string();
    const BoundedRead file = read_at_most(path, MAX_CROSS_SECTION_FILE_BYTES);
    if (file.exceeded) throw varnek::Failure(varnek::text::quoted(path) + " is larger than 64 MiB");
    std::istringstream stream(file.bytes);
    try {
        return varnek::parse(stream);
    } catch (const varnek::Failure& e) {
        throw varnek::Failure(varnek::text::quoted(path) + ", " + e.what());
    }
}

}  // namespace

std::optional<std::vector<varnek::ProcessRecord>> start_up() {
    varnek::log::set_threshold(varnek::log::Level::error);
    try {
        return read_cross_sections();
    } catch (const std::exception& e) {
        std::cerr << "main_script: start-up failed: " << e.what() << '\n' << std::flush;
    }
    return std::nullopt;
}

}  // namespace main_script
