// Implicit pseudo-time steps from a starting EEDF until two successive EEDFs
// agree, the step length adapted to the reduction of their difference.
#include "varnek/pseudo_time_stepping.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "support/log.hpp"
#include "varnek/anderson_mixing.hpp"
#include "varnek/convergence_error.hpp"
#include "varnek/eedf_problem.hpp"

namespace varnek {

bool far_from_fixed_point(double err0, double err1, double rtol) {
    // With a contraction by rho per step, the steps still to come add up to
    // err1 rho / (1 - rho); rho is the last reduction.
    if (!(err0 > 0)) return false;
    const double rho = err1 / err0;
    return !(rho < 1) || err1 * rho / (1 - rho) >= rtol;
}

double adapted_delta(double delta, double m, double err0, double err1) {
    return (delta * std::log(m)) / (std::log(err0) - std::log(err1));
}

ConvergeResult EedfProblem::converge(const Eedf& f0_start, const ConvergeSettings& settings, Workspace& ws) const {
    ws.prepare(*this);
    double err0 = 0.0;
    double err1 = 0.0;
    double delta = settings.delta0;
    ws.f_before = f0_start;
    AndersonMixing mixing(settings.mixing_depth);
    for (int i = 0; i < settings.maxn; ++i) {
        // Aim at a reduction of the error by the factor m per step.
        if (0 < err1 && err1 < err0) delta = std::min(adapted_delta(delta, settings.m, err0, err1), settings.delta_max);
        step(delta, ws);
        err0 = err1;
        for (std::size_t k = 0; k < ws.f_before.size(); ++k)
            ws.difference[k] = std::abs(ws.f_before[k] - ws.f_after[k]);
        err1 = norm(ws.difference, ws.integrand);
        support::log::debug("After iteration %3d, err = %g (target: %g)", i + 1, err1, settings.rtol);
        if (settings.give_up_on_nan && std::isnan(err1)) break;
        if (err1 < settings.rtol && !(settings.rate_aware && far_from_fixed_point(err0, err1, settings.rtol))) {
            support::log::info("Convergence achieved after %d iterations. err = %g", i + 1, err1);
            return {ws.f_after, i + 1, err1};
        }
        if (settings.mixing_depth > 0) {
            mixing.next(ws.f_before, ws.f_after);  // ws.f_before becomes the mixed next start
            continue;
        }
        std::swap(ws.f_before, ws.f_after);
    }
    support::log::error("Convergence failed");
    throw did_not_converge(settings.maxn, err1);
}

}  // namespace varnek
