// From operating conditions to the fourteen coefficients, through the real
// solver and model on the shipped data set, and the whole program against the
// reports of an independent implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

#include "cs_text.hpp"
#include "run_binary.hpp"
#include "support/errors.hpp"
#include "temp_dir.hpp"
#include "test_data.hpp"
#include "torvelan/calculator.hpp"

using torvelan::coeff_interface;
using varnek::ProcessRecord;

namespace {

struct Point {
    const char* what;
    double EN, x_N2, x_O2, x_NH3, x_H2, x_H2O, Tgas, P;
};

std::array<double, 14> run(const Point& p, const torvelan::Calculator& calculator = shipped_calculator()) {
    return coeff_interface(calculator, p.EN, p.x_N2, p.x_O2, p.x_NH3, p.x_H2, p.x_H2O, p.Tgas, p.P);
}

std::array<double, 14> run(const Point& p, const std::vector<ProcessRecord>& records) {
    return run(p, calculator_for(records));
}

std::vector<ProcessRecord> without(const std::string& target, const std::optional<std::string>& product = {}) {
    std::vector<ProcessRecord> kept;
    for (const auto& r : shipped_records())
        if (r.target != target || (product && r.product != product)) kept.push_back(r);
    return kept;
}

}  // namespace

TEST(Pipeline, CoefficientsAreFiniteSharesThatAddUpToOne) {
    const Point points[] = {
        {"dry air, 100 Td", 100, 0.79, 0.21, 0, 0, 0, 300, 101325},
        {"NH3 in air, 300 Td, hot, low pressure", 300, 0.7, 0.2, 0.1, 0, 0, 800, 1e4},
        {"all five gases, 30 Td", 30, 0.5, 0.2, 0.1, 0.1, 0.1, 400, 2e5},
        {"pure H2, 200 Td", 200, 0, 0, 0, 1, 0, 300, 101325},
        // Nothing produces the nitrogen states or ions here: with every share of
        // an unproduced state taken as 0 the coefficients stay finite.
        {"pure H2O, 150 Td", 150, 0, 0, 0, 0, 1, 300, 101325},
    };
    for (const auto& p : points) {
        const std::array<double, 14> res = run(p);
        for (double v : res) EXPECT_TRUE(std::isfinite(v)) << p.what;
        EXPECT_NEAR(std::accumulate(res.begin(), res.end(), 0.0), 1.0, 1e-12) << p.what;
        for (std::size_t k = 1; k < 14; ++k) EXPECT_GE(res[k], 0.0) << p.what << " result " << k + 1;
    }
}

TEST(Pipeline, PureWaterSharesGoToWaterChannelsOnly) {
    const std::array<double, 14> res = run({"pure H2O", 150, 0, 0, 0, 0, 1, 300, 101325});
    EXPECT_GT(res[12], 0.0);  // alpha_11, H2O -> OH + H
    for (std::size_t k : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 13u}) EXPECT_EQ(res[k], 0.0) << k;
}

TEST(Pipeline, VibrationDominatesAtLowFieldAndDissociationGrows) {
    const std::array<double, 14> low = run({"air 30 Td", 30, 0.79, 0.21, 0, 0, 0, 300, 101325});
    const std::array<double, 14> high = run({"air 300 Td", 300, 0.79, 0.21, 0, 0, 0, 300, 101325});
    EXPECT_GT(low[1], 0.5);                  // alpha_vib
    EXPECT_LT(high[1], low[1]);
    EXPECT_GT(high[2], low[2]);              // O2 -> 2 O
    EXPECT_GT(high[3], 10 * low[3]);         // N2 -> 2 N
}

TEST(Pipeline, AnAbsentSpeciesTakesNoPartInTheEedf) {
    // Doubling every H2 cross-section changes nothing in dry air.
    std::vector<ProcessRecord> heavier = shipped_records();
    for (auto& r : heavier)
        if (r.target == "H2")
            for (auto& row : r.data) row[1] *= 2;
    const Point air{"dry air", 120, 0.8, 0.2, 0, 0, 0, 300, 101325};
    EXPECT_EQ(run(air, heavier), run(air));
}

TEST(Pipeline, AnAbsentSpeciesStillNeedsItsProcesses) {
    const Point air{"dry air", 120, 0.8, 0.2, 0, 0, 0, 300, 101325};
    try {
        run(air, without("H2", "H2(v3)"));
        FAIL() << "a missing process of an absent species must fail";
    } catch (const support::MissingKey& e) {
        EXPECT_STREQ(e.what(), "Process H2 not found");
    }
}

TEST(Pipeline, MissingTargetsAreReportedInTheOrderNH3N2O2H2H2O) {
    const struct {
        std::vector<std::string> removed;
        const char* reported;
    } cases[] = {
        {{"H2O"}, "H2O"},
        {{"H2", "H2O"}, "H2"},
        {{"N2", "NH3"}, "NH3"},
        {{"O2", "H2"}, "O2"},
        {{"H2O", "N2"}, "N2"},
    };
    for (const auto& c : cases) {
        std::vector<ProcessRecord> records = shipped_records();
        std::erase_if(records, [&](const ProcessRecord& r) {
            return std::find(c.removed.begin(), c.removed.end(), r.target) != c.removed.end();
        });
        try {
            run({"air", 100, 0.79, 0.21, 0, 0, 0, 300, 101325}, records);
            FAIL() << c.reported;
        } catch (const support::MissingKey& e) {
            EXPECT_STREQ(e.what(), c.reported);
        }
    }
}

// The program, run on the parameter files of the four reference points,
// writes their reports byte for byte.
TEST(Pipeline, ReportsOfTheReferencePointsAreReproduced) {
    for (const char* name : REFERENCE_POINTS) {
        const TempDir work, scratch;
        const std::string reference = std::string(FIXTURES_DIR) + "/reference/" + name;
        const ProgramRun r = run_program(MAIN_SCRIPT, {reference + ".txt"}, work.path(), scratch);
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_EQ(read_file(work / "output_coefficients.txt"), read_file(reference + ".report.txt")) << name;
    }
}

// A data set without a target ends the run with that target in quotes.
TEST(Pipeline, MissingTargetFailureLine) {
    const TempDir install, work, scratch;
    std::filesystem::copy_file(MAIN_SCRIPT, install / "main_script");
    std::string data = read_file(std::filesystem::path(SOURCE_DIR) / "data" / "CS.dat");
    // Renaming the target lines of NH3 removes the species.
    for (std::size_t at = 0; (at = data.find("\nNH3", at)) != std::string::npos; at += 4) data[at + 3] = 'X';
    install.write("CS.dat", data);
    work.write("params.txt", "100 300 101325 0.79 0.21 0 0 0");
    const ProgramRun r = run_program(install / "main_script", {"params.txt"}, work.path(), scratch);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error: 'NH3'\n");
    EXPECT_EQ(read_file(work / "output_coefficients.txt"), "");
}
