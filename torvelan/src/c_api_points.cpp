// The C interface's view of a point's columns: names, units and defaults
// from the one table of the library, so that C and Fortran callers need not
// restate them.
#include <cstddef>
#include <limits>

#include "detail/c_api_support.hpp"
#include "torvelan/operating_point.hpp"
#include "torvelan/torvelan.h"

extern "C" {

// The names and units are string literals, so their views end in '\0'.
const char* torvelan_point_column_name(size_t index) {
    return index < torvelan::POINT_COLUMNS.size() ? torvelan::POINT_COLUMNS[index].name.data() : nullptr;
}

const char* torvelan_point_column_unit(size_t index) {
    return index < torvelan::POINT_COLUMNS.size() ? torvelan::POINT_COLUMNS[index].unit.data() : nullptr;
}

double torvelan_point_column_default(size_t index) {
    return index < torvelan::POINT_COLUMNS.size() ? torvelan::POINT_COLUMNS[index].default_value
                                                   : std::numeric_limits<double>::quiet_NaN();
}

void torvelan_point_defaults(torvelan_point* point) {
    if (point == nullptr) return;
    torvelan::PointValues defaults{};
    for (std::size_t k = 0; k < defaults.size(); ++k) defaults[k] = torvelan::POINT_COLUMNS[k].default_value;
    torvelan::detail::set_c_point(*point, torvelan::operating_point(defaults.data()));
}

}  // extern "C"
