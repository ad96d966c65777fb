#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "detail/derived_cross_sections.hpp"
#include "detail/processes_on_grid.hpp"
#include "detail/steady_state.hpp"
#include "torvelan/physics_options.hpp"
#include "varnek/grid.hpp"
#include "varnek/process_record.hpp"

namespace torvelan::detail {

// The steady state of a point with the physics options, on the grid it was
// solved on, with the rate coefficients of every process that has one.
struct PhysicsSolution {
    std::shared_ptr<const ProcessesOnGrid> on_grid;
    SteadyState steady;
    std::vector<double> rates;   // in the order of on_grid->rate_processes()
    std::vector<double> losses;  // their energy-loss coefficients, eV m³/s
};

// Solves points of one cross-section file with physics options other than
// the model's: the cross sections derived once, and on each energy grid a
// point needs, the processes with their grid caches, kept for later points.
// Any number of threads may solve at once.
class PhysicsSolver {
public:
    // `targets`: the targets taking part (empty: all); `rate_targets`: the
    // targets whose processes have rate coefficients (empty: all). Fails
    // (Error) for options that cannot be used or cross sections that cannot
    // be derived.
    PhysicsSolver(const std::vector<varnek::ProcessRecord>& file_records, const std::vector<std::string>& targets,
                  std::vector<std::string> rate_targets, PhysicsOptions options);

    const PhysicsOptions& options() const { return options_; }
    // One text per target whose cross sections are inconsistent.
    const std::vector<std::string>& warnings() const { return derived_.warnings; }
    // The targets in the order of the densities solve() takes.
    const std::vector<std::string>& target_names() const { return target_names_; }
    // The same on every grid: the file's processes with a product, then the inverses.
    const std::vector<std::string>& rate_signatures() const { return first_->rate_signatures(); }
    // An index of the file's signatures (on the first grid; the positions are
    // the same on every grid).
    const SignatureIndex& signature_index() const { return *first_index_; }

    // densities[t] for target_names()[t]; Tgas in K, E/N in Td. Fails with
    // ConvergenceError when the EEDF does not converge.
    PhysicsSolution solve(const std::vector<double>& densities, double tgas_k, double en_td) const;

private:
    // The processes on a grid of the ladder (automatic) or on the fixed grid (key FIXED).
    std::shared_ptr<const ProcessesOnGrid> on(int key) const;
    std::shared_ptr<const varnek::Grid> grid_of(int key) const;
    PhysicsSolution solve_automatic(const std::vector<double>& densities, double tgas_k, double en_td,
                                    double kT_excitation) const;

    PhysicsOptions options_;
    DerivedCrossSections derived_;
    std::vector<std::string> rate_targets_;
    std::shared_ptr<const ProcessesOnGrid> first_;
    std::unique_ptr<SignatureIndex> first_index_;
    std::vector<std::string> target_names_;

    static constexpr std::size_t MAX_KEPT = 48;  // grids kept at once; more are built again when needed
    mutable std::mutex mutex_;
    mutable std::map<int, std::shared_ptr<const ProcessesOnGrid>> kept_;
    mutable std::vector<int> recent_;  // keys, least recently used first
};

}  // namespace torvelan::detail
