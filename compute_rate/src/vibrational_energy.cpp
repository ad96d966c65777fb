// Energy flows straight from electron impact: the vibrational energy of each
// molecule and the energy deposited in all listed inelastic collisions, each
// a sum of rate × mole fraction × energy lost per collision (eV), in kJ/mol.
#include <array>
#include <cstddef>
#include <string>

#include "compute_rate/compute_rate.hpp"

namespace compute_rate {

namespace {

struct Loss {
    std::string signature;
    double energy;  // eV lost per collision
};

// Sum over the rows, in order, of (k·x)·ε, converted to kJ/mol.
template <std::size_t N>
double vibrational_energy(const ElectronRates& k, double x, const std::array<Loss, N>& rows) {
    double E = k.k(rows[0].signature) * x * rows[0].energy;
    for (std::size_t i = 1; i < N; ++i) E += k.k(rows[i].signature) * x * rows[i].energy;
    return E * EN_to_kJ;
}

const std::array<Loss, 9> N2_VIBRATION{{
    {"N2 -> N2(v1)", 0.29},
    {"N2 -> N2(v1res)", 0.291},
    {"N2 -> N2(v2)", 0.59},
    {"N2 -> N2(v3)", 0.88},
    {"N2 -> N2(v4)", 1.17},
    {"N2 -> N2(v5)", 1.47},
    {"N2 -> N2(v6)", 1.76},
    {"N2 -> N2(v7)", 2.06},
    {"N2 -> N2(v8)", 2.35},
}};

const std::array<Loss, 4> O2_VIBRATION{{
    {"O2 -> O2(v1)", 0.193},
    {"O2 -> O2(v2)", 0.386},
    {"O2 -> O2(v3)", 0.579},
    {"O2 -> O2(v4)", 0.772},
}};

const std::array<Loss, 3> NH3_VIBRATION{{
    {"NH3 -> NH3(V2)", 0.118},
    {"NH3 -> NH3(V4)", 0.202},
    {"NH3 -> NH3(V13)", 0.42},
}};

const std::array<Loss, 3> H2_VIBRATION{{
    {"H2 -> H2(v1)", 0.516},
    {"H2 -> H2(v2)", 1.0},
    {"H2 -> H2(v3)", 1.5},
}};

enum class Molecule { N2, O2, NH3, H2, H2O };

struct Deposit {
    std::string signature;
    double energy;  // eV lost per collision
    Molecule target;
};

// Every inelastic process that counts towards the deposited energy, vibration
// aside (added afterwards); elastic losses do not count.
const std::array<Deposit, 43> DEPOSITED{{
    {"NH3 -> NH2 + H", 5.72, Molecule::NH3},
    {"NH3 -> NH + H2", 8.65, Molecule::NH3},
    {"NH3 -> NH3^+", 10.2, Molecule::NH3},
    {"NH3 -> NH3^-", 4, Molecule::NH3},
    {"O2 -> O2(A1)", 0.977, Molecule::O2},
    {"O2 -> O2(B1)", 1.627, Molecule::O2},
    {"O2 -> O2*", 4.5, Molecule::O2},
    {"O2 -> O + O", 6.1, Molecule::O2},
    {"O2 -> O + O(1D)", 8.4, Molecule::O2},
    {"O2 -> O + O(1S)", 9.3, Molecule::O2},
    {"O2 -> O2^+", 12.072, Molecule::O2},
    {"O2 -> O2(rot)", 0.02, Molecule::O2},
    {"N2 -> N2(rot)", 0.02, Molecule::N2},
    {"N2 -> N2(A3,v0-4)", 6.17, Molecule::N2},
    {"N2 -> N2(A3,v5-9)", 7, Molecule::N2},
    {"N2 -> N2(A3,v10-)", 7.8, Molecule::N2},
    {"N2 -> N2(B3)", 7.35, Molecule::N2},
    {"N2 -> N2(W3)", 7.36, Molecule::N2},
    {"N2 -> N2(B'3)", 8.16, Molecule::N2},
    {"N2 -> N2(a'1)", 8.4, Molecule::N2},
    {"N2 -> N2(a1)", 8.55, Molecule::N2},
    {"N2 -> N2(w1)", 8.89, Molecule::N2},
    {"N2 -> N2(C3)", 11.03, Molecule::N2},
    {"N2 -> N2(E3)", 11.87, Molecule::N2},
    {"N2 -> N2(a''1)", 12.25, Molecule::N2},
    {"N2 -> N2(SUM)", 13, Molecule::N2},
    {"N2 -> N2^+", 15.6, Molecule::N2},
    {"H2 -> H2(j0-2)", 0.044, Molecule::H2},
    {"H2 -> H2(j1-3)", 0.073, Molecule::H2},
    {"H2 -> H2(B3SIG)", 8.9, Molecule::H2},
    {"H2 -> H2(B1SIG)", 11.3, Molecule::H2},
    {"H2 -> H2(C3PI)", 11.75, Molecule::H2},
    {"H2 -> H2(A3SIG)", 11.8, Molecule::H2},
    {"H2 -> H2(C1PI)", 12.4, Molecule::H2},
    {"H2 -> H2(G1SIG)", 13.86, Molecule::H2},
    {"H2 -> H2(D3PI)", 14.0, Molecule::H2},
    {"H2 -> H(n2)", 15, Molecule::H2},
    {"H2 -> H2(RYDBERG_SUM)", 15.2, Molecule::H2},
    {"H2 -> H(n3)", 16.6, Molecule::H2},
    {"H2 -> H2^+", 15.4, Molecule::H2},
    {"H2O -> H + OH", 7.0, Molecule::H2O},
    {"H2O -> O + H2", 13.0, Molecule::H2O},
    {"H2O -> H2O^+", 13.0, Molecule::H2O},
}};

}  // namespace

double E_vib_N2(const ElectronRates& k, double x_N2) {
    return vibrational_energy(k, x_N2, N2_VIBRATION);
}

double E_vib_O2(const ElectronRates& k, double x_O2) {
    return vibrational_energy(k, x_O2, O2_VIBRATION);
}

double E_vib_NH3(const ElectronRates& k, double x_NH3) {
    return vibrational_energy(k, x_NH3, NH3_VIBRATION);
}

double E_vib_H2(const ElectronRates& k, double x_H2) {
    return vibrational_energy(k, x_H2, H2_VIBRATION);
}

// The energy the electrons lose in inelastic collisions: the denominator of
// every branching coefficient. Here the energy multiplies the rate first.
double E_pulse(const ElectronRates& k, double x_N2, double x_O2, double x_NH3, double x_H2,
               double x_H2O) {
    const auto mole_fraction = [&](Molecule m) {
        switch (m) {
            case Molecule::N2: return x_N2;
            case Molecule::O2: return x_O2;
            case Molecule::NH3: return x_NH3;
            case Molecule::H2: return x_H2;
            case Molecule::H2O: return x_H2O;
        }
        return 0.0;
    };
    const auto term = [&](const Deposit& row) {
        return row.energy * k.k(row.signature) * mole_fraction(row.target);
    };
    double E = term(DEPOSITED[0]);
    for (std::size_t i = 1; i < DEPOSITED.size(); ++i) E += term(DEPOSITED[i]);
    E = E * EN_to_kJ;
    E += E_vib_N2(k, x_N2);
    E += E_vib_O2(k, x_O2);
    E += E_vib_NH3(k, x_NH3);
    E += E_vib_H2(k, x_H2);
    return E;
}

}  // namespace compute_rate
