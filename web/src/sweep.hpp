#pragma once

// The page's computations: a sweep of points planned from the texts of the
// page's inputs (the command's VALUES and MIX), computed one row at a time
// so that the page's worker can report progress and stop between rows.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "command/physics_flags.hpp"
#include "command/table_format.hpp"
#include "command/table_run.hpp"

namespace web {

// One row as the page shows it and the command writes it.
struct PageRow {
    std::string csv;                    // the line of the command's CSV, with its line end
    std::vector<std::string> cells;     // the command's text of each column
    command::FinishedRow done;          // the numbers, status, warnings and EEDF
};

// The inputs of a swarm sweep beyond the points: the physics options of
// `torvelan swarm`, each as the command takes it.
struct SwarmInputs {
    command::PhysicsFlags physics;
};

class Sweep {
public:
    // The energy-branching table of `torvelan table` with the shipped cross
    // sections: every combination of the values, E/N fastest, then Tgas,
    // pressure, mixture. Throws command::UsageError naming the input and
    // the offending text.
    static Sweep branching(const std::string& en, const std::string& tgas, const std::string& pressure,
                           const std::vector<std::string>& mixtures);
    // The swarm table of `torvelan swarm` on a cross-section file.
    static Sweep swarm(const std::string& cs_file, const std::string& en, const std::string& tgas,
                       const std::vector<std::string>& mixtures, const SwarmInputs& inputs);

    const std::vector<std::string>& columns() const { return shape_.columns; }
    std::size_t status_column() const { return shape_.status_column; }
    std::size_t size() const { return count_; }
    std::string csv_header() const;
    // Row k (counted from 0) computed; a point that fails has its status.
    PageRow row(std::size_t k) const;

private:
    Sweep(std::vector<std::string> columns, std::size_t count,
          std::function<command::FinishedRow(std::size_t)> compute);

    command::TableShape shape_;
    std::size_t count_;
    std::function<command::FinishedRow(std::size_t)> compute_;
};

}  // namespace web
