#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "varnek/drift_diffusion.hpp"
#include "varnek/eedf.hpp"
#include "varnek/growth_form.hpp"
#include "varnek/grid.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/linear_solve.hpp"
#include "varnek/pseudo_time_stepping.hpp"
#include "varnek/reaction.hpp"
#include "varnek/simpson.hpp"
#include "varnek/step_pattern.hpp"
#include "varnek/workspace.hpp"

namespace varnek {

// The steady EEDF problem of one operating point: the grid, the reactions
// with their densities, the coefficients prepared on the boundaries and
// where the step matrix can hold entries. Immutable once built; every
// operation is const and may run on many threads at once, each with its own
// Workspace. Every process of the reactions needs its grid cache for the grid.
class EedfProblem {
public:
    // Prepares the coefficients for gas temperature kT (eV) and field EN (V m²).
    // `pattern`, when given, is the step_pattern of these inelastic
    // reactions on this grid, made for an earlier point; else it is made here.
    EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, double kT, double EN,
                std::shared_ptr<const StepPattern> pattern = nullptr, GrowthForm growth = {});
    // With coefficients prepared elsewhere.
    EedfProblem(std::shared_ptr<const Grid> grid, Reactions reactions, BoundaryCoefficients coefficients,
                std::shared_ptr<const StepPattern> pattern = nullptr, GrowthForm growth = {});

    const std::shared_ptr<const Grid>& grid() const { return grid_; }
    const Reactions& reactions() const { return reactions_; }
    const BoundaryCoefficients& coefficients() const { return coefficients_; }
    const StepPattern& pattern() const { return *pattern_; }

    // One implicit pseudo-time step of length delta from f0: the operators
    // linearised at f0, (I + delta A - delta Q) f1 = f0 solved and normalised.
    Eedf iterate(const Eedf& f0, double delta, Workspace& workspace) const;
    // Steps from f0 until two successive EEDFs differ by less than rtol.
    // Logs "Convergence failed" and throws ConvergenceError otherwise.
    ConvergeResult converge(const Eedf& f0, const ConvergeSettings& settings, Workspace& workspace) const;

    // The drift-diffusion operator and the scattering matrix at F.
    std::pair<Tridiagonal, Triplets> linsystem(const Eedf& F) const;

    // Net electrons created per unit time and density by ionisation minus
    // attachment, divided by GAMMA; 0 when no growth process takes part.
    double growth_over_gamma(const Eedf& F0) const;
    // The same with the buffers of a workspace, without sorting triplets.
    double growth_over_gamma(const Eedf& F0, Workspace& ws) const;
    // Reduced mobility mu N, 1/(V m s).
    double mobility(const Eedf& F0) const { return mobility(F0, growth_over_gamma(F0)); }
    // Reduced diffusion coefficient D N, 1/(m s).
    double diffusion(const Eedf& F0) const { return diffusion(F0, growth_over_gamma(F0)); }
    // The same with the growth term already known.
    double mobility(const Eedf& F0, double growth_over_gamma) const;
    double diffusion(const Eedf& F0, double growth_over_gamma) const;

private:
    friend class Workspace;
    std::shared_ptr<const Grid> grid_;
    Reactions reactions_;
    BoundaryCoefficients coefficients_;
    std::vector<double> d32_;
    std::vector<double> sqrt_b_, sqrt_c_;  // square roots of the boundaries and centres
    SimpsonRule centre_rule_;              // Simpson's rule over the centres

    std::shared_ptr<const StepPattern> pattern_;  // where the step matrix can hold entries
    GrowthForm growth_;
    // sigma + nu_over_sqrt_eps, at least the momentum floor times sigma when it is set.
    double sigma_tilde(double sigma, double nu_over_sqrt_eps) const {
        const double sum = sigma + nu_over_sqrt_eps;
        const double floor = growth_.momentum_floor * sigma;
        return growth_.momentum_floor > 0 && sum < floor ? floor : sum;
    }
    // Whether the step takes the growth term of nu onto the right-hand side.
    bool decay_explicit(double nu) const { return growth_.explicit_decay && nu < 0; }
    void assemble_Q(const Eedf& F0, Workspace& ws) const;
    // One step from ws.f0 into ws.f1, ws prepared for this problem.
    void step(double delta, Workspace& ws) const;
    // ws.A: the drift-diffusion operator with the growth frequency nu (its
    // growth term ws.G left out when it goes to the right-hand side).
    void drift_diffusion(double nu, Workspace& ws) const;
    // ws.f1 -= delta G f0: the decay term on the right-hand side.
    void decay_on_right(const std::vector<double>& f0, double delta, Workspace& ws) const;
    // Simpson integral of f(eps) sqrt(eps) over the centres, with y as buffer.
    double norm(const std::vector<double>& f, std::vector<double>& y) const;
};

}  // namespace varnek
