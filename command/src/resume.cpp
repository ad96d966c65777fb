#include "command/resume.hpp"

#include "command/usage_error.hpp"

namespace command {

ResumePlan plan_resume(std::string_view existing, const TableFormat& format, const TableShape& shape,
                       std::size_t count, const std::function<std::string(std::size_t)>& row_start) {
    const std::string header = format.header(shape);
    ResumePlan plan;
    if (!existing.starts_with(header)) {
        if (std::string_view(header).starts_with(existing)) return plan;  // cut off within the header
        throw UsageError("it holds another table (its header differs from this one's)");
    }
    std::size_t at = header.size();
    while (plan.kept_rows < count) {
        const std::size_t end = existing.find('\n', at);
        if (end == std::string_view::npos) break;  // a row cut off
        const std::string_view line = existing.substr(at, end - at);
        if (!line.starts_with(row_start(plan.kept_rows))) break;  // another point
        auto status = format.row_status(shape, plan.kept_rows, count, line);
        if (!status) break;
        plan.kept_statuses.push_back(std::move(*status));
        ++plan.kept_rows;
        at = end + 1;
    }
    plan.kept_bytes = at;
    return plan;
}

}  // namespace command
