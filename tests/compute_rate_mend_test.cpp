// Pure water vapour: N2D, N2+ and N4+ have neither production nor loss, so
// their shares are 0/0. A state that is never produced sends nothing
// anywhere: those shares count as 0 and every coefficient stays finite.
#include <cmath>

#include <gtest/gtest.h>

#include "compute_rate_support.hpp"

namespace {

using namespace compute_rate;
using namespace compute_rate_test;

class PureWater : public testing::TestWithParam<const char*> {};

TEST_P(PureWater, CoefficientsAreFiniteAndAddUpToOne) {
    const TableRates k(load_reference(GetParam()).rates);
    const Conditions water{0.0, 0.0, 0.0, 0.0, 1.0, 350.0, 2e5};
    const Energies e = evaluate(k, water);

    // Only electron impact on H2O remains: its dissociation is channel 9, and
    // the deposited energy holds the three H2O processes alone.
    for (int i = 0; i < 12; ++i) {
        if (i == 8) continue;
        EXPECT_EQ(e.E[i], 0.0) << "Ep_" << i + 1;
    }
    EXPECT_EQ(e.E[8], k.k("H2O -> H + OH") * 1.0 * 499.2);
    EXPECT_EQ(e.E_vib, 0.0);
    const double deposited = (7.0 * k.k("H2O -> H + OH") * 1.0 + 13.0 * k.k("H2O -> O + H2") * 1.0 +
                              13.0 * k.k("H2O -> H2O^+") * 1.0) *
                             EN_to_kJ;
    EXPECT_DOUBLE_EQ(e.E_pulse, deposited);

    double sum = 0.0;
    for (const double alpha : coefficients(k, water)) {
        EXPECT_TRUE(std::isfinite(alpha));
        sum += alpha;
    }
    EXPECT_NEAR(sum, 1.0, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(ReferenceRates, PureWater, testing::ValuesIn(REFERENCE_POINTS),
                         [](const auto& info) { return std::string(info.param); });

// The balances behind the mend: zero production over zero loss gives 0.
TEST(PureWater, UnproducedStatesSendNothing) {
    const TableRates k(load_reference("five_gases_60Td").rates);
    EXPECT_EQ(des_N2D(0, 0, 0, 0, 350.0), 0.0);
    EXPECT_EQ(des_N2plus(0, 0, 0, 0, 350.0, 2e5), 0.0);
    EXPECT_EQ(des_N4plus(0, 0, 0, 0, 350.0), 0.0);
    EXPECT_EQ(prod_O1D(k, 0, 0, 0, 0, 1.0, 350.0, 2e5), 0.0);
    EXPECT_EQ(prod_N4plus(k, 0, 0, 0, 0, 350.0, 2e5), 0.0);
    EXPECT_EQ(prod_NH3plus(k, 0, 0, 0, 0, 350.0, 2e5), 0.0);
}

}  // namespace
