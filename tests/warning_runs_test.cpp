// Repair warnings of a table told once per run of consecutive points with
// the same text, in the order the runs end, and nothing lost or told twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/warning_runs.hpp"

namespace {

// The messages of a table whose point k (named "pK", counted from 1) tells texts[k].
std::vector<std::string> messages(const std::vector<std::vector<std::string>>& texts) {
    command::WarningRuns runs;
    std::vector<std::string> told;
    const auto tell = [&told](const std::vector<command::WarningRun>& ended) {
        for (const auto& run : ended) told.push_back(command::run_message(run));
    };
    for (std::size_t k = 0; k < texts.size(); ++k) {
        std::string name = "p";  // appended, not "p" + ...: GCC 12 warns falsely about that form
        name += std::to_string(k + 1);
        tell(runs.add(k, name, texts[k]));
    }
    tell(runs.finish());
    return told;
}

struct Case {
    const char* what;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::string> expected;
};

}  // namespace

TEST(WarningRuns, ConsecutivePointsWithOneTextAreToldOnce) {
    const std::vector<std::string> none;
    const std::string sum = "sum 1.1, renormalised";
    const std::string o2 = "x_O2 was negative, set to 0";
    const std::vector<Case> cases = {
        {"no warnings", {none, none}, {}},
        {"one point", {none, {sum}, none}, {"p2: " + sum}},
        {"every point", {{sum}, {sum}, {sum}}, {"points 1\u20133: " + sum}},
        {"a gap splits the run", {{sum}, {sum}, none, {sum}}, {"points 1\u20132: " + sum, "p4: " + sum}},
        {"another text splits it too", {{sum}, {"sum 1.2"}, {sum}}, {"p1: " + sum, "p2: sum 1.2", "p3: " + sum}},
        {"two texts on every point", {{o2, sum}, {o2, sum}}, {"points 1\u20132: " + o2, "points 1\u20132: " + sum}},
        {"runs told as they end, in the order they began",
         {{o2, sum}, {sum}, {sum}},
         {"p1: " + o2, "points 1\u20133: " + sum}},
        {"a later run ends first", {{sum}, {sum, o2}, {sum}}, {"p2: " + o2, "points 1\u20133: " + sum}},
    };
    for (const Case& c : cases) EXPECT_EQ(messages(c.texts), c.expected) << c.what;
}
