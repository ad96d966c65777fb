#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace command {

// Where a table goes: standard output or a file. Every write is flushed at
// once, so that what was written survives an interruption.
class Output {
public:
    static Output standard_output();
    // The file cut to its first `keep` bytes (0: emptied, or created), then
    // written after them. Throws support::Failure when it cannot be opened.
    static Output file(const std::filesystem::path& path, std::uintmax_t keep);

    // Throws support::Failure when the text could not be written whole.
    void write(std::string_view text);
    // The file closed (standard output flushed), with what was written on
    // disk first when `durable`. Throws support::Failure when that fails.
    void close(bool durable = false);

private:
    struct Close {
        void operator()(std::FILE* file) const;
    };
    Output(std::unique_ptr<std::FILE, Close> file, std::string name);

    std::unique_ptr<std::FILE, Close> file_;
    std::string name_;  // for messages
};

}  // namespace command
