// The searches over E/N of the calculators: the critical field and the field
// of a mean energy, each on the steady states of one repaired point.
#include <cmath>
#include <variant>

#include "detail/field_search.hpp"
#include "support/errors.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/field_search.hpp"
#include "torvelan/finite.hpp"
#include "torvelan/repair.hpp"

namespace torvelan {

namespace {

constexpr double FIELD_RTOL = 1e-6;
constexpr int SCAN_POINTS = 24;

// `solve(en)`: the result of the point at E/N en.
template <class Solve>
CriticalField critical(const Solve& solve) {
    CriticalField c;
    bool attaches = false;
    // Any attachment at all, or three-body blocks, show at some field of the scan.
    for (const double en : {10.0, 100.0, 1000.0}) {
        const auto r = solve(en);
        attaches = attaches || r.attachment_eta_N > 0;
        c.has_three_body = c.has_three_body || r.three_body_attachment_N > 0;
    }
    const auto two_body = detail::field_where_ionisation_outweighs_attachment(
        [&](double en) {
            const auto r = solve(en);
            return r.townsend_alpha_N - r.attachment_eta_N;
        },
        attaches, LOWEST_CRITICAL_TD, HIGHEST_CRITICAL_TD, SCAN_POINTS, FIELD_RTOL);
    if (const auto* found = std::get_if<detail::FieldFound>(&two_body)) c.en_td = found->en_td;
    else c.none = std::get<std::string>(two_body);
    if (!c.has_three_body) return c;
    const auto three_body = detail::field_where_ionisation_outweighs_attachment(
        [&](double en) {
            const auto r = solve(en);
            return r.townsend_alpha_N - (r.attachment_eta_N + r.three_body_attachment_N);
        },
        true, LOWEST_CRITICAL_TD, HIGHEST_CRITICAL_TD, SCAN_POINTS, FIELD_RTOL);
    if (const auto* found = std::get_if<detail::FieldFound>(&three_body)) c.with_three_body_td = found->en_td;
    else c.none_with_three_body = std::get<std::string>(three_body);
    return c;
}

template <class Solve>
double mean_energy_field(double target, const Solve& solve) {
    if (!(std::isfinite(target) && target > 0))
        throw support::Failure("Invalid input: the mean energy must be a positive number of eV, not " +
                               std::to_string(target));
    const auto found = detail::field_for_mean_energy([&](double en) { return solve(en).mean_energy_eV; }, target,
                                                     HIGHEST_MEAN_ENERGY_TD, FIELD_RTOL);
    if (const auto* f = std::get_if<detail::FieldFound>(&found)) return f->en_td;
    throw support::Failure(std::get<std::string>(found));
}

OperatingPoint checked(const Calculator& calculator, OperatingPoint point) {
    point.en_td = 0.0;
    require_finite(point);
    require_model_species(calculator);
    return repaired(point, [](const std::string&) {});
}

SwarmPoint checked(const SwarmCalculator& calculator, SwarmPoint point) {
    point.en_td = 0.0;
    require_finite(point, calculator.species());
    return repaired(point, calculator.species(), [](const std::string&) {});
}

}  // namespace

CriticalField critical_field(const Calculator& calculator, const OperatingPoint& point) {
    OperatingPoint p = checked(calculator, point);
    return critical([&](double en) {
        p.en_td = en;
        return calculator.solve(p);
    });
}

CriticalField critical_field(const SwarmCalculator& calculator, const SwarmPoint& point) {
    SwarmPoint p = checked(calculator, point);
    return critical([&](double en) {
        p.en_td = en;
        return calculator.solve(p);
    });
}

double field_for_mean_energy(const Calculator& calculator, const OperatingPoint& point, double mean_energy_ev) {
    OperatingPoint p = checked(calculator, point);
    return mean_energy_field(mean_energy_ev, [&](double en) {
        p.en_td = en;
        return calculator.solve(p);
    });
}

double field_for_mean_energy(const SwarmCalculator& calculator, const SwarmPoint& point, double mean_energy_ev) {
    SwarmPoint p = checked(calculator, point);
    return mean_energy_field(mean_energy_ev, [&](double en) {
        p.en_td = en;
        return calculator.solve(p);
    });
}

}  // namespace torvelan
