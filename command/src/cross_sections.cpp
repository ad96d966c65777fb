#include "command/cross_sections.hpp"

#include <exception>

#include "command/usage_error.hpp"
#include "torvelan/errors.hpp"

namespace command {

torvelan::Calculator load_cross_sections(const std::string& file, const torvelan::PhysicsOptions& physics) {
    try {
        const torvelan::Calculator calculator = file.empty() ? torvelan::Calculator() : torvelan::Calculator(file);
        return physics.is_model() ? calculator : calculator.with(physics);
    } catch (const std::exception& e) {
        throw UsageError("cannot use the cross sections: " + torvelan::describe(e));
    }
}

torvelan::Calculator load_model_cross_sections(const std::string& file, const torvelan::PhysicsOptions& physics) {
    torvelan::Calculator calculator = load_cross_sections(file, physics);
    try {
        torvelan::require_model_species(calculator);
    } catch (const std::exception& e) {
        throw UsageError("cannot use the cross sections: " + torvelan::describe(e));
    }
    return calculator;
}

}  // namespace command
