#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/log.hpp"

// The log records at or above `level` that `action` writes, as the lines a
// program that sends them to standard error would show.
template <class Action>
std::string log_lines(support::log::Level level, Action&& action) {
    support::log::set_threshold(level);
    support::log::set_sink(support::log::standard_error_sink);
    testing::internal::CaptureStderr();
    action();
    const std::string lines = testing::internal::GetCapturedStderr();
    support::log::set_sink(nullptr);
    support::log::set_threshold(support::log::Level::warning);
    return lines;
}
