#include "main_script/report.hpp"

#include "main_script/coefficient_form.hpp"
#include "support/short_decimal.hpp"
#include "support/errors.hpp"

namespace main_script {

std::string negative_fraction_warning(std::string_view name, double value) {
    return "! WARNING: " + std::string(name) + " had a negative value (" + support::short_decimal(value) +
           "). It has been set to 0.\n\n";
}

std::string fraction_sum_warning(double x_SUM) {
    return "! WARNING: The sum of the mole fraction is not equal to 1 (" + support::short_decimal(x_SUM) +
           "). The mole fractions have been renormalized automatically.\n\n";
}

std::string result_section(const std::vector<double>& coefficients, const InputValues& echoed) {
    if (coefficients.size() != labels.size()) {
        throw support::Failure("the coefficient pipeline returned " + std::to_string(coefficients.size()) +
                              " values instead of " + std::to_string(labels.size()));
    }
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
