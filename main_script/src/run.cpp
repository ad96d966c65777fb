#include "main_script/run.hpp"

#include <algorithm>
#include <iostream>
#include <new>
#include <optional>

#include "main_script/exit_status.hpp"
#include "main_script/inputs.hpp"
#include "main_script/params.hpp"
#include "main_script/report.hpp"
#include "main_script/report_file.hpp"
#include "support/errors.hpp"

namespace main_script {

namespace {

void run_steps(const std::vector<std::string>& arguments, const std::vector<varnek::ProcessRecord>& processes,
               const Pipeline& pipeline, std::optional<ReportFile>& report) {
    if (arguments.size() != 1) throw support::Failure("Usage: ./main_script.exe input_params.txt");
    report.emplace(REPORT_FILE_NAME);
    const ReportWriter write = [&report](const std::string& text) { report->write(text); };

    const std::vector<double> read = read_input_values(arguments.front());
    InputValues values{};
    std::copy(read.begin(), read.end(), values.begin());
    reject_negative_values(values, write);
    renormalise_mole_fractions(values, write);

    // The pipeline takes the fractions before the temperature and the pressure.
    const std::vector<double> coefficients =
        pipeline(processes, values[EN], values[X_N2], values[X_O2], values[X_NH3], values[X_H2],
                 values[X_H2O], values[TGAS], values[P]);
    write(result_section(coefficients, values));
    report->close();
}

void print_failure_line(const std::string& message) {
    std::cout << "Error: " << message << '\n' << std::flush;
}

}  // namespace

int run(const std::vector<std::string>& arguments, const std::vector<varnek::ProcessRecord>& processes,
        const Pipeline& pipeline) {
    std::optional<ReportFile> report;
    std::optional<std::string> failure;
    try {
        run_steps(arguments, processes, pipeline, report);
    } catch (const support::MissingKey& e) {
        failure = "'" + std::string(e.what()) + "'";
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    } catch (const std::exception& e) {
        failure = e.what();  // ConvergenceError carries no text: the line is "Error: "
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

}  // namespace main_script
