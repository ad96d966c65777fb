#pragma once

namespace varnek {

// sqrt(2 e / m_e): an electron of energy eps (eV) moves at GAMMA sqrt(eps) m/s.
// e = 1.602176634e-19 C (exact), m_e = 9.1093837015e-31 kg (CODATA 2018); the
// literal is the double that std::sqrt(2 * e / m_e) gives, as a test checks.
inline constexpr double GAMMA = 593096.9584768013;
inline constexpr double TOWNSEND = 1e-21;                // V m² in one townsend
inline constexpr double KB = 1.380649e-23;               // Boltzmann constant, J/K
inline constexpr double ELECTRONVOLT = 1.602176634e-19;  // J

}  // namespace varnek
