// torvelan: tables of energy-branching coefficients, swarm parameters and
// rate coefficients. Every failure ends here, with one line on standard error.
#include <cstdio>
#include <exception>
#include <new>

#include "command/command_line.hpp"
#include "command/exit_status.hpp"
#include "command/usage_error.hpp"
#include "support/large_pages.hpp"
#include "torvelan/errors.hpp"

int main(int argc, char* argv[]) {
    support::prefer_large_pages();
    try {
        return command::run_command_line(argc, argv);
    } catch (const command::UsageError& e) {
        std::fprintf(stderr, "torvelan: %s\n", e.what());
        return command::exit_status::unusable;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "torvelan: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvelan: %s\n", torvelan::describe(e).c_str());
    }
    return command::exit_status::point_failed;
}
