// The texts of the command line and of points files: what each gives, and
// the one message that names what cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "command/mixture.hpp"
#include "command/options.hpp"
#include "command/points_file.hpp"
#include "command/value_list.hpp"
#include "command/usage_error.hpp"

namespace {

// What a parser gives for a text: a value, or a UsageError with this message.
template <class Value>
struct Case {
    // The text goes to the parser as it stands and is also streamed into each failure report, so a
    // failing row can be found by its input.
    std::string text;
    // The alternative held decides what counts as a pass. Value must be a type other than
    // std::string, because std::get_if picks by type and needs that type exactly once in the
    // variant.
    std::variant<Value, std::string> expected;
};

// Runs parse on each text and compares either its result or its UsageError with the case. Callers
// name Value themselves, since it cannot be deduced from a braced list, while Parse is deduced. An
// exception of another type is not caught here: it leaves the loop, so the remaining cases do not
// run.
template <class Value, class Parse>
void check(const std::vector<Case<Value>>& cases, Parse parse) {
    for (const auto& c : cases) {
        try {
            const Value value = parse(c.text);
            if (const auto* expected = std::get_if<Value>(&c.expected)) {
                // Equality has no tolerance, so a value list must hit its doubles exactly:
                // 1:1000:4 has to give 10 and 100, not a neighbouring double. Infinities compare
                // equal, but a NaN in an expected value could never match.
                EXPECT_EQ(value, *expected) << c.text;
            } else {
                // The get_if above returned null, so the variant holds the message and std::get
                // cannot throw. ADD_FAILURE is not fatal, so the loop goes on to the next case.
                ADD_FAILURE() << c.text << ": no failure, expected " << std::get<std::string>(c.expected);
            }
        } catch (const command::UsageError& e) {
            if (const auto* message = std::get_if<std::string>(&c.expected)) {
                // The right side is a std::string, so the whole text is compared by content. Any
                // change in the wording of a message must be made here too.
                EXPECT_EQ(e.what(), *message) << c.text;
            } else {
                ADD_FAILURE() << c.text << ": " << e.what();
            }
        }
    }
}

using Values = std::vector<double>;
using command::Mixture;

}  // namespace

// Covers four steps on command line texts: value lists, mixtures, the mapping of a mixture to the
// model's species, and column sets.
TEST(CommandParsing, SpecAndMixtureTexts) {
    // COUNT includes both ends: 1:1000:4 has three steps, each a factor of 10, and 0:500:11lin has
    // ten steps of 50. Ranges may stand among plain items and expand in place, so 5,1:100:3,7
    // gives 5, then 1, 10, 100, then 7. Whether a tiny number is refused depends on its digits:
    // 0.0e-400 is a true zero and passes, 1e-400 is not and fails, and 4.9e-324, the smallest
    // positive double, is kept.
    check<Values>(
        {
            {"100", Values{100}},
            {" 10, 30 ,1e2", Values{10, 30, 100}},
            {"1:1000:4", Values{1, 10, 100, 1000}},  // log-spaced, decades on round numbers
            {"1000:1:4log", Values{1000, 100, 10, 1}},
            {"0:500:11lin", Values{0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500}},
            // Near the largest double the steps of a linear range once overflowed to -inf.
            {"1e308:0:5lin", Values{1e308, 7.5e307, 5e307, 2.5e307, 0}},
            {"1.7976931348623157e308:1.7976931348623157e308:3", Values(3, 1.7976931348623157e308)},
            {"5,1:100:3,7", Values{5, 1, 10, 100, 7}},
            {"300:300:1", Values{300}},
            {"0", Values{0}},
            {"", std::string("the value is empty")},
            {"10,,20", std::string("'10,,20' has an empty item")},
            {"abc", std::string("'abc' is not a number")},
            {"nan", std::string("'nan' is not a finite number")},
            {"1e999", std::string("'1e999' is not a finite number")},
            {"-5", std::string("'-5' is negative")},
            {"1:1000", std::string("'1:1000': a range is FROM:TO:COUNT")},
            {"1:1000:0", std::string("'1:1000:0' is an empty range")},
            {"1:1000:2.5", std::string("'1:1000:2.5': the COUNT '2.5' is not a whole number")},
            {"1:1000:x", std::string("'1:1000:x': the COUNT 'x' is not a whole number")},
            {"1:10:1", std::string("'1:10:1': a range of one point needs FROM equal to TO")},
            {"0:100:5", std::string("'0:100:5': a log-spaced range needs FROM and TO above 0 (linear: COUNT with 'lin')")},
            {"1:10:2000000", std::string("'1:10:2000000': a range holds at most 1000000 points")},
            // A number other than 0 too small for a double must not read as 0.
            {"1e-400", std::string("'1e-400' is too small for a double (it would read as 0)")},
            {"0.0e-400,4.9e-324,0e5", Values{0, 4.9e-324, 0}},
            {"1e-400:1:3", std::string("'1e-400' is too small for a double (it would read as 0)")},
        },
        command::parse_value_list);

    // The parser does not ask for known species or for a sum of 1: Ar=1 passes, and so does
    // NH3=-0.1,N2=1, which adds up to 0.9. Infinite and vanishing fractions are refused at once.
    // The last '=' matters for CO2(v=010)=1e-3, where a split at the first one would give the name
    // CO2(v.
    check<Mixture>(
        {
            {"air", Mixture{{"N2", 0.79}, {"O2", 0.21}}},
            {"N2=0.8, O2 = 0.2", Mixture{{"N2", 0.8}, {"O2", 0.2}}},
            {"Ar=1", Mixture{{"Ar", 1}}},
            {"CO2(v=010)=1e-3", Mixture{{"CO2(v=010)", 1e-3}}},  // the last '=' splits
            {"NH3=-0.1,N2=1", Mixture{{"NH3", -0.1}, {"N2", 1}}},  // repaired per point
            {"", std::string("the mixture is empty")},
            {"N2", std::string("'N2': 'N2' is not SPECIES=FRACTION")},
            {"=0.5", std::string("'=0.5': '=0.5' names no species")},
            {"N2=0.8,", std::string("'N2=0.8,' has an empty item")},
            {"N2=x", std::string("'N2=x': the fraction 'x' of N2 is not a number")},
            {"N2=inf", std::string("'N2=inf': the fraction 'inf' of N2 is not a finite number")},
            {"N2=0.5,N2=0.5", std::string("'N2=0.5,N2=0.5' names N2 twice")},
            {"N2=1,O2=-1e-999", std::string("'N2=1,O2=-1e-999': the fraction '-1e-999' of O2 is too small for a double "
                                            "(it would read as 0)")},
        },
        command::parse_mixture);

    // Chains the two steps a mixture text goes through. The text is passed a second time because
    // the message of model_fractions quotes it.
    const auto model = [](const std::string& text) { return command::model_fractions(command::parse_mixture(text), text); };
    // Fractions sit in the fixed order N2, O2, NH3, H2, H2O, so NH3 lands at index 2 and H2O at
    // index 4 whatever the order in the text, and species not named get 0. The extra parentheses
    // keep the macro from splitting its argument at the commas inside the braces.
    EXPECT_EQ(model("H2O=0.5,NH3=0.5"), (torvelan::MoleFractions{0, 0, 0.5, 0, 0.5}));
    check<torvelan::MoleFractions>(
        {{"N2=0.5,Ar=0.5", std::string("'N2=0.5,Ar=0.5': unknown species 'Ar'; the model's species are N2, O2, NH3, "
                                       "H2 and H2O")}},
        model);

    using torvelan::ColumnSet;
    // The first flag stands for rates, the second for losses. Names in a list add up: default sets
    // neither flag, so default,rates equals rates alone, and rates,losses equals all.
    check<ColumnSet>({{"", ColumnSet{}}, {"default", ColumnSet{}}, {"rates", ColumnSet{true, false}},
                      {"losses", ColumnSet{false, true}}, {"all", ColumnSet{true, true}},
                      {"default,rates", ColumnSet{true, false}}, {"rates,losses", ColumnSet{true, true}},
                      {"alpha", std::string("--columns: unknown column set 'alpha'; the sets are default, rates, "
                                            "losses and all")}},
                     command::columns_of);
}

