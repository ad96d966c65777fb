// torvelan._torvelan: the calculator library as seen from Python. Argument
// shaping, tables as dicts, plots and Dask live in the pure-Python package;
// here are only the conversions that cannot be done there.
#include <pybind11/pybind11.h>

#include <cmath>

#include "bindings.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/operating_point.hpp"
#include "torvelan/point_result.hpp"

namespace py = pybind11;

namespace {

py::str text(std::string_view view) { return {view.data(), view.size()}; }

}  // namespace

PYBIND11_MODULE(_torvelan, module) {
    module.doc() = "Energy-branching coefficients, swarm parameters and EEDFs of operating points";

    // Every failure of the library reaches Python as torvelan.Error, a
    // ValueError, with the text main_script prints after "Error: " (a
    // convergence failure says how far the iteration got).
    py::exception<torvelan::Error> error(module, "Error", PyExc_ValueError);
    error.attr("__module__") = "torvelan";
    error.doc() = "A cross-section file or an operating point the calculator cannot use.";
    // Kept for the life of the process, never released at exit, when the
    // interpreter may be gone already; the module holds its own reference.
    static PyObject* const error_type = error.release().ptr();
    py::register_local_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised) std::rethrow_exception(raised);
        } catch (const torvelan::Error& failure) {
            PyErr_SetString(error_type, torvelan::describe(failure).c_str());
        }
    });

    py::tuple species(torvelan::SPECIES.size());
    for (std::size_t k = 0; k < torvelan::SPECIES.size(); ++k) species[k] = text(torvelan::SPECIES[k].name);
    module.attr("SPECIES") = species;

    // The eight numbers of a point: their column names in order, their units
    // and their defaults (E/N has none), as the library defines them.
    py::tuple point_columns(torvelan::POINT_COLUMNS.size());
    py::dict point_units;
    py::dict point_defaults;
    for (std::size_t k = 0; k < torvelan::POINT_COLUMNS.size(); ++k) {
        const torvelan::PointColumn& c = torvelan::POINT_COLUMNS[k];
        point_columns[k] = text(c.name);
        point_units[text(c.name)] = text(c.unit);
        if (!std::isnan(c.default_value)) point_defaults[text(c.name)] = c.default_value;
    }
    module.attr("POINT_COLUMNS") = point_columns;
    module.attr("POINT_UNITS") = point_units;
    module.attr("POINT_DEFAULTS") = point_defaults;

    py::tuple channels(torvelan::CHANNELS.size());
    for (std::size_t k = 0; k < torvelan::CHANNELS.size(); ++k) {
        const torvelan::Channel& c = torvelan::CHANNELS[k];
        channels[k] = py::make_tuple(text(c.name), text(c.reaction), text(c.meaning));
    }
    module.attr("CHANNELS") = channels;

    torvelan::python::add_result(module);
    torvelan::python::add_calculator(module);
}
