// Inputs a careless user or a fuzzer hands the programs: each ends in a clear
// failure, never in a crash, a silent nonsense result or a lost file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "cs_text.hpp"
#include "run_binary.hpp"
#include "temp_dir.hpp"
#include "test_data.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path PROGRAM = MAIN_SCRIPT;
const std::string REPORT = "output_coefficients.txt";
const std::string OLD_REPORT = "report of an earlier run\n";
const std::string DRY_AIR = "100 300 101325 0.79 0.21 0 0 0\n";

// The shipped cross sections with the first occurrence of `from` replaced.
std::string shipped_with(const std::string& from, const std::string& to) {
    std::string text = read_file(shipped_cs_path());
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in CS.dat");
    return text.replace(at, from.size(), to);
}

// The line number of the first line holding `needle` in the shipped set.
int line_of(const std::string& needle) {
    const std::string text = read_file(shipped_cs_path());
    const auto at = text.find(needle);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

}  // namespace

// A cross-section set that reads but whose blocks cannot make processes is
// refused at start-up, naming the file and the block's line, and the report
// of the run before stays as it was.
TEST(HostileInput, CrossSectionContentIsCheckedAtStartUp) {
    const int rot = line_of("EXCITATION\nN2 -> N2(rot)");
    const struct {
        const char* what;
        std::string cs;
        std::string reason;
    } cases[] = {
        {"a threshold that is not a number (once a heap corruption)",
         shipped_with("N2 -> N2(rot)\n 2.000000e-2", "N2 -> N2(rot)\n nan"),
         "line " + std::to_string(rot) + ": The threshold of {EXCITATION: N2 -> N2(rot)} is not a finite number: nan"},
        {"an infinite cross section (once a silent wrong result)",
         shipped_with(" 4.000000e-1\t2.500000e-22", " 4.000000e-1\tinf"),
         "line " + std::to_string(rot) +
             ": The cross-section table of {EXCITATION: N2 -> N2(rot)} holds a number that is not finite, in row "
             "3: 0.4 inf"},
        {"a negative cross section", shipped_with(" 4.000000e-1\t2.500000e-22", " 4.000000e-1\t-2.5e-22"),
         "line " + std::to_string(rot) + ": Negative cross section for {EXCITATION: N2 -> N2(rot)}"},
    };
    for (const auto& c : cases) {
        const TempDir install, work, scratch;
        fs::copy_file(PROGRAM, install / "main_script");
        install.write("CS.dat", c.cs);
        work.write(REPORT, OLD_REPORT);
        work.write("params.txt", DRY_AIR);
        const ProgramRun run = run_program(install / "main_script", {"params.txt"}, work.path(), scratch);
        const std::string own_cs = fs::canonical(install.path()).string() + "/CS.dat";
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(run.err, "main_script: start-up failed: '" + own_cs + "', " + c.reason + "\n") << c.what;
        EXPECT_EQ(read_file(work / REPORT), OLD_REPORT) << c.what;
    }
}

// Creating the report truncates it: a parameter file that is the report,
// by name or through a link, is refused first and left as it was.
TEST(HostileInput, TheReportAsParameterFileIsLeftIntact) {
    const TempDir work, scratch;
    work.write(REPORT, DRY_AIR);
    fs::create_symlink(work / REPORT, work / "params.txt");
    fs::create_hard_link(work / REPORT, work / "hard.txt");
    for (const std::string& name : {REPORT, std::string("params.txt"), std::string("hard.txt"), "./" + REPORT}) {
        const ProgramRun run = run_program(PROGRAM, {name}, work.path(), scratch);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, "Error: '" + name + "' is the report file " + REPORT + " itself; it is left untouched\n")
            << name;
        EXPECT_EQ(read_file(work / REPORT), DRY_AIR) << name;
    }
}

// Step-like tables repeat an energy; at the start of a table at 0 eV the
// repeated point once made the derived elastic cross section not a number.
TEST(HostileInput, RepeatedEnergyAtTheStartOfATable) {
    auto records = shipped_records();
    records.push_back(record("EXCITATION", "N2", "N2(step)", {{0.0, 0.0}, {0.0, 1e-22}, {5.0, 1e-22}, {100.0, 1e-22}},
                             {.threshold = 0.0}));
    const torvelan::PointResult r = calculator_for(records).compute({100, 300, 101325, {0.79, 0.21, 0, 0, 0}});
    for (const double alpha : r.coefficients) EXPECT_TRUE(std::isfinite(alpha));
    EXPECT_GT(r.iterations, 0);
}
