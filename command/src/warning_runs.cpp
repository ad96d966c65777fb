/*
 * Joins equal warnings at consecutive points into runs. Each add extends or closes the runs held
 * in open_ and returns the closed ones; finish hands over what is still open after the last point,
 * and run_message words a run.
 */
#include "command/warning_runs.hpp"

#include <algorithm>
#include <utility>

namespace command {

std::vector<WarningRun> WarningRuns::add(std::size_t index, const std::string& point,
                                         const std::vector<std::string>& texts) {
    std::vector<WarningRun> ended;
    std::vector<WarningRun> still_open;
    for (WarningRun& run : open_) {
        const bool told_again =
            run.last + 1 == index && std::find(texts.begin(), texts.end(), run.text) != texts.end();
        if (told_again) {
            run.last = index;
            still_open.push_back(std::move(run));
        } else {
            ended.push_back(std::move(run));
        }
    }
    for (const std::string& text : texts) {
        // The search covers runs opened in this same loop, so a text given twice for one point
        // opens one run.
        const bool continued = std::any_of(still_open.begin(), still_open.end(),
                                           [&](const WarningRun& run) { return run.text == text; });
        if (!continued) still_open.push_back({index, index, text, point});
    }
    open_ = std::move(still_open);
    return ended;
}

std::vector<WarningRun> WarningRuns::finish() { return std::exchange(open_, {}); }

std::string run_message(const WarningRun& run) {
    if (run.first == run.last) return run.first_point + ": " + run.text;
    // Indices count from 0, the message from 1: first 0 and last 2 read as points 1–3.
    return "points " + std::to_string(run.first + 1) + "\u2013" + std::to_string(run.last + 1) + ": " + run.text;
}

}  // namespace command
