#pragma once

#include "varnek/table.hpp"

namespace varnek {

// Energies beyond the last row are added this factor apart...
inline constexpr double TAIL_ENERGY_RATIO = 1.5;
// ...until one lies beyond this energy (eV).
inline constexpr double TAIL_END_ENERGY = 1e4;

// The table continued beyond its last energy eps_l, where its value is
// sigma_l > 0, as the high-energy (Bethe) form ln(eps)/eps with eps in eV:
//   sigma(eps) = sigma_l (ln(eps)/eps) / (ln(eps_l)/eps_l).
// That form peaks at e eV; a table that ends below e is continued with the
// same shape scaled so that its last energy sits at the peak,
//   sigma(eps) = sigma_l (eps_l/eps) ln(e eps/eps_l),
// so that the continuation falls from the table's end in both cases. A table
// whose last value is 0 is returned as it is (it stays 0, as beyond any
// table). Further columns of the added rows are 0.
Table with_log_tail(const Table& table);

}  // namespace varnek
