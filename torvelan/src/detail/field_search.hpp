#pragma once

#include <functional>
#include <string>
#include <variant>

namespace torvelan::detail {

// The reduced field (Td) at which a quantity of the steady state takes a
// value, or why there is none.
struct FieldFound {
    double en_td = 0.0;
    int solves = 0;  // steady states computed on the way
};
using FieldSearch = std::variant<FieldFound, std::string>;

// The E/N from 0 to highest_td at which mean_energy(E/N) (eV) equals target,
// to rtol relative in the mean energy: bracketed from 0 Td up, decade by
// decade, then refined by the Illinois form of regula falsi, which needs no
// derivative and keeps the root bracketed where the curve is not monotone.
// Without a bracket, the reason: the target lies below the mean energy at
// zero field, or above the one at highest_td.
FieldSearch field_for_mean_energy(const std::function<double(double)>& mean_energy, double target, double highest_td,
                                  double rtol);

// The E/N from lowest_td to highest_td at which ionisation starts to outweigh
// attachment: where net(E/N) = alpha/N - eta/N changes sign from negative to
// positive, found on a log-spaced scan of `scan_points` fields and refined
// to rtol relative in E/N. `attaches` tells whether anything attaches at all.
FieldSearch field_where_ionisation_outweighs_attachment(const std::function<double(double)>& net, bool attaches,
                                                        double lowest_td, double highest_td, int scan_points,
                                                        double rtol);

}  // namespace torvelan::detail
