// What --resume keeps of an earlier output: only whole rows of the same
// points that hold what the program writes; another table's output is
// refused, naming where it differs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/resume.hpp"
#include "command/usage_error.hpp"

namespace {

using command::Metadata;

// A table of one species with three points: two solved, one that fails its checks.
const command::TableShape SHAPE = {
    {"EN_Td", "Tgas_K", "x_A", "status", "iterations", "mean_energy_eV", "townsend_alpha_N"}, 3};
// The order matters: plan() looks points up by row index, and the rows of CSV and JSON below
// repeat these values in the same order, so a point added here needs a row in both texts.
const std::vector<std::vector<double>> POINTS = {{0, 300, 1}, {20, 300, 1}, {-1, 300, 1}};
// The same text is the status cell of the third row in both formats and the failure plan() expects
// for that point, so the three cannot drift apart.
const std::string FAILURE = "Invalid input: Reduced electric field is negative (-1.0)";
const Metadata METADATA = {{"program", "torvelan"}, {"points", {{"en", "0,20,-1"}}}};

// The failed row ends in three empty cells, one for each column after the status. Taking off the
// last 20 bytes therefore cuts only into that row.
const std::string CSV = "EN_Td,Tgas_K,x_A,status,iterations,mean_energy_eV,townsend_alpha_N\n"
                        "0,300,1,ok,12,0.038,inf\n"
                        "20,300,1,ok,14,1.25,0\n"
                        "-1,300,1," + FAILURE + ",,,\n";
// The header takes three lines (metadata, columns, the opening of the rows), which check() relies
// on when it counts lines. The infinite alpha/N of the first row is null here, and the last row
// has no comma after it.
const std::string JSON = "{\"metadata\":" + command::metadata_line(METADATA) +
                         ",\n\"columns\":[\"EN_Td\",\"Tgas_K\",\"x_A\",\"status\",\"iterations\",\"mean_energy_eV\","
                         "\"townsend_alpha_N\"],\n\"rows\":[\n"
                         "[0,300,1,\"ok\",12,0.038,null],\n"
                         "[20,300,1,\"ok\",14,1.25,0],\n"
                         "[-1,300,1,\"" + FAILURE + "\",null,null,null]\n],\n\"warnings\":[]}\n";

command::ResumePlan plan(const command::TableFormat& format, const std::string& text,
                         const Metadata& metadata = METADATA) {
    const command::ResumeTable table{format, SHAPE, 3, metadata, [&](std::size_t k) {
                                         // Only index 2, the negative field, comes with a failure
                                         // text. The lambda holds references to the format, which
                                         // stay valid because the plan is made before this
                                         // function returns.
                                         return command::ExpectedRow{format.row_start(k, POINTS[k]),
                                                                     k == 2 ? FAILURE : ""};
                                     }};
    return command::plan_resume(text, table);
}

// Only the first occurrence is replaced, so the pattern has to be unique up to the row a case
// means to damage.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Without this, a pattern that no longer occurs in the table would leave the text undamaged
    // and the case would test something else.
    if (at == std::string::npos) throw std::runtime_error("no " + from);
    return text.replace(at, from.size(), to);
}

struct Case {
    std::string what;
    std::string text;
    // It also fixes the other two expectations in check(): the byte where the file is cut and the
    // number of failed rows kept.
    std::size_t kept_rows;
};

void check(const command::TableFormat& format, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const command::ResumePlan kept = plan(format, c.text);
        EXPECT_EQ(kept.kept_rows, c.kept_rows) << c.what;
        // The file is cut after the last row kept (the header is one line, or three in JSON).
        std::size_t end = 0;
        // With one CSV row kept the loop runs 1 + 1 = 2 times and ends just past the second
        // newline; with three JSON rows it runs 6 times. The text must hold that many newlines,
        // since a failed search would wrap the offset back to 0.
        for (std::size_t k = 0; k < (format.holds_metadata() ? 3 : 1) + c.kept_rows; ++k)
            end = c.text.find('\n', end) + 1;
        EXPECT_EQ(kept.kept_bytes, end) << c.what;
        // The failed point is the last of the three, so it counts only when the whole table is
        // kept.
        EXPECT_EQ(kept.kept_failed, c.kept_rows == 3 ? 1u : 0u) << c.what;
    }
}

}  // namespace

