#include "varnek/superelastic.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "support/errors.hpp"
#include "support/number_text.hpp"

namespace varnek {

namespace {

// The forward table's energies moved down by U, with the gaps filled so that
// no two neighbours differ by more than the ratio; all above the lowest energy.
std::vector<double> superelastic_energies(const std::vector<double>& forward_energies, double U) {
    std::vector<double> shifted = {SUPERELASTIC_LOWEST_ENERGY};
    for (const double x : forward_energies)
        if (x - U > SUPERELASTIC_LOWEST_ENERGY) shifted.push_back(x - U);
    std::sort(shifted.begin(), shifted.end());
    shifted.erase(std::unique(shifted.begin(), shifted.end()), shifted.end());
    std::vector<double> energies;
    for (std::size_t k = 0; k < shifted.size(); ++k) {
        energies.push_back(shifted[k]);
        if (k + 1 == shifted.size()) break;
        for (double e = shifted[k] * SUPERELASTIC_ENERGY_RATIO; e < shifted[k + 1] / SUPERELASTIC_ENERGY_RATIO;
             e *= SUPERELASTIC_ENERGY_RATIO)
            energies.push_back(e);
    }
    return energies;
}

double weight_ratio_of(const Process& forward) {
    const double g = forward.weight_ratio().value_or(1.0);
    if (!(g > 0 && std::isfinite(g))) {
        throw support::Failure("The weight ratio of the excitation " + forward.display() +
                               " must be a positive finite number, not " + support::number_text(g));
    }
    return g;
}

}  // namespace

TwoStatePopulations two_state_populations(double threshold, double weight_ratio, double kT) {
    const double excited = weight_ratio * std::exp(-threshold / kT);
    return {1 / (1 + excited), excited / (1 + excited)};
}

bool has_inverse(const Process& excitation) {
    return excitation.kind() == "EXCITATION" && !excitation.superelastic() && excitation.threshold() &&
           *excitation.threshold() > 0;
}

Table superelastic_table(const Process& forward) {
    const double U = *forward.threshold();
    const double g = weight_ratio_of(forward);
    // The interpolation of a table falling to 0 can round to a hair below
    // it; a cross-section is never negative.
    const auto sigma_s = [&](double eps) {
        return std::max(0.0, (1 / g) * ((eps + U) / eps) * forward.interp()(eps + U));
    };
    Table table;
    const std::vector<double> energies = superelastic_energies(forward.x(), U);
    table.push_back({0.0, sigma_s(energies.front())});
    for (const double e : energies) table.push_back({e, sigma_s(e)});
    return table;
}

ProcessRecord superelastic_record(const Process& forward) {
    ProcessRecord record;
    record.kind = "EXCITATION";
    record.target = forward.product().value_or("");
    record.product = forward.target_name();
    record.threshold = -*forward.threshold();
    record.weight_ratio = 1 / weight_ratio_of(forward);
    record.superelastic = true;
    record.cell_shape = CellShape::own_slope;  // balances its excitation only in the EEDF's own shape
    record.comment = "Superelastic inverse of " + forward.display() + ", by detailed balance";
    record.data = superelastic_table(forward);
    return record;
}

}  // namespace varnek
