#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Log records of the libraries. A record at or above the threshold is
// formatted as LEVEL:root:message and handed to the sink, one line at a time;
// the libraries never write anywhere themselves. Without a sink nothing is
// written: a program that wants the records (the run driver) installs one.
// Threshold and sink are safe to read from many threads at once. Templates
// use printf conversions (%s, %d, %g).
namespace support::log {

enum class Level { debug = 10, info = 20, warning = 30, error = 40 };

// Receives one whole line, without its line end.
using Sink = void (*)(std::string_view line);

void set_threshold(Level level);
void set_sink(Sink sink);  // nullptr: records go nowhere
// Writes each line to standard error, followed by LF.
void standard_error_sink(std::string_view line);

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
