#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "torvelan/calculator.hpp"
#include "torvelan/columns.hpp"
#include "torvelan/operating_point.hpp"
#include "torvelan/point_result.hpp"
#include "torvelan/starting_eedf.hpp"

namespace torvelan {

// The points of a table: every combination of the values given, E/N
// varying fastest, then gas temperature, then pressure, then mixture.
std::vector<OperatingPoint> point_grid(const std::vector<double>& en_td, const std::vector<double>& tgas_k,
                                       const std::vector<double>& pressure_pa,
                                       const std::vector<MoleFractions>& mixtures);

// One row of a table: the point as used, and its result or why it has none.
struct TableRow {
    OperatingPoint point;               // after the repairs made, also those before a failed check
    std::optional<PointResult> result;  // empty when the point failed
    std::string status;                 // "ok", or the failure, never empty
    std::vector<std::string> warnings;  // the repairs made
};

// The point as a table row shows it, and the repairs made: nothing solved.
struct CheckedPoint {
    OperatingPoint point;               // after the repairs made, also those before a failed check
    std::vector<std::string> warnings;  // the repairs made
    std::string failure;                // why the point cannot be solved; empty when it can
};

// The checks and repairs of table_row alone: the point must be finite, then
// it is repaired.
CheckedPoint checked_point(const OperatingPoint& point);

// The row of one point, computed as tables are: the point must be finite,
// and a result whose coefficients are not all finite counts as failed.
TableRow table_row(const Calculator& calculator, const OperatingPoint& point);

// The row of one point with its iteration started from `start` (see
// StartingEedf). A start that leads the iteration astray (it fails, or gives
// coefficients that are not finite) is no reason for a failed row: the point
// is then solved as table_row(calculator, point) solves it.
TableRow table_row(const Calculator& calculator, const OperatingPoint& point, const StartingEedf& start);

// Whether two points lie on one E/N sweep: the same gas temperature,
// pressure and mole fractions.
bool same_sweep(const OperatingPoint& a, const OperatingPoint& b);

// Receives row `index` of the points; called for the rows in input order,
// from one thread at a time, each row as soon as it and every row before
// it are done.
using RowSink = std::function<void(std::size_t index, TableRow row)>;

// Computes the rows of `points` on `threads` worker threads (0: one per
// core). The rows do not depend on the number of threads. An exception
// thrown by the sink stops the work and is thrown from here.
void compute_table(const Calculator& calculator, const std::vector<OperatingPoint>& points, unsigned threads,
                   const RowSink& sink);

// Point `index` of a table, made when it is due, so that a table need not
// hold all its points; called from the worker threads at once.
using PointSource = std::function<OperatingPoint(std::size_t index)>;

// The same for the points point(0) ... point(count - 1). Only the rows that
// wait for an earlier one are held, a few dozen per thread.
void compute_table(const Calculator& calculator, std::size_t count, const PointSource& point, unsigned threads,
                   const RowSink& sink);

// Warm-started sweeps: rows first ... count-1 of the points point(k), each
// row started from the EEDF of the row before where that row is of the same
// sweep and has a result (table_row with a StartingEedf), else cold. The rows
// are computed in runs of 32 counted from row 0, each run in order on one
// thread and its first row cold (so is row `first`): the rows do not depend
// on the number of threads, and agree with compute_table's to the
// iteration's tolerance. The sink gets each row with its own index k.
void compute_warm_table(const Calculator& calculator, std::size_t first, std::size_t count, const PointSource& point,
                        unsigned threads, const RowSink& sink);

// Row `index` of a table made by any means (at a mean energy, say); called
// from the worker threads at once.
using RowSource = std::function<TableRow(std::size_t index)>;
// The rows row(0) ... row(count - 1) on `threads` worker threads, delivered
// as compute_table delivers them.
void compute_rows(std::size_t count, const RowSource& row, unsigned threads, const RowSink& sink);

// The row of a point at the E/N where its mean energy is mean_energy_ev
// (field_for_mean_energy; the point's own E/N is not used); when no E/N
// reaches it, a failed row saying why, whose E/N is not a number.
TableRow table_row_at_mean_energy(const Calculator& calculator, const OperatingPoint& point, double mean_energy_ev);

// The column names of a table of the calculator's model, with units:
// EN_Td, Tgas_K, P_Pa, x_N2 ... x_H2O, status, iterations, alpha_heat ...
// alpha_12, the SWARM_COLUMNS, then with rates one k(<signature>) per
// process (m³/s) and with losses one loss(<signature>) per process (eV m³/s).
std::vector<std::string> table_columns(const Calculator& calculator, ColumnSet set);

// The numbers of a row in the order of table_columns, the status column
// left out; the value columns of a failed row are empty.
std::vector<std::optional<double>> row_values(const TableRow& row, ColumnSet set, std::size_t rate_count);

}  // namespace torvelan
