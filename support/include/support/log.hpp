#pragma once

#include <cstdio>
#include <string>

// Records go to standard error as LEVEL:root:message when their level is at
// or above the threshold. Templates use printf conversions (%s, %d, %g).
namespace support::log {

enum class Level { debug = 10, info = 20, warning = 30, error = 40 };

void set_threshold(Level level);
bool enabled(Level level);
void write(Level level, const std::string& message);

template <class... Args>
void record(Level level, const char* format, Args... args) {
    if (!enabled(level)) return;  // formatting is skipped below the threshold
    if constexpr (sizeof...(Args) == 0) {
        write(level, format);
    } else {
        const int size = std::snprintf(nullptr, 0, format, args...);
        std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
        std::snprintf(text.data(), text.size() + 1, format, args...);
        write(level, text);
    }
}

template <class... Args> void debug(const char* f, Args... a) { record(Level::debug, f, a...); }
template <class... Args> void info(const char* f, Args... a) { record(Level::info, f, a...); }
template <class... Args> void warning(const char* f, Args... a) { record(Level::warning, f, a...); }
template <class... Args> void error(const char* f, Args... a) { record(Level::error, f, a...); }

}  // namespace support::log
