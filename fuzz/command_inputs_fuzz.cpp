// The texts a user gives the torvelan command, from the fuzzer: the first
// byte chooses the reader (a list of values, a MIX of species, a points
// file), the rest is its text. A command::UsageError is the expected answer
// to bad text; anything else is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "command/mixture.hpp"
#include "command/points_file.hpp"
#include "command/value_list.hpp"
#include "command/usage_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0:
                // Every value of a list is a finite number not below 0.
                for (const double v : command::parse_value_list(text))
                    if (!std::isfinite(v) || v < 0) std::abort();
                break;
            case 1:
                command::model_fractions(command::parse_mixture(text), text);
                break;
            default:
                command::parse_points(text);
                break;
        }
    } catch (const command::UsageError&) {
        // bad text, told clearly
    }
    return 0;
}
