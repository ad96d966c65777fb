/*
 * Draws a progress bar on one line of standard error, redrawn in place as points finish.
 * point_done counts and limits the redraws, clear wipes the bar so that other text can be written,
 * and finish leaves it complete on its own line.
 */
#include "command/progress.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace command {

namespace {

constexpr int BAR_WIDTH = 30;

std::string duration_text(double seconds) {
    // Rounds to whole seconds first: 59.6 becomes "1 min 0 s", and 3725 gives "1 h 2 min".
    const long s = static_cast<long>(seconds + 0.5);
    if (s < 60) return std::to_string(s) + " s";
    if (s < 3600) return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
    return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
}

}  // namespace

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

Progress::Progress(std::size_t total, std::size_t done, bool shown)
    : total_(total), done_(done), done_at_start_(done), shown_(shown) {}

void Progress::point_done() {
    ++done_;
    if (!shown_) return;
    // Redraws at most every 100 ms, but the last point is drawn regardless.
    if (Clock::now() - last_draw_ < std::chrono::milliseconds(100) && done_ < total_) return;
    draw();
}

void Progress::draw() {
    last_draw_ = Clock::now();
    const double elapsed = std::chrono::duration<double>(last_draw_ - start_).count();
    const double fraction = total_ ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0;
    // Needs done_ <= total_, or the padding below turns negative.
    const int filled = static_cast<int>(fraction * BAR_WIDTH);
    // Points done before the start do not count towards the speed: from 60 to 80 of 100 in 10 s is
    // 2 points/s, so 10 s left.
    const std::size_t computed = done_ - done_at_start_;
    std::string line = "\r[" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, ' ') + "] " +
                       std::to_string(done_) + "/" + std::to_string(total_) + " points";
    if (computed > 0 && elapsed > 0) {
        const double rate = static_cast<double>(computed) / elapsed;
        char rate_text[32];
        std::snprintf(rate_text, sizeof rate_text, "%.1f", rate);
        line += std::string(", ") + rate_text + " points/s, " +
                duration_text(static_cast<double>(total_ - done_) / rate) + " left";
    }
    std::fputs((line + "\x1b[K").c_str(), stderr);  // erase what a longer line left
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::clear() {
    if (!drawn_) return;
    std::fputs("\r\x1b[K", stderr);
    drawn_ = false;
    last_draw_ = {};  // drawn again with the next point
}

void Progress::finish() {
    if (!shown_) return;
    // Draws again if the bar was cleared or is out of date.
    if (!drawn_ || Clock::now() - last_draw_ >= std::chrono::milliseconds(100)) draw();
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

}  // namespace command
