// The checks and repairs of a swarm point, in the words of those of an
// operating point.
#include <cmath>
#include <string>

#include "support/errors.hpp"
#include "support/short_decimal.hpp"
#include "torvelan/finite.hpp"
#include "torvelan/swarm.hpp"

namespace torvelan {

namespace {

const std::string FIELD(point_column("EN_Td").quantity);
const std::string TEMPERATURE(point_column("Tgas_K").quantity);

void refuse_not_finite(double value, const std::string& name) {
    if (std::isfinite(value)) return;
    throw support::Failure("Invalid input: " + name + " is not finite (" + support::short_decimal(value) + ")");
}

void refuse_negative(double value, const std::string& name) {
    if (!(value < 0.0)) return;
    throw support::Failure("Invalid input: " + name + " is negative (" + support::short_decimal(value) + ")");
}

}  // namespace

SwarmPoint repaired(SwarmPoint point, const std::vector<std::string>& species, const WarningSink& warn) {
    repair(point, species, warn);
    return point;
}

void repair(SwarmPoint& point, const std::vector<std::string>& species, const WarningSink& warn) {
    refuse_negative(point.en_td, FIELD);
    refuse_negative(point.tgas_k, TEMPERATURE);
    for (std::size_t k = 0; k < point.fractions.size(); ++k) {
        const double value = point.fractions[k];
        if (!(value < 0.0)) continue;
        point.fractions[k] = 0.0;
        warn(fraction_column(species.at(k)) + " had a negative value (" + support::short_decimal(value) +
             "). It has been set to 0.");
    }
    double sum = 0.0;
    for (const double x : point.fractions) sum += x;
    if (!(std::fabs(sum - 1.0) > 1e-08)) return;
    if (sum == 0.0) throw support::Failure("float division by zero: the mole fractions add up to 0");
    for (double& x : point.fractions) x = x / sum;
    warn("The sum of the mole fraction is not equal to 1 (" + support::short_decimal(sum) +
         "). The mole fractions have been renormalized automatically.");
}

void require_finite(const SwarmPoint& point, const std::vector<std::string>& species) {
    refuse_not_finite(point.en_td, FIELD);
    refuse_not_finite(point.tgas_k, TEMPERATURE);
    for (std::size_t k = 0; k < point.fractions.size(); ++k) refuse_not_finite(point.fractions[k], fraction_column(species.at(k)));
    require_summable(point.fractions);
}

void require_finite_swarm(const SwarmResult& r) {
    // alpha/N and eta/N are frequencies per unit drift: at zero field, with
    // no drift, any ionisation or attachment left makes them infinite.
    const std::pair<const char*, double> values[] = {
        {"mean_energy_eV", r.mean_energy_eV}, {"mobility_N", r.mobility_N}, {"diffusion_N", r.diffusion_N}};
    for (const auto& [name, value] : values) {
        if (std::isfinite(value)) continue;
        throw UnphysicalResult(std::string("the swarm parameters are not all finite: ") + name + " is " +
                               support::short_decimal(value));
    }
}

}  // namespace torvelan
