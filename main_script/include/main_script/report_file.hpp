#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace main_script {

inline constexpr const char* REPORT_FILE_NAME = "output_coefficients.txt";

// The report file, created (or truncated) when the run starts and closed with
// whatever was written to it, also when the run fails.
class ReportFile {
public:
    // Fails with "cannot create '<path>': <reason>".
    explicit ReportFile(const std::string& path);

    void write(const std::string& text);
    // Fails with "cannot write '<path>': <reason>" when the text did not reach the file.
    void close();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string path_;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace main_script
