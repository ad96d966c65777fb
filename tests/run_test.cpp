/*
 * Runs the main script's run() on a small parameter file with a lambda in place of the
 * calculation, and checks what comes out. run_in() writes the parameters, enters the scratch
 * directory, captures standard output around the call and gathers status, output and report into
 * one Outcome. One test follows a successful point from raw input to report; the other makes the
 * calculation throw and checks what remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_script/run.hpp"
#include "temp_dir.hpp"
#include "support/errors.hpp"
#include "varnek/convergence_error.hpp"

// The run with a stand-in calculation, in a scratch directory: what it passes
// on, what the report then holds, what the failure line shows.
namespace {

struct Outcome {
    int status = -1;
    std::string stdout_text;
    std::string report;
};

Outcome run_in(const TempDir& dir, const std::string& params, const main_script::Compute& compute) {
    dir.write("params.txt", params);
    // The script is given a bare file name, so the scratch directory has to be current before
    // run() is called.
    const CurrentDirectory inside(dir.path());
    Outcome outcome;
    testing::internal::CaptureStdout();
    outcome.status = main_script::run({"params.txt"}, compute);
    outcome.stdout_text = testing::internal::GetCapturedStdout();
    outcome.report = read_file(dir / "output_coefficients.txt");
    return outcome;
}

// These are the values after repair, not those typed in: 2e4 appears as 20000.0 and the fractions
// are already normalised.
const std::string REPORT_TAIL =
    "\n\n\n!!!   Input parameters   !!!\n\n"
    "! Reduced electric field (Td)   = 50.0\n"
    "! Gas temperature (K)           = 400.0\n"
    "! Pressure (Pa)                 = 20000.0\n"
    "! Mole fraction N2              = 0.5\n"
    "! Mole fraction O2              = 0.0\n"
    "! Mole fraction NH3             = 0.25\n"
    "! Mole fraction H2              = 0.0\n"
    "! Mole fraction H2O             = 0.25\n";

}  // namespace

TEST(Run, PassesTheRepairedPointAndWritesTheReport) {
    const TempDir dir;
    torvelan::OperatingPoint received;
    const auto compute = [&received](const torvelan::OperatingPoint& point) {
        received = point;
        torvelan::PointResult result;
        result.coefficients[0] = 1.0;
        return result;
    };
    const Outcome outcome = run_in(dir, "50 400 2e4\n2 -1 1 0 1\n", compute);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.stdout_text, "");
    // The fractions 2 -1 1 0 1 become 2 0 1 0 1 once the negative one is zeroed; they add up to 4,
    // and dividing by 4 gives these values.
    EXPECT_EQ(received, (torvelan::OperatingPoint{50, 400, 20000, {0.5, 0, 0.25, 0, 0.25}}));
    // The sum is reported as 4.0, not 3.0, because the negative fraction is set to 0 before the
    // sum is taken.
    const std::string head =
        "! WARNING: x_O2 had a negative value (-1.0). It has been set to 0.\n\n"
        "! WARNING: The sum of the mole fraction is not equal to 1 (4.0). "
        "The mole fractions have been renormalized automatically.\n\n"
        "!!!   TORVELAN model output coefficients  !!!\n\n"
        "1.000000e+00   ! alpha_heat    \n";
    EXPECT_EQ(outcome.report.substr(0, head.size()), head);
    EXPECT_TRUE(outcome.report.ends_with("0.000000e+00   ! alpha_12      # H2O + 1/2 O2 -> 2 OH\n" + REPORT_TAIL));
}

TEST(Run, FailuresOfTheCalculationKeepTheWarningsOnly) {
    struct Case {
        const char* what;
        main_script::Compute compute;
        std::string line;
    };
    using torvelan::OperatingPoint;
    using torvelan::PointResult;
    const Case cases[] = {
        {"missing key in single quotes",
         [](const OperatingPoint&) -> PointResult { throw support::MissingKey("N2"); }, "Error: 'N2'\n"},
        {"convergence failure carries no text",
         [](const OperatingPoint&) -> PointResult { throw varnek::did_not_converge(1000, 0.5); }, "Error: \n"},
        {"other failures show their message",
         [](const OperatingPoint&) -> PointResult { throw support::Failure("float division by zero"); },
         "Error: float division by zero\n"},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps the report of an earlier one from satisfying the
        // check.
        const TempDir dir;
        const Outcome outcome = run_in(dir, "50 400 2e4 0.5 0.5 -0.0 -1 0", c.compute);
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_EQ(outcome.stdout_text, c.line) << c.what;
        // The fractions add up to 1 once -1 is zeroed, so there is no renormalisation warning, and
        // -0.0 does not count as negative.
        EXPECT_EQ(outcome.report, "! WARNING: x_H2 had a negative value (-1.0). It has been set to 0.\n\n") << c.what;
    }
}
