// Species balances checked by hand on small mixtures, where a share is known
// to be exactly 0 or 1 or a row can be singled out.
#include <cmath>

#include <gtest/gtest.h>

#include "compute_rate_support.hpp"

namespace {

using namespace compute_rate;
using namespace compute_rate_test;

// Rates of the pure-N2 reference point: every process of the data set has a value.
TableRates reference_rates() { return TableRates(load_reference("n2_300Td").rates); }

TEST(GasDensity, UsesTheModelsOwnBoltzmannConstant) {
    const double Np = gas_density(1e5, 300.0);
    EXPECT_NEAR(Np, 2.4143e19, 1e15);
    // kb = 1.38064852e-23 is below the SI value 1.380649e-23 by a relative 3.5e-7,
    // so the density comes out larger by as much.
    const double Np_SI = 1e-06 * 1e5 / (1.380649e-23 * 300.0);
    EXPECT_NEAR(Np / Np_SI - 1.0, 3.5e-7, 0.05e-7);
}

TEST(NitrogenStates, C3LossInPureNitrogenAtOneBar) {
    // 1e-11 from N2 quenching plus the radiative 24500000 s⁻¹ over Np.
    EXPECT_NEAR(des_N2C3(1.0, 0.0, 0.0, 0.0, 300.0, 1e5), 1.1015e-11, 1e-15);
}

// In pure N2 every N2D goes to the N2 channel, every N2+ becomes N4+, and no
// channel that needs O2, NH3 or H2 receives anything.
TEST(PureNitrogen, SharesAreOneOrZero) {
    const TableRates k = reference_rates();
    const double T = 300.0, P = 1e5;
    const double k_sum = k.k("N2 -> N2(SUM)");

    EXPECT_DOUBLE_EQ(Ep_2(k, 1.0, 0.0, 0.0, 0.0, T), k_sum * 945.4);
    EXPECT_DOUBLE_EQ(prod_N4plus(k, 1.0, 0.0, 0.0, 0.0, T, P), prod_N2plus(k, 1.0));
    EXPECT_EQ(prod_NH3plus(k, 1.0, 0.0, 0.0, 0.0, T, P), 0.0);
    EXPECT_EQ(Ep_3(k, 1.0, 0.0, 0.0, 0.0, T), 0.0);
    EXPECT_EQ(Ep_7(k, 1.0, 0.0, 0.0, 0.0, T), 0.0);
    EXPECT_EQ(Ep_5(k, 1.0, 0.0, 0.0, 0.0, 0.0, T, P), 0.0);
    EXPECT_EQ(Ep_10(k, 1.0, 0.0, 0.0, 0.0, 0.0, T, P), 0.0);
}

// Without O2 no oxygen state is formed, whatever N2, NH3 and H2 do.
TEST(OxygenStates, NoProductionWithoutOxygen) {
    const TableRates k = reference_rates();
    const double N2 = 0.6, O2 = 0.0, NH3 = 0.2, H2 = 0.1, H2O = 0.1, T = 400.0, P = 5e4;
    EXPECT_EQ(prod_O1S(k, O2), 0.0);
    EXPECT_EQ(prod_O1D(k, N2, O2, NH3, H2, H2O, T, P), 0.0);
    EXPECT_EQ(prod_O2A3(k, O2), 0.0);
    EXPECT_EQ(prod_O2B1(k, N2, O2, NH3, H2, H2O, T, P), 0.0);
    EXPECT_EQ(prod_O2A1(k, N2, O2, NH3, H2, H2O, T, P), 0.0);
    EXPECT_EQ(Ep_1(k, N2, O2, NH3, H2, H2O, T, P), 0.0);
    EXPECT_EQ(Ep_8(k, N2, O2, NH3, H2, H2O, T, P), 0.0);
    EXPECT_EQ(Ep_11(k, N2, O2, NH3, H2, H2O, T, P), 0.0);
    EXPECT_EQ(Ep_12(k, N2, O2, NH3, H2, H2O, T, P), 0.0);
}

// Rows whose form differs from their neighbours, singled out where they
// dominate: a wrong form changes these values by orders of magnitude.
TEST(LossRows, UnusualFormsSingledOut) {
    const double P = 1e5;
    // O2B1 row 10 is 2.05e-12·Tgas·0.5·exp(-27480/Tgas)·x_H2O (Tgas times 0.5, not
    // its square root); at 5000 K it is the largest H2O row.
    const double T = 5000.0;
    const double h2o_rows = 2.05e-12 * T * 0.5 * std::exp(-27480.0 / T) + 4.6e-12 +
                            3.4e-09 * std::exp(-27380.0 / T) + 2.3e-12;
    EXPECT_NEAR(des_O2B1(0, 0, 0, 0, 1.0, T, P) - des_O2B1(0, 0, 0, 0, 0.0, T, P), h2o_rows,
                1e-9 * h2o_rows);

    // O2B1 row 5 has no collider: with every mole fraction 0 it is there beside
    // the two first-order rows.
    const double Np = gas_density(P, 1000.0);
    EXPECT_DOUBLE_EQ(des_O2B1(0, 0, 0, 0, 0, 1000.0, P),
                     3.49e-11 * std::exp(-20.5) + 0.085 / Np + 0.0015 / Np);

    // N4plus row 3 grows with temperature: exp(Tgas/121), about 2.51e-15 at 300 K.
    EXPECT_NEAR(des_N4plus(1.0, 0, 0, 0, 300.0), 2.1e-16 * std::exp(300.0 / 121.0), 1e-30);
    EXPECT_NEAR(des_N4plus(1.0, 0, 0, 0, 300.0), 2.51e-15, 0.01e-15);

    // The three-body N2+ loss scales with the density, the two-body rows do not.
    EXPECT_DOUBLE_EQ(des_N2plus(1.0, 0, 0, 0, 300.0, 2 * P), 2 * des_N2plus(1.0, 0, 0, 0, 300.0, P));
    EXPECT_DOUBLE_EQ(des_N2plus(0, 0.5, 0.3, 0.2, 300.0, 2 * P), des_N2plus(0, 0.5, 0.3, 0.2, 300.0, P));

    // NH3plus: 2.2e-09 for NH3 and about 3.66e-13 for H2 at 300 K.
    EXPECT_DOUBLE_EQ(des_NH3plus(1.0, 0.0, 300.0), 2.2e-09);
    EXPECT_NEAR(des_NH3plus(0.0, 1.0, 300.0), 3.66e-13, 0.01e-13);
}

}  // namespace
