// torvelan.Result: the PointResult of one operating point, read-only.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "bindings.hpp"
#include "torvelan/columns.hpp"
#include "torvelan/operating_point.hpp"
#include "torvelan/point_result.hpp"

namespace py = pybind11;

namespace torvelan::python {

namespace {

py::array_t<double> array_of(const std::vector<double>& values) {
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

py::dict coefficients_of(const PointResult& r) {
    py::dict coefficients;  // a dict keeps the report order
    for (std::size_t k = 0; k < CHANNELS.size(); ++k)
        coefficients[py::str(CHANNELS[k].name.data(), CHANNELS[k].name.size())] = r.coefficients[k];
    return coefficients;
}

py::dict rates_of(const PointResult& r) {
    py::dict rates;
    for (const Rate& rate : r.rates) rates[py::str(rate.signature)] = rate.value;
    return rates;
}

py::dict energy_losses_of(const PointResult& r) {
    py::dict losses;
    for (const Rate& rate : r.rates) losses[py::str(rate.signature)] = rate.energy_loss;
    return losses;
}

py::dict mixture_of(const PointResult& r) {
    py::dict mixture;
    for (const Species& s : SPECIES) mixture[py::str(s.name.data(), s.name.size())] = r.point.x.*s.fraction;
    return mixture;
}

std::string repr_of(const PointResult& r) {
    return "<torvelan.Result at " + py::repr(py::float_(r.point.en_td)).cast<std::string>() + " Td: alpha_heat " +
           py::repr(py::float_(r.coefficients[0])).cast<std::string>() + ", " + std::to_string(r.iterations) +
           " iterations>";
}

}  // namespace

void add_result(py::module_& module) {
    py::class_<PointResult> result(
        module, "Result", "Everything computed for one operating point; the point is the one used, after the repairs.");
    result
        .def_property_readonly("en", [](const PointResult& r) { return r.point.en_td; }, "E/N, Td")
        .def_property_readonly("tgas", [](const PointResult& r) { return r.point.tgas_k; }, "gas temperature, K")
        .def_property_readonly("pressure", [](const PointResult& r) { return r.point.pressure_pa; }, "pressure, Pa")
        .def_property_readonly("mixture", &mixture_of, "mole fractions by species")
        .def_property_readonly("warnings", [](const PointResult& r) { return r.warnings; }, "one text per repair")
        .def_property_readonly("coefficients", &coefficients_of,
                               "the fourteen energy-branching coefficients by name, in report order; they add up to 1")
        .def_property_readonly("iterations", [](const PointResult& r) { return r.iterations; },
                               "steps of the EEDF iteration")
        .def_property_readonly("error", [](const PointResult& r) { return r.error; }, "final error of the iteration")
        ;
    // The swarm parameters under their column names, so that a result and a
    // table row spell each quantity alike.
    for (std::size_t k = 0; k < SWARM_COLUMNS.size(); ++k) {
        const SwarmColumn& c = SWARM_COLUMNS[k];
        result.def_property_readonly(
            std::string(c.name).c_str(), [k](const PointResult& r) { return swarm_values(r)[k]; },
            (std::string(c.meaning) + ", " + std::string(c.unit)).c_str());
    }
    result
        .def_property_readonly("rates", &rates_of, "rate coefficient by process signature, m^3/s, in file order")
        .def_property_readonly("energy_losses", &energy_losses_of,
                               "energy-loss coefficient by process signature (threshold times rate, net of the "
                               "superelastic inverse), eV m^3/s")
        .def_property_readonly("energy", [](const PointResult& r) { return array_of(r.energy); },
                               "cell centres of the energy grid, eV")
        .def_property_readonly("eedf", [](const PointResult& r) { return array_of(r.eedf); },
                               "EEDF at the cell centres, eV^-3/2")
        .def("__repr__", &repr_of);
}

}  // namespace torvelan::python
