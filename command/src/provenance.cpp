#include "command/provenance.hpp"

#include "command/sha256.hpp"
#include "support/text.hpp"

namespace command {

namespace {

using Json = nlohmann::ordered_json;

Json cross_sections_of(const torvelan::Calculator& calculator) {
    return {{"file", calculator.cross_section_file().string()},
            {"sha256", sha256_hex(calculator.cross_section_text())}};
}

Json mixtures_of(const std::vector<std::string>& mixtures) {
    return mixtures.empty() ? Json::array({"air"}) : Json(mixtures);
}

// The E/N axis, or the mean energies a table is computed at instead.
std::pair<std::string, Json> first_axis(const std::string& en, const std::string& mean_energy) {
    if (mean_energy.empty()) return {"en", en};
    return {"mean_energy", mean_energy};
}

Json metadata(const char* command, const torvelan::Calculator& calculator, Json physics, Json points,
              bool warm_start) {
    Json record = {{"program", "torvelan"},
                   {"version", TORVELAN_VERSION},
                   {"command", command},
                   {"cross_sections", cross_sections_of(calculator)},
                   {"physics", std::move(physics)}};
    // Only a warm-started table says so: a table computed cold keeps the
    // record it has always had, and either refuses to resume the other.
    if (warm_start) record["warm_start"] = true;
    record["points"] = std::move(points);
    return record;
}

// A value as a message shows it: a text in single quotes, anything else as JSON.
std::string shown(const Json& value) {
    if (value.is_string()) return support::text::quoted(value.get<std::string>());
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> difference(const Json& recorded, const Json& current, const std::string& path) {
    if (current.is_object() && recorded.is_object()) {
        for (const auto& [key, value] : current.items()) {
            const std::string inner = path.empty() ? key : path + "." + key;
            if (!recorded.contains(key)) return "it records no " + inner;
            if (auto found = difference(recorded[key], value, inner)) return found;
        }
        for (const auto& [key, value] : recorded.items())
            if (!current.contains(key))
                return "it records " + (path.empty() ? key : path + "." + key) + ", which this run has not";
        return std::nullopt;
    }
    if (current == recorded) return std::nullopt;
    return "its " + path + " is " + shown(recorded) + ", this run's " + shown(current);
}

}  // namespace

Json physics_record(const torvelan::PhysicsOptions& physics) {
    Json record = Json::object();
    for (const auto& [name, value] : torvelan::describe(physics)) record[name] = value;
    return record;
}

Metadata table_metadata(const TableOptions& options, const torvelan::Calculator& calculator,
                        const std::optional<std::string>& points_sha256) {
    // The calculator carries the physics options of the table.
    Json points;
    if (points_sha256) {
        points = {{"file", options.points_file}, {"sha256", *points_sha256}};
    } else {
        points = {first_axis(options.en, options.mean_energy),
                  {"tgas", options.tgas},
                  {"pressure", options.pressure},
                  {"mixtures", mixtures_of(options.mixtures)}};
    }
    return metadata("table", calculator, physics_record(calculator.physics()), std::move(points), options.warm_start);
}

Metadata swarm_metadata(const SwarmOptions& options, const torvelan::Calculator& calculator,
                        const torvelan::PhysicsOptions& physics) {
    Json points = {first_axis(options.en, options.mean_energy),
                   {"tgas", options.tgas},
                   {"pressure", options.pressure},
                   {"mixtures", mixtures_of(options.mixtures)}};
    return metadata("swarm", calculator, physics_record(physics), std::move(points), options.warm_start);
}

std::string metadata_line(const Metadata& metadata) {
    // Names that are not UTF-8 are written with replacement characters rather than refused.
    return metadata.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> metadata_difference(const Metadata& recorded, const Metadata& current) {
    return difference(recorded, current, "");
}

}  // namespace command
