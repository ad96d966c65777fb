#include "support/log.hpp"

#include <atomic>
#include <cstdio>

namespace support::log {

namespace {
// Like a fresh root logger: warnings and errors pass until the program says otherwise.
std::atomic<Level> threshold{Level::warning};
std::atomic<Sink> sink{nullptr};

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

void set_threshold(Level level) { threshold.store(level); }

void set_sink(Sink new_sink) { sink.store(new_sink); }

void standard_error_sink(std::string_view line) {
    // One call per line, so that lines of several threads do not interleave.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool enabled(Level level) {
    return sink.load() != nullptr && static_cast<int>(level) >= static_cast<int>(threshold.load());
}

void write(Level level, const std::string& message) {
    const Sink target = sink.load();
    if (target == nullptr) return;
    target(std::string(level_name(level)) + ":root:" + message);
}

}  // namespace support::log
