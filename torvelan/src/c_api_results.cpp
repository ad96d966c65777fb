// The result handles of the C interface: a PointResult behind an opaque
// pointer, read through getters, so that the library can gain outputs
// without changing anything a compiled caller sees.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "detail/c_api_support.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/finite.hpp"
#include "torvelan/point_result.hpp"
#include "torvelan/repair.hpp"
#include "torvelan/torvelan.h"

// Holds the result by value, so the handle owns all that the getters read. Strings handed out as
// pointers belong to it and end with torvelan_result_free.
struct torvelan_point_result {
    torvelan::PointResult result;
};

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// A member of the result, or NaN without a result.
template <class Read>
double value_of(const torvelan_point_result* r, Read read) {
    // The null test comes before read is called, so the lambdas of the getters below need no test
    // of their own.
    return r == nullptr ? NOT_A_NUMBER : read(r->result);
}

// Gives a pointer into the vector, not a copy, or null for a null vector or an index past the end.
// The string getters rely on this: a copy would be gone before the caller could read it.
template <class Item>
const Item* item(const std::vector<Item>* items, size_t index) {
    return items != nullptr && index < items->size() ? &(*items)[index] : nullptr;
}

// Passes a null handle on as a null vector, which item() turns into a null rate, so the rate
// getters test only once.
const std::vector<torvelan::Rate>* rates_of(const torvelan_point_result* r) {
    return r == nullptr ? nullptr : &r->result.rates;
}

}  // namespace

extern "C" {

// Works in two stages, checking and repairing the point and then solving it, each with its own
// handler. On success the caller owns *result until torvelan_result_free; on failure *result is
// null and error holds the reason.
torvelan_status torvelan_compute_result(const torvelan_calculator* calc, const torvelan_point* point,
                                        torvelan_point_result** result, char* error, size_t error_size) {
    using torvelan::detail::copy_message;
    using torvelan::detail::failure_status;
    // Cleared before the arguments are checked, so that a caller who frees or reads the handle
    // after a failure meets null and not a stale pointer.
    if (result != nullptr) *result = nullptr;
    if (calc == nullptr || point == nullptr || result == nullptr) {
        copy_message("torvelan_compute_result needs a calculator, a point and a place for the result", error,
                     error_size);
        return TORVELAN_BAD_INPUT;
    }
    // The checks and repairs of the point are done here, apart from the
    // solution, so that their failures are told as bad input.
    torvelan::OperatingPoint used;
    // Declared outside both try blocks because the repairs fill it in the first and the result
    // takes it over in the second.
    std::vector<std::string> warnings;
    try {
        const torvelan::OperatingPoint p = torvelan::detail::operating_point_of(*point);
        torvelan::require_finite(p);
        // require_finite has already run, so no NaN or infinity in the point reaches the repairs.
        // Each repair's text is collected here and later decides between TORVELAN_OK and
        // TORVELAN_REPAIRED.
        used = torvelan::repaired(p, [&warnings](const std::string& w) { warnings.push_back(w); });
    } catch (...) {
        // The flag matters for UnphysicalResult alone: true makes it TORVELAN_BAD_INPUT here,
        // while the same exception from the solution below becomes TORVELAN_FAILED.
        return failure_status(true, error, error_size);
    }
    try {
        // compute() is repaired() then solve(): the same numbers.
        auto handle = std::make_unique<torvelan_point_result>(torvelan_point_result{calc->calculator.solve(used)});
        // solve() leaves the warnings empty, so they are put in here, as compute() does for its
        // own callers.
        handle->result.warnings = std::move(warnings);
        // Done while the unique_ptr still owns the handle: if a coefficient is not finite, the
        // throw frees it and *result stays null.
        torvelan::require_finite_coefficients(handle->result);
        // Must be read before release(), after which handle is null.
        const bool repaired = !handle->result.warnings.empty();
        *result = handle.release();
        copy_message("", error, error_size);
        return repaired ? TORVELAN_REPAIRED : TORVELAN_OK;
    } catch (...) {
        return failure_status(false, error, error_size);
    }
}

// The temporary takes the handle and deletes it at the end of the statement; null does nothing.
// Every warning and signature pointer taken from the handle becomes invalid.
void torvelan_result_free(torvelan_point_result* result) { std::unique_ptr<torvelan_point_result>{result}; }

// Gives the point that was solved, after repairs, which can differ from the one passed to
// torvelan_compute_result.
void torvelan_result_point(const torvelan_point_result* result, torvelan_point* point) {
    if (point == nullptr) return;
    if (result == nullptr) {
        // Every field is set to NaN, so a caller who ignores the missing result cannot take old
        // contents of the struct for an answer.
        point->en_td = point->tgas_k = point->pressure_pa = NOT_A_NUMBER;
        std::fill(std::begin(point->x), std::end(point->x), NOT_A_NUMBER);
        return;
    }
    torvelan::detail::set_c_point(*point, result->result.point);
}

size_t torvelan_result_warning_count(const torvelan_point_result* result) {
    return result == nullptr ? 0 : result->result.warnings.size();
}

// The pointer stays valid until the handle is freed; null means no handle or an index past the
// last warning.
const char* torvelan_result_warning(const torvelan_point_result* result, size_t index) {
    const std::string* warning = item(result == nullptr ? nullptr : &result->result.warnings, index);
    return warning == nullptr ? nullptr : warning->c_str();
}

// Indexes 0 to 13 are valid; others, and a null handle, give NaN.
double torvelan_result_coefficient(const torvelan_point_result* result, size_t index) {
    if (result == nullptr || index >= result->result.coefficients.size()) return NOT_A_NUMBER;
    return result->result.coefficients[index];
}

const char* torvelan_channel_name(size_t index) {
    // The names are literals, so their views end in a NUL.
    return index < torvelan::CHANNELS.size() ? torvelan::CHANNELS[index].name.data() : nullptr;
}

// An int has no NaN, so a missing result reads as 0 here.
int torvelan_result_iterations(const torvelan_point_result* result) {
    return result == nullptr ? 0 : result->result.iterations;
}

double torvelan_result_error(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.error; });
}
double torvelan_result_mean_energy_eV(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.mean_energy_eV; });
}
double torvelan_result_mobility_N(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.mobility_N; });
}
double torvelan_result_diffusion_N(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.diffusion_N; });
}
double torvelan_result_townsend_alpha_N(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.townsend_alpha_N; });
}
double torvelan_result_attachment_eta_N(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.attachment_eta_N; });
}
double torvelan_result_drift_velocity_m_s(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.drift_velocity_m_s; });
}
double torvelan_result_characteristic_energy_eV(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.characteristic_energy_eV; });
}
double torvelan_result_effective_ionisation_N(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.effective_ionisation_N; });
}
double torvelan_result_three_body_attachment_N(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.three_body_attachment_N; });
}
double torvelan_result_power_field(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.power.field; });
}
double torvelan_result_power_elastic(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.power.elastic; });
}
double torvelan_result_power_inelastic(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.power.inelastic; });
}
double torvelan_result_power_attachment(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.power.attachment; });
}
double torvelan_result_power_growth(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.power.growth; });
}
double torvelan_result_power_balance_residual(const torvelan_point_result* r) {
    return value_of(r, [](const auto& p) { return p.power.balance_residual; });
}

