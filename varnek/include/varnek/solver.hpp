#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "varnek/convergence_error.hpp"
#include "varnek/grid.hpp"
#include "varnek/linear_solve.hpp"
#include "varnek/parser.hpp"
#include "varnek/process.hpp"
#include "varnek/target.hpp"

namespace varnek {

// sqrt(2 e / m_e): an electron of energy eps (eV) moves at GAMMA * sqrt(eps) m/s.
extern const double GAMMA;
inline constexpr double TOWNSEND = 1e-21;            // V m²
inline constexpr double KB = 1.380649e-23;           // J/K
inline constexpr double ELECTRONVOLT = 1.602176634e-19;  // J

using Eedf = std::vector<double>;
using Pair = std::pair<Target*, Process*>;

// A sparse n x n matrix as (row, column, value) triples; equal positions add up.
struct Triplets {
    int n = 0;
    std::vector<int> row;
    std::vector<int> col;
    std::vector<double> value;
    std::vector<double> times(const std::vector<double>& f) const;
};

// The drift-diffusion operator: three diagonals (lower[l] = A(l, l-1),
// diag[l] = A(l, l), upper[l] = A(l, l+1)).
struct Tridiagonal {
    std::vector<double> lower, diag, upper;
};

struct ConvergeResult {
    Eedf f;
    int iterations = 0;
    double error = 0.0;
};

// The steady two-term electron Boltzmann equation on an energy grid.
class BoltzmannSolver {
public:
    explicit BoltzmannSolver(std::shared_ptr<const Grid> grid);

    const std::shared_ptr<const Grid>& grid() const { return grid_; }
    void set_grid(std::shared_ptr<const Grid> grid);

    std::vector<double> benergy, cenergy, denergy, denergy32;
    int n = 0;
    std::optional<double> kT;  // gas temperature, eV
    std::optional<double> EN;  // reduced field, V m²

    // Targets in the order their names first appeared.
    std::vector<std::unique_ptr<Target>> targets;
    Target& target(const std::string& name) const;  // MissingKey(name) if absent

    std::vector<double> sigma_eps, sigma_m, W, DA, DB;

    std::vector<std::shared_ptr<Process>> load_collisions(const std::vector<ProcessRecord>& records);
    std::shared_ptr<Process> add_process(const ProcessRecord& fields);
    void set_density(const std::string& species, double density);

    Process& search(const std::string& signature) const;
    Process& search(const std::string& target_name, const std::string& product) const;
    std::vector<Process*> search_all(const std::string& signature) const;
    std::vector<Process*> search_all(const std::string& target_name, const std::string& product) const;

    std::vector<Pair> iter_elastic() const;
    std::vector<Pair> iter_inelastic() const;
    std::vector<Pair> iter_growth() const;
    std::vector<Pair> iter_all() const;
    std::vector<Pair> iter_momentum() const;

    void init();
    Eedf maxwell(double kT) const;

    // Inelastic operator.
    std::vector<double> _g(const Eedf& F0) const;
    Triplets _PQ(const Eedf& F0) const;
    Triplets _PQ(const Eedf& F0, const std::vector<Pair>& reactions) const;

    // Iteration.
    std::pair<Tridiagonal, Triplets> _linsystem(const Eedf& F) const;
    Tridiagonal _scharf_gummel(const std::vector<double>& sigma_tilde,
                               const std::vector<double>& G) const;
    Eedf iterate(const Eedf& f0, double delta = 1e14) const;
    Eedf converge(const Eedf& f0, int maxn = 100, double rtol = 1e-5, double delta0 = 1e14,
                  double m = 4.0) const;
    ConvergeResult converge_full(const Eedf& f0, int maxn = 100, double rtol = 1e-5,
                                 double delta0 = 1e14, double m = 4.0) const;
    double _norm(const std::vector<double>& f) const;
    Eedf _normalized(const Eedf& f) const;

    // Coefficients.
    double rate(const Eedf& F0, const std::string& signature, bool weighted = false) const;
    double rate(const Eedf& F0, Process& process, bool weighted = false) const;
    double mobility(const Eedf& F0) const;
    double diffusion(const Eedf& F0) const;
    double mean_energy(const Eedf& F0) const;

private:
    std::shared_ptr<const Grid> grid_;

    // Where the step matrix I + delta A - delta Q can hold entries: row l
    // only in columns [row_begin[l], row_end[l]). It follows from the grid
    // caches of the inelastic processes, so it is found once for a set of
    // reactions and kept while they stay the same.
    struct Pattern {
        std::vector<Pair> reactions;
        const Grid* grid = nullptr;
        std::vector<int> row_begin, row_end;
        bool hessenberg = true;  // nothing below the first subdiagonal
    };
    mutable Pattern pattern_;
    void find_pattern(const std::vector<Pair>& reactions) const;

    // Buffers of the iteration step, kept between steps so that it does not allocate.
    struct Workspace {
        RowSpanMatrix matrix;  // first Q, then the step matrix, over the pattern's rows
        std::vector<double> g, r, qf;
        std::vector<Pair> reactions;
    };
    mutable Workspace ws_;

    // Q of all inelastic processes summed into ws_.matrix (over the pattern).
    void assemble_Q(const Eedf& F0) const;
};

// Simpson's rule for irregularly spaced samples, with Cartwright's parabolic
// correction of the last interval for an even number of samples.
double simpson(const std::vector<double>& y, const std::vector<double>& x);

// The next pseudo-time step of the iteration: delta scaled so that the error
// falls by the factor m per step, judged from the last reduction err0 -> err1.
double adapted_delta(double delta, double m, double err0, double err1);

// Integral over [a, b] of u(x) x exp(g (x0 - x)) dx with u linear, u(a) = u0, u(b) = u1.
double int_linexp0(double a, double b, double u0, double u1, double g, double x0);

}  // namespace varnek
