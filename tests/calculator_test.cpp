// The calculator library: one object, many operating points. Its results are
// those of the solver and the model run step by step as the pipeline
// prescribes, whatever else it has computed before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calculator_support.hpp"
#include "compute_rate/compute_rate.hpp"
#include "cs_text.hpp"
#include "failure_message.hpp"
#include "temp_dir.hpp"
#include "test_data.hpp"
#include "torvelan/torvelan.hpp"
#include "varnek/solver.hpp"

using torvelan::Calculator;
using torvelan::OperatingPoint;
using torvelan::PointResult;

namespace {

// Rates straight from the solver, one search and one rate call per question.
class SolverRates : public compute_rate::ElectronRates {
public:
    SolverRates(varnek::BoltzmannSolver& solver, const varnek::Eedf& f) : solver_(solver), f_(f) {}
    double k(const std::string& signature) const override { return solver_.rate(f_, signature); }

private:
    varnek::BoltzmannSolver& solver_;
    const varnek::Eedf& f_;
};

// The coefficient pipeline step by step on a fresh solver.
PointResult step_by_step(const OperatingPoint& p) {
    varnek::BoltzmannSolver solver(std::make_shared<const varnek::QuadraticGrid>(1e-10, 100, 500));
    solver.load_collisions(shipped_records());
    solver.target("NH3").set_density(p.x.NH3);
    solver.target("N2").set_density(p.x.N2);
    solver.target("O2").set_density(p.x.O2);
    solver.target("H2").set_density(p.x.H2);
    solver.target("H2O").set_density(p.x.H2O);
    solver.kT = p.tgas_k * varnek::KB / varnek::ELECTRONVOLT;
    solver.EN = p.en_td * varnek::TOWNSEND;
    solver.init();
    const varnek::ConvergeResult c = solver.converge_full(solver.maxwell(1.0), 1000, 1e-05);

    PointResult r;
    r.point = p;
    const SolverRates rates(solver, c.f);
    r.coefficients = compute_rate::branching_coefficients(rates, p.x.N2, p.x.O2, p.x.NH3, p.x.H2, p.x.H2O,
                                                          p.tgas_k, p.pressure_pa);
    r.iterations = c.iterations;
    r.error = c.error;
    r.mean_energy_eV = solver.mean_energy(c.f);
    r.mobility_N = solver.mobility(c.f);
    r.diffusion_N = solver.diffusion(c.f);
    double ionisation = 0, attachment = 0;
    for (const auto& [t, process] : solver.iter_growth()) {
        const double frequency = t->density() * solver.rate(c.f, *process);
        (process->kind() == "IONIZATION" ? ionisation : attachment) += frequency;
    }
    r.townsend_alpha_N = ionisation / (r.mobility_N * *solver.EN);
    r.attachment_eta_N = attachment / (r.mobility_N * *solver.EN);
    for (const auto& rate : shipped_calculator().solve(p).rates)
        r.rates.push_back({rate.signature, solver.rate(c.f, rate.signature)});
    r.energy = solver.cenergy;
    r.eedf = c.f;
    return r;
}

const OperatingPoint DRY_AIR_100{100, 300, 101325, {0.79, 0.21, 0, 0, 0}};

}  // namespace

TEST(Calculator, SameBitsAsTheSolverAndModelStepByStep) {
    const OperatingPoint points[] = {
        {120, 300, 101325, {0.8, 0.2, 0, 0, 0}},
        {60, 500, 5e4, {0.2, 0.2, 0.2, 0.2, 0.2}},
        {300, 300, 101325, {1, 0, 0, 0, 0}},
        {180, 350, 2e5, {0.7505, 0.1995, 0.05, 0, 0}},
        {150, 300, 101325, {0, 0, 0, 0, 1}},
        {10, 1500, 1e3, {0, 0.3, 0, 0.7, 0}},
    };
    for (const auto& p : points) {
        const PointResult expected = step_by_step(p);
        EXPECT_EQ(difference(shipped_calculator().solve(p), expected), "") << p.en_td << " Td";
    }
}

