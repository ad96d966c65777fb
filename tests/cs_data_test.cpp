#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "test_data.hpp"
#include "varnek/parser.hpp"

// The shipped cross-section set holds what the model looks up: the five
// targets and the 62 signatures, each as a block that carries a product.
namespace {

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

}  // namespace

TEST(ShippedCrossSections, HoldTheFiveTargetsAndAllSignatures) {
    const auto records = shipped_records();
    EXPECT_EQ(records.size(), 83u);
    std::set<std::string> targets;
    for (const auto& record : records) targets.insert(record.target);
    std::size_t count = 0;
    for (const auto& [target, products] : SIGNATURES) {
        EXPECT_TRUE(targets.count(target)) << target;
        for (const auto& product : products) {
            ++count;
            const bool found = std::any_of(records.begin(), records.end(), [&](const varnek::ProcessRecord& r) {
                const bool with_product = r.kind == "EXCITATION" || r.kind == "IONIZATION" || r.kind == "ATTACHMENT";
                return with_product && r.target == target && r.product == product;
            });
            EXPECT_TRUE(found) << target << " -> " << product;
        }
    }
    EXPECT_EQ(count, 62u);
}

TEST(ShippedCrossSections, EveryTableHasEnergyAndCrossSectionColumns) {
    for (const auto& record : shipped_records()) {
        ASSERT_GE(record.data.size(), 2u) << record.target;
        for (const auto& row : record.data) ASSERT_GE(row.size(), 2u) << record.target;
    }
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
