#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "torvelan/columns.hpp"
#include "torvelan/swarm.hpp"

namespace torvelan {

// The points of a swarm table: every combination, E/N varying fastest, then
// gas temperature, then mixture (each the fractions of the calculator's
// species, in its order).
std::vector<SwarmPoint> swarm_grid(const std::vector<double>& en_td, const std::vector<double>& tgas_k,
                                   const std::vector<std::vector<double>>& mixtures);

// The point as a swarm row shows it, and the repairs made: nothing solved.
struct CheckedSwarmPoint {
    SwarmPoint point;                   // after the repairs made, also those before a failed check
    std::vector<std::string> warnings;  // the repairs made
    std::string failure;                // why the point cannot be solved; empty when it can
};
CheckedSwarmPoint checked_swarm_point(const SwarmCalculator& calculator, const SwarmPoint& point);

// One row of a swarm table: the point as used, and its result or why it has none.
struct SwarmRow {
    SwarmPoint point;
    std::optional<SwarmResult> result;  // empty when the point failed
    std::string status;                 // "ok", or the failure, never empty
    std::vector<std::string> warnings;  // the repairs made
};

// The row of one point: the point must be finite, and a result whose swarm
// parameters are not all finite counts as failed.
SwarmRow swarm_row(const SwarmCalculator& calculator, const SwarmPoint& point);

// The row of one point with its iteration started from `start`; where that
// fails, the row of the point started cold (as table_row with a start).
SwarmRow swarm_row(const SwarmCalculator& calculator, const SwarmPoint& point, const StartingEedf& start);

// Whether two swarm points lie on one E/N sweep: the same gas temperature,
// mole fractions and pressure.
bool same_sweep(const SwarmPoint& a, const SwarmPoint& b);

// Receives row `index`, in input order, from one thread at a time, each row
// as soon as it and every row before it are done.
using SwarmRowSink = std::function<void(std::size_t index, SwarmRow row)>;

// The rows of `points` on `threads` worker threads (0: one per core); the
// rows do not depend on the number of threads. An exception thrown by the
// sink stops the work and is thrown from here.
void compute_swarm_table(const SwarmCalculator& calculator, const std::vector<SwarmPoint>& points, unsigned threads,
                         const SwarmRowSink& sink);
// The same for the points point(0) ... point(count - 1), each made when it
// is due (called from the worker threads at once).
void compute_swarm_table(const SwarmCalculator& calculator, std::size_t count,
                         const std::function<SwarmPoint(std::size_t index)>& point, unsigned threads,
                         const SwarmRowSink& sink);

// Warm-started sweeps: rows first ... count-1, each started from the EEDF of
// the row before where that row is of the same sweep and has a result, in
// runs of 32 as compute_warm_table computes them. The sink gets each row
// with its own index k.
void compute_warm_swarm_table(const SwarmCalculator& calculator, std::size_t first, std::size_t count,
                              const std::function<SwarmPoint(std::size_t index)>& point, unsigned threads,
                              const SwarmRowSink& sink);

// Row `index` of a swarm table made by any means; called from the worker
// threads at once. compute_swarm_rows delivers the rows as
// compute_swarm_table does.
using SwarmRowSource = std::function<SwarmRow(std::size_t index)>;
void compute_swarm_rows(std::size_t count, const SwarmRowSource& row, unsigned threads, const SwarmRowSink& sink);

// The row of a point at the E/N where its mean energy is mean_energy_ev; when
// no E/N reaches it, a failed row saying why, whose E/N is not a number.
SwarmRow swarm_row_at_mean_energy(const SwarmCalculator& calculator, const SwarmPoint& point, double mean_energy_ev);

// The column names, with units: EN_Td, Tgas_K, one x_<species> per species,
// status, iterations, the SWARM_COLUMNS, then with rates one k(<signature>)
// per rate of the calculator (m³/s) and with losses one loss(<signature>)
// per rate (eV m³/s).
std::vector<std::string> swarm_columns(const SwarmCalculator& calculator, ColumnSet set);

// The numbers of a row in the order of swarm_columns, the status column left
// out; the value columns of a failed row are empty.
std::vector<std::optional<double>> swarm_row_values(const SwarmRow& row, ColumnSet set, std::size_t rate_count);

}  // namespace torvelan
