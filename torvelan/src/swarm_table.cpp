#include "torvelan/swarm_table.hpp"

#include <exception>
#include <utility>

#include "detail/in_order.hpp"
#include "detail/solved_row.hpp"
#include "torvelan/errors.hpp"

namespace torvelan {

std::vector<SwarmPoint> swarm_grid(const std::vector<double>& en_td, const std::vector<double>& tgas_k,
                                   const std::vector<std::vector<double>>& mixtures) {
    std::vector<SwarmPoint> points;
    points.reserve(en_td.size() * tgas_k.size() * mixtures.size());
    for (const auto& x : mixtures)
        for (const double t : tgas_k)
            for (const double en : en_td) points.push_back({en, t, x});
    return points;
}

CheckedSwarmPoint checked_swarm_point(const SwarmCalculator& calculator, const SwarmPoint& point) {
    CheckedSwarmPoint checked;
    checked.point = point;
    try {
        require_finite(point, calculator.species());
        repair(checked.point, calculator.species(), [&checked](const std::string& w) { checked.warnings.push_back(w); });
    } catch (const std::exception& e) {
        checked.failure = describe(e);
    }
    return checked;
}

SwarmRow swarm_row(const SwarmCalculator& calculator, const SwarmPoint& point) {
    return detail::solved_row<SwarmRow>(checked_swarm_point(calculator, point), [&](const SwarmPoint& used) {
        SwarmResult result = calculator.solve(used);
        require_finite_swarm(result);
        return result;
    });
}

void compute_swarm_table(const SwarmCalculator& calculator, const std::vector<SwarmPoint>& points, unsigned threads,
                         const SwarmRowSink& sink) {
    detail::compute_in_order<SwarmRow>(
        points.size(), threads, [&](std::size_t k) { return swarm_row(calculator, points[k]); }, sink);
}

void compute_swarm_table(const SwarmCalculator& calculator, std::size_t count,
                         const std::function<SwarmPoint(std::size_t index)>& point, unsigned threads,
                         const SwarmRowSink& sink) {
    detail::compute_in_order<SwarmRow>(
        count, threads, [&](std::size_t k) { return swarm_row(calculator, point(k)); }, sink);
}

std::vector<std::string> swarm_columns(const SwarmCalculator& calculator, bool with_rates) {
    std::vector<std::string> columns = {"EN_Td", "Tgas_K"};
    for (const std::string& s : calculator.species()) columns.push_back("x_" + s);
    columns.insert(columns.end(), {"status", "iterations", "mean_energy_eV", "mobility_N", "diffusion_N",
                                   "townsend_alpha_N", "attachment_eta_N"});
    if (with_rates)
        for (const auto& signature : calculator.rate_signatures()) columns.push_back("k(" + signature + ")");
    return columns;
}

std::vector<std::optional<double>> swarm_row_values(const SwarmRow& row, bool with_rates, std::size_t rate_count) {
    const SwarmPoint& p = row.point;
    std::vector<std::optional<double>> values = {p.en_td, p.tgas_k};
    values.insert(values.end(), p.fractions.begin(), p.fractions.end());
    const std::size_t value_columns = 1 + 5 + (with_rates ? rate_count : 0);
    if (!row.result) {
        values.resize(values.size() + value_columns);
        return values;
    }
    const SwarmResult& r = *row.result;
    values.emplace_back(r.iterations);
    values.insert(values.end(), {r.mean_energy, r.mobility_N, r.diffusion_N, r.townsend_alpha_N, r.attachment_eta_N});
    if (with_rates)
        for (const Rate& rate : r.rates) values.emplace_back(rate.value);
    return values;
}

}  // namespace torvelan
