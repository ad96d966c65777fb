#include "torvelan/swarm_table.hpp"

#include <exception>
#include <limits>
#include <utility>

#include "detail/in_order.hpp"
#include "detail/solved_row.hpp"
#include "detail/warm_sweeps.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/field_search.hpp"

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

SwarmRow swarm_row(const SwarmCalculator& calculator, const SwarmPoint& point, const StartingEedf& start) {
    const CheckedSwarmPoint checked = checked_swarm_point(calculator, point);
    SwarmRow warm = detail::solved_row<SwarmRow>(checked, [&](const SwarmPoint& used) {
        SwarmResult result = calculator.solve(used, start);
        require_finite_swarm(result);
        return result;
    });
    if (warm.result || !checked.failure.empty()) return warm;  // solved, or refused by the checks
    return swarm_row(calculator, point);
}

bool same_sweep(const SwarmPoint& a, const SwarmPoint& b) {
    return a.tgas_k == b.tgas_k && a.fractions == b.fractions && a.pressure_pa == b.pressure_pa;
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

void compute_warm_swarm_table(const SwarmCalculator& calculator, std::size_t first, std::size_t count,
                              const std::function<SwarmPoint(std::size_t index)>& point, unsigned threads,
                              const SwarmRowSink& sink) {
    detail::compute_warm_in_order<SwarmRow>(
        first, count, threads, point, [](const SwarmPoint& a, const SwarmPoint& b) { return same_sweep(a, b); },
        [&](const SwarmPoint& p, const StartingEedf* start) {
            return start ? swarm_row(calculator, p, *start) : swarm_row(calculator, p);
        },
        sink);
}

void compute_swarm_rows(std::size_t count, const SwarmRowSource& row, unsigned threads, const SwarmRowSink& sink) {
    detail::compute_in_order<SwarmRow>(count, threads, row, sink);
}

SwarmRow swarm_row_at_mean_energy(const SwarmCalculator& calculator, const SwarmPoint& point, double mean_energy_ev) {
    SwarmPoint at = point;
    try {
        at.en_td = field_for_mean_energy(calculator, point, mean_energy_ev);
    } catch (const std::exception& e) {
        SwarmRow failed;
        failed.point = point;
        failed.point.en_td = std::numeric_limits<double>::quiet_NaN();
        failed.status = describe(e);
        return failed;
    }
    return swarm_row(calculator, at);
}

std::vector<std::string> swarm_columns(const SwarmCalculator& calculator, ColumnSet set) {
    // A swarm table has no pressure column: its swarm parameters per gas
    // density do not depend on it.
    std::vector<std::string> columns = {std::string(point_column("EN_Td").name), std::string(point_column("Tgas_K").name)};
    for (const std::string& s : calculator.species()) columns.push_back(fraction_column(s));
    columns.insert(columns.end(), {"status", "iterations"});
    for (const SwarmColumn& c : SWARM_COLUMNS) columns.emplace_back(c.name);
    const std::vector<std::string> signatures = calculator.rate_signatures();
    if (set.rates)
        for (const auto& signature : signatures) columns.push_back("k(" + signature + ")");
    if (set.losses)
        for (const auto& signature : signatures) columns.push_back("loss(" + signature + ")");
    return columns;
}

std::vector<std::optional<double>> swarm_row_values(const SwarmRow& row, ColumnSet set, std::size_t rate_count) {
    const SwarmPoint& p = row.point;
    std::vector<std::optional<double>> values = {p.en_td, p.tgas_k};
    values.insert(values.end(), p.fractions.begin(), p.fractions.end());
    const std::size_t value_columns =
        1 + SWARM_COLUMNS.size() + (set.rates ? rate_count : 0) + (set.losses ? rate_count : 0);
    if (!row.result) {
        values.resize(values.size() + value_columns);
        return values;
    }
    const SwarmResult& r = *row.result;
    values.emplace_back(r.iterations);
    for (const double v : swarm_values(r)) values.emplace_back(v);
    if (set.rates)
        for (const Rate& rate : r.rates) values.emplace_back(rate.value);
    if (set.losses)
        for (const Rate& rate : r.rates) values.emplace_back(rate.energy_loss);
    return values;
}

}  // namespace torvelan