// The rate getters take indexes from 0 to this count less one, and the same index means the same
// process in all of them.
size_t torvelan_result_rate_count(const torvelan_point_result* result) {
    return result == nullptr ? 0 : result->result.rates.size();
}

const char* torvelan_result_rate_signature(const torvelan_point_result* result, size_t index) {
    const torvelan::Rate* rate = item(rates_of(result), index);
    return rate == nullptr ? nullptr : rate->signature.c_str();
}

double torvelan_result_rate(const torvelan_point_result* result, size_t index) {
    const torvelan::Rate* rate = item(rates_of(result), index);
    return rate == nullptr ? NOT_A_NUMBER : rate->value;
}

// With the model's physics this is the threshold times the rate, so 0 for a process without a
// threshold; with other physics options it is the loss the solver reports.
double torvelan_result_energy_loss(const torvelan_point_result* result, size_t index) {
    const torvelan::Rate* rate = item(rates_of(result), index);
    return rate == nullptr ? NOT_A_NUMBER : rate->energy_loss;
}

// A linear search for the exact text, spaces included: "O2->O2-" does not find "O2 -> O2-". If a
// signature occurs twice the first one wins; -1 means not found or a null argument.
long torvelan_result_rate_index(const torvelan_point_result* result, const char* signature) {
    if (result == nullptr || signature == nullptr) return -1;
    const auto& rates = result->result.rates;
    const auto found = std::find_if(rates.begin(), rates.end(),
                                    [signature](const torvelan::Rate& r) { return r.signature == signature; });
    return found == rates.end() ? -1 : static_cast<long>(found - rates.begin());
}

// Searches the signatures at each call. A caller reading one rate from many results of the same
// calculator can keep the index instead.
double torvelan_result_rate_by_signature(const torvelan_point_result* result, const char* signature) {
    const long index = torvelan_result_rate_index(result, signature);
    return index < 0 ? NOT_A_NUMBER : torvelan_result_rate(result, static_cast<size_t>(index));
}

size_t torvelan_result_eedf_size(const torvelan_point_result* result) {
    return result == nullptr ? 0 : result->result.eedf.size();
}

// Returns the full length, not the number copied, so a call with capacity 0 and null arrays asks
// for the size. With 300 entries and a capacity of 200 it copies 200 and returns 300. Either array
// may be null to skip it.
size_t torvelan_result_eedf(const torvelan_point_result* result, double* energy_ev, double* eedf, size_t capacity) {
    if (result == nullptr) return 0;
    const torvelan::PointResult& r = result->result;
    // Bounded by the eedf alone, so the copy of the energies relies on there being one energy for
    // each eedf entry.
    const size_t n = std::min(capacity, r.eedf.size());
    if (energy_ev != nullptr) std::copy_n(r.energy.begin(), n, energy_ev);
    if (eedf != nullptr) std::copy_n(r.eedf.begin(), n, eedf);
    return r.eedf.size();
}

}  // extern "C"
