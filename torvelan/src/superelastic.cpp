#include "detail/superelastic.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "support/errors.hpp"
#include "support/number_text.hpp"
#include "varnek/process_record.hpp"

namespace torvelan::detail {

namespace {

// The forward table's energies moved down by D, with the gaps filled so that
// no two neighbours differ by more than the ratio; all above the lowest energy.
std::vector<double> superelastic_energies(const std::vector<double>& forward_energies, double D) {
    std::vector<double> shifted = {SUPERELASTIC_LOWEST_ENERGY};
    for (const double x : forward_energies)
        if (x - D > SUPERELASTIC_LOWEST_ENERGY) shifted.push_back(x - D);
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

}  // namespace

bool is_reversible(const varnek::Process& process) {
    return process.kind == "EXCITATION" && process.weight_ratio && process.threshold && *process.threshold > 0;
}

varnek::Table superelastic_table(const varnek::Process& forward) {
    const double D = *forward.threshold;
    const double w = *forward.weight_ratio;
    const auto sigma_s = [&](double eps) { return (1 / w) * ((eps + D) / eps) * forward.interp(eps + D); };
    varnek::Table table;
    const std::vector<double> energies = superelastic_energies(forward.x, D);
    table.push_back({0.0, sigma_s(energies.front())});
    for (const double e : energies) table.push_back({e, sigma_s(e)});
    return table;
}

std::unique_ptr<varnek::Process> superelastic_of(const varnek::Process& forward) {
    const double w = forward.weight_ratio.value_or(0.0);
    if (!(w > 0 && std::isfinite(w))) {
        throw support::Failure("The weight ratio of the reversible process " + forward.display() +
                               " must be a positive finite number, not " + support::number_text(w));
    }
    varnek::ProcessRecord record;
    record.kind = "EXCITATION";
    record.target = forward.product.value_or("");
    record.product = forward.target_name;
    record.threshold = -*forward.threshold;
    record.comment = "Superelastic inverse of " + forward.display() + ", by detailed balance";
    record.data = superelastic_table(forward);
    return std::make_unique<varnek::Process>(record);
}

}  // namespace torvelan::detail
