#include "support/log.hpp"

#include <iostream>

namespace support::log {

namespace {
// Like a fresh root logger: warnings and errors are shown until the driver says otherwise.
Level threshold = Level::warning;

const char* level_name(Level level) {
    switch (level) {
        case Level::debug: return "DEBUG";
        case Level::info: return "INFO";
        case Level::warning: return "WARNING";
        case Level::error: return "ERROR";
    }
    return "ERROR";
}
}  // namespace

void set_threshold(Level level) { threshold = level; }

bool enabled(Level level) { return static_cast<int>(level) >= static_cast<int>(threshold); }

void write(Level level, const std::string& message) {
    std::cerr << level_name(level) << ":root:" << message << '\n';
}

}  // namespace support::log
