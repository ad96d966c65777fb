#include "torvelan/table.hpp"

#include <exception>
#include <limits>
#include <utility>

#include "detail/in_order.hpp"
#include "detail/solved_row.hpp"
#include "detail/warm_sweeps.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/field_search.hpp"
#include "torvelan/finite.hpp"
#include "torvelan/repair.hpp"

namespace torvelan {

std::vector<OperatingPoint> point_grid(const std::vector<double>& en_td, const std::vector<double>& tgas_k,
                                       const std::vector<double>& pressure_pa,
                                       const std::vector<MoleFractions>& mixtures) {
    std::vector<OperatingPoint> points;
    points.reserve(en_td.size() * tgas_k.size() * pressure_pa.size() * mixtures.size());
    for (const MoleFractions& x : mixtures)
        for (const double p : pressure_pa)
            for (const double t : tgas_k)
                for (const double en : en_td) points.push_back({en, t, p, x});
    return points;
}

CheckedPoint checked_point(const OperatingPoint& point) {
    CheckedPoint checked;
    checked.point = point;
    try {
        require_finite(point);
        repair(checked.point, [&checked](const std::string& w) { checked.warnings.push_back(w); });
    } catch (const std::exception& e) {
        checked.failure = describe(e);
    }
    return checked;
}

TableRow table_row(const Calculator& calculator, const OperatingPoint& point) {
    return detail::solved_row<TableRow>(checked_point(point), [&](const OperatingPoint& used) {
        PointResult result = calculator.solve(used);
        require_finite_coefficients(result);
        return result;
    });
}

TableRow table_row(const Calculator& calculator, const OperatingPoint& point, const StartingEedf& start) {
    const CheckedPoint checked = checked_point(point);
    TableRow warm = detail::solved_row<TableRow>(checked, [&](const OperatingPoint& used) {
        PointResult result = calculator.solve(used, start);
        require_finite_coefficients(result);
        return result;
    });
    if (warm.result || !checked.failure.empty()) return warm;  // solved, or refused by the checks
    return table_row(calculator, point);
}

bool same_sweep(const OperatingPoint& a, const OperatingPoint& b) {
    return a.tgas_k == b.tgas_k && a.pressure_pa == b.pressure_pa && a.x == b.x;
}

void compute_table(const Calculator& calculator, const std::vector<OperatingPoint>& points, unsigned threads,
                   const RowSink& sink) {
    detail::compute_in_order<TableRow>(
        points.size(), threads, [&](std::size_t k) { return table_row(calculator, points[k]); }, sink);
}

void compute_table(const Calculator& calculator, std::size_t count, const PointSource& point, unsigned threads,
                   const RowSink& sink) {
    detail::compute_in_order<TableRow>(
        count, threads, [&](std::size_t k) { return table_row(calculator, point(k)); }, sink);
}

void compute_warm_table(const Calculator& calculator, std::size_t first, std::size_t count, const PointSource& point,
                        unsigned threads, const RowSink& sink) {
    detail::compute_warm_in_order<TableRow>(
        first, count, threads, point, [](const OperatingPoint& a, const OperatingPoint& b) { return same_sweep(a, b); },
        [&](const OperatingPoint& p, const StartingEedf* start) {
            return start ? table_row(calculator, p, *start) : table_row(calculator, p);
        },
        sink);
}

void compute_rows(std::size_t count, const RowSource& row, unsigned threads, const RowSink& sink) {
    detail::compute_in_order<TableRow>(count, threads, row, sink);
}

TableRow table_row_at_mean_energy(const Calculator& calculator, const OperatingPoint& point, double mean_energy_ev) {
    OperatingPoint at = point;
    try {
        at.en_td = field_for_mean_energy(calculator, point, mean_energy_ev);
    } catch (const std::exception& e) {
        TableRow failed;
        failed.point = point;
        failed.point.en_td = std::numeric_limits<double>::quiet_NaN();
        failed.status = describe(e);
        return failed;
    }
    return table_row(calculator, at);
}

std::vector<std::string> table_columns(const Calculator& calculator, ColumnSet set) {
    std::vector<std::string> columns;
    for (const PointColumn& c : POINT_COLUMNS) columns.emplace_back(c.name);
    columns.insert(columns.end(), {"status", "iterations"});
    for (const Channel& c : CHANNELS) columns.emplace_back(c.name);
    for (const SwarmColumn& c : SWARM_COLUMNS) columns.emplace_back(c.name);
    const std::vector<std::string> signatures = calculator.rate_signatures();
    if (set.rates)
        for (const auto& signature : signatures) columns.push_back("k(" + signature + ")");
    if (set.losses)
        for (const auto& signature : signatures) columns.push_back("loss(" + signature + ")");
    return columns;
}

std::vector<std::optional<double>> row_values(const TableRow& row, ColumnSet set, std::size_t rate_count) {
    const PointValues point = point_values(row.point);
    std::vector<std::optional<double>> values(point.begin(), point.end());
    const std::size_t value_columns =
        1 + CHANNELS.size() + SWARM_COLUMNS.size() + (set.rates ? rate_count : 0) + (set.losses ? rate_count : 0);
    if (!row.result) {
        values.resize(values.size() + value_columns);
        return values;
    }
    const PointResult& r = *row.result;
    values.emplace_back(r.iterations);
    values.insert(values.end(), r.coefficients.begin(), r.coefficients.end());
    for (const double v : swarm_values(r)) values.emplace_back(v);
    if (set.rates)
        for (const Rate& rate : r.rates) values.emplace_back(rate.value);
    if (set.losses)
        for (const Rate& rate : r.rates) values.emplace_back(rate.energy_loss);
    return values;
}

}  // namespace torvelan
