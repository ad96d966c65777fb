/*
 * Checks how a target adopts cross-section processes, files them under kind and product, and
 * derives an elastic cross-section from an effective one. The helpers build a process from a short
 * table; the tests hand it to `add_process`, keep the address it returns, and compare the target's
 * lists with those addresses. Tests of `ensure_elastic` call it after the processes are in place,
 * because it works on what the target already holds. Failures and log records are compared as
 * complete texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "failure_message.hpp"
#include "test_data.hpp"
#include "support/errors.hpp"
#include "log_capture.hpp"
#include "support/log.hpp"
#include "varnek/target.hpp"

using namespace varnek;
using support::Failure;
using support::MissingKey;

namespace {

// Everything logged at or above `level` while `action` runs.
std::string stderr_of(support::log::Level level, const std::function<void()>& action) { return log_lines(level, action); }

// Threshold and superelastic keep the defaults of `RecordExtras`; only the mass ratio can be set
// here. The result is a `unique_ptr`, so it can be handed straight to `add_process`.
std::unique_ptr<Process> process(const std::string& kind, const std::string& target,
                                 std::optional<std::string> product, Table data,
                                 std::optional<double> mass_ratio = std::nullopt) {
    return std::make_unique<Process>(record(kind, target, std::move(product), std::move(data), {.mass_ratio = mass_ratio}));
}

// A cross-section of one value at every energy up to 1e8 eV.
std::unique_ptr<Process> constant(const std::string& kind, const std::string& product, double sigma) {
    // The rows stop at 100 eV; the upper limit of 1e8 eV, seen in the message of the last test, is
    // not set by this table.
    return process(kind, "N2", product, {{0.0, sigma}, {100.0, sigma}});
}

// Always carries a mass ratio and no product. `kind` is free, so the failure tests also use this
// for ELASTIC.
std::unique_ptr<Process> effective(const std::string& kind, Table data) {
    return process(kind, "N2", std::nullopt, std::move(data), 1.95e-05);
}

}  // namespace

TEST(Target, FilesProcessesByKindAndProduct) {
    Target target("N2");
    // The target takes over the `unique_ptr` and returns a reference to the process, so the
    // address identifies it in the lists as long as the target keeps it.
    const Process* const excitation = &target.add_process(constant("EXCITATION", "N2(C3)", 1.0));
    const Process* const ionization = &target.add_process(constant("IONIZATION", "N2^+", 1.0));
    const Process* const attachment = &target.add_process(constant("ATTACHMENT", "", 1.0));
    const Process* const momentum = &target.add_process(effective("MOMENTUM", {{0.0, 1.0}, {1.0, 1.0}}));
    // Repeats both kind and product of the first excitation: the two must stay separate entries,
    // in order of adoption.
    const Process* const second_c3 = &target.add_process(constant("EXCITATION", "N2(C3)", 2.0));
    for (const Process* p : {excitation, ionization, attachment, momentum, second_c3}) EXPECT_EQ(p->target(), &target);
    EXPECT_EQ(target.excitation(), (ProcessList{excitation, second_c3}));
    EXPECT_EQ(target.ionization(), ProcessList{ionization});
    EXPECT_EQ(target.attachment(), ProcessList{attachment});
    EXPECT_EQ(target.effective(), ProcessList{momentum});  // MOMENTUM shares the EFFECTIVE list
    // Comparing addresses shows that both names lead to one and the same list, not to two lists
    // with equal contents.
    EXPECT_EQ(&target.kind("MOMENTUM"), &target.kind("EFFECTIVE"));
    EXPECT_EQ(&target.kind("WEIGHTED_ELASTIC"), &target.weighted_elastic());

    EXPECT_EQ(target.by_product("N2(C3)"), (ProcessList{excitation, second_c3}));
    EXPECT_EQ(target.by_product(""), ProcessList{attachment});
    // An absent product and an empty product are different keys: the attachment made with "" must
    // not turn up here, nor the MOMENTUM process under "".
    EXPECT_EQ(target.by_product(std::nullopt), ProcessList{momentum});
    EXPECT_TRUE(target.by_product("N2(B3)").empty());

    // The order goes by kind, not by adoption: the attachment was added third but comes first, and
    // the excitations come last, in their own order of adoption.
    EXPECT_EQ(target.inelastic(), (ProcessList{attachment, ionization, excitation, second_c3}));
    EXPECT_EQ(target.everything(), target.inelastic());  // no elastic yet; effective never listed
    EXPECT_EQ(target.mass_ratio(), 1.95e-05);
    EXPECT_EQ(target.display(), "N2");
    EXPECT_EQ(target.debug_form(), "Target('N2')");
}

TEST(Target, UnknownKindIsAMissingKey) {
    Target target("N2");
    try {
        target.add_process(constant("ROTATION", "N2(rot)", 1.0));
        // Reached only if `add_process` returns normally. The try block is used so that the text
        // of the exception, the bare kind name, can be compared as well as its type.
        ADD_FAILURE() << "filed a process of unknown kind";
    } catch (const MissingKey& missing) {
        EXPECT_EQ(std::string(missing.what()), "ROTATION");
    }
}

TEST(Target, MassRatioComesFromTheFirstProcessAndMustNotChange) {
    Target target("N2");
    target.add_process(constant("EXCITATION", "N2(C3)", 1.0));  // no mass ratio: nothing set
    EXPECT_FALSE(target.mass_ratio());
    const auto elastic = [](double sigma) {
        return process("ELASTIC", "N2", std::nullopt, {{0.0, sigma}, {1.0, sigma}}, 1.95e-05);
    };
    const Process* const first = &target.add_process(elastic(1.0));
    // A second process with exactly the same ratio is accepted, so repeating the ratio is not
    // itself an error.
    const Process* const same = &target.add_process(elastic(2.0));
    EXPECT_EQ(target.elastic(), (ProcessList{first, same}));

    // The ratios are compared exactly, without a tolerance: the neighbouring double is already
    // refused.
    EXPECT_EQ(failure_message([&] {
                  target.add_process(process("ELASTIC", "N2", std::nullopt, {{0.0, 1.0}, {1.0, 1.0}},
                                             1.9500000000000003e-05));  // one unit in the last place
              }),
              "More than one mass ratio for target 'N2'");
    EXPECT_EQ(target.mass_ratio(), 1.95e-05);
    // The refused process is gone; no list may keep a pointer to it.
    EXPECT_EQ(target.elastic(), (ProcessList{first, same}));
    // The product index is separate from the kind list, so it needs its own check after the
    // refusal.
    EXPECT_EQ(target.by_product(std::nullopt), (ProcessList{first, same}));
}

TEST(Target, DebugRecordsOfConstructionAndAdoption) {
    const std::string text = stderr_of(support::log::Level::debug, [] {
        Target target("N2");
        target.add_process(effective("EFFECTIVE", {{0.0, 1.0}, {1.0, 1.0}}));
        target.add_process(constant("EXCITATION", "N2(C3)", 0.5));
        target.ensure_elastic();
    });
    // The mass ratio is recorded before the process that brings it, and the excitation, having
    // none, causes no such record. The derived elastic goes through the same steps as an adopted
    // process, so the ratio is recorded again although it is unchanged.
    EXPECT_EQ(text,
              "DEBUG:root:Target N2 created.\n"
              "DEBUG:root:Mass ratio (=1.95e-05) for N2\n"
              "DEBUG:root:Process {EFFECTIVE: N2 } added to target N2\n"
              "DEBUG:root:Process {EXCITATION: N2 -> N2(C3)} added to target N2\n"
              "DEBUG:root:EFFECTIVE -> ELASTIC for target N2\n"
              "DEBUG:root:Mass ratio (=1.95e-05) for N2\n"
              "DEBUG:root:Process {ELASTIC: N2 } added to target N2\n");
}

TEST(EnsureElastic, ElasticPresentLeavesTargetUnchanged) {
    Target target("N2");
    const Process* const elastic =
        &target.add_process(process("ELASTIC", "N2", std::nullopt, {{0.0, 1.0}, {1.0, 1.0}}, 1.95e-05));
    // Larger than the elastic value on purpose: if it were subtracted, 1 - 5 would be negative and
    // y could not remain 1.
    target.add_process(constant("EXCITATION", "N2(C3)", 5.0));
    const std::string warnings = stderr_of(support::log::Level::warning, [&] { target.ensure_elastic(); });
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(target.elastic(), ProcessList{elastic});
    EXPECT_EQ(elastic->y(), (std::vector<double>{1.0, 1.0}));
}

TEST(EnsureElastic, EffectiveOnlyBecomesAnEqualElastic) {
    Target target("N2");
    // The energies are out of order and there is a third column, so a derivation that sorted the
    // rows or kept only two columns would fail the comparison of the tables below.
    const Table table = {{0.0, 1e-20, 3.0}, {2.0, 4e-20, 3.0}, {1.0, 2e-20, 3.0}};
    const Process* const total = &target.add_process(effective("EFFECTIVE", table));
    target.ensure_elastic();

    // Has to stop the test on failure, since `front()` on an empty list is undefined.
    ASSERT_EQ(target.elastic().size(), 1u);
    const Process& derived = *target.elastic().front();
    EXPECT_EQ(derived.kind(), "ELASTIC");
    EXPECT_EQ(derived.target_name(), "N2");
    EXPECT_EQ(derived.target(), &target);
    EXPECT_EQ(derived.data(), table);  // all rows and columns, in table order
    EXPECT_EQ(derived.mass_ratio(), 1.95e-05);
    EXPECT_EQ(derived.comment(), "Calculated from EFFECTIVE cross sections");
    EXPECT_FALSE(derived.product());
    EXPECT_EQ(derived.threshold(), 0.0);
    EXPECT_EQ(derived.display(), "{ELASTIC: N2 }");

    EXPECT_TRUE(target.effective().empty());
    // The effective process leaves its kind list but stays filed under its absent product, ahead
    // of the derived one. The target still owns it, which is why `total` may be read below.
    EXPECT_EQ(target.by_product(std::nullopt), (ProcessList{total, target.elastic().front()}));
    EXPECT_EQ(target.everything(), target.elastic());
    EXPECT_EQ(total->data(), table);  // the effective process keeps its own table
}

TEST(EnsureElastic, InelasticAreSubtractedAttachmentsFirstThenIonizationsThenExcitations) {
    // 1 - 2^-54 rounds back to 1 while 0.25 - 2^-54 is exact, so the result
    // shows the order: the attachment must go before the excitation even
    // though it was adopted after it (excitation first: 0.24999999999999994).
    Target target("N2");
    target.add_process(constant("EXCITATION", "N2(C3)", 0.5));
    target.add_process(constant("ATTACHMENT", "", 0x1p-54));
    target.add_process(effective("MOMENTUM", {{0.0, 1.0}, {1.0, 1.0}, {50.0, 3.0}}));
    // At 50 eV the steps are 3 - 2^-54, which rounds to 3, then 3 - 0.25 = 2.75 and 2.75 - 0.5 =
    // 2.25.
    target.add_process(constant("IONIZATION", "N2^+", 0.25));
    target.ensure_elastic();
    ASSERT_EQ(target.elastic().size(), 1u);
    EXPECT_EQ(target.elastic().front()->y(), (std::vector<double>{0.25, 0.25, 2.25}));
    // The energies are those of the effective table; the 100 eV row of the inelastic tables adds
    // none.
    EXPECT_EQ(target.elastic().front()->x(), (std::vector<double>{0.0, 1.0, 50.0}));
}

TEST(EnsureElastic, NegativeAfterSubtractionIsClampedWithTwoWarnings) {
    Target target("N2");
    target.add_process(effective("EFFECTIVE", {{0.0, 1.0}, {1.0, 1.0}, {2.0, 1.0}, {3.0, 1.0}}));
    // Row by row this gives 1 - 0 = 1, 1 - 1 = 0, 1 - 3 = -2 and 1 - 0.5 = 0.5. Only the third is
    // negative and becomes 0; the exact zero needs no clamping.
    target.add_process(process("EXCITATION", "N2", "N2(A3)",
                               {{0.0, 0.0}, {1.0, 1.0}, {2.0, 3.0}, {3.0, 0.5}}));
    const std::string warnings = stderr_of(support::log::Level::warning, [&] { target.ensure_elastic(); });
    EXPECT_EQ(warnings,
              "WARNING:root:After substracting INELASTIC from EFFECTIVE, target N2 has negative "
              "cross-section.\n"
              "WARNING:root:Setting as max(0, ...)\n");
    ASSERT_EQ(target.elastic().size(), 1u);
    EXPECT_EQ(target.elastic().front()->y(), (std::vector<double>{1.0, 0.0, 0.0, 0.5}));
}

TEST(EnsureElastic, TargetWithoutElasticOrEffectiveOnlyWarns) {
    Target target("H2");
    target.add_process(process("EXCITATION", "H2", "H2(v1)", {{0.5, 1.0}, {2.0, 1.0}}));
    // Having nothing to derive from is no failure: the call returns normally and the target stays
    // without an elastic process.
    const std::string warnings = stderr_of(support::log::Level::warning, [&] { target.ensure_elastic(); });
    EXPECT_EQ(warnings, "WARNING:root:Target H2 has no ELASTIC or EFFECTIVE cross sections\n");
    EXPECT_TRUE(target.elastic().empty());
    EXPECT_TRUE(target.everything() == target.inelastic());
}

TEST(EnsureElastic, Failures) {
    const Table table = {{0.0, 1.0}, {1.0, 1.0}};
    // Kinds are listed in order of adoption, with the text that `ensure_elastic` must fail with.
    struct Row {
        std::vector<std::string> kinds;
        std::string message;
    };
    const std::string incompatible =
        "In target 'N2': EFFECTIVE/MOMENTUM and ELASTICcross-sections are incompatible.";
    const std::string too_many =
        "In target 'N2': Can't handle more that 1 EFFECTIVE/MOMENTUM for a given target";
    const std::vector<Row> rows = {
        {{"ELASTIC", "EFFECTIVE"}, incompatible},
        {{"MOMENTUM", "ELASTIC"}, incompatible},
        {{"ELASTIC", "EFFECTIVE", "MOMENTUM"}, incompatible},  // checked before the count
        {{"EFFECTIVE", "MOMENTUM"}, too_many},
        {{"EFFECTIVE", "EFFECTIVE"}, too_many},
    };
    for (const auto& row : rows) {
        Target target("N2");
        // The processes share one mass ratio, so `add_process` accepts them all and the failure
        // can only come from `ensure_elastic`.
        for (const auto& kind : row.kinds) target.add_process(effective(kind, table));
        EXPECT_EQ(failure_message([&] { target.ensure_elastic(); }), row.message);
    }
}

TEST(EnsureElastic, EffectiveEnergyBeyondTheInelasticRangeFails) {
    Target target("N2");
    // The excitation is evaluated at each energy of this table. 0 eV is within its range, but 2e8
    // eV is above its limit of 1e8 eV, and the derivation fails instead of extrapolating.
    target.add_process(effective("EFFECTIVE", {{0.0, 1.0}, {2e8, 1.0}}));
    target.add_process(constant("EXCITATION", "N2(C3)", 0.5));
    EXPECT_EQ(failure_message([&] { target.ensure_elastic(); }),
              "Cross section queried at 2e+08 eV, outside its range from 0 to 1e+08 eV");
}
