#include "torvelan/errors.hpp"

#include "support/short_decimal.hpp"

namespace torvelan {

std::string failure_line_text(const std::exception& failure) {
    std::string text = failure.what();  // a convergence failure carries no text
    if (dynamic_cast<const MissingKey*>(&failure) != nullptr) text = '\'' + text + '\'';
    return text;
}

std::string describe(const std::exception& failure) {
    if (const auto* convergence = dynamic_cast<const ConvergenceError*>(&failure)) {
        return "the EEDF did not converge in " + std::to_string(convergence->iterations()) +
               " iterations (last error " + support::short_decimal(convergence->last_error()) + ")";
    }
    // A key alone ('NH3') tells a reader nothing: say what was missing.
    if (const auto* missing = dynamic_cast<const MissingKey*>(&failure); missing && missing->what() == missing->key())
        return "the cross sections have no '" + missing->key() + "'";
    const std::string text = failure_line_text(failure);
    return text.empty() ? "unexpected failure" : text;
}

}  // namespace torvelan