TEST(Calculator, ReferencePointsAsTheirReports) {
    // The independent implementation's iteration counts, and its coefficients
    // to the six digits its reports show.
    for (const char* name : REFERENCE_POINTS) {
        const auto ref = load_reference_json(name);
        const auto& in = ref["inputs"];
        const OperatingPoint p{number(in["EN"]), number(in["Tgas"]), number(in["P"]),
                               {number(in["x_N2"]), number(in["x_O2"]), number(in["x_NH3"]), number(in["x_H2"]),
                                number(in["x_H2O"])}};
        const PointResult r = shipped_calculator().compute(p);
        EXPECT_EQ(r.iterations, ref["iterations"].get<int>()) << name;
        for (std::size_t k = 0; k < 14; ++k) {
            char got[32], expected[32];
            std::snprintf(got, sizeof got, "%.6e", r.coefficients[k]);
            std::snprintf(expected, sizeof expected, "%.6e", number(ref["results_ordered"][k]));
            EXPECT_STREQ(got, expected) << name << " " << torvelan::CHANNELS[k].name;
        }
    }
}

TEST(Calculator, ResultDoesNotDependOnWhatWasComputedBefore) {
    const OperatingPoint a{300, 1000, 2e4, {0.5, 0, 0.5, 0, 0}};
    const OperatingPoint b = DRY_AIR_100;
    const Calculator calculator(shipped_cs_path());
    const PointResult b_first = calculator.compute(b);
    calculator.compute(a);
    EXPECT_EQ(difference(calculator.compute(b), b_first), "");
    // A copy shares the prepared data and gives the same bits.
    const Calculator copy = calculator;
    EXPECT_EQ(difference(copy.compute(b), b_first), "");
}

TEST(Calculator, RepairsAndFailuresAsTheDriverReportsThem) {
    const Calculator& calculator = shipped_calculator();
    const PointResult repaired = calculator.compute({100, 300, 101325, {0.79, 0.42, -0.1, 0, 0}});
    EXPECT_EQ(repaired.warnings, (std::vector<std::string>{
                                     "x_NH3 had a negative value (-0.1). It has been set to 0.",
                                     "The sum of the mole fraction is not equal to 1 (1.21). The mole "
                                     "fractions have been renormalized automatically."}));
    EXPECT_EQ(repaired.point.x.NH3, 0.0);
    EXPECT_EQ(repaired.point.x.O2, 0.42 / 1.21);

    EXPECT_EQ(failure_message([&] { calculator.compute({-5, 300, 101325, {1, 0, 0, 0, 0}}); }),
              "Invalid input: Reduced electric field is negative (-5.0)");
    EXPECT_EQ(failure_message([&] { calculator.compute({100, 0, 101325, {1, 0, 0, 0, 0}}); }),
              "float division by zero (gas temperature is 0 K)");
    // and it goes on as before
    EXPECT_EQ(difference(calculator.compute(DRY_AIR_100), step_by_step(DRY_AIR_100)), "");
}

TEST(Calculator, SwarmParametersOfDryAir) {
    // Two-term values for the same Phelps cross sections at 101.1 Td.
    const PointResult r = shipped_calculator().compute({101.1, 300, 101325, {0.8, 0.2, 0, 0, 0}});
    EXPECT_NEAR(r.mean_energy_eV / 2.682, 1.0, 0.01);
    EXPECT_NEAR(r.mobility_N / 1.172e24, 1.0, 0.01);
    EXPECT_NEAR(r.diffusion_N / 2.596e24, 1.0, 0.01);
    // Attachment outweighs ionisation below the critical field of air, about 120 Td.
    EXPECT_GT(r.attachment_eta_N, r.townsend_alpha_N);
    const PointResult above = shipped_calculator().compute({160, 300, 101325, {0.8, 0.2, 0, 0, 0}});
    EXPECT_GT(above.townsend_alpha_N, above.attachment_eta_N);
    EXPECT_EQ(r.energy.size(), 500u);
    EXPECT_EQ(r.eedf.size(), 500u);
}

