/*
 * Checks the report text against a literal string covering the coefficient lines and the echo of
 * the input, then checks the echo alone against the stored reference reports. The second check
 * takes the path of parameter file, repair and result section, so it also ties the order of values
 * in the file to the order of the echo lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "main_script/params.hpp"
#include "main_script/report.hpp"
#include "temp_dir.hpp"
#include "test_data.hpp"
#include "torvelan/repair.hpp"

using main_script::result_section;

TEST(Report, ResultSectionAndEchoByteForByte) {
    const std::array<double, 14> coefficients = {
        -0.25, 0.4495969, 0.3027487, 7.041717e-03, 1.324916e-03, 1.513214e-04, 0.0,
        std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0, 1e-100, 0.0, 12.5, std::numeric_limits<double>::infinity(),
    };
    const torvelan::OperatingPoint echoed = {120.0, 300.0, 101325.0, {0.8, 0.2, 0.0, -0.0, 1e-05}};
    // A negative coefficient makes its line one character longer: no field width.
    const std::string expected =
        "!!!   TORVELAN model output coefficients  !!!\n"
        "\n"
        "-2.500000e-01   ! alpha_heat    \n"
        "4.495969e-01   ! alpha_vib     \n"
        "3.027487e-01   ! alpha_1       # O2 -> 2 O\n"
        "7.041717e-03   ! alpha_2       # N2 -> 2 N\n"
        "1.324916e-03   ! alpha_3       # O2 + N2 -> 2 NO\n"
        "1.513214e-04   ! alpha_4       # O2 + 2 N2 -> 2 N2O\n"
        "0.000000e+00   ! alpha_5       # NH3 -> NH2 + H\n"
        "nan   ! alpha_6       # NH3 -> NH + H2\n"
        "0.000000e+00   ! alpha_7       # NH3 + 1/2 N2 -> NH + NH2\n"
        "0.000000e+00   ! alpha_8       # NH3 + 1/2 O2 -> NH2 + OH\n"
        "1.000000e-100   ! alpha_9       # H2 -> 2 H\n"
        "0.000000e+00   ! alpha_10      # H2 + 1/2 O2 -> OH + H\n"
        "1.250000e+01   ! alpha_11      # H2O -> OH + H\n"
        "inf   ! alpha_12      # H2O + 1/2 O2 -> 2 OH\n"
        "\n"
        "\n"
        "\n"
        "!!!   Input parameters   !!!\n"
        "\n"
        "! Reduced electric field (Td)   = 120.0\n"
        "! Gas temperature (K)           = 300.0\n"
        "! Pressure (Pa)                 = 101325.0\n"
        "! Mole fraction N2              = 0.8\n"
        "! Mole fraction O2              = 0.2\n"
        "! Mole fraction NH3             = 0.0\n"
        "! Mole fraction H2              = -0.0\n"
        "! Mole fraction H2O             = 1e-05\n";
    // One comparison of the whole text, so trailing spaces and empty lines count too.
    EXPECT_EQ(result_section(coefficients, echoed), expected);
}

TEST(Report, WarningsEndInAnEmptyLine) {
    EXPECT_EQ(main_script::warning_lines("x_NH3 had a negative value (-inf). It has been set to 0."),
              "! WARNING: x_NH3 had a negative value (-inf). It has been set to 0.\n\n");
}

// The echo sections of the reference reports, from their parameter files.
TEST(Report, EchoMatchesTheReferenceReports) {
    const std::filesystem::path dir = std::filesystem::path(FIXTURES_DIR) / "reference";
    // The comparison runs from this heading to the end of the text, leaving out the coefficients
    // above it.
    const std::string marker = "!!!   Input parameters   !!!\n";
    for (const char* name : REFERENCE_POINTS) {
        const auto r = main_script::read_input_values((dir / (std::string(name) + ".txt")).string());
        std::string warnings;
        // The echo shows the point after repair; the reference points must need none, hence the
        // empty warnings below.
        const auto used = torvelan::repaired({r[0], r[1], r[2], {r[3], r[4], r[5], r[6], r[7]}},
                                             [&warnings](const std::string& text) { warnings += text; });
        EXPECT_EQ(warnings, "") << name;
        // Zero coefficients will do, as their lines come before the marker.
        const auto section = result_section({}, used);
        const std::string reference = read_file(dir / (std::string(name) + ".report.txt"));
        // Has to stop the test here: substr would throw if handed npos as its start.
        ASSERT_NE(reference.find(marker), std::string::npos) << name;
        EXPECT_EQ(section.substr(section.find(marker)), reference.substr(reference.find(marker))) << name;
    }
}
