#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "torvelan/operating_point.hpp"
#include "torvelan/swarm_parameters.hpp"

namespace torvelan {

// One energy-branching coefficient: its name, the reaction of its channel
// (empty for heating and vibration) and what it means.
struct Channel {
    std::string_view name;
    std::string_view reaction;
    std::string_view meaning;
};

// The fourteen coefficients in report order.
inline constexpr std::array<Channel, 14> CHANNELS = {{
    {"alpha_heat", "", "gas heating"},
    {"alpha_vib", "", "vibrational excitation of N2, O2 and H2"},
    {"alpha_1", "O2 -> 2 O", "dissociation of O2"},
    {"alpha_2", "N2 -> 2 N", "dissociation of N2"},
    {"alpha_3", "O2 + N2 -> 2 NO", "formation of NO"},
    {"alpha_4", "O2 + 2 N2 -> 2 N2O", "formation of N2O"},
    {"alpha_5", "NH3 -> NH2 + H", "dissociation of NH3 into NH2 + H"},
    {"alpha_6", "NH3 -> NH + H2", "dissociation of NH3 into NH + H2"},
    {"alpha_7", "NH3 + 1/2 N2 -> NH + NH2", "formation of NH + NH2"},
    {"alpha_8", "NH3 + 1/2 O2 -> NH2 + OH", "formation of NH2 + OH"},
    {"alpha_9", "H2 -> 2 H", "dissociation of H2"},
    {"alpha_10", "H2 + 1/2 O2 -> OH + H", "formation of OH + H from H2"},
    {"alpha_11", "H2O -> OH + H", "dissociation of H2O"},
    {"alpha_12", "H2O + 1/2 O2 -> 2 OH", "formation of OH from H2O"},
}};

// The rate coefficient of one collision process, by its signature "TARGET -> PRODUCT".
struct Rate {
    std::string signature;
    double value = 0.0;  // m³/s
    // Energy-loss coefficient: threshold times rate, net of the superelastic
    // inverse where the process has one, per molecule of the target, eV m³/s.
    double energy_loss = 0.0;
};

// Everything computed for one operating point: the swarm parameters, and
// what follows.
struct PointResult : SwarmParameters {
    OperatingPoint point;               // as used, after the repairs
    std::vector<std::string> warnings;  // one text per repair

    std::array<double, 14> coefficients{};  // in the order of CHANNELS; they add up to 1

    // Every process of the cross-section set with a product, in file order;
    // of several processes with one signature, the first.
    std::vector<Rate> rates;

    std::vector<double> energy;  // cell centres of the energy grid, eV
    std::vector<double> eedf;    // EEDF at the centres, eV^-3/2
};

}  // namespace torvelan
