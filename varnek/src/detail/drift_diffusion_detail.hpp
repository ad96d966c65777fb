#pragma once

#include <vector>

#include "varnek/drift_diffusion.hpp"

namespace varnek::detail {

// scharf_gummel into buffers that the caller keeps from step to step.
void scharf_gummel_into(const std::vector<double>& cenergy, const std::vector<double>& W,
                        const std::vector<double>& DA, const std::vector<double>& DB,
                        const std::vector<double>& sigma_tilde, const std::vector<double>& G,
                        std::vector<double>& a0, std::vector<double>& a1, Tridiagonal& A);

}  // namespace varnek::detail
