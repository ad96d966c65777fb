#pragma once

#include <chrono>
#include <cstddef>

namespace command {

// A one-line progress bar on standard error: points done of all, points
// per second, time left. Drawn only when `shown`, at most ten times a second.
class Progress {
public:
    Progress(std::size_t total, std::size_t done, bool shown);

    void point_done();
    // Takes the bar off the line, before other text goes to standard error.
    void clear();
    // The final state, and the line ended.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    void draw();

    std::size_t total_;
    std::size_t done_;
    std::size_t done_at_start_;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_draw_{};
};

// Whether standard error is a terminal.
bool standard_error_is_terminal();

}  // namespace command
