#pragma once

#include <string>

#include "support/errors.hpp"

// The message of the support::Failure that `action` throws, or "<no failure>".
template <class Action>
std::string failure_message(Action&& action) {
    try {
        action();
    } catch (const support::Failure& e) {
        return e.what();
    }
    return "<no failure>";
}
