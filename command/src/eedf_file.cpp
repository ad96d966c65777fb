#include "command/eedf_file.hpp"

#include <string>

#include "command/output.hpp"
#include "support/number_text.hpp"

namespace command {

void write_eedf_file(const std::filesystem::path& dir, std::size_t number, const std::vector<double>& energy,
                     const std::vector<double>& eedf) {
    std::string text = "energy_eV,eedf_eV^-3/2\n";
    for (std::size_t k = 0; k < energy.size() && k < eedf.size(); ++k)
        text += support::number_text(energy[k]) + ',' + support::number_text(eedf[k]) + '\n';
    Output::file(dir / ("point_" + std::to_string(number) + ".csv"), 0).write(text);
}

}  // namespace command
