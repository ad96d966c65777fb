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
    torvelan::OperatingPoint defaults;
    defaults.en_td = torvelan::point_column("EN_Td").default_value;
    defaults.x = torvelan::AIR;
    torvelan::detail::set_c_point(*point, defaults);
}

}  // extern "C"
