#pragma once

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "varnek/scratch_matrix.hpp"
#include "varnek/anderson_mixing.hpp"
#include "varnek/drift_diffusion.hpp"
#include "varnek/eedf.hpp"
#include "varnek/end_exponentials.hpp"
#include "varnek/grid.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/linear_solve.hpp"
#include "varnek/reaction.hpp"
#include "varnek/simpson.hpp"
#include "varnek/step_pattern.hpp"

namespace varnek {

struct ConvergeSettings {
    int maxn = 100;        // steps allowed
    double rtol = 1e-5;    // stop when two successive EEDFs differ by less
    double delta0 = 1e14;  // pseudo-time step of the first two steps
    double m = 4.0;        // aimed-at error reduction per step
    bool give_up_on_nan = false;  // stop at once when the error is not a number
    double delta_max = std::numeric_limits<double>::infinity();  // the adapted delta stays below
    int mixing_depth = 0;  // > 0: the next start mixes this many earlier steps (AndersonMixing)
    // Also require that the distance still to go, judged from the last
    // reduction of the error, is below rtol: where the iteration contracts
    // slowly, a small difference between two steps is not yet convergence.
    bool rate_aware = false;
};

struct ConvergeResult {
    Eedf f;
    int iterations = 0;
    double error = 0.0;
};

class EedfProblem;

// How the growth of the swarm (net ionisation minus attachment frequency nu,
// as in temporal growth of the electron density) enters a step. The plain
// form takes nu into the momentum balance of the anisotropic part,
// sigma_tilde = sigma_m + nu/(GAMMA sqrt(eps)), and as a loss or gain term
// into the step matrix. Where attachment dominates, nu is negative and
// large, and both break the step:
// - at low energies sigma_tilde falls to 0 and below (the anisotropy would
//   relax more slowly than the swarm decays, where the temporal-growth
//   form no longer holds), and the drift-diffusion operator would diffuse
//   backwards; a momentum floor > 0 keeps sigma_tilde at least floor
//   times sigma_m;
// - a negative diagonal term makes the step matrix lose the sign pattern
//   that keeps its inverse non-negative, so a step from a positive EEDF can
//   give a negative one and the iteration runs away; with explicit_decay
//   the decay term is taken from the previous EEDF on the right-hand side,
//   where it is positive, and the step becomes inverse iteration towards the
//   positive, slowest-decaying mode: the same steady state.
struct GrowthForm {
    double momentum_floor = 0.0;  // 0: the plain sum everywhere
    bool explicit_decay = false;
};


// The buffers of the iteration steps, reused from step to step so that a
// step allocates nothing, and from problem to problem so that a thread that
// solves many points allocates once. Each thread uses its own.
class Workspace {
public:
    Workspace() = default;
    explicit Workspace(const EedfProblem& problem) { prepare(problem); }
    // Shaped for the problem; what the buffers hold is left undefined.
    void prepare(const EedfProblem& problem);

private:
    friend class EedfProblem;

// How the growth frequency nu enters the momentum balance of the anisotropic
// part of the EEDF: as sigma_tilde = sigma_m + nu/(GAMMA sqrt(eps)). With
// strong attachment nu is negative and large, and at low energies that sum
// falls to 0 and below: the anisotropy would relax more slowly than the
// swarm decays, where the temporal-growth form of the distribution no
// longer holds, and the drift-diffusion operator would diffuse backwards.
// A floor > 0 keeps sigma_tilde at least floor * sigma_m there.
struct MomentumGrowth {
    double floor = 0.0;  // 0: the plain sum everywhere
};
    ScratchMatrix matrix;  // first Q, then the step matrix, over the pattern's rows
    EndExponentials ends;
    std::vector<double> g, r, qf, f0, f1, y, sigma_tilde, G, zero_G, a0, a1, q_lower, q_diag, q_upper;
    Tridiagonal A;
};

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

// Whether the steps still to come, at the contraction err1/err0 of the last
// one, would add up to rtol or more.
bool far_from_fixed_point(double err0, double err1, double rtol);

// The next pseudo-time step: delta scaled so that the error falls by the
// factor m per step, judged from the last reduction err0 -> err1.
double adapted_delta(double delta, double m, double err0, double err1);

}  // namespace varnek