TEST(Resume, OnlyRowsThatHoldWhatTheProgramWritesAreKept) {
    // Keeping stops at the first bad row, even if later ones are intact: changing 20 to 20.5
    // spoils the second row, so the count is 1 although the third is untouched.
    check(*command::csv_format(),
          {
              {"the whole table", CSV, 3},
              {"a row cut off", CSV.substr(0, CSV.size() - 20), 2},
              {"a row of another point", replaced(CSV, "20,300", "20.5,300"), 1},
              {"text for a number", replaced(CSV, "1.25", "hello"), 1},
              {"not a number", replaced(CSV, "1.25", "nan"), 1},
              {"no value under ok", replaced(CSV, "14,1.25,0", "14,,0"), 1},
              {"infinity outside alpha/N", replaced(CSV, "1.25", "inf"), 1},
              {"minus infinity in alpha/N", replaced(CSV, "0.038,inf", "0.038,-inf"), 0},
              {"a fractional iteration count", replaced(CSV, "ok,14", "ok,1.5"), 1},
              {"a negative iteration count", replaced(CSV, "ok,14", "ok,-14"), 1},
              {"a number not in its shortest form", replaced(CSV, "1.25", "1.250"), 1},
              {"a failed point with values", replaced(CSV, ",,,\n", ",1,,\n"), 2},
              {"another failure than its check's", replaced(CSV, FAILURE, "the EEDF did not converge"), 2},
              {"ok for a point that fails its checks", replaced(CSV, FAILURE + ",,,", "ok,1,1,1"), 2},
              {"a row far too long", replaced(CSV, "1.25", "1.25" + std::string(command::MAX_ROW_BYTES, ' ')), 1},
              {"a line after the last row", CSV + "5,300,1,ok,1,1,1\n", 3},
          });
}

TEST(Resume, JsonRowsAreHeldToTheSameRules) {
    // The comma belongs to its row: without it after the second row, that row itself is dropped
    // and only the first stays.
    check(*command::json_format(),
          {
              {"the whole table (alpha/N infinite as null)", JSON, 3},
              {"null under ok outside alpha/N", replaced(JSON, "1.25", "null"), 1},
              {"a text for a number", replaced(JSON, "1.25", "\"1.25\""), 1},
              {"no comma after a row that is not the last", replaced(JSON, "0],\n[-1", "0]\n[-1"), 1},
          });
}

TEST(Resume, AnOutputCutWithinItsHeaderIsWrittenAnew) {
    // Each text ends inside its first line, so there is no complete header to compare; that gives
    // an empty plan instead of the refusal a differing header gets.
    for (const std::string& text : {std::string(), CSV.substr(0, 10), JSON.substr(0, 30)}) {
        // The empty text does not start with a brace and so is planned as CSV.
        const auto format = text.starts_with("{") ? command::json_format() : command::csv_format();
        const command::ResumePlan kept = plan(*format, text);
        EXPECT_EQ(kept.kept_bytes, 0u) << text;
        EXPECT_EQ(kept.kept_rows, 0u) << text;
    }
}

TEST(Resume, AnotherTablesOutputIsRefusedNamingTheDifference) {
    // Only a UsageError is turned into text. An exception of another type leaves the lambda and
    // fails the test, so the expected strings also check the type thrown.
    const auto message = [](auto&& action) {
        try {
            action();
        } catch (const command::UsageError& e) {
            return std::string(e.what());
        }
        return std::string("<no failure>");
    };
    // It differs from METADATA in one nested value only, which the message must name by its dotted
    // path, points.en.
    const Metadata shorter = {{"program", "torvelan"}, {"points", {{"en", "0,20"}}}};
    EXPECT_EQ(message([&] { plan(*command::json_format(), JSON, shorter); }),
              "it holds another table: its points.en is '0,20,-1', this run's '0,20'");
    EXPECT_EQ(message([&] { plan(*command::csv_format(), replaced(CSV, "x_A", "x_B")); }),
              "it holds another table (its header differs from this one's)");
    // With the key renamed the header is not recognised at all, so the message is the general one
    // and names no metadata entry.
    EXPECT_EQ(message([&] { plan(*command::json_format(), replaced(JSON, "\"metadata\":", "\"meta\":")); }),
              "it holds another table (its header differs from this one's)");

    // A CSV table's record.
    EXPECT_EQ(message([&] { command::require_same_metadata(command::metadata_line(METADATA) + "\n", METADATA); }),
              "<no failure>");
    EXPECT_EQ(message([&] { command::require_same_metadata(command::metadata_line(METADATA) + "\n", shorter); }),
              "it holds another table: its points.en is '0,20,-1', this run's '0,20'");
    // A key absent from the record is reported as not recorded, rather than as a pair of differing
    // values.
    EXPECT_EQ(message([&] { command::require_same_metadata("{\"program\":\"torvelan\"}\n", METADATA); }),
              "it holds another table: it records no points");
    // Text that is not complete JSON must also end in a UsageError, not in a parser's own
    // exception.
    EXPECT_EQ(message([&] { command::require_same_metadata("[1,", METADATA); }),
              "its record of what it was computed from is not one this program writes");
}
