#include "command/options.hpp"
#include "command/usage_error.hpp"
#include "support/text.hpp"

namespace command {

bool columns_with_rates(const std::string& list) {
    bool rates = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item =
            support::text::trim(std::string_view(list).substr(start, comma == std::string::npos ? comma : comma - start));
        if (item == "rates" || item == "all") {
            rates = true;
        } else if (item != "default" && !(item.empty() && list.empty())) {
            throw UsageError("--columns: unknown column set " + support::text::quoted(item) +
                             "; the sets are default, rates and all");
        }
        if (comma == std::string::npos) return rates;
        start = comma + 1;
    }
}

}  // namespace command
