// The model against four operating points of an independent implementation:
// with the same 62 rate coefficients, every channel energy, the vibrational
// and the deposited energy must agree bit for bit (same terms, same order,
// same constants). A transcription fault in any row that matters at these
// points, or a sum taken in another order, shows up here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "compute_rate_support.hpp"
#include "support/errors.hpp"

namespace {

using namespace compute_rate_test;

class ReferencePoint : public testing::TestWithParam<const char*> {
protected:
    static void TearDownTestSuite() {
        std::printf("[ reference ] worst relative difference of the model energies: %.3g\n",
                    worst_);
    }

    // Equal as doubles; the relative difference is kept for the summary line.
    static void expect_same(double actual, double expected, const std::string& what) {
        const double relative =
            expected == 0.0 ? std::fabs(actual) : std::fabs(actual - expected) / std::fabs(expected);
        worst_ = std::max(worst_, relative);
        EXPECT_EQ(actual, expected) << what << ", relative difference " << relative;
    }

    static inline double worst_ = 0.0;
};

TEST_P(ReferencePoint, ChannelVibrationalAndDepositedEnergiesMatch) {
    const Reference ref = load_reference(GetParam());
    const TableRates rates(ref.rates);
    const Energies got = evaluate(rates, ref.conditions);
    for (int i = 0; i < 12; ++i) {
        expect_same(got.E[i], ref.expected.E[i], ref.name + " Ep_" + std::to_string(i + 1));
    }
    expect_same(got.E_vib, ref.expected.E_vib, ref.name + " E_vib");
    expect_same(got.E_pulse, ref.expected.E_pulse, ref.name + " E_pulse");
}

TEST_P(ReferencePoint, FractionsMatchAndAddUpToOne) {
    const Reference ref = load_reference(GetParam());
    const TableRates rates(ref.rates);
    const auto got = coefficients(rates, ref.conditions);
    double sum = 0.0;
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(got[i], ref.expected_fractions[i]) << ref.name << " result " << i + 1;
        sum += got[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-14) << ref.name;
}

// Every run asks for all 62 signatures, whatever the mixture: a data set that
// lacks the process of an absent species must still fail.
TEST_P(ReferencePoint, EverySignatureIsLookedUp) {
    const Reference ref = load_reference(GetParam());
    const TableRates rates(ref.rates);
    evaluate(rates, ref.conditions);
    EXPECT_EQ(ref.rates.size(), 62u);
    EXPECT_EQ(rates.asked().size(), ref.rates.size()) << ref.name;
}

// branching_coefficients computes each balance once and shares it between the
// channels; the channel functions called one by one compute their own. A
// point that fails meets the same failure first either way: a division by a
// zero Np inside the O(1S) loss comes before any rate of N2.
TEST_P(ReferencePoint, SharedBalancesFailAsTheFunctionsOneByOne) {
    const Reference ref = load_reference(GetParam());
    const auto outcome = [](auto&& compute) {
        try {
            compute();
            return std::string("no failure");
        } catch (const support::Failure& failure) {
            return std::string(failure.what());
        }
    };
    const std::string zero_density = "float division by zero (gas number density is 0: pressure 0 Pa)";
    const std::string zero_temperature = "float division by zero (gas temperature is 0 K)";
    struct Variant {
        const char* erased;  // a signature the rates lack, or none
        double Tgas, P;
        std::string failure;
    };
    const Conditions c = ref.conditions;
    for (const Variant& v : {Variant{nullptr, c.Tgas, c.P, "no failure"}, Variant{nullptr, c.Tgas, 0.0, zero_density},
                             Variant{nullptr, 0.0, c.P, zero_temperature},
                             Variant{"N2 -> N2(C3)", c.Tgas, c.P, "Process N2 not found"},
                             Variant{"N2 -> N2(C3)", c.Tgas, 0.0, zero_density},
                             Variant{"O2 -> O + O(1S)", c.Tgas, 0.0, zero_density},
                             Variant{"H2 -> H(n3)", 0.0, c.P, zero_temperature},
                             Variant{"NH3 -> NH3^+", c.Tgas, c.P, "Process NH3 not found"}}) {
        TableRates rates(ref.rates);
        if (v.erased) rates.erase(v.erased);
        Conditions at = c;
        at.Tgas = v.Tgas;
        at.P = v.P;
        const std::string shared = outcome([&] { coefficients(rates, at); });
        const std::string where = ref.name + " without " + (v.erased ? v.erased : "nothing") + " at " +
                                  std::to_string(v.Tgas) + " K, " + std::to_string(v.P) + " Pa";
        EXPECT_EQ(shared, outcome([&] { evaluate(rates, at); })) << where;
        EXPECT_EQ(shared, v.failure) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferencePoint, testing::ValuesIn(REFERENCE_POINTS),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
