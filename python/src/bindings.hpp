#pragma once

#include <pybind11/pybind11.h>

namespace torvelan::python {

// The parts of the extension module, each added by its own file.
void add_result(pybind11::module_& module);
void add_calculator(pybind11::module_& module);

}  // namespace torvelan::python