TEST(CommandParsing, PointsFiles) {
    using torvelan::OperatingPoint;
    using Points = std::vector<OperatingPoint>;
    const std::string header = "EN_Td,Tgas_K,P_Pa,x_N2,x_O2,x_NH3,x_H2,x_H2O\n";
    check<Points>(
        {
            {header + "100,300,101325,0.79,0.21,0,0,0\n", Points{{100, 300, 101325, {0.79, 0.21, 0, 0, 0}}}},
            // any column order, extra columns (quoted, with commas), CR LF, a byte-order mark, blank lines
            {"\xEF\xBB\xBFnote,x_O2,x_N2,EN_Td,Tgas_K,P_Pa,x_NH3,x_H2,x_H2O\r\n"
             "\"dry, cold\",0.2,0.8,50,250,1e5,0,0,0\r\n\r\n"
             "x,0,1,-1,300,101325,0,0,inf\r\n",
             Points{{50, 250, 1e5, {0.8, 0.2, 0, 0, 0}}, {-1, 300, 101325, {1, 0, 0, 0, INFINITY}}}},
            {"", std::string("the file is empty; it needs a header and one line per point")},
            {header, std::string("the file holds a header but no point")},
            {"EN_Td,Tgas_K,P_Pa,x_N2,x_O2,x_NH3,x_H2\n1,2,3,4,5,6,7\n",
             std::string("line 1: the header has no column x_H2O; it needs EN_Td, Tgas_K, P_Pa, x_N2, x_O2, x_NH3, "
                         "x_H2 and x_H2O")},
            {"EN_Td,EN_Td,Tgas_K,P_Pa,x_N2,x_O2,x_NH3,x_H2,x_H2O\n",
             std::string("line 1: the header names the column EN_Td twice")},
            {header + "100,300,101325,0.79,0.21,0,0\n",
             std::string("line 2: 7 fields where the header has 8: '100,300,101325,0.79,0.21,0,0'")},
            {header + "\n100,300,101325,0.79,abc,0,0,0\n",
             std::string("line 3: the x_O2 value 'abc' is not a number")},
            {header + "100,300,101325,\"0.79,0.21,0,0,0\n",
             std::string("line 2: a quoted field is not closed: '100,300,101325,\"0.79,0.21,0,0,0'")},
        },
        [](const std::string& text) { return command::parse_points(text); });
}
