/*
 * Checks that the threshold filters log records, that they are laid out as LEVEL:root:message, and
 * that nothing is written without a sink.
 */
#include <gtest/gtest.h>

#include "log_capture.hpp"
#include "support/log.hpp"

using support::log::Level;

TEST(Log, RecordsAtOrAboveThresholdAreWrittenAsLevelRootMessage) {
    const std::string out = log_lines(Level::info, [] {
        support::log::debug("hidden %d", 1);
        support::log::info("Parsing complete. %d processes read.", 83);
        support::log::error("Convergence failed");
        support::log::warning("Mass ratio (=%g) for %s", 1.95e-05, "N2");
    });
    EXPECT_EQ(out,
              "INFO:root:Parsing complete. 83 processes read.\n"
              "ERROR:root:Convergence failed\n"
              "WARNING:root:Mass ratio (=1.95e-05) for N2\n");
}

TEST(Log, WithoutASinkTheLibrariesWriteNothing) {
    // With the threshold at debug the error record would pass the filter, so an empty capture can
    // only come from the missing sink.
    support::log::set_threshold(Level::debug);
    testing::internal::CaptureStderr();
    support::log::error("Convergence failed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    support::log::set_threshold(Level::warning);
}
