/*
 * Solves for the electron energy distribution of the gas mixture, takes rates from it, and divides
 * the energy of each channel by that of the whole pulse. The collisions are loaded before the
 * target densities are set, and densities, temperature and field are in place before init. Grid
 * and solver are local to the call, so each operating point starts afresh.
 */
#include "main_script/pipeline.hpp"

#include <memory>

#include "compute_rate/compute_rate.hpp"
#include "compute_rate/solver_rates.hpp"
#include "varnek/grid.hpp"
#include "varnek/solver.hpp"

namespace main_script {

// The mole fractions come before Tgas and P here, while the parameter file has them after. All are
// doubles, so swapped arguments would still compile.
std::vector<double> coeff_interface(const std::vector<varnek::ProcessRecord>& processes, double EN,
                                    double x_N2, double x_O2, double x_NH3, double x_H2, double x_H2O,
                                    double Tgas, double P) {
    using namespace compute_rate;

    auto grid = std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 500);
    varnek::BoltzmannSolver boltzmann(grid);
    boltzmann.load_collisions(processes);
    // The solver works with mole fractions as densities.
    boltzmann.target("NH3").density = x_NH3;
    boltzmann.target("N2").density = x_N2;
    boltzmann.target("O2").density = x_O2;
    boltzmann.target("H2").density = x_H2;
    boltzmann.target("H2O").density = x_H2O;
    // Kelvin to electronvolts: 300 K becomes about 0.0259 eV.
    boltzmann.kT = Tgas * varnek::KB / varnek::ELECTRONVOLT;
    boltzmann.EN = EN * varnek::TOWNSEND;
    boltzmann.init();

    const varnek::Eedf fMaxwell = boltzmann.maxwell(1.0);
    const SolverRates k(boltzmann, boltzmann.converge(fMaxwell, 1000, 1e-05));

    const double E_1 = Ep_1(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);
    const double E_2 = Ep_2(k, x_N2, x_O2, x_NH3, x_H2, Tgas);
    const double E_3 = Ep_3(k, x_N2, x_O2, x_NH3, x_H2, Tgas);
    const double E_4 = Ep_4(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);
    const double E_5 = Ep_5(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);
    const double E_6 = Ep_6(k, x_N2, x_O2, x_NH3, x_H2, Tgas, P);
    const double E_7 = Ep_7(k, x_N2, x_O2, x_NH3, x_H2, Tgas);
    const double E_8 = Ep_8(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);
    const double E_9 = Ep_9(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);
    const double E_10 = Ep_10(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);
    const double E_11 = Ep_11(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);
    const double E_12 = Ep_12(k, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P);

    // The NH3 vibrational energy is deposited but not counted as vibration:
    // it ends up in the heating share.
    const double E_vib = E_vib_N2(k, x_N2) + E_vib_H2(k, x_H2) + E_vib_O2(k, x_O2);
    const double Ep = E_pulse(k, x_N2, x_O2, x_NH3, x_H2, x_H2O);
    // Heating is what the other shares leave over, so the fourteen results add up to 1 apart from
    // rounding. With Ep = 10, channels of 3 in total and E_vib = 2, it is 5, a share of 0.5.
    // Nothing clamps it: it turns negative when the other terms exceed Ep.
    const double E_fgh = Ep - E_1 - E_2 - E_3 - E_4 - E_5 - E_6 - E_7 - E_8 - E_9 - E_10 - E_11 - E_12 - E_vib;

    // Report order; the labels alpha_9, alpha_10, alpha_11 are channels 10, 11, 9.
    return {E_fgh / Ep, E_vib / Ep, E_1 / Ep,  E_2 / Ep,  E_3 / Ep,  E_4 / Ep,  E_5 / Ep,
            E_6 / Ep,   E_7 / Ep,   E_8 / Ep,  E_10 / Ep, E_11 / Ep, E_9 / Ep,  E_12 / Ep};
}

}  // namespace main_script
