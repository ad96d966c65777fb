#include "command/eedf_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "command/output.hpp"
#include "command/usage_error.hpp"
#include "support/number_text.hpp"
#include "support/text.hpp"

namespace fs = std::filesystem;

namespace command {

namespace {

[[noreturn]] void cannot_make(const fs::path& dir, const std::string& reason) {
    throw UsageError("cannot make the EEDF directory " + support::text::quoted(dir.string()) + ": " + reason);
}

}  // namespace

void require_eedf_directory(const fs::path& dir) {
    // The directory itself when it exists, else the nearest parent that does.
    fs::path place = dir;
    for (;;) {
        std::error_code error;
        const fs::file_status status = fs::status(place, error);
        if (fs::exists(status)) {
            if (!fs::is_directory(status)) cannot_make(dir, std::strerror(ENOTDIR));
            if (::access(place.c_str(), W_OK | X_OK) != 0) cannot_make(dir, std::strerror(errno));
            return;
        }
        fs::path parent = place.parent_path();
        if (parent.empty()) parent = ".";
        if (parent == place) return;  // nothing above to look at: left to make_eedf_directory
        place = parent;
    }
}

void make_eedf_directory(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) cannot_make(dir, error.message());
}

void write_eedf_file(const fs::path& dir, std::size_t number, const std::vector<double>& energy,
                     const std::vector<double>& eedf) {
    std::string text = "energy_eV,eedf_eV^-3/2\n";
    for (std::size_t k = 0; k < energy.size() && k < eedf.size(); ++k)
        text += support::number_text(energy[k]) + ',' + support::number_text(eedf[k]) + '\n';
    Output output = Output::file(dir / ("point_" + std::to_string(number) + ".csv"), 0);
    output.write(text);
    output.close();
}

}  // namespace command
