#pragma once

#include <optional>
#include <string>

#include "torvelan/calculator.hpp"
#include "torvelan/operating_point.hpp"
#include "torvelan/swarm.hpp"

namespace torvelan {

// The reduced field of a point at which ionisation starts to outweigh
// attachment (alpha/N = eta/N), searched from LOWEST_CRITICAL_TD to
// HIGHEST_CRITICAL_TD and found to 1e-6 relative.
inline constexpr double LOWEST_CRITICAL_TD = 1.0;
inline constexpr double HIGHEST_CRITICAL_TD = 2000.0;
struct CriticalField {
    std::optional<double> en_td;  // two-body attachment as the file gives it
    std::string none;             // why there is none ("none below 2000 Td", "none: no attachment")
    // With the three-body attachment scaled to the point's gas density added
    // to eta/N, where the mixture has such blocks.
    std::optional<double> with_three_body_td;
    std::string none_with_three_body;
    bool has_three_body = false;
};

// The point's E/N is not used; its gas temperature, pressure and mixture
// are, after the usual checks and repairs. Fails (Error) for a point that
// cannot be used or a steady state that cannot be computed.
CriticalField critical_field(const Calculator& calculator, const OperatingPoint& point);
CriticalField critical_field(const SwarmCalculator& calculator, const SwarmPoint& point);

// The highest E/N (Td) a mean-energy search looks at.
inline constexpr double HIGHEST_MEAN_ENERGY_TD = 1e4;

// The E/N from 0 to HIGHEST_MEAN_ENERGY_TD at which the point's mean energy
// is mean_energy_ev, to 1e-6 relative; the point's own E/N is not used.
// Fails (Error) saying why when no E/N reaches it.
double field_for_mean_energy(const Calculator& calculator, const OperatingPoint& point, double mean_energy_ev);
double field_for_mean_energy(const SwarmCalculator& calculator, const SwarmPoint& point, double mean_energy_ev);

}  // namespace torvelan
