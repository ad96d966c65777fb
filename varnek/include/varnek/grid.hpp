#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnek {

// n cells between two energies (eV): n+1 boundaries b, n centres c, n lengths d.
// Each kind maps energy monotonically to a variable in which the cells are of
// equal width (f) and back (finv). A grid never changes after construction;
// it is shared as std::shared_ptr<const Grid> and compared by address, so a
// copy would be a different grid: copying is disabled.
class Grid {
public:
    virtual ~Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    double x0() const { return x0_; }                              // lowest energy, eV
    double x1() const { return x1_; }                              // highest energy, eV
    int cell_count() const { return n_; }                          // n
    const std::vector<double>& boundaries() const { return b_; }   // the n+1 b_k, increasing, eV
    const std::vector<double>& centres() const { return c_; }      // the n c_k, eV
    const std::vector<double>& lengths() const { return d_; }      // the n b_{k+1} - b_k, eV

    // Mapped grids only (an AutomaticGrid has no mapping and leaves them 0 or empty).
    double delta() const { return delta_; }  // x1 - x0, eV
    double fx0() const { return fx0_; }      // f(x0)
    double fx1() const { return fx1_; }      // f(x1)
    double df() const { return df_; }        // width of a cell in the mapped variable
    const std::vector<double>& d32() const { return d32_; }  // b_{k+1}^1.5 - b_k^1.5, eV^1.5

    virtual double f(double x) const = 0;
    virtual double finv(double w) const = 0;

    // Index of the cell that holds energy x; no range check. Throws Failure
    // where the mapping is undefined (a non-number cannot become an index).
    long cell(double x) const;

    // EEDF f given on the centres of `other`, evaluated at this grid's centres:
    // piecewise linear through the centres, held flat from the first and last
    // centre out to the boundaries of `other`, and 0 beyond them.
    std::vector<double> interpolate(const std::vector<double>& f, const Grid& other) const;

protected:
    Grid() = default;
    // Every field of a mapped grid from its mapping; the subclass's own
    // parameters, which f and finv read, must be set first.
    void construct(double x0, double x1, int n);
    // A grid without mapping: its boundaries as given, centres and lengths from them.
    void construct_from_boundaries(double x0, double x1, std::vector<double> b);

private:
    double x0_ = 0.0;
    double x1_ = 0.0;
    int n_ = 0;
    std::vector<double> b_;
    std::vector<double> c_;
    std::vector<double> d_;
    double delta_ = 0.0;
    double fx0_ = 0.0;
    double fx1_ = 0.0;
    double df_ = 0.0;
    std::vector<double> d32_;

    void set_centres_and_lengths();
};

class LinearGrid : public Grid {
public:
    LinearGrid(double x0, double x1, int n);
    double f(double x) const override;
    double finv(double w) const override;
};

class QuadraticGrid : public Grid {
public:
    QuadraticGrid(double x0, double x1, int n);
    double f(double x) const override;
    double finv(double w) const override;
};

class GeometricGrid : public Grid {
public:
    GeometricGrid(double x0, double x1, int n, double r = 1.1);
    double r() const { return r_; }  // ratio of the lengths of neighbouring cells
    double f(double x) const override;
    double finv(double w) const override;

private:
    double r_;
    double logr_;        // log r
    double rn_minus_1_;  // r^n - 1
};

class LogGrid : public Grid {
public:
    LogGrid(double x0, double x1, int n, double s = 10.0);
    double s() const { return s_; }  // offset (eV) added to energy - x0 before the logarithm
    double f(double x) const override;
    double finv(double w) const override;

private:
    double s_;
};

// Boundaries that split the population d32_k * f0_k of an existing grid into
// n equal shares. It has no mapping: f, finv and cell fail.
class AutomaticGrid : public Grid {
public:
    AutomaticGrid(const Grid& grid, const std::vector<double>& f0, double delta = 0.0001);
    double f(double x) const override;
    double finv(double w) const override;
};

// Builds a grid by name ("linear", "lin", "quadratic", "quad", "geometric",
// "geo", "logarithmic", "log"); `parameter` is r or s where the kind has one.
// An unknown name is a MissingKey carrying the name.
std::shared_ptr<const Grid> mkgrid(const std::string& kind, double x0, double x1, int n,
                                   std::optional<double> parameter = std::nullopt);

}  // namespace varnek
