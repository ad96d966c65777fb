/*
 * Ties a grid, a set of collisions, a gas temperature and a reduced field together and solves for
 * the electron energy distribution. init takes a snapshot of these inputs as an EedfProblem, and
 * iterating, converging, mobility and diffusion work on that snapshot. The reaction lists and the
 * rates read the current grid, targets and densities instead. After a change of grid, density, kT
 * or EN, init must therefore run again before the next solution.
 */
#include "varnek/solver.hpp"

#include "support/errors.hpp"
#include "support/log.hpp"
#include "varnek/rate_coefficients.hpp"

namespace varnek {

BoltzmannSolver::BoltzmannSolver(std::shared_ptr<const Grid> grid) { set_grid(std::move(grid)); }

// Also refreshes the copies of the grid's arrays held as members. The grid must not be null. A
// problem built earlier keeps the grid it was given until init replaces it.
void BoltzmannSolver::set_grid(std::shared_ptr<const Grid> grid) {
    grid_ = std::move(grid);
    benergy = grid_->boundaries();
    cenergy = grid_->centres();
    denergy = grid_->lengths();
    n = grid_->cell_count();
    denergy32 = cell_d32(*grid_);
}

std::vector<const Process*> BoltzmannSolver::load_collisions(const std::vector<ProcessRecord>& records) {
    return collisions_.load_collisions(records);
}

const Process& BoltzmannSolver::add_process(const ProcessRecord& fields) {
    return collisions_.add_process(fields);
}

// The reactions in an existing problem hold their densities by value, so a new density reaches
// them at the next init.
void BoltzmannSolver::set_density(const std::string& species, double density) { target(species).set_density(density); }

// Densities are gathered in the order of targets(), because reactions_of matches the two by index.
Reactions BoltzmannSolver::current_reactions() const {
    std::vector<double> densities;
    densities.reserve(targets().size());
    for (const auto& t : targets()) densities.push_back(t->density());
    return reactions_of(targets(), densities);
}

namespace {
std::vector<Pair> pairs_of(const std::vector<Reaction>& reactions) {
    std::vector<Pair> pairs;
    pairs.reserve(reactions.size());
    for (const Reaction& r : reactions)
        pairs.emplace_back(r.target, r.process);
    return pairs;
}

// Pairs carry no density, so it is read from the target at the time of the call.
std::vector<Reaction> reactions_of_pairs(const std::vector<Pair>& pairs) {
    std::vector<Reaction> reactions;
    reactions.reserve(pairs.size());
    for (const auto& [t, p] : pairs) reactions.push_back({t, p, t->density()});
    return reactions;
}
}  // namespace

std::vector<Pair> BoltzmannSolver::iter_elastic() const { return pairs_of(current_reactions().elastic); }
std::vector<Pair> BoltzmannSolver::iter_inelastic() const { return pairs_of(current_reactions().inelastic); }
std::vector<Pair> BoltzmannSolver::iter_growth() const { return pairs_of(current_reactions().growth); }

// Growth is left out because its ionizations and attachments are already among the inelastic ones.
std::vector<Pair> BoltzmannSolver::iter_all() const {
    const Reactions reactions = current_reactions();
    std::vector<Pair> all = pairs_of(reactions.elastic);
    const std::vector<Pair> inelastic = pairs_of(reactions.inelastic);
    all.insert(all.end(), inelastic.begin(), inelastic.end());
    return all;
}

// Needed before anything that goes through problem(). The new problem is installed at the end, so
// a failure on the way leaves the former one in place.
void BoltzmannSolver::init() {
    if (!kT) throw support::Failure("The gas temperature kT of the solver is not set");
    if (!EN) throw support::Failure("The reduced field EN of the solver is not set");
    Reactions reactions = current_reactions();
    BoundaryCoefficients c = boundary_coefficients(*grid_, reactions, *kT, *EN);
    // These two lists cover all processes in use, since growth and momentum repeat their entries.
    // A process already prepared for this grid returns at once.
    for (const auto* list : {&reactions.elastic, &reactions.inelastic})
        for (const Reaction& r : *list) r.process->prepare_for(grid_);
    // Copied to the members before c is moved into the problem below.
    sigma_eps = c.sigma_eps;
    sigma_m = c.sigma_m;
    W = c.W;
    DA = c.DA;
    DB = c.DB;
    problem_ = std::make_unique<const EedfProblem>(grid_, std::move(reactions), std::move(c));
    support::log::info("Solver succesfully initialized/updated");
}

// The reference is valid until the next init, which destroys the problem it refers to.
const EedfProblem& BoltzmannSolver::problem() const {
    if (!problem_) throw support::Failure("The solver has not been initialised: call init first");
    return *problem_;
}

Eedf BoltzmannSolver::maxwell(double kT_electron) const { return varnek::maxwell(*grid_, kT_electron); }

std::vector<double> BoltzmannSolver::_g(const Eedf& F0) const { return log_slopes(*grid_, F0); }

// Uses the inelastic reactions as they are now, not those captured by init.
Triplets BoltzmannSolver::_PQ(const Eedf& F0) const { return _PQ(F0, iter_inelastic()); }

Triplets BoltzmannSolver::_PQ(const Eedf& F0, const std::vector<Pair>& reactions) const {
    return collision_triplets(*grid_, _g(F0), reactions_of_pairs(reactions));
}

std::pair<Tridiagonal, Triplets> BoltzmannSolver::_linsystem(const Eedf& F) const {
    return problem().linsystem(F);
}

// W, DA and DB are the values stored by the last init, so that has to come first.
Tridiagonal BoltzmannSolver::_scharf_gummel(const std::vector<double>& sigma_tilde,
                                            const std::vector<double>& G) const {
    return scharf_gummel(*grid_, W, DA, DB, sigma_tilde, G);
}

// A workspace of its own for each call means that no intermediate result carries over to the next.
Eedf BoltzmannSolver::iterate(const Eedf& f0, double delta) const {
    Workspace workspace(problem());
    return problem().iterate(f0, delta, workspace);
}

// m is the factor by which each step should reduce the error. With m = 10, a step that reduced it
// by 100 halves the next delta. Throws if maxn steps do not reach rtol.
ConvergeResult BoltzmannSolver::converge_full(const Eedf& f0, int maxn, double rtol, double delta0,
                                              double m) const {
    Workspace workspace(problem());
    return problem().converge(f0, {maxn, rtol, delta0, m}, workspace);
}

Eedf BoltzmannSolver::converge(const Eedf& f0, int maxn, double rtol, double delta0, double m) const {
    return converge_full(f0, maxn, rtol, delta0, m).f;
}

double BoltzmannSolver::_norm(const std::vector<double>& f) const { return norm(*grid_, f); }

Eedf BoltzmannSolver::_normalized(const Eedf& f) const { return normalized(*grid_, f); }

double BoltzmannSolver::rate(const Eedf& F0, const std::string& signature, bool weighted) const {
    return rate(F0, search(signature), weighted);
}

// Needs no init. The process is prepared here because init skips targets without a positive
// density, and a process may have been added since.
double BoltzmannSolver::rate(const Eedf& F0, const Process& process, bool weighted) const {
    const std::vector<double> g = _g(F0);
    process.prepare_for(grid_);
    double k = rate_coefficient(*grid_, F0, g, process);
    // Weighting multiplies by the density the target has now, which may differ from the one init
    // saw. Without a target there is no density to use, hence the failure.
    if (weighted) {
        if (process.target() == nullptr)
            throw support::Failure("Process " + process.display() + " belongs to no target");
        k *= process.target()->density();
    }
    return k;
}

// Mobility and diffusion need init, whereas the mean energy below needs the grid alone.
double BoltzmannSolver::mobility(const Eedf& F0) const { return problem().mobility(F0); }

double BoltzmannSolver::diffusion(const Eedf& F0) const { return problem().diffusion(F0); }

double BoltzmannSolver::mean_energy(const Eedf& F0) const { return varnek::mean_energy(*grid_, F0); }

}  // namespace varnek
