// The solver against four operating points computed by an independent
// implementation of the same scheme: iteration count, EEDF, the model's 62
// rate coefficients and the transport coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/errors.hpp"
#include "test_data.hpp"
#include "support/log.hpp"
#include "varnek/parser.hpp"
#include "varnek/solver.hpp"

using namespace varnek;
using support::Failure;
using support::MissingKey;

namespace {

// Runs once for each name in REFERENCE_POINTS, which selects the JSON holding both inputs and
// expected results. The inputs set densities, gas temperature and field on a fresh solver, init
// prepares it, and convergence from a Maxwellian yields the one EEDF that the rate and transport
// checks share. Converted inputs must match bit for bit, while most computed values get a relative
// tolerance.
class SolverReferencePoint : public testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(SolverReferencePoint, SolverMatches) {
    const nlohmann::json ref = load_reference_json(GetParam());
    const auto& inputs = ref["inputs"];

    BoltzmannSolver solver(std::make_shared<const QuadraticGrid>(1e-10, 100, 500));
    solver.load_collisions(shipped_records());
    for (const char* species : {"NH3", "N2", "O2", "H2", "H2O"})
        solver.target(species).set_density(number(inputs[std::string("x_") + species]));
    solver.kT = number(inputs["Tgas"]) * KB / ELECTRONVOLT;
    solver.EN = number(inputs["EN"]) * TOWNSEND;
    // Exact equality needs the conversions to round as in the reference, so the order of the
    // factors matters.
    EXPECT_EQ(*solver.kT, number(ref["kT"]));
    EXPECT_EQ(*solver.EN, number(ref["EN_Vm2"]));
    solver.init();

    // The iteration count is compared exactly, so this 1 eV start and the 1e-5 tolerance belong to
    // the reference conditions.
    const Eedf start = solver.maxwell(1.0);
    EXPECT_NEAR(solver._norm(start) / number(ref["norm_fMaxwell"]), 1.0, 1e-14);
    const ConvergeResult result = solver.converge_full(start, 1000, 1e-5);
    EXPECT_EQ(result.iterations, ref["iterations"].get<int>());
    EXPECT_NEAR(result.error / number(ref["final_error"]), 1.0, 1e-4);

    const auto& eedf = ref["eedf"];
    double worst = 0;
    for (int k = 0; k < 500; ++k) {
        const double expected = number(eedf[k]);
        // Nearly empty tail cells are left out, which also avoids dividing by zero. Elsewhere
        // 2e-10 expected and 2.0000001e-10 found counts as 5e-8, within the limit.
        if (expected > 1e-25) worst = std::max(worst, std::abs(result.f[k] / expected - 1));
    }
    EXPECT_LT(worst, 1e-7) << "worst relative EEDF difference";

    double worst_rate = 0;
    for (const auto& [signature, value] : ref["rates"].items()) {
        const double expected = number(value);
        const double got = solver.rate(result.f, signature);
        // A zero reference cannot be a divisor; the rate must then vanish exactly.
        if (expected == 0) {
            EXPECT_EQ(got, 0.0) << signature;
        } else {
            worst_rate = std::max(worst_rate, std::abs(got / expected - 1));
            EXPECT_NEAR(got / expected, 1.0, 1e-7) << signature;
        }
    }
    EXPECT_NEAR(solver.mean_energy(result.f) / number(ref["mean_energy"]), 1.0, 1e-8);
    EXPECT_NEAR(solver.mobility(result.f) / number(ref["mobility"]), 1.0, 1e-8);
    EXPECT_NEAR(solver.diffusion(result.f) / number(ref["diffusion"]), 1.0, 1e-8);
    std::printf("%s: %d iterations, worst EEDF %.2e, worst rate %.2e\n", GetParam(), result.iterations,
                worst, worst_rate);
}

INSTANTIATE_TEST_SUITE_P(FourPoints, SolverReferencePoint,
                         testing::ValuesIn(REFERENCE_POINTS));
