// A parameter file from the fuzzer: read, checked and repaired as the
// driver does; and every value read survives the round trip through its
// shortest decimal text, the form of messages and the input echo.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "main_script/params.hpp"
#include "support/decimal.hpp"
#include "support/errors.hpp"
#include "support/short_decimal.hpp"
#include "torvelan/repair.hpp"

namespace {

void expect_round_trip(double value) {
    const auto back = support::parse_decimal(support::short_decimal(value));
    if (!back) std::abort();
    if (std::isnan(value) ? !std::isnan(*back) : *back != value || std::signbit(*back) != std::signbit(value))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto v = main_script::input_values_of(bytes, "params.txt");
        for (const double value : v) expect_round_trip(value);
        const torvelan::OperatingPoint used =
            torvelan::repaired({v[0], v[1], v[2], {v[3], v[4], v[5], v[6], v[7]}}, [](const std::string&) {});
        expect_round_trip(used.x.N2);
    } catch (const support::Failure&) {
        // bad input, told clearly
    }
    return 0;
}
