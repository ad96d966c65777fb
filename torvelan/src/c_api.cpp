// The C interface: a thin shell over Calculator that turns every exception
// into a status and a message in the caller's buffer.
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "detail/c_api_support.hpp"
#include "torvelan/calculator.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/finite.hpp"
#include "torvelan/torvelan.h"

namespace torvelan::detail {

void copy_message(const std::string& message, char* error, size_t error_size) {
    if (error == nullptr || error_size == 0) return;
    const size_t length = std::min(message.size(), error_size - 1);
    std::memcpy(error, message.data(), length);
    error[length] = '\0';
}

torvelan_status failure_status(bool input_stage, char* error, size_t error_size) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        copy_message("out of memory", error, error_size);
        return TORVELAN_FAILED;
    } catch (const ConvergenceError& e) {
        copy_message(describe(e), error, error_size);
        return TORVELAN_NOT_CONVERGED;
    } catch (const UnphysicalResult& e) {
        copy_message(describe(e), error, error_size);
        return input_stage ? TORVELAN_BAD_INPUT : TORVELAN_FAILED;
    } catch (const Error& e) {
        // The cross sections, the options or the point cannot be used.
        copy_message(describe(e), error, error_size);
        return TORVELAN_BAD_INPUT;
    } catch (const std::exception& e) {
        copy_message(describe(e), error, error_size);
    } catch (...) {
        copy_message("unexpected failure", error, error_size);
    }
    return TORVELAN_FAILED;
}

}  // namespace torvelan::detail

namespace {

using torvelan::detail::copy_message;

// Runs action; on an exception writes its text and returns false.
template <class Action>
bool guarded(Action&& action, char* error, size_t error_size) {
    try {
        action();
        copy_message("", error, error_size);
        return true;
    } catch (...) {
        torvelan::detail::failure_status(false, error, error_size);
    }
    return false;
}

}  // namespace

extern "C" {

torvelan_calculator* torvelan_open(const char* cs_path, char* error, size_t error_size) {
    torvelan_calculator* opened = nullptr;
    guarded(
        [&] {
            torvelan::Calculator calculator = cs_path == nullptr ? torvelan::Calculator() : torvelan::Calculator(cs_path);
            // Every point of the model needs its five species: a set without one fails here, not at each point.
            torvelan::require_model_species(calculator);
            // The caller owns the calculator until torvelan_close.
            opened = std::make_unique<torvelan_calculator>(std::move(calculator)).release();
        },
        error, error_size);
    return opened;
}

int torvelan_compute(const torvelan_calculator* calc, const torvelan_point* point, torvelan_result* result,
                     char* error, size_t error_size) {
    const bool ok = guarded(
        [&] {
            if (calc == nullptr || point == nullptr || result == nullptr)
                throw torvelan::Error("torvelan_compute needs a calculator, a point and a result");
            const torvelan::OperatingPoint p = torvelan::detail::operating_point_of(*point);
            torvelan::require_finite(p);
            const torvelan::PointResult r = calc->calculator.compute(p);
            torvelan::require_finite_coefficients(r);
            std::copy(r.coefficients.begin(), r.coefficients.end(), result->alpha);
            result->iterations = r.iterations;
            result->mean_energy_ev = r.mean_energy_eV;
            result->mobility_n = r.mobility_N;
            result->diffusion_n = r.diffusion_N;
            result->townsend_alpha_n = r.townsend_alpha_N;
            result->attachment_eta_n = r.attachment_eta_N;
        },
        error, error_size);
    return ok ? 0 : 1;
}

void torvelan_close(torvelan_calculator* calc) { std::unique_ptr<torvelan_calculator>{calc}; }

const char* torvelan_version(void) { return TORVELAN_VERSION_STRING; }

}  // extern "C"
