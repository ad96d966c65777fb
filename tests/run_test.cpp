#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_script/run.hpp"
#include "temp_dir.hpp"
#include "support/errors.hpp"
#include "varnek/convergence_error.hpp"

// The run with a stand-in pipeline, in a scratch directory: what it passes
// on, what the report then holds, what the failure line shows.
namespace {

struct Outcome {
    int status = -1;
    std::string stdout_text;
    std::string report;
};

Outcome run_in(const TempDir& dir, const std::string& params, const main_script::Pipeline& pipeline) {
    dir.write("params.txt", params);
    const CurrentDirectory inside(dir.path());
    Outcome outcome;
    testing::internal::CaptureStdout();
    outcome.status = main_script::run({"params.txt"}, {}, pipeline);
    outcome.stdout_text = testing::internal::GetCapturedStdout();
    outcome.report = read_file(dir / "output_coefficients.txt");
    return outcome;
}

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

TEST(Run, PassesRepairedInputsInPipelineOrderAndWritesTheReport) {
    const TempDir dir;
    std::vector<double> received;
    const auto pipeline = [&received](const std::vector<varnek::ProcessRecord>&, double EN, double x_N2,
                                      double x_O2, double x_NH3, double x_H2, double x_H2O, double Tgas,
                                      double P) {
        received = {EN, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P};
        std::vector<double> coefficients(14, 0.0);
        coefficients[0] = 1.0;
        return coefficients;
    };
    const Outcome outcome = run_in(dir, "50 400 2e4\n2 -1 1 0 1\n", pipeline);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.stdout_text, "");
    EXPECT_EQ(received, (std::vector<double>{50, 0.5, 0, 0.25, 0, 0.25, 400, 20000}));
    const std::string head =
        "! WARNING: x_O2 had a negative value (-1.0). It has been set to 0.\n\n"
        "! WARNING: The sum of the mole fraction is not equal to 1 (4.0). "
        "The mole fractions have been renormalized automatically.\n\n"
        "!!!   TORVELAN model output coefficients  !!!\n\n"
        "1.000000e+00   ! alpha_heat    \n";
    EXPECT_EQ(outcome.report.substr(0, head.size()), head);
    EXPECT_TRUE(outcome.report.ends_with("0.000000e+00   ! alpha_12      # H2O + 1/2 O2 -> 2 OH\n" + REPORT_TAIL));
}

TEST(Run, FailuresFromThePipelineKeepTheWarningsOnly) {
    struct Case {
        const char* what;
        main_script::Pipeline pipeline;
        std::string line;
    };
    const Case cases[] = {
        {"missing key in single quotes",
         [](auto&&...) -> std::vector<double> { throw support::MissingKey("N2"); }, "Error: 'N2'\n"},
        {"convergence failure carries no text",
         [](auto&&...) -> std::vector<double> { throw varnek::ConvergenceError(1000, 0.5); }, "Error: \n"},
        {"other failures show their message",
         [](auto&&...) -> std::vector<double> { throw support::Failure("float division by zero"); },
         "Error: float division by zero\n"},
        {"a result of the wrong size writes no result section",
         [](auto&&...) { return std::vector<double>(3, 0.5); },
         "Error: the coefficient pipeline returned 3 values instead of 14\n"},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        const Outcome outcome = run_in(dir, "50 400 2e4 0.5 0.5 -0.0 -1 0", c.pipeline);
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_EQ(outcome.stdout_text, c.line) << c.what;
        EXPECT_EQ(outcome.report, "! WARNING: x_H2 had a negative value (-1.0). It has been set to 0.\n\n") << c.what;
    }
}
