#include "torvelan/errors.hpp"

namespace torvelan {

std::string failure_line_text(const std::exception& failure) {
    // main_script's failure line for a convergence failure names nothing.
    if (dynamic_cast<const ConvergenceError*>(&failure) != nullptr) return "";
    std::string text = failure.what();
    if (dynamic_cast<const MissingKey*>(&failure) != nullptr) text = '\'' + text + '\'';
    return text;
}

std::string describe(const std::exception& failure) {
    // A key alone ('NH3') tells a reader nothing: say what was missing.
    if (const auto* missing = dynamic_cast<const MissingKey*>(&failure); missing && missing->what() == missing->key())
        return "the cross sections have no '" + missing->key() + "'";
    const std::string text = failure.what();
    return text.empty() ? "unexpected failure" : text;
}

}  // namespace torvelan
