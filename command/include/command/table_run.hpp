#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/provenance.hpp"
#include "command/table_files.hpp"
#include "command/table_format.hpp"

namespace command {

// A point's own values as its row shows them, and the repairs made.
struct CheckedRow {
    std::vector<double> point_values;   // the columns before the status
    std::vector<std::string> warnings;  // one text per repair
    std::string failure;                // why the point cannot be solved; empty when it can
};

// A computed row and what goes beside it.
struct FinishedRow {
    RowValues row;
    std::vector<std::string> warnings;
    std::vector<double> energy;  // cell centres, eV; empty when the point failed
    std::vector<double> eedf;    // eV^-3/2
};

// The finished row of a computed torvelan::TableRow (of the model or of the
// solver alone) whose value columns are `values`.
template <class Row>
FinishedRow finished_row(std::vector<std::optional<double>> values, Row row) {
    FinishedRow done{{std::move(values), row.status}, std::move(row.warnings), {}, {}};
    if (row.result) {
        done.energy = std::move(row.result->energy);
        done.eedf = std::move(row.result->eedf);
    }
    return done;
}

using FinishedRowSink = std::function<void(std::size_t index, FinishedRow row)>;

// An axis of a table computed over a product of axes.
struct TableAxis {
    std::string name;   // its dataset: "EN_Td", "Tgas_K", "P_Pa", "mixture", "target_mean_energy_eV"
    std::string units;
    std::vector<double> values;       // along the axis, or
    std::vector<std::string> labels;  // texts along it (the mixtures as given)
    // The table's columns that follow this axis alone, with their value at
    // each position: the axis' own column, the mole fractions of a mixture
    // as the points use them.
    std::vector<std::pair<std::string, std::vector<double>>> columns;
};

// A table to compute and write, of either kind.
struct TableJob {
    TableShape shape;
    std::size_t count = 0;
    // Slowest first, row k at the row-major position k of their product;
    // empty for a table of listed points.
    std::vector<TableAxis> axes;
    // What the table is computed from, recorded with it for --resume.
    Metadata metadata;
    // The files it is computed from, which the output must not be.
    std::vector<InputFile> inputs;
    // Row k's point as shown and its repairs, without solving anything.
    std::function<CheckedRow(std::size_t k)> checked;
    // Computes the rows from `first` on and hands each to the sink in order.
    std::function<void(std::size_t first, const FinishedRowSink& sink)> compute;
};

struct OutputOptions {
    std::optional<std::filesystem::path> file;  // standard output when empty
    bool json = false;
    bool hdf5 = false;
    std::optional<std::filesystem::path> eedf_dir;
    std::optional<std::filesystem::path> metadata_file;
    bool resume = false;
    bool quiet = false;
};

// Whether `file` and `format` ("csv", "json" or empty) ask for JSON: the
// format when given, else a file name ending in ".json".
bool wants_json(const std::optional<std::filesystem::path>& file, const std::string& format);
// Whether they ask for HDF5: the format "hdf5", or a file name ending in ".h5" or ".hdf5".
bool wants_hdf5(const std::optional<std::filesystem::path>& file, const std::string& format);

// Computes and writes the table: the rows kept from an earlier output when
// resuming, then each computed row as soon as it and all before it are
// done; the repairs as warnings on standard error, consecutive points with
// the same repair told once as a run, and a progress bar on a terminal,
// both unless quiet. A file output is whole before it replaces an
// earlier one (see TableFiles). Returns the exit status. Throws UsageError
// for options that cannot be used, before anything is written.
int write_table(const TableJob& job, const OutputOptions& options);

}  // namespace command
