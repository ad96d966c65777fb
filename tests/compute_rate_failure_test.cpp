// Failures of the model: a zero gas temperature or pressure is a failure of
// the run (never an infinity), and a process missing from the data set fails
// even when its species is absent from the mixture.
#include <cctype>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "compute_rate_support.hpp"
#include "support/errors.hpp"

namespace {

using namespace compute_rate;
using namespace compute_rate_test;

const std::string ZERO_TEMPERATURE = "float division by zero (gas temperature is 0 K)";
const std::string ZERO_DENSITY = "float division by zero (gas number density is 0: pressure 0 Pa)";

TableRates dry_air_rates() { return TableRates(load_reference("air_120Td").rates); }

struct DivisionCase {
    const char* name;
    std::function<double(const ElectronRates&)> call;
    std::string message;  // empty: no failure
};

class DivisionByZero : public testing::TestWithParam<DivisionCase> {};

TEST_P(DivisionByZero, FailsWithItsMessageOrNotAtAll) {
    const TableRates k = dry_air_rates();
    const DivisionCase& c = GetParam();
    if (c.message.empty()) {
        EXPECT_NO_THROW(c.call(k));
        return;
    }
    try {
        c.call(k);
        ADD_FAILURE() << "no failure";
    } catch (const support::Failure& failure) {
        EXPECT_EQ(failure.what(), c.message);
    }
}

// Dry air unless stated otherwise.
INSTANTIATE_TEST_SUITE_P(
    Model, DivisionByZero,
    testing::Values(
        DivisionCase{"Ep_1_at_zero_temperature",
                     [](const ElectronRates& k) { return Ep_1(k, 0.8, 0.2, 0, 0, 0, 0.0, 1e5); },
                     ZERO_TEMPERATURE},
        DivisionCase{"Ep_1_at_zero_pressure",
                     [](const ElectronRates& k) { return Ep_1(k, 0.8, 0.2, 0, 0, 0, 300.0, 0.0); },
                     ZERO_DENSITY},
        DivisionCase{"Ep_1_at_negative_zero_pressure",
                     [](const ElectronRates& k) { return Ep_1(k, 0.8, 0.2, 0, 0, 0, 300.0, -0.0); },
                     ZERO_DENSITY},
        // N2D has no first-order loss: Tgas fails inside exp(-185/Tgas), P = 0 does not.
        DivisionCase{"des_N2D_at_zero_temperature",
                     [](const ElectronRates&) { return des_N2D(0.8, 0.2, 0, 0, 0.0); },
                     ZERO_TEMPERATURE},
        DivisionCase{"Ep_2_at_zero_pressure",
                     [](const ElectronRates& k) { return Ep_2(k, 0.8, 0.2, 0, 0, 300.0); }, ""},
        DivisionCase{"des_N4plus_at_zero_temperature",
                     [](const ElectronRates&) { return des_N4plus(0.8, 0.2, 0, 0, 0.0); },
                     ZERO_TEMPERATURE},
        DivisionCase{"des_NH3plus_at_zero_temperature",
                     [](const ElectronRates&) { return des_NH3plus(0.1, 0, 0.0); },
                     ZERO_TEMPERATURE},
        // No ion has a first-order loss, so a zero pressure passes the ion chain.
        DivisionCase{"prod_NH3plus_at_zero_pressure",
                     [](const ElectronRates& k) { return prod_NH3plus(k, 0.7, 0.2, 0.1, 0, 300.0, 0.0); },
                     ""},
        DivisionCase{"des_O2A3_at_zero_pressure",
                     [](const ElectronRates&) { return des_O2A3(0.8, 0.2, 0, 0, 300.0, 0.0); },
                     ZERO_DENSITY},
        DivisionCase{"E_pulse_at_any_conditions",
                     [](const ElectronRates& k) { return E_pulse(k, 0.8, 0.2, 0, 0, 0); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With P = 0 the three-body N2+ loss is 0, and in N2 alone so is the whole
// N2+ loss: the N4+ share is 0/0, which the model takes as "nothing sent".
TEST(DivisionByZero, ZeroPressureInNitrogenSendsNothingToN4plus) {
    const TableRates k = dry_air_rates();
    EXPECT_EQ(des_N2plus(1.0, 0, 0, 0, 300.0, 0.0), 0.0);
    EXPECT_EQ(prod_N4plus(k, 1.0, 0, 0, 0, 300.0, 0.0), 0.0);
}

struct MissingCase {
    const char* signature;
    std::string message;
};

class MissingProcess : public testing::TestWithParam<MissingCase> {};

// Dry air: NH3, H2 and H2O are absent, yet their processes are still needed.
TEST_P(MissingProcess, FailsEvenWhenTheSpeciesIsAbsent) {
    TableRates k = dry_air_rates();
    k.erase(GetParam().signature);
    const Conditions air{0.8, 0.2, 0.0, 0.0, 0.0, 300.0, 101325.0};
    try {
        evaluate(k, air);
        ADD_FAILURE() << "no failure";
    } catch (const support::MissingKey& missing) {
        EXPECT_EQ(missing.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Model, MissingProcess,
    testing::Values(MissingCase{"NH3 -> NH3^+", "Process NH3 not found"},
                    MissingCase{"H2O -> H + OH", "Process H2O not found"},
                    MissingCase{"H2 -> H2(RYDBERG_SUM)", "Process H2 not found"},
                    MissingCase{"NH3 -> NH3(V13)", "Process NH3 not found"},
                    MissingCase{"N2 -> N2(SUM)", "Process N2 not found"}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.signature)) {
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name;
    });

}  // namespace
