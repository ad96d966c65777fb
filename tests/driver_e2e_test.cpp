#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_binary.hpp"
#include "temp_dir.hpp"

// The built program, run in a scratch directory: failure lines, exit
// statuses and what the report file holds afterwards.
namespace fs = std::filesystem;

namespace {

const fs::path PROGRAM = MAIN_SCRIPT;
const std::string REPORT = "output_coefficients.txt";
const std::string OLD_REPORT = "report of an earlier run\n";

struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string params;  // written to params.txt unless empty
    std::string line;    // expected on standard output
    std::string report;  // expected report file afterwards
};

}  // namespace

TEST(Driver, FailureLinesStatusesAndReports) {
    const Case cases[] = {
        {"no argument: the report is not touched", {}, "", "Error: Usage: ./main_script.exe input_params.txt\n", OLD_REPORT},
        {"two arguments", {"params.txt", "x"}, "100 300 101325 1 0 0 0 0", "Error: Usage: ./main_script.exe input_params.txt\n", OLD_REPORT},
        {"missing parameter file: the report is emptied", {"missing.txt"}, "",
         "Error: cannot open 'missing.txt': No such file or directory\n", ""},
        {"a directory as parameter file", {"."}, "", "Error: cannot read '.': Is a directory\n", ""},
        {"a token that is not a number", {"params.txt"}, "E/N = 100\n300 101325 0.79 0.21 0 0 0\n",
         "Error: line 1 of 'params.txt': 'E' is not a number\n", ""},
        {"seven values", {"params.txt"}, "100 300 101325 1 0 0 0",
         "Error: Input file must contain exactly 8 numeric values in the following order: E/N (Td), Tgas (K), "
         "Pressure (Pa), x_N2, x_O2, x_NH3, x_H2, x_H2O\n", ""},
        {"negative field", {"params.txt"}, "-5 300 101325 -1 1 0 0 0",
         "Error: Invalid input: Reduced electric field is negative (-5.0)\n", ""},
        {"mole fractions adding up to zero", {"params.txt"}, "100 300 101325 -0.5 0 0 0 0",
         "Error: float division by zero: the mole fractions add up to 0\n",
         "! WARNING: x_N2 had a negative value (-0.5). It has been set to 0.\n\n"},
        {"zero gas temperature: the model divides by it", {"params.txt"}, "100 0 101325 0.79 0.21 0 0 0",
         "Error: float division by zero (gas temperature is 0 K)\n", ""},
        {"zero pressure: the model divides by the gas density", {"params.txt"}, "100 300 0 0.79 0.21 0 0 0",
         "Error: float division by zero (gas number density is 0: pressure 0 Pa)\n", ""},
    };
    for (const auto& c : cases) {
        const TempDir work, scratch;
        work.write(REPORT, OLD_REPORT);
        if (!c.params.empty()) work.write("params.txt", c.params);
        const ProgramRun run = run_program(PROGRAM, c.arguments, work.path(), scratch);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.out, c.line) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(read_file(work / REPORT), c.report) << c.what;
    }
}

TEST(Driver, ReportFileThatCannotBeCreated) {
    const TempDir work, scratch;
    fs::create_directory(work / REPORT);
    work.write("params.txt", "100 300 101325 1 0 0 0 0");
    const ProgramRun run = run_program(PROGRAM, {"params.txt"}, work.path(), scratch);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Error: cannot create 'output_coefficients.txt': Is a directory\n");
}

TEST(Driver, ParameterFileByAbsolutePathFromAnotherDirectory) {
    const TempDir work, elsewhere, scratch;
    const auto params = elsewhere.write("params.txt", "100 300 101325 1 0 0 0 0");
    const ProgramRun run = run_program(PROGRAM, {params.string()}, work.path(), scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(work / REPORT));
    EXPECT_FALSE(fs::exists(elsewhere / REPORT));
}

// CS.dat comes from the program's real directory, never from the current one.
TEST(Driver, CrossSectionsFromTheProgramsOwnDirectory) {
    const TempDir install, work, scratch;
    const fs::path copy = install / "main_script";
    fs::copy_file(PROGRAM, copy);
    work.write(REPORT, OLD_REPORT);
    fs::copy_file(PROGRAM.parent_path() / "CS.dat", work / "CS.dat");  // must not be used

    // Missing: even without arguments, the start-up diagnostic comes first.
    ProgramRun run = run_program(copy, {}, work.path(), scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string own_cs = fs::canonical(install.path()).string() + "/CS.dat";
    EXPECT_EQ(run.err, "main_script: start-up failed: cannot open '" + own_cs + "': No such file or directory\n");
    EXPECT_EQ(read_file(work / REPORT), OLD_REPORT);

    // Unreadable as a file.
    fs::create_directory(install / "CS.dat");
    run = run_program(copy, {"params.txt"}, work.path(), scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "main_script: start-up failed: cannot read '" + own_cs + "': Is a directory\n");
    fs::remove(install / "CS.dat");

    // Rejected by the reader.
    install.write("CS.dat", "header\nEXCITATION\nN2 N2(v1)\n0.29\n-----\n1 2\n");
    run = run_program(copy, {"params.txt"}, work.path(), scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "main_script: start-up failed: '" + own_cs +
                  "', line 3: the target line of an EXCITATION block must hold exactly one arrow "
                  "(-> or <->), it holds 0: 'N2 N2(v1)'\n");
    EXPECT_EQ(read_file(work / REPORT), OLD_REPORT);

    // Through a symbolic link in a directory without CS.dat, the link's
    // target directory is used.
    const fs::path link = install / "linked_main_script";
    fs::create_symlink(PROGRAM, link);
    work.write("params.txt", "100 300 101325 1 0 0 0 0");
    run = run_program(link, {"params.txt"}, work.path(), scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// A complete run: repair warnings, results, input echo; nothing on the terminal.
TEST(Driver, CompleteReportAfterRepairs) {
    const TempDir work, scratch;
    work.write("params.txt", "! CR-only line ends\r100 300 101325\r0.79 0.21 -0.1 0 0\r");
    const ProgramRun run = run_program(PROGRAM, {"params.txt"}, work.path(), scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const std::string report = read_file(work / REPORT);
    const std::string warning = "! WARNING: x_NH3 had a negative value (-0.1). It has been set to 0.\n\n";
    EXPECT_EQ(report.substr(0, warning.size()), warning);
    EXPECT_NE(report.find("!!!   TORVELAN model output coefficients  !!!\n\n"), std::string::npos);
    EXPECT_NE(report.find("   ! alpha_12      # H2O + 1/2 O2 -> 2 OH\n\n\n\n!!!   Input parameters   !!!\n\n"),
              std::string::npos);
    const std::string last = "! Mole fraction H2O             = 0.0\n";
    EXPECT_EQ(report.substr(report.size() - last.size()), last);
}
