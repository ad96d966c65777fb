#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "test_data.hpp"
#include "toy_gas.hpp"
#include "varnek/collision_set.hpp"
#include "varnek/parser.hpp"
#include "varnek/process.hpp"

// The shipped cross-section set: what the model looks up is there, once, and
// every block makes a process the solver can use. Properties rather than
// counts, so that a block added to the file breaks nothing here while a
// block that is malformed, duplicated or missing does.
namespace {

// The signatures the model asks the solver for, by target.
const std::vector<std::pair<std::string, std::vector<std::string>>> SIGNATURES = {
    {"N2", {"N2(C3)", "N2(E3)", "N2(a''1)", "N2(a'1)", "N2(a1)", "N2(w1)", "N2(B3)", "N2(W3)", "N2(B'3)",
            "N2(A3,v0-4)", "N2(A3,v5-9)", "N2(A3,v10-)", "N2(SUM)", "N2(v1)", "N2(v1res)", "N2(v2)", "N2(v3)",
            "N2(v4)", "N2(v5)", "N2(v6)", "N2(v7)", "N2(v8)", "N2^+", "N2(rot)"}},
    {"O2", {"O + O(1S)", "O + O(1D)", "O2*", "O2(B1)", "O2(A1)", "O + O", "O2(v1)", "O2(v2)", "O2(v3)", "O2(v4)",
            "O2^+", "O2(rot)"}},
    {"NH3", {"NH2 + H", "NH + H2", "NH3(V2)", "NH3(V4)", "NH3(V13)", "NH3^+", "NH3^-"}},
    {"H2", {"H2(v1)", "H2(v2)", "H2(v3)", "H2(B3SIG)", "H2(B1SIG)", "H2(C3PI)", "H2(A3SIG)", "H2(C1PI)",
            "H2(G1SIG)", "H2(D3PI)", "H(n2)", "H2(RYDBERG_SUM)", "H(n3)", "H2(j0-2)", "H2(j1-3)", "H2^+"}},
    {"H2O", {"H + OH", "O + H2", "H2O^+"}},
};

bool has_product(const varnek::ProcessRecord& r) {
    return r.kind == "EXCITATION" || r.kind == "IONIZATION" || r.kind == "ATTACHMENT";
}

}  // namespace

// Each signature the model needs names exactly one block: a second block
// of the same signature would be silently shadowed by the first.
TEST(ShippedCrossSections, EverySignatureOfTheModelIsThereOnce) {
    const auto& records = shipped_records();
    for (const auto& [target, products] : SIGNATURES) {
        for (const auto& product : products) {
            const auto blocks = std::count_if(records.begin(), records.end(), [&](const varnek::ProcessRecord& r) {
                return has_product(r) && r.target == target && r.product == product;
            });
            EXPECT_EQ(blocks, 1) << target << " -> " << product;
        }
    }
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& r : records) {
        if (!has_product(r)) continue;
        EXPECT_TRUE(seen.insert({r.target, r.product.value_or("")}).second)
            << "two blocks for " << r.target << " -> " << r.product.value_or("") << " (line " << r.line << ")";
    }
}

// Every block makes a checked process; one that loses energy has a
// threshold to lose (an ionisation or excitation at 0 eV would be free), and
// no threshold is negative.
TEST(ShippedCrossSections, EveryBlockMakesAProcessWithASensibleThreshold) {
    for (const auto& r : shipped_records()) {
        const std::string shown = r.kind + " " + r.target + " -> " + r.product.value_or("") + " (line " +
                                  std::to_string(r.line) + ")";
        ASSERT_NO_THROW(varnek::Process{r}) << shown;
        const varnek::Process process(r);
        ASSERT_TRUE(process.threshold()) << shown;
        EXPECT_GE(*process.threshold(), 0.0) << shown;
        if (r.kind == "IONIZATION" || r.kind == "EXCITATION") {
            EXPECT_GT(*process.threshold(), 0.0) << shown;
        }
        EXPECT_FALSE(process.superelastic()) << shown;  // only derived, never read
    }
}

// The set as the solver takes it: each target of the model with one elastic
// cross-section (given or derived from its total) and a mass ratio for its
// recoil loss, and every grid cache built on the model's grid.
TEST(ShippedCrossSections, EachTargetOfTheModelIsReadyForTheSolver) {
    const varnek::CollisionSet set(shipped_records());
    for (const auto& [name, products] : SIGNATURES) {
        const varnek::Target& target = set.target(name);
        EXPECT_EQ(target.elastic().size(), 1u) << name;
        EXPECT_TRUE(target.effective().empty()) << name;
        ASSERT_TRUE(target.mass_ratio()) << name;
        EXPECT_GT(*target.mass_ratio(), 0.0) << name;
        EXPECT_LT(*target.mass_ratio(), 1e-3) << name;  // the electron is lighter than any molecule
    }
    EXPECT_NO_THROW(set.build_grid_caches(pipeline_grid()));
}

// The build copies the set beside the program unchanged.
TEST(ShippedCrossSections, CopiedBesideTheProgram) {
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(std::filesystem::path(MAIN_SCRIPT).parent_path() / "CS.dat"),
              read(std::filesystem::path(SOURCE_DIR) / "data" / "CS.dat"));
}
