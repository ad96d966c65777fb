#pragma once

#include <string>
#include <vector>

#include "command/physics_flags.hpp"
#include "support/number_text.hpp"
#include "torvelan/columns.hpp"
#include "torvelan/operating_point.hpp"

namespace command {

// The default of a point column as an option's default text.
inline std::string default_text(const torvelan::PointColumn& column) {
    return support::number_text(column.default_value);
}

// What table and swarm share, as written on the command line; empty text
// where an option was not given.
struct TableOutputOptions {
    std::string output;         // -o FILE
    std::string format;         // csv or json
    std::string columns;        // --columns LIST
    std::string eedf_dir;       // --eedf DIR
    std::string metadata_file;  // --metadata FILE
    unsigned threads = 0;       // -j N; 0: one per core
    bool resume = false;
    bool quiet = false;
};

struct TableOptions {
    std::string en;
    std::string mean_energy;  // --mean-energy VALUES, eV, in place of --en
    std::string tgas = default_text(torvelan::point_column("Tgas_K"));
    std::string pressure = default_text(torvelan::point_column("P_Pa"));
    std::vector<std::string> mixtures;  // default: air
    std::string points_file;
    std::string cs_file;
    PhysicsFlags physics;
    // Each row's EEDF iteration starts from the EEDF of the row before on
    // the same sweep (same Tgas, pressure and mixture).
    bool warm_start = false;
    TableOutputOptions out;
};

struct SwarmOptions {
    std::string en;
    std::string mean_energy;  // --mean-energy VALUES, eV, in place of --en
    std::string tgas = default_text(torvelan::point_column("Tgas_K"));
    std::string pressure = default_text(torvelan::point_column("P_Pa"));  // one value: only the three-body attachment column needs it
    std::vector<std::string> mixtures;  // default: air
    std::string cs_file;
    PhysicsFlags physics;
    bool warm_start = false;  // as for TableOptions
    TableOutputOptions out;
};

struct PointOptions {
    std::string en;
    std::string tgas = default_text(torvelan::point_column("Tgas_K"));
    std::string pressure = default_text(torvelan::point_column("P_Pa"));
    std::string mixture = "air";
    std::string cs_file;
    PhysicsFlags physics;
    std::string columns;
    std::string eedf_dir;
};

struct CriticalOptions {
    std::string tgas = default_text(torvelan::point_column("Tgas_K"));
    std::string pressure = default_text(torvelan::point_column("P_Pa"));  // for the three-body attachment only
    std::string mixture = "air";
    std::string cs_file;
    PhysicsFlags physics;
};

// The optional columns a --columns LIST asks for: a comma list of
// "default", "rates", "losses" and "all" (rates and losses). Throws
// UsageError for anything else.
torvelan::ColumnSet columns_of(const std::string& list);

int run_table(const TableOptions& options);
int run_swarm(const SwarmOptions& options);
int run_point(const PointOptions& options);
int run_critical(const CriticalOptions& options);

}  // namespace command
