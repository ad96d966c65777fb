// The steady EEDF problem of one operating point: the grid, the reactions and
// the coefficients on the boundaries, prepared once for every step.
#include "varnek/eedf_problem.hpp"

#include <cmath>
#include <utility>

namespace varnek {

// The grid and the reactions are copied, not moved, because the coefficients are computed from
// them in the same argument list, whose evaluation order is unspecified.
EedfProblem::EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, double kT, double EN,
                         std::shared_ptr<const StepPattern> pattern, GrowthForm growth)
    : EedfProblem(grid, reactions, boundary_coefficients(*grid, reactions, kT, EN), std::move(pattern), growth) {}

EedfProblem::EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, BoundaryCoefficients coefficients,
                         std::shared_ptr<const StepPattern> pattern, GrowthForm growth)
    : grid_(std::move(grid)),
      reactions_(std::move(reactions)),
      coefficients_(std::move(coefficients)),
      d32_(cell_d32(*grid_)),
      centre_rule_(grid_->centres()),
      pattern_(std::move(pattern)),
      growth_(growth) {
    // Checked once here, since assemble_Q reads these caches at every step without checking them.
    for (const std::vector<Reaction>* list : {&reactions_.inelastic, &reactions_.growth})
        for (const Reaction& r : *list) check_grid_cache(*r.process, *grid_);
    // Both sets of roots are fixed by the grid: drift_diffusion divides by those at the
    // boundaries, and norm weights with those at the centres.
    sqrt_b_.resize(grid_->boundaries().size());
    for (std::size_t k = 0; k < sqrt_b_.size(); ++k) sqrt_b_[k] = std::sqrt(grid_->boundaries()[k]);
    sqrt_c_.resize(grid_->centres().size());
    for (std::size_t k = 0; k < sqrt_c_.size(); ++k) sqrt_c_[k] = std::sqrt(grid_->centres()[k]);
    // A null pattern is replaced by one built from the inelastic reactions.
    if (!pattern_) pattern_ = std::make_shared<const StepPattern>(step_pattern(grid_->cell_count(), reactions_.inelastic));
}

// y is scratch space written by index, so it must already hold at least f.size() elements.
double EedfProblem::norm(const std::vector<double>& f, std::vector<double>& y) const {
    for (std::size_t k = 0; k < f.size(); ++k) y[k] = f[k] * sqrt_c_[k];
    return centre_rule_(y);
}

}  // namespace varnek
