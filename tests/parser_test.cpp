/*
 * Feeds block-format text to varnek::parse through a string stream and compares the records field
 * by field, or the failure message in full. A block runs from its keyword through a target line,
 * an argument line where the kind has one, and comment lines up to a row of hyphens, to a numeric
 * table. The edge-case fixture is parsed with three kinds of line end against one expected list,
 * and the remaining tests use inline text for failures, generated product names and log output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "failure_message.hpp"
#include "temp_dir.hpp"
#include "log_capture.hpp"
#include "support/log.hpp"
#include "varnek/parser.hpp"

using varnek::ProcessRecord;
using varnek::Table;

namespace {

// A parse failure passes straight through to the caller, which lets failure_message collect it.
std::vector<ProcessRecord> parse_text(const std::string& text) {
    std::istringstream stream(text);
    return varnek::parse(stream);
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. Turning "a\nb" into "a\r\nb" replaces at 1 and searches on from 3, past the new
// line feed at 2. `from` must not be empty, or the loop would not end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The optional fields keep "not given" apart from an empty or zero value: one O2 attachment below
// expects the product "" and the next expects none, and both expect a threshold of 0.0 where the
// MOMENTUM record expects none.
struct Expected {
    std::string kind, target;
    std::optional<std::string> product;
    std::optional<double> mass_ratio, threshold, weight_ratio;
    std::string comment;
    Table data;
};

void expect_records(const std::vector<ProcessRecord>& got, const std::vector<Expected>& expected) {
    // A fatal assertion leaves only this function, which is enough to keep the loop from indexing
    // past the shorter list; the calling test carries on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        // Names the record in the output of any check that fails below, since the checks
        // themselves print only field values.
        SCOPED_TRACE("record " + std::to_string(k) + " (" + expected[k].target + ")");
        EXPECT_EQ(got[k].kind, expected[k].kind);
        EXPECT_EQ(got[k].target, expected[k].target);
        EXPECT_EQ(got[k].product, expected[k].product);
        EXPECT_EQ(got[k].mass_ratio, expected[k].mass_ratio);
        EXPECT_EQ(got[k].threshold, expected[k].threshold);
        EXPECT_EQ(got[k].weight_ratio, expected[k].weight_ratio);
        EXPECT_EQ(got[k].comment, expected[k].comment);
        // Doubles are compared exactly, which works because the text and the literals here stand
        // for the same decimals and round to the same doubles.
        EXPECT_EQ(got[k].data, expected[k].data);
    }
}

// Needed by the last row of EDGE_CASES, whose table holds an infinite value.
const double inf = INFINITY;

// What tests/fixtures/parser/edge_cases.txt holds, block by block.
const std::vector<Expected> EDGE_CASES = {
    {"EFFECTIVE", "N2 -> N2", std::nullopt, 1.9e-5, std::nullopt, std::nullopt,
     "COMMENT: a keyword inside a comment is text:\nEXCITATION\n\n---- four hyphens are comment text",
     {{0.0, 1e-20, 7.4}, {1.0, 2e-20, 7.5}}},
    {"EXCITATION", "N2", "N2(rot)", std::nullopt, 0.02, 5.0, "", {{0, 0}, {1, 1}}},
    {"EXCITATION", "N2", "N2(v1)", std::nullopt, 0.29, std::nullopt, "", {{0, 0}}},
    {"IONIZATION", "N2", "N2^+", std::nullopt, 15.6, std::nullopt, "", {{15.6, 0}}},
    {"ATTACHMENT", "O2", "", std::nullopt, 0.0, std::nullopt, "", {{0, 1}}},
    {"ATTACHMENT", "O2", std::nullopt, std::nullopt, 0.0, std::nullopt, "", {}},
    {"ATTACHMENT", "O2 -> O- -> O", std::nullopt, std::nullopt, 0.0, std::nullopt, "", {{1, 1}}},
    {"MOMENTUM", "Ar", std::nullopt, 1.36e-5, std::nullopt, std::nullopt, "", {{0, 7e-20}, {1e3, inf}}},
};

}  // namespace

// Keywords alone on their line, other headings skipped, separators with
// text, blank lines, table comments, arrows, reversible processes, a last
// block without closing separator.
TEST(Parse, EdgeCasesOfTheBlockFormat) {
    const std::string text = read_file(std::filesystem::path(FIXTURES_DIR) / "parser" / "edge_cases.txt");
    expect_records(parse_text(text), EDGE_CASES);
}

TEST(Parse, LineEndsLfCrLfAndCr) {
    const std::string text = read_file(std::filesystem::path(FIXTURES_DIR) / "parser" / "edge_cases.txt");
    expect_records(parse_text(replace_all(text, "\n", "\r\n")), EDGE_CASES);
    // Both conversions start from the unchanged text, so here a lone CR is the only line end left.
    expect_records(parse_text(replace_all(text, "\n", "\r")), EDGE_CASES);
}

TEST(Parse, EndOfStreamInsideTheCommentGivesAnEmptyTable) {
    // No row of hyphens closes the comment, yet the block is kept. The comment lines are stripped
    // of outer blanks and joined by line feeds, and the blank line between them stays.
    expect_records(parse_text("ELASTIC\nN2\n1e-5\ncomment a\n\n  comment b  "),
                   {{"ELASTIC", "N2", std::nullopt, 1e-5, std::nullopt, std::nullopt, "comment a\n\ncomment b", {}}});
    // Text without any block is not a failure; it gives no records.
    EXPECT_TRUE(parse_text("").empty());
}

TEST(Parse, FailuresSayWhatAndWhere) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string table_head = "EXCITATION\nN2 -> N2(v1)\n0.29\n-----\n";
    // A block cut short is reported at the last line it has, while a bad field is reported at its
    // own line. In the arrow count "<->" is one arrow although it contains "->", so 'N2 <-> N2^+
    // -> x' holds 2.
    const Case cases[] = {
        {"header\nEXCITATION", "line 2: the EXCITATION block ends after its keyword, before its target line"},
        {"ATTACHMENT\n", "line 1: the ATTACHMENT block ends after its keyword, before its target line"},
        {"x\nELASTIC\nN2", "line 3: the ELASTIC block 'N2' ends after its target line, before its argument line"},
        // A target alone is accepted (see below); two words without an arrow are a slip.
        {"EXCITATION\nN2 N2(v1)\n0.29\n-----\n",
         "line 2: the target line of an EXCITATION block must hold exactly one arrow (-> or <->), it holds 0: 'N2 N2(v1)'"},
        {"IONIZATION\nN2 <-> N2^+ -> x\n15\n-----\n",
         "line 2: the target line of an IONIZATION block must hold exactly one arrow (-> or <->), it holds 2: "
         "'N2 <-> N2^+ -> x'"},
        {"ELASTIC\nN2\n   \n-----\n", "line 3: the argument line is empty; expected the mass ratio"},
        {"EXCITATION\nN2 -> N2(v1)\n\n-----\n", "line 3: the argument line is empty; expected the threshold (eV)"},
        {"EFFECTIVE\nN2\nabc 1e-5\n-----\n", "line 3: the mass ratio is not a number: 'abc'"},
        {"EXCITATION\nN2 -> N2(v1)\n0,29\n-----\n", "line 3: the threshold (eV) is not a number: '0,29'"},
        {"EXCITATION\nN2 <-> N2(rot)\n0.02\n-----\n",
         "line 3: a reversible process needs the threshold (eV) and the weight ratio on its argument line: '0.02'"},
        {"EXCITATION\nN2 <-> N2(rot)\n0.02 x\n-----\n", "line 3: the weight ratio is not a number: 'x'"},
        {table_head + "0 0\n1 x\n", "line 6: table field 'x' is not a number, in row '1 x'"},
        {table_head + "0 0\nEXCITATION\n", "line 6: table field 'EXCITATION' is not a number, in row 'EXCITATION'"},
        {table_head + "1_0 0\n", "line 5: table field '1_0' is not a number, in row '1_0 0'"},
        {table_head + "0 0\n\n1 2 3\n", "line 7: table row has 3 fields where the first row has 2: '1 2 3'"},
        // A comment line of five hyphens ends the comment; the text after it is read as table.
        {"EXCITATION\nN2 -> N2(v1)\n0.29\n----- early\nmore comment\n-----\n",
         "line 5: table field 'more' is not a number, in row 'more comment'"},
        {"EXCITATION\nN2 -> N2(v1)\n\xFF\n", "line 3: not UTF-8 text: '\\xFF'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_message([&] { parse_text(c.text); }), c.message) << c.text;
    }
}

// Published files give some excitations and ionisations by their target
// alone; each gets a product of its own so that its rate has a signature,
// and any excitation may give its ratio of statistical weights.
TEST(Parse, TargetAloneAndWeightRatioOfAnyExcitation) {
    // The second field of an argument line is optional here: "0.278 3" gives a weight ratio of 3,
    // and "0.02 junk" gives none without failing. For a reversible process the same slip is a
    // failure, as the '0.02 x' row above shows.
    const std::string text = "EXCITATION\nC4F7N\n0.155\n-----\n0 0\n-----\n"
                             "EXCITATION\nC4F7N\n0.278 3\n-----\n0 0\n-----\n"
                             "IONIZATION\nC4F7N\n14\n-----\n0 0\n-----\n"
                             "EXCITATION\nN2 -> N2(rot)\n0.02 junk\n-----\n0 0\n-----\n"
                             "ATTACHMENT\nC4F7N\n-----\n0 0\n-----\n";
    // Excitations and ionisations are numbered separately, so the third block yields ion1, not
    // ion3. The attachment given by its target alone gets no product.
    expect_records(parse_text(text),
                   {{"EXCITATION", "C4F7N", "C4F7N(exc1)", std::nullopt, 0.155, std::nullopt, "", {{0, 0}}},
                    {"EXCITATION", "C4F7N", "C4F7N(exc2)", std::nullopt, 0.278, 3.0, "", {{0, 0}}},
                    {"IONIZATION", "C4F7N", "C4F7N(ion1)", std::nullopt, 14.0, std::nullopt, "", {{0, 0}}},
                    {"EXCITATION", "N2", "N2(rot)", std::nullopt, 0.02, std::nullopt, "", {{0, 0}}},
                    {"ATTACHMENT", "C4F7N", std::nullopt, std::nullopt, 0.0, std::nullopt, "", {{0, 0}}}});
    // expect_records does not compare `reversible`, so it is checked here: a weight ratio alone
    // does not make the second block reversible.
    const auto records = parse_text(text);
    EXPECT_FALSE(records[1].reversible);
}

TEST(Parse, LogsEachBlockAtDebugAndTheCountAtInfo) {
    // The keyword is logged before the target is read, so a block gives two debug lines. The
    // target appears without its outer blanks, and the ELASTIC block counts as a process even
    // though its table is empty.
    const std::string logged = log_lines(support::log::Level::debug, [] {
        parse_text("EXCITATION\n  N2 -> N2(v1)  \n0.29\n-----\n0 0\n-----\nELASTIC\nN2\n1e-5\n-----\n");
    });
    EXPECT_EQ(logged,
              "DEBUG:root:New process of type 'EXCITATION'\n"
              "DEBUG:root:Read process 'N2 -> N2(v1)'\n"
              "DEBUG:root:New process of type 'ELASTIC'\n"
              "DEBUG:root:Read process 'N2'\n"
              "INFO:root:Parsing complete. 2 processes read.\n");
}
