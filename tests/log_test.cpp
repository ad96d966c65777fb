#include <gtest/gtest.h>

#include "varnek/log.hpp"

using varnek::log::Level;

TEST(Log, RecordsAtOrAboveThresholdAreWrittenAsLevelRootMessage) {
    varnek::log::set_threshold(Level::info);
    testing::internal::CaptureStderr();
    varnek::log::debug("hidden %d", 1);
    varnek::log::info("Parsing complete. %d processes read.", 83);
    varnek::log::error("Convergence failed");
    varnek::log::warning("Mass ratio (=%g) for %s", 1.95e-05, "N2");
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out,
              "INFO:root:Parsing complete. 83 processes read.\n"
              "ERROR:root:Convergence failed\n"
              "WARNING:root:Mass ratio (=1.95e-05) for N2\n");
    varnek::log::set_threshold(Level::warning);
}
