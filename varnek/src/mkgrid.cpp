/*
 * Makes a grid from the name of its kind. The name is looked up in a table of maker functions, and
 * the one found is called with the range, the cell count and the optional parameter. Two templates
 * produce the makers, one for kinds with a parameter and one for kinds that refuse it.
 */
#include <functional>
#include <map>

#include "support/errors.hpp"
#include "varnek/grid.hpp"

namespace varnek {

namespace {

using Maker = std::function<std::shared_ptr<const Grid>(double, double, int, std::optional<double>)>;

// A kind without its own parameter refuses one rather than dropping it silently.
template <class Kind>
Maker without_parameter(const char* name) {
    // Captures the pointer, not the text: name must outlive the maker, as the string literals
    // below do.
    return [name](double x0, double x1, int n, std::optional<double> parameter) {
        if (parameter) throw support::Failure(std::string("Grid kind '") + name + "' takes no parameter");
        return std::make_shared<const Kind>(x0, x1, n);
    };
}

template <class Kind>
Maker with_parameter(double fallback) {
    return [fallback](double x0, double x1, int n, std::optional<double> parameter) {
        // "geo" without a parameter gets 1.1; with 1.2 given, 1.2 is used.
        return std::make_shared<const Kind>(x0, x1, n, parameter.value_or(fallback));
    };
}

const std::map<std::string, Maker>& grid_kinds() {
    // Built once, on the first call; names match exactly, including case.
    static const std::map<std::string, Maker> kinds = {
        {"linear", without_parameter<LinearGrid>("linear")},
        {"lin", without_parameter<LinearGrid>("lin")},
        {"quadratic", without_parameter<QuadraticGrid>("quadratic")},
        {"quad", without_parameter<QuadraticGrid>("quad")},
        {"geometric", with_parameter<GeometricGrid>(1.1)},
        {"geo", with_parameter<GeometricGrid>(1.1)},
        {"logarithmic", with_parameter<LogGrid>(10.0)},
        {"log", with_parameter<LogGrid>(10.0)},
    };
    return kinds;
}

}  // namespace

std::shared_ptr<const Grid> mkgrid(const std::string& kind, double x0, double x1, int n,
                                   std::optional<double> parameter) {
    const auto& kinds = grid_kinds();
    const auto found = kinds.find(kind);
    if (found == kinds.end()) throw support::MissingKey(kind);
    return found->second(x0, x1, n, parameter);
}

}  // namespace varnek
