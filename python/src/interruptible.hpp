#pragma once

#include <cstddef>
#include <vector>

#include "torvelan/calculator.hpp"
#include "torvelan/table.hpp"

namespace torvelan::python {

// compute_rows, stopped by a signal such as Ctrl-C: the interpreter handles
// signals on its main thread only, so the rows are computed on other threads
// while the calling one, holding the interpreter, looks for a signal every
// tenth of a second. Returns false when a signal handler raised (its Python
// error is then set); the rows under way finish first, and the rows the sink
// got are all the sink gets. Call without holding the interpreter's lock.
bool compute_rows_interruptibly(std::size_t count, const RowSource& row, unsigned threads, const RowSink& sink);

}  // namespace torvelan::python
