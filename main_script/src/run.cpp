#include "main_script/run.hpp"

#include <sys/stat.h>

#include <iostream>
#include <new>
#include <optional>

#include "main_script/exit_status.hpp"
#include "main_script/params.hpp"
#include "main_script/report.hpp"
#include "main_script/report_file.hpp"
#include "support/errors.hpp"
#include "support/text.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/repair.hpp"

namespace main_script {

namespace {

// Creating the report truncates it: when the parameter file is the report
// (by name, by link or hard link) the input would be lost before it is read.
void refuse_report_as_input(const std::string& parameter_file) {
    struct stat input {};
    struct stat output {};
    if (::stat(parameter_file.c_str(), &input) != 0 || ::stat(REPORT_FILE_NAME, &output) != 0) return;
    if (input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
        throw support::Failure(support::text::quoted(parameter_file) + " is the report file " +
                               REPORT_FILE_NAME + " itself; it is left untouched");
    }
}

torvelan::OperatingPoint point_of(const std::vector<double>& read) {
    // The file's order: E/N, Tgas, P, then the fractions of N2, O2, NH3, H2, H2O.
    return {read[0], read[1], read[2], {read[3], read[4], read[5], read[6], read[7]}};
}

void run_steps(const std::vector<std::string>& arguments, const Compute& compute, std::optional<ReportFile>& report) {
    if (arguments.size() != 1) throw support::Failure("Usage: ./main_script.exe input_params.txt");
    refuse_report_as_input(arguments.front());
    report.emplace(REPORT_FILE_NAME);
    const torvelan::OperatingPoint read = point_of(read_input_values(arguments.front()));
    // Each warning reaches the report as it arises, so the report keeps it
    // when a later check fails.
    const torvelan::OperatingPoint used =
        torvelan::repaired(read, [&report](const std::string& warning) { report->write(warning_lines(warning)); });
    const torvelan::PointResult result = compute(used);
    report->write(result_section(result.coefficients, used));
    report->close();
}

void print_failure_line(const std::string& message) { std::cout << "Error: " << message << '\n' << std::flush; }

}  // namespace

int run(const std::vector<std::string>& arguments, const Compute& compute) {
    std::optional<ReportFile> report;
    std::optional<std::string> failure;
    try {
        run_steps(arguments, compute, report);
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    } catch (const std::exception& e) {
        failure = torvelan::failure_line_text(e);
    } catch (...) {
        failure = "unexpected failure";
    }
    if (!failure) return exit_status::success;
    if (report) {
        // Keep what was written; a failure to close adds nothing the user can act on.
        try {
            report->close();
        } catch (const support::Failure&) {
        }
    }
    print_failure_line(*failure);
    return exit_status::run_failed;
}

int run(const std::vector<std::string>& arguments, const torvelan::Calculator& calculator) {
    return run(arguments, [&calculator](const torvelan::OperatingPoint& point) { return calculator.compute(point); });
}

}  // namespace main_script
