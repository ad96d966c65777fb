#pragma once

// --metadata FILE: the provenance of a table in a JSON file of its own,
// beside a CSV table that stays a plain table for any reader.
#include <filesystem>
#include <optional>
#include <vector>

#include "command/provenance.hpp"
#include "command/table_files.hpp"

namespace command {

// Refuses, before anything is written, a metadata file that cannot be
// written, that is one of the inputs, or that is the table's own file.
// Throws UsageError.
void require_metadata_file(const std::filesystem::path& metadata_file, const std::optional<std::filesystem::path>& table,
                           const std::vector<InputFile>& inputs);

// Writes the metadata as an indented JSON object, whole or not at all
// (FILE.partial renamed to FILE once on disk). Throws support::Failure.
void write_metadata_file(const std::filesystem::path& metadata_file, const Metadata& metadata);

}  // namespace command