namespace {
std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    text += path.string();
    text += "'";
    return text;
}
}  // namespace

// What a caller learns of the set without the solver's types: the species
// and blocks of the file as read, and the grid of every point of the model.
TEST(Calculator, DescribesItsSetAndGrid) {
    const Calculator& calculator = shipped_calculator();
    const std::vector<std::string> species = calculator.species();
    for (const char* name : {"N2", "O2", "NH3", "H2", "H2O"})
        EXPECT_NE(std::find(species.begin(), species.end(), name), species.end()) << name;

    const std::vector<varnek::ProcessRecord> records = shipped_records();
    const std::vector<torvelan::ProcessDescription> processes = calculator.processes();
    ASSERT_EQ(processes.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(processes[k].kind, records[k].kind);
        EXPECT_EQ(processes[k].threshold_ev, records[k].threshold.value_or(0.0));
        EXPECT_EQ(processes[k].signature.rfind(records[k].target, 0), 0u) << processes[k].signature;
    }
    for (const std::string& signature : calculator.rate_signatures())
        EXPECT_TRUE(std::any_of(processes.begin(), processes.end(),
                                [&](const auto& p) { return p.signature == signature; }))
            << signature;

    const std::vector<double> grid = calculator.energy_grid();
    EXPECT_EQ(grid.size(), 500u);
    EXPECT_EQ(grid, calculator.compute(DRY_AIR_100).energy);
}

TEST(Calculator, BadCrossSectionFilesFailAtConstruction) {
    const TempDir dir;
    const auto file = dir.write("CS.dat", "EXCITATION\nN2 -> N2(v1)\n0.29\n-----\n1 1e-20\n2 abc\n-----\n");
    EXPECT_EQ(failure_message([&] { Calculator{file}; }),
              quoted(file) + ", line 6: table field 'abc' is not a number, in row '2 abc'");
    const auto negative = dir.write("negative.dat", "EXCITATION\nN2 -> N2(v1)\n0.29\n-----\n0 1e-20\n2 -1e-20\n-----\n");
    EXPECT_EQ(failure_message([&] { Calculator{negative}; }),
              quoted(negative) + ", line 1: Negative cross section for {EXCITATION: N2 -> N2(v1)}");
    EXPECT_EQ(failure_message([&] { Calculator{dir / "absent.dat"}; }),
              "cannot open '" + (dir / "absent.dat").string() + "': No such file or directory");
}

TEST(Calculator, MissingSpeciesFailPerPointInTheModelsOrder) {
    std::vector<varnek::ProcessRecord> records;
    for (const auto& r : shipped_records())
        if (r.target != "H2O" && r.target != "N2") records.push_back(r);
    const Calculator without = calculator_for(records);
    try {
        without.compute(DRY_AIR_100);
        FAIL();
    } catch (const torvelan::MissingKey& e) {
        EXPECT_EQ(torvelan::failure_line_text(e), "'N2'");
        // Never a bare key where the failure stands alone, as in a table's status.
        EXPECT_EQ(torvelan::describe(e), "the cross sections have no 'N2'");
    }
    // The front ends of the model refuse such a set at once.
    EXPECT_EQ(failure_message([&] { torvelan::require_model_species(without); }),
              "the cross-section file '" + without.cross_section_file().string() +
                  "' has no species N2 and H2O, which the energy-branching model needs");
    EXPECT_NO_THROW(torvelan::require_model_species(shipped_calculator()));
}

TEST(Calculator, ANameWithANulIsRefusedRatherThanCut) {
    const TempDir dir;
    const auto file = dir.write("CS.dat", "");
    EXPECT_EQ(failure_message([&] { Calculator{file.string() + std::string("\0junk", 5)}; }),
              "the name of the cross-section file holds a NUL character: '" + file.string() + "\\0junk'");
}
