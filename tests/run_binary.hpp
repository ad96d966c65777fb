#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.hpp"

struct ProgramRun {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

inline std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Runs `program` with `arguments` in the directory `cwd`, capturing both
// output streams in files of `scratch` (a directory other than `cwd`).
inline ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& cwd, const TempDir& scratch) {
    std::string command = "cd ";
    command += shell_quoted(cwd.string());
    command += " && ";
    command += shell_quoted(program.string());
    for (const auto& argument : arguments) {
        command += ' ';
        command += shell_quoted(argument);
    }
    command += " >";
    command += shell_quoted((scratch / "stdout").string());
    command += " 2>";
    command += shell_quoted((scratch / "stderr").string());
    command += " </dev/null";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(scratch / "stdout");
    run.err = read_file(scratch / "stderr");
    return run;
}
