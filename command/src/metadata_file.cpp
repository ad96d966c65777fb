/*
 * Checks a metadata path before the table is computed and later writes the JSON there through
 * TableFiles, as a file separate from the table.
 */
#include "metadata_file.hpp"

#include "command/output.hpp"
#include "command/usage_error.hpp"
#include "support/text.hpp"

namespace command {

void require_metadata_file(const std::filesystem::path& metadata_file, const std::optional<std::filesystem::path>& table,
                           const std::vector<InputFile>& inputs) {
    std::error_code error;
    // The paths are compared first because equivalent() fails when neither file exists; with
    // `error` given, it then returns false instead of throwing.
    if (table && (metadata_file == *table || std::filesystem::equivalent(metadata_file, *table, error)))
        throw UsageError("--metadata " + support::text::quoted(metadata_file.string()) + " is the table's own file");
    TableFiles(metadata_file, false).require_writable(inputs);
}

void write_metadata_file(const std::filesystem::path& metadata_file, const Metadata& metadata) {
    const TableFiles files(metadata_file, false);
    Output output = files.open(std::nullopt, 0, "");
    output.write(metadata.dump(2) + '\n');
    files.finish(output);
}

}  // namespace command
