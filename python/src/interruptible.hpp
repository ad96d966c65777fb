#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "torvelan/calculator.hpp"
#include "torvelan/table.hpp"

namespace torvelan::python {

// The rows of a table of the model, the only kind Python computes.
using ModelRowSink = RowSink<Calculator>;

// A computation of table rows that hands each to a sink (compute_rows or
// compute_warm_table with all but the sink bound).
using RowsComputation = std::function<void(const ModelRowSink& sink)>;

// A computation of rows, stopped by a signal such as Ctrl-C: the interpreter handles
// signals on its main thread only, so the rows are computed on other threads
// while the calling one, holding the interpreter, looks for a signal every
// tenth of a second. Returns false when a signal handler raised (its Python
// error is then set); the rows under way finish first, and the rows the sink
// got are all the sink gets. Call without holding the interpreter's lock.
bool compute_rows_interruptibly(const RowsComputation& compute, const ModelRowSink& sink);

}  // namespace torvelan::python
