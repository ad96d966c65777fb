// The built torvelan command, run in a scratch directory: its tables hold
// the calculator's numbers bit for bit whatever the threads, failed points
// keep their rows, interrupted tables resume to the same bytes, and a
// command line that cannot be used writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculator_support.hpp"
#include "command/csv.hpp"
#include "run_binary.hpp"
#include "temp_dir.hpp"
#include "test_data.hpp"
#include "torvelan/table.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path PROGRAM = TORVELAN_COMMAND;

ProgramRun torvelan_in(const TempDir& work, const std::vector<std::string>& arguments) {
    const TempDir scratch;
    return run_program(PROGRAM, arguments, work.path(), scratch);
}

struct Csv {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    std::size_t column(const std::string& name) const {
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c] == name) return c;
        throw std::runtime_error("no column " + name);
    }
};

Csv read_csv(const fs::path& file) {
    const std::string text = read_file(file);
    Csv csv;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        auto fields = command::csv_fields(std::string_view(text).substr(start, end - start));
        if (!fields) throw std::runtime_error("not CSV: " + text.substr(start, end - start));
        if (csv.columns.empty()) {
            csv.columns = *fields;
        } else {
            csv.rows.push_back(*fields);
        }
    }
    return csv;
}

double value_of(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The fourteen coefficients of main_script's report for a point, as printed.
std::vector<std::string> main_script_coefficients(const torvelan::OperatingPoint& p) {
    const TempDir work, scratch;
    char params[256];
    std::snprintf(params, sizeof params, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g", p.en_td, p.tgas_k,
                  p.pressure_pa, p.x.N2, p.x.O2, p.x.NH3, p.x.H2, p.x.H2O);
    work.write("params.txt", params);
    run_program(MAIN_SCRIPT, {"params.txt"}, work.path(), scratch);
    std::vector<std::string> values;
    const std::string report = read_file(work / "output_coefficients.txt");
    for (std::size_t at = 0; (at = report.find("   ! alpha_", at)) != std::string::npos; at += 3)
        values.push_back(report.substr(report.rfind('\n', at) + 1, at - report.rfind('\n', at) - 1));
    return values;
}

}  // namespace

TEST(Command, TableHoldsTheCalculatorsBitsWhateverTheThreads) {
    const TempDir work;
    const std::vector<std::string> axes = {"table", "--en", "30,120", "--mixture", "air", "--mixture",
                                           "N2=0.7,O2=0.2,NH3=0.1", "--columns", "rates", "-q"};
    auto two = axes, one = axes;
    two.insert(two.end(), {"-j", "2", "-o", "two.csv"});
    one.insert(one.end(), {"-j", "1", "-o", "one.csv"});
    ASSERT_EQ(torvelan_in(work, two).status, 0);
    ASSERT_EQ(torvelan_in(work, one).status, 0);
    EXPECT_EQ(read_file(work / "one.csv"), read_file(work / "two.csv"));

    const Csv table = read_csv(work / "two.csv");
    EXPECT_EQ(table.columns, torvelan::table_columns(shipped_calculator(), true));
    ASSERT_EQ(table.rows.size(), 4u);
    for (const auto& row : table.rows) {
        ASSERT_EQ(row.size(), table.columns.size());
        const torvelan::OperatingPoint point{value_of(row[0]), value_of(row[1]), value_of(row[2]),
                                             {value_of(row[3]), value_of(row[4]), value_of(row[5]), value_of(row[6]),
                                              value_of(row[7])}};
        const torvelan::PointResult r = shipped_calculator().compute(point);
        EXPECT_EQ(row[8], "ok");
        EXPECT_EQ(row[9], std::to_string(r.iterations));
        std::vector<double> expected(r.coefficients.begin(), r.coefficients.end());
        expected.insert(expected.end(),
                        {r.mean_energy, r.mobility_N, r.diffusion_N, r.townsend_alpha_N, r.attachment_eta_N});
        for (const auto& rate : r.rates) expected.push_back(rate.value);
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_TRUE(same_bits(value_of(row[10 + k]), expected[k])) << table.columns[10 + k] << " " << row[0];

        std::vector<std::string> printed;
        for (std::size_t k = 0; k < 14; ++k) {
            char text[32];
            std::snprintf(text, sizeof text, "%.6e", value_of(row[10 + k]));
            printed.emplace_back(text);
        }
        EXPECT_EQ(printed, main_script_coefficients(point)) << row[0] << " Td";
    }
}

