#pragma once

#include <array>
#include <string_view>

namespace torvelan {

// Mole fractions of the five molecules of the model, dimensionless.
struct MoleFractions {
    double N2 = 0.0;
    double O2 = 0.0;
    double NH3 = 0.0;
    double H2 = 0.0;
    double H2O = 0.0;

    bool operator==(const MoleFractions&) const = default;
};

// The five species in the order of parameter files, tables and the C
// interface, with the member that holds each.
struct Species {
    std::string_view name;
    double MoleFractions::*fraction;
};
inline constexpr std::array<Species, 5> SPECIES = {{
    {"N2", &MoleFractions::N2},
    {"O2", &MoleFractions::O2},
    {"NH3", &MoleFractions::NH3},
    {"H2", &MoleFractions::H2},
    {"H2O", &MoleFractions::H2O},
}};

// One operating point of a discharge.
struct OperatingPoint {
    double en_td = 0.0;             // reduced electric field E/N, Td
    double tgas_k = 300.0;          // gas temperature, K
    double pressure_pa = 101325.0;  // pressure, Pa
    MoleFractions x;

    bool operator==(const OperatingPoint&) const = default;
};

}  // namespace torvelan
