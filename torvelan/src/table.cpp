#include "torvelan/table.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "torvelan/errors.hpp"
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

TableRow table_row(const Calculator& calculator, const OperatingPoint& point) {
    TableRow row;
    row.point = point;
    try {
        require_finite(point);
        row.point = repaired(point, [&row](const std::string& w) { row.warnings.push_back(w); });
        PointResult result = calculator.solve(row.point);
        require_finite_coefficients(result);
        result.warnings = row.warnings;
        row.result = std::move(result);
        row.status = "ok";
    } catch (const std::exception& e) {
        row.status = describe(e);
    }
    return row;
}

namespace {

// Hands finished rows to the sink in input order. Workers store their rows
// here; whichever finds the next row due delivers it and those after it,
// outside the lock, so that the others go on computing meanwhile.
class InOrderDelivery {
public:
    InOrderDelivery(std::size_t count, const RowSink& sink) : done_(count), sink_(sink) {}

    void finished(std::size_t index, TableRow row) {
        std::unique_lock lock(mutex_);
        done_[index] = std::move(row);
        if (delivering_) return;  // the one delivering will take it
        delivering_ = true;
        while (next_ < done_.size() && done_[next_] && !failure_) {
            TableRow due = std::move(*done_[next_]);
            done_[next_].reset();
            const std::size_t due_index = next_++;
            lock.unlock();
            try {
                sink_(due_index, std::move(due));
            } catch (...) {
                lock.lock();
                failure_ = std::current_exception();
                break;
            }
            lock.lock();
        }
        delivering_ = false;
    }

    bool failed() {
        const std::lock_guard lock(mutex_);
        return failure_ != nullptr;
    }
    void rethrow() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::mutex mutex_;
    std::vector<std::optional<TableRow>> done_;
    std::size_t next_ = 0;
    bool delivering_ = false;
    std::exception_ptr failure_;
    const RowSink& sink_;
};

}  // namespace

void compute_table(const Calculator& calculator, const std::vector<OperatingPoint>& points, unsigned threads,
                   const RowSink& sink) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(points.size(), 1)));
    InOrderDelivery delivery(points.size(), sink);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < points.size() && !delivery.failed(); k = next++)
            delivery.finished(k, table_row(calculator, points[k]));
    };
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    workers.clear();  // joins
    delivery.rethrow();
}

std::vector<std::string> table_columns(const Calculator& calculator, bool with_rates) {
    std::vector<std::string> columns = {"EN_Td", "Tgas_K", "P_Pa"};
    for (const Species& s : SPECIES) columns.push_back("x_" + std::string(s.name));
    columns.insert(columns.end(), {"status", "iterations"});
    for (const Channel& c : CHANNELS) columns.emplace_back(c.name);
    columns.insert(columns.end(),
                   {"mean_energy_eV", "mobility_N", "diffusion_N", "townsend_alpha_N", "attachment_eta_N"});
    if (with_rates)
        for (const auto& signature : calculator.rate_signatures()) columns.push_back("k(" + signature + ")");
    return columns;
}

std::vector<std::optional<double>> row_values(const TableRow& row, bool with_rates, std::size_t rate_count) {
    const OperatingPoint& p = row.point;
    std::vector<std::optional<double>> values = {p.en_td, p.tgas_k, p.pressure_pa};
    for (const Species& s : SPECIES) values.emplace_back(p.x.*s.fraction);
    const std::size_t value_columns = 1 + CHANNELS.size() + 5 + (with_rates ? rate_count : 0);
    if (!row.result) {
        values.resize(values.size() + value_columns);
        return values;
    }
    const PointResult& r = *row.result;
    values.emplace_back(r.iterations);
    values.insert(values.end(), r.coefficients.begin(), r.coefficients.end());
    values.insert(values.end(), {r.mean_energy, r.mobility_N, r.diffusion_N, r.townsend_alpha_N, r.attachment_eta_N});
    if (with_rates)
        for (const Rate& rate : r.rates) values.emplace_back(rate.value);
    return values;
}

}  // namespace torvelan
