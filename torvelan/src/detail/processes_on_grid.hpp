#pragma once

#include <memory>
#include <string>
#include <vector>

#include "detail/derived_cross_sections.hpp"
#include "point_rates.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/grid.hpp"
#include "varnek/reaction.hpp"
#include "varnek/step_pattern.hpp"

namespace torvelan::detail {

// The derived cross sections on one energy grid, every process with its grid
// cache: the processes of the records, the superelastic inverse of each
// excitation that brings one, and the totals that make up the momentum
// transfer. Immutable once built but for the step patterns it keeps.
class ProcessesOnGrid {
public:
    // `rate_targets`: the targets whose processes have rate coefficients (empty: all).
    ProcessesOnGrid(const DerivedCrossSections& derived, std::shared_ptr<const varnek::Grid> grid,
                    const std::vector<std::string>& rate_targets);
    ProcessesOnGrid(const ProcessesOnGrid&) = delete;
    ProcessesOnGrid& operator=(const ProcessesOnGrid&) = delete;

    const std::shared_ptr<const varnek::Grid>& grid() const { return grid_; }
    const varnek::CollisionSet& collisions() const { return collisions_; }

    // The reactions of a point: densities[t] for collisions().targets()[t];
    // each excitation with an inverse split into its two states, populated as
    // in equilibrium at kT_excitation (eV), the lower one excited, the upper
    // one de-excited; the momentum transfer as the options make it.
    varnek::Reactions reactions(const std::vector<double>& densities, double kT_excitation) const;
    varnek::StepPatterns& patterns() const { return patterns_; }

    // The processes with a rate coefficient: those of the signature index,
    // then the inverses, with their signatures.
    const std::vector<const varnek::Process*>& rate_processes() const { return rate_processes_; }
    const std::vector<std::string>& rate_signatures() const { return rate_signatures_; }
    // The energy-loss coefficient of each of them (eV m³/s) from their rates:
    // threshold times rate; for an excitation with an inverse, per molecule of
    // the species and net of the inverse, U (y_low k - y_up k_s), with the
    // populations at kT_excitation (eV).
    std::vector<double> energy_losses(const std::vector<double>& rates, double kT_excitation) const;

private:
    struct Pair {
        const varnek::Process* forward;
        std::unique_ptr<const varnek::Process> inverse;
    };
    std::shared_ptr<const varnek::Grid> grid_;
    varnek::CollisionSet collisions_;
    std::vector<Pair> pairs_;
    std::vector<std::unique_ptr<const varnek::Process>> totals_;  // by target: totals_[t] or null
    bool momentum_from_totals_ = false;
    std::vector<const varnek::Process*> rate_processes_;
    std::vector<std::string> rate_signatures_;
    std::vector<int> inverse_rate_;  // per rate process: where its inverse's rate is, or -1
    mutable varnek::StepPatterns patterns_;
};

}  // namespace torvelan::detail
