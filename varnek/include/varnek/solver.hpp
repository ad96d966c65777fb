#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "varnek/collision_set.hpp"
#include "varnek/constants.hpp"
#include "varnek/convergence_error.hpp"
#include "varnek/drift_diffusion.hpp"
#include "varnek/eedf.hpp"
#include "varnek/eedf_problem.hpp"
#include "varnek/grid.hpp"
#include "varnek/inelastic_operator.hpp"
#include "varnek/linexp.hpp"
#include "varnek/process.hpp"
#include "varnek/simpson.hpp"
#include "varnek/target.hpp"

namespace varnek {

using Pair = std::pair<const Target*, const Process*>;

// The steady two-term electron Boltzmann equation on an energy grid, as one
// object that is filled with processes, given densities (on its targets),
// kT and EN, prepared by init and then iterated. It is a single-threaded
// convenience over CollisionSet and EedfProblem, which the calculator uses
// directly: it builds grid caches into its own processes as it goes.
class BoltzmannSolver {
public:
    explicit BoltzmannSolver(std::shared_ptr<const Grid> grid);

    const std::shared_ptr<const Grid>& grid() const { return grid_; }
    void set_grid(std::shared_ptr<const Grid> grid);

    std::vector<double> benergy, cenergy, denergy;  // boundaries, centres, lengths (eV)
    std::vector<double> denergy32;                  // b_{k+1}^1.5 - b_k^1.5
    int n = 0;
    std::optional<double> kT;  // gas temperature, eV
    std::optional<double> EN;  // reduced field, V m²

    // Targets in the order their names first appeared.
    const std::vector<const Target*>& targets() const { return collisions_.targets(); }
    Target& target(const std::string& name) { return collisions_.target(name); }
    const Target& target(const std::string& name) const { return collisions_.target(name); }

    // Set by init on the boundaries; see BoundaryCoefficients for the units.
    std::vector<double> sigma_eps, sigma_m, W, DA, DB;

    std::vector<const Process*> load_collisions(const std::vector<ProcessRecord>& records);
    const Process& add_process(const ProcessRecord& fields);
    void set_density(const std::string& species, double density);

    const Process& search(const std::string& signature) const { return collisions_.search(signature); }
    const Process& search(const std::string& target_name, const std::string& product) const {
        return collisions_.search(target_name, product);
    }
    std::vector<const Process*> search_all(const std::string& signature) const {
        return collisions_.search_all(signature);
    }
    std::vector<const Process*> search_all(const std::string& target_name, const std::string& product) const {
        return collisions_.search_all(target_name, product);
    }

    std::vector<Pair> iter_elastic() const;
    std::vector<Pair> iter_inelastic() const;
    std::vector<Pair> iter_growth() const;
    std::vector<Pair> iter_all() const;
    std::vector<Pair> iter_momentum() const { return iter_all(); }

    // Prepares the coefficients for the current densities, kT and EN, and
    // builds the grid caches of the processes of the targets present.
    void init();
    Eedf maxwell(double kT) const;

    // Inelastic operator.
    std::vector<double> _g(const Eedf& F0) const;
    Triplets _PQ(const Eedf& F0) const;
    Triplets _PQ(const Eedf& F0, const std::vector<Pair>& reactions) const;

    // Iteration, with the reactions and coefficients of the last init.
    std::pair<Tridiagonal, Triplets> _linsystem(const Eedf& F) const;
    Tridiagonal _scharf_gummel(const std::vector<double>& sigma_tilde, const std::vector<double>& G) const;
    Eedf iterate(const Eedf& f0, double delta = 1e14) const;
    Eedf converge(const Eedf& f0, int maxn = 100, double rtol = 1e-5, double delta0 = 1e14,
                  double m = 4.0) const;
    ConvergeResult converge_full(const Eedf& f0, int maxn = 100, double rtol = 1e-5,
                                 double delta0 = 1e14, double m = 4.0) const;
    double _norm(const std::vector<double>& f) const;
    Eedf _normalized(const Eedf& f) const;

    // Rate coefficient in m³/s; weighted by the target's density on request.
    // Builds the process's grid cache for this solver's grid when it has none.
    double rate(const Eedf& F0, const std::string& signature, bool weighted = false) const;
    double rate(const Eedf& F0, const Process& process, bool weighted = false) const;
    double mobility(const Eedf& F0) const;   // mu N, 1/(V m s)
    double diffusion(const Eedf& F0) const;  // D N, 1/(m s)
    double mean_energy(const Eedf& F0) const;  // eV

private:
    std::shared_ptr<const Grid> grid_;
    CollisionSet collisions_;
    std::unique_ptr<const EedfProblem> problem_;  // from the last init

    Reactions current_reactions() const;
    const EedfProblem& problem() const;
};

}  // namespace varnek
