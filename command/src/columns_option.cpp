#include "command/options.hpp"
#include "command/usage_error.hpp"
#include "support/text.hpp"

namespace command {

torvelan::ColumnSet columns_of(const std::string& list) {
    torvelan::ColumnSet set;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item =
            support::text::trim(std::string_view(list).substr(start, comma == std::string::npos ? comma : comma - start));
        if (item == "rates" || item == "all") set.rates = true;
        if (item == "losses" || item == "all") set.losses = true;
        if (item != "rates" && item != "losses" && item != "all" && item != "default" && !(item.empty() && list.empty()))
            throw UsageError("--columns: unknown column set " + support::text::quoted(item) +
                             "; the sets are default, rates, losses and all");
        if (comma == std::string::npos) return set;
        start = comma + 1;
    }
}

}  // namespace command
