#include "main_script/report.hpp"

#include "main_script/coefficient_form.hpp"
#include "support/short_decimal.hpp"

namespace main_script {

std::string warning_lines(const std::string& warning) { return "! WARNING: " + warning + "\n\n"; }

std::string result_section(const std::array<double, 14>& coefficients, const torvelan::OperatingPoint& used) {
    const std::array<double, 8> echoed = {used.en_td, used.tgas_k, used.pressure_pa, used.x.N2,
                                          used.x.O2,  used.x.NH3,  used.x.H2,          used.x.H2O};
    std::string text = "!!!   TORVELAN model output coefficients  !!!\n\n";
    for (std::size_t k = 0; k < labels.size(); ++k) {
        text += coefficient_form(coefficients[k]) + "   " + std::string(labels[k]) + "\n";
    }
    text += "\n\n\n!!!   Input parameters   !!!\n\n";
    for (std::size_t k = 0; k < echo_prefixes.size(); ++k) {
        text += std::string(echo_prefixes[k]) + support::short_decimal(echoed[k]) + "\n";
    }
    return text;
}

}  // namespace main_script
