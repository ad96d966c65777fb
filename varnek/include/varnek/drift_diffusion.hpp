#pragma once

#include <vector>

#include "varnek/grid.hpp"
#include "varnek/reaction.hpp"

namespace varnek {

// What init prepares on the n+1 cell boundaries b_k for one operating point.
// With fields in V taken as eV per electron charge: W in m³ s⁻¹ eV^3/2, and
// DA/sigma and DB in m³ s⁻¹ eV^5/2, so that the drift-diffusion flux through
// a boundary is W F - (DA/sigma_tilde + DB) dF/deps.
struct BoundaryCoefficients {
    std::vector<double> sigma_eps;  // energy-loss weighted elastic cross-section (2 m/M sigma), m²
    std::vector<double> sigma_m;    // total momentum-transfer cross-section, m²
    std::vector<double> W;          // elastic energy-loss drift: -GAMMA b² sigma_eps
    std::vector<double> DA;         // field heating: GAMMA/3 EN² b (divided by sigma_tilde later)
    std::vector<double> DB;         // thermal diffusion from the gas: GAMMA kT b² sigma_eps
};

// The coefficients for gas temperature kT (eV) and field EN (V m²): elastic
// reactions add their density times cross-section, weighted by twice their
// target's mass ratio, to sigma_eps; the momentum reactions add their density
// times cross-section to sigma_m. Fails when a target with elastic processes
// has no mass ratio.
BoundaryCoefficients boundary_coefficients(const Grid& grid, const Reactions& reactions, double kT,
                                           double EN);

// The drift-diffusion operator A: three diagonals (lower[l] = A(l, l-1),
// diag[l] = A(l, l), upper[l] = A(l, l+1)), in 1/s per unit density.
struct Tridiagonal {
    std::vector<double> lower, diag, upper;
};

// Scharf–Gummel discretisation of the flux with the effective momentum
// cross-section sigma_tilde on the boundaries and the growth term G on the
// cells; no flux through the first and last boundary.
Tridiagonal scharf_gummel(const Grid& grid, const std::vector<double>& W, const std::vector<double>& DA,
                          const std::vector<double>& DB, const std::vector<double>& sigma_tilde,
                          const std::vector<double>& G);

}  // namespace varnek
