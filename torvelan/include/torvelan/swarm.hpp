#pragma once

#include <memory>
#include <string>
#include <vector>

#include "torvelan/calculator.hpp"
#include "torvelan/point_result.hpp"
#include "torvelan/repair.hpp"
#include "torvelan/starting_eedf.hpp"

namespace torvelan {

// One point of a swarm calculation: the field, the gas temperature and the
// mole fractions of the calculator's species, in its order.
struct SwarmPoint {
    double en_td = 0.0;             // reduced electric field E/N, Td
    double tgas_k = DEFAULT_TGAS_K;  // gas temperature, K
    std::vector<double> fractions;  // dimensionless
    // Gas pressure, Pa: swarm parameters per gas density do not depend on it;
    // only the three-body attachment coefficient scaled by the density does.
    double pressure_pa = DEFAULT_PRESSURE_PA;

    bool operator==(const SwarmPoint&) const = default;
};

// The steady EEDF of a swarm point and what follows from it alone.
struct SwarmResult : SwarmParameters {
    SwarmPoint point;                   // as used, after the repairs
    std::vector<std::string> warnings;  // one text per repair

    // In the order of SwarmCalculator::rate_signatures().
    std::vector<Rate> rates;  // m³/s

    std::vector<double> energy;  // cell centres of the energy grid, eV
    std::vector<double> eedf;    // EEDF at the centres, eV^-3/2
};

// The electron Boltzmann solver alone, without the energy-branching model,
// for any mixture of the species of a cross-section set.
//
// By default with the physics of PhysicsOptions::swarm(): every excitation
// with its superelastic inverse, the excited states populated as in
// equilibrium at the gas temperature (or the excitation temperature given),
// cross sections continued beyond their tables as ln(eps)/eps, an energy
// grid fitted to each point's EEDF, and the elastic cross section derived so
// that the momentum transfer equals a file's total (EFFECTIVE) cross section.
// With PhysicsOptions::model() the swarm values of the model's species are
// bit for bit those of Calculator::compute for the same point.
//
// A result is never returned unless it is physical: the EEDF non-negative and
// normalised, the mean energy positive and well below the top of the grid,
// mobility and diffusion positive, the rates finite and non-negative.
//
// Immutable once built; compute may be called from many threads at once.
class SwarmCalculator {
public:
    // The species are target names of the calculator's set. Fails with a
    // MissingKey naming a species the set lacks, and with an Error for a
    // species named twice, options that cannot be used, or an excitation
    // whose weight ratio is not a positive finite number.
    SwarmCalculator(const Calculator& cross_sections, std::vector<std::string> species,
                    PhysicsOptions physics = PhysicsOptions::swarm());

    const PhysicsOptions& physics() const;
    // What deriving the cross sections found (inconsistent totals), one text each.
    std::vector<std::string> physics_warnings() const;
    const std::vector<std::string>& species() const;
    // The signatures of SwarmResult::rates: every process with a product of
    // the species, in file order, the first of each signature; then the
    // superelastic inverses.
    std::vector<std::string> rate_signatures() const;

    // The point checked and repaired (see repaired() below), then solved.
    SwarmResult compute(const SwarmPoint& point) const;
    // The point exactly as given.
    SwarmResult solve(const SwarmPoint& point) const;
    // The same with the iteration started from `start` (a warm start, see
    // StartingEedf): within the tolerance of solve(point)'s iteration.
    SwarmResult solve(const SwarmPoint& point, const StartingEedf& start) const;

private:
    struct Prepared;
    std::shared_ptr<const Prepared> prepared_;
};

// The checks and repairs of repaired(OperatingPoint) for a swarm point whose
// fractions belong to `species`: a negative field or temperature fails, a
// negative fraction becomes 0, fractions whose sum differs from 1 by more
// than 1e-08 are divided by it (in species order), and a zero sum fails.
// Warnings name the fraction as x_<species>.
SwarmPoint repaired(SwarmPoint point, const std::vector<std::string>& species, const WarningSink& warn);
// The same in place: when a check fails, the point keeps the repairs made before it.
void repair(SwarmPoint& point, const std::vector<std::string>& species, const WarningSink& warn);

// A swarm point whose field, temperature or fractions are not all finite, or
// whose fractions add up past the largest double, is refused ("Invalid
// input: x_Ar is not finite (nan)"), and so is a result
// whose mean energy, mobility or diffusion coefficient is not finite.
void require_finite(const SwarmPoint& point, const std::vector<std::string>& species);
void require_finite_swarm(const SwarmResult& result);

}  // namespace torvelan
