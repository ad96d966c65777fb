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

    double x0 = 0.0;
    double x1 = 0.0;
    int n = 0;
    std::vector<double> b;  // n+1 boundaries, increasing
    std::vector<double> c;  // n centres
    std::vector<double> d;  // n lengths

    // Mapped grids only (an AutomaticGrid has no mapping and leaves them empty).
    double delta = 0.0;
    double fx0 = 0.0;
    double fx1 = 0.0;
    double df = 0.0;
    std::vector<double> d32;  // b_{k+1}^1.5 - b_k^1.5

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
    // Boundaries, centres, lengths from the mapping; subclass fields must be set first.
    void construct(double x0, double x1, int n);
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
    double r;
    double logr;
    double rn_minus_1;
    double f(double x) const override;
    double finv(double w) const override;
};

class LogGrid : public Grid {
public:
    LogGrid(double x0, double x1, int n, double s = 10.0);
    double s;
    double f(double x) const override;
    double finv(double w) const override;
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
