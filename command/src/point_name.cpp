/*
 * Builds the name of a table row from its leading values.
 */
#include "point_name.hpp"

#include "number_form.hpp"

namespace command {

std::string point_name(const TableShape& shape, std::size_t index, const std::vector<double>& values) {
    std::string name = "point " + std::to_string(index + 1) + " (";
    bool first = true;
    // Stopping at the status column leaves out the results; skipped fractions are why first, not
    // c, decides the comma.
    for (std::size_t c = 0; c < values.size() && c < shape.status_column; ++c) {
        if (shape.columns[c].starts_with("x_")) continue;
        name += (first ? "" : ", ") + shape.columns[c] + "=" + number_form(values[c]);
        first = false;
    }
    return name + ")";
}

}  // namespace command
