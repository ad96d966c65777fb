/* The calculator from C and Fortran: energy-branching coefficients and swarm
 * parameters of operating points, from one cross-section set. No exception
 * crosses this interface. Every function is re-entrant: a calculator may be
 * used by many threads at once, and each call reports its own failure in the
 * caller's buffer. */
#ifndef TORVELAN_H
#define TORVELAN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct torvelan_calculator torvelan_calculator; /* opaque */

/* One operating point: E/N in Td, gas temperature in K, pressure in Pa and
 * the mole fractions of N2, O2, NH3, H2, H2O (in this order). */
typedef struct {
    double en_td, tgas_k, pressure_pa;
    double x[5];
} torvelan_point;

typedef struct {
    double alpha[14]; /* report order: heat, vib, alpha_1 ... alpha_12 */
    int iterations;   /* steps of the EEDF iteration */
    double mean_energy_ev;   /* eV */
    double mobility_n;       /* reduced mobility mu N, 1/(V m s) */
    double diffusion_n;      /* reduced diffusion coefficient D N, 1/(m s) */
    double townsend_alpha_n; /* reduced Townsend ionisation coefficient alpha/N, m^2 */
    double attachment_eta_n; /* reduced attachment coefficient eta/N, m^2 */
} torvelan_result;

/* Reads a cross-section file (NULL: the shipped set); a file that lacks one
 * of the model's five species fails. Returns NULL on failure, with the
 * reason in error (truncated to error_size, always
 * terminated when error_size > 0; error may be NULL). */
torvelan_calculator *torvelan_open(const char *cs_path, char *error, size_t error_size);

/* Computes one point, repaired as main_script repairs it (negative mole
 * fractions set to 0, fractions renormalised). Returns 0 on success; on
 * failure a non-zero value, with the message main_script would print after
 * "Error: " in error, or a description of a convergence failure. A point
 * whose E/N, temperature, pressure or mole fractions are not finite fails,
 * and so does one whose coefficients come out not finite. */
int torvelan_compute(const torvelan_calculator *calc, const torvelan_point *point, torvelan_result *result,
                     char *error, size_t error_size);

/* Releases a calculator; NULL is allowed. */
void torvelan_close(torvelan_calculator *calc);

#ifdef __cplusplus
}
#endif

#endif /* TORVELAN_H */
