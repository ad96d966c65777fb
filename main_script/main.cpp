// main_script: the energy-branching coefficients of one operating point.
#include <cstdio>
#include <cstdlib>

#include "main_script/exit_status.hpp"
#include "main_script/run.hpp"
#include "main_script/startup.hpp"
#include "support/large_pages.hpp"

int main(int argc, char* argv[]) {
    support::prefer_large_pages();
    const auto calculator = main_script::start_up();
    if (!calculator) return main_script::exit_status::startup_failed;
    const int status = main_script::run({argv + 1, argv + argc}, *calculator);
    // The report is closed and every message written. The system takes back
    // the calculator's memory at once; freeing its thousands of blocks one
    // by one first would only add to the run's time.
    std::fflush(nullptr);
    std::_Exit(status);
}
