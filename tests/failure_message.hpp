#pragma once

#include <string>

#include "varnek/errors.hpp"

// The message of the varnek::Failure that `action` throws, or "<no failure>".
template <class Action>
std::string failure_message(Action&& action) {
    try {
        action();
    } catch (const varnek::Failure& e) {
        return e.what();
    }
    return "<no failure>";
}