TEST(Command, AFailedPointKeepsItsRowAndTheOthersAreComplete) {
    const TempDir work;
    work.write("points.csv",
               "EN_Td,Tgas_K,P_Pa,x_N2,x_O2,x_NH3,x_H2,x_H2O\n"
               "50,300,101325,0.8,0.2,0,0,0\n"
               "-5,300,101325,0.8,0.2,0,0,0\n"
               "80,300,101325,0.8,0.2,0,0,0\n");
    const ProgramRun run = torvelan_in(work, {"table", "--points", "points.csv", "-o", "t.json", "--eedf", "eedf", "-q"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torvelan: 1 of 3 points failed; the status column of each says why\n");
    const auto table = nlohmann::json::parse(read_file(work / "t.json"));
    const std::size_t status = 8;
    ASSERT_EQ(table["rows"].size(), 3u);
    EXPECT_EQ(table["rows"][1][status], "Invalid input: Reduced electric field is negative (-5.0)");
    EXPECT_EQ(table["rows"][1][0], -5);
    for (std::size_t c = status + 1; c < table["columns"].size(); ++c) EXPECT_TRUE(table["rows"][1][c].is_null());
    for (const std::size_t k : {0u, 2u}) {
        EXPECT_EQ(table["rows"][k][status], "ok");
        for (std::size_t c = status + 1; c < table["columns"].size(); ++c)
            EXPECT_TRUE(table["rows"][k][c].is_number()) << k << " " << table["columns"][c];
    }
    EXPECT_EQ(table["warnings"], nlohmann::json::array());
    // EEDF files of the points that have one, named by row.
    EXPECT_TRUE(fs::exists(work / "eedf/point_1.csv"));
    EXPECT_FALSE(fs::exists(work / "eedf/point_2.csv"));
    const std::string eedf = read_file(work / "eedf/point_3.csv");
    EXPECT_EQ(eedf.substr(0, eedf.find('\n')), "energy_eV,eedf_eV^-3/2");
    EXPECT_EQ(std::count(eedf.begin(), eedf.end(), '\n'), 501);
}

// One switch gives swarm the physics of the energy-branching model.
TEST(Command, SwarmWithTheModelsPhysicsIsTheTablesSwarmColumns) {
    const TempDir work;
    const std::vector<std::string> points = {"--en", "30,120", "--mixture", "N2=0.8,O2=0.2", "-q"};
    auto swarm = points, table = points;
    swarm.insert(swarm.begin(), {"swarm", "--physics", "model", "-o", "swarm.csv"});
    table.insert(table.begin(), {"table", "-o", "table.csv"});
    ASSERT_EQ(torvelan_in(work, swarm).status, 0);
    ASSERT_EQ(torvelan_in(work, table).status, 0);
    const Csv s = read_csv(work / "swarm.csv");
    const Csv t = read_csv(work / "table.csv");
    EXPECT_EQ(s.columns, (std::vector<std::string>{"EN_Td", "Tgas_K", "x_N2", "x_O2", "status", "iterations",
                                                   "mean_energy_eV", "mobility_N", "diffusion_N", "townsend_alpha_N",
                                                   "attachment_eta_N"}));
    ASSERT_EQ(s.rows.size(), 2u);
    ASSERT_EQ(t.rows.size(), 2u);
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < s.columns.size(); ++c)
            EXPECT_EQ(s.rows[r][c], t.rows[r][t.column(s.columns[c])]) << s.columns[c];
}

TEST(Command, AnInterruptedTableResumesToTheSameBytes) {
    for (const std::string file : {"t.csv", "t.json"}) {
        const TempDir work;
        const std::vector<std::string> table = {"table", "--en", "20,60,200", "-o", file, "-q"};
        ASSERT_EQ(torvelan_in(work, table).status, 0);
        const std::string whole = read_file(work / file);
        // Cut after the first row and half of the second.
        const std::size_t first_row = whole.find(file == "t.csv" ? "\n20," : "\n[20,") + 1;
        const std::size_t second_row = whole.find('\n', first_row) + 1;
        const std::size_t second_end = whole.find('\n', second_row);
        work.write(file, whole.substr(0, second_row + (second_end - second_row) / 2));
        auto resume = table;
        resume.push_back("--resume");
        ASSERT_EQ(torvelan_in(work, resume).status, 0) << file;
        EXPECT_EQ(read_file(work / file), whole) << file;
    }
}

TEST(Command, CommandLinesThatCannotBeUsedWriteNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
        bool to_file = true;  // with -o out.csv
    };
    const Case cases[] = {
        {{"table", "--en", "1:1000:0"}, "--en: '1:1000:0' is an empty range"},
        {{"table", "--en", "100", "--tgas", "nan"}, "--tgas: 'nan' is not a finite number"},
        {{"table", "--en", "100", "--mixture", "Ar=1"},
         "--mixture: 'Ar=1': unknown species 'Ar'; the model's species are N2, O2, NH3, H2 and H2O"},
        {{"table", "--en", "100", "--bogus"},
         "The following argument was not expected: --bogus (torvelan --help lists the options)"},
        {{"table", "--tgas", "300"}, "--en is required unless --points FILE gives the points"},
        {{"table", "--points", "missing.csv"}, "--points: cannot open 'missing.csv': No such file or directory"},
        {{"table", "--points", "bad.csv"}, "--points 'bad.csv': line 2: the EN_Td value 'x' is not a number"},
        {{"table", "--en", "100", "--cs", "bad.dat"},
         "cannot use the cross sections: 'bad.dat', line 6: table field 'abc' is not a number, in row '2 abc'"},
        // A threshold below 0 would hand the electrons energy from nowhere.
        {{"table", "--en", "100", "--cs", "negative.dat"},
         "cannot use the cross sections: 'negative.dat', line 1: The threshold of {EXCITATION: N2 -> N2(v1)} is "
         "negative (-0.29 eV); only a superelastic collision, which is derived from its excitation, gives the "
         "electron energy"},
        {{"swarm", "--en", "100", "--superelastic", "some"},
         "--superelastic: unknown superelastic choice 'some': use one of none, reversible, thermal"},
        {{"swarm", "--en", "100", "--grid", "quadratic:abc:100"},
         "--grid: the grid 'quadratic:abc:100' holds 'abc', which is not a number"},
        {{"table", "--en", "100", "--cells", "300"},
         "--cells sets the cells of the automatic grid (--grid auto); a fixed grid names its own"},
        {{"swarm", "--en", "100", "--texc", "-5"},
         "the excitation temperature must be a finite number of kelvin, 0 or more, not -5.0"},
        {{"table", "--en", "100", "--resume"}, "--resume needs the table's file, -o FILE", false},
        {{"table", "--en", "100", "--resume", "-o", "other.csv"},
         "cannot resume 'other.csv': it holds another table (its header differs from this one's)",
         false},
        {{"swarm", "--en", "100", "--mixture", "N2=1,Ar=0.1"},
         "--mixture 'N2=1,Ar=0.1': the cross-section file '" + (fs::path(PROGRAM).parent_path() / "CS.dat").string() +
             "' has no species 'Ar'"},
    };
    for (const Case& c : cases) {
        const TempDir work;
        work.write("bad.csv", "EN_Td,Tgas_K,P_Pa,x_N2,x_O2,x_NH3,x_H2,x_H2O\nx,300,101325,1,0,0,0,0\n");
        work.write("bad.dat", "EXCITATION\nN2 -> N2(v1)\n0.29\n-----\n1 1e-20\n2 abc\n-----\n");
        work.write("negative.dat", "EXCITATION\nN2 -> N2(v1)\n-0.29\n-----\n0 0\n2 1e-20\n-----\n");
        work.write("other.csv", "a,b\n1,2\n");
        auto arguments = c.arguments;
        arguments.insert(arguments.end(), {"--eedf", "eedf"});
        if (c.to_file) arguments.insert(arguments.end(), {"-o", "out.csv"});
        const ProgramRun run = torvelan_in(work, arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "torvelan: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(work / "out.csv")) << c.message;
        EXPECT_FALSE(fs::exists(work / "eedf")) << c.message;
        EXPECT_EQ(read_file(work / "other.csv"), "a,b\n1,2\n");
    }
}
