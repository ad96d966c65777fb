#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "command/options.hpp"
#include "torvelan/calculator.hpp"

namespace command {

// What a table was computed from, as one JSON object in a fixed key order:
//   program         "torvelan"
//   version         the program's version
//   command         "table" or "swarm"
//   cross_sections  {"file": name, "sha256": digest of its bytes}
//   physics         the physics options (physics_record)
//   warm_start      true, only in a table computed with --warm-start
//   points          the point set as the command line gives it: the texts
//                   of the axes, or {"file": name, "sha256": digest}
// A JSON table begins with it as "metadata"; a CSV table has it in the
// companion file FILE.resume. --resume keeps rows only when it is the same.
using Metadata = nlohmann::ordered_json;

// The physics options beside the points and the cross sections, which
// change what is computed: every option by its name (torvelan::describe).
nlohmann::ordered_json physics_record(const torvelan::PhysicsOptions& physics);

// The metadata of a table of either kind. `points_sha256` is the digest of
// the points file when the points come from one.
Metadata table_metadata(const TableOptions& options, const torvelan::Calculator& calculator,
                        const std::optional<std::string>& points_sha256);
Metadata swarm_metadata(const SwarmOptions& options, const torvelan::Calculator& calculator,
                        const torvelan::PhysicsOptions& physics);

// The metadata as one line of JSON (no line end): how files hold it.
std::string metadata_line(const Metadata& metadata);

// The first entry in which the metadata `recorded` (as a file holds it) and
// `current` differ, as a text for a message: "its points.tgas is '600',
// this run's '300'"; nothing when they agree.
std::optional<std::string> metadata_difference(const Metadata& recorded, const Metadata& current);

}  // namespace command
