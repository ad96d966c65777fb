/* The calculator from C and Fortran: energy-branching coefficients and swarm
 * parameters of operating points, from one cross-section set. No exception
 * crosses this interface. Every function is re-entrant: a calculator may be
 * used by many threads at once, and each call reports its own failure in the
 * caller's buffer.
 *
 * Compatibility: within one major version the library only gains
 * functions; the two structs below never change, and every newer output is
 * read through a getter of a result handle. A program compiled against
 * these headers keeps working with every later library of the same major
 * version (the SONAME libtorvelan.so.MAJOR). */
#ifndef TORVELAN_H
#define TORVELAN_H

#include <stddef.h>

#include "torvelan/torvelan_version.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct torvelan_calculator torvelan_calculator; /* opaque */

/* One operating point: E/N in Td, gas temperature in K, pressure in Pa and
 * the mole fractions of N2, O2, NH3, H2, H2O (in this order): the columns
 * EN_Td, Tgas_K, P_Pa, x_N2 ... x_H2O of a table, whose names, units and
 * defaults torvelan_point_column_name/_unit/_default give. */
typedef struct {
    double en_td, tgas_k, pressure_pa;
    double x[5];
} torvelan_point;

/* Named as in the first version of this interface; the table's columns
 * (and the getters of a torvelan_point_result) spell them alpha_heat ...
 * alpha_12, iterations, mean_energy_eV, mobility_N, diffusion_N,
 * townsend_alpha_N and attachment_eta_N. */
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

/* ---- Version 2: statuses, physics options, result handles ---- */

/* The version of the library running ("0.2.0"), which may be later than the
 * TORVELAN_VERSION_* of the headers a program was compiled with. */
const char *torvelan_version(void);

/* What a call of the interface came to. */
typedef enum {
    TORVELAN_OK = 0,            /* computed as given */
    TORVELAN_REPAIRED = 1,      /* computed after repairs of the point: see torvelan_result_warning */
    TORVELAN_BAD_INPUT = 2,     /* the point, an option or an argument cannot be used */
    TORVELAN_NOT_CONVERGED = 3, /* the EEDF iteration gave up */
    TORVELAN_FAILED = 4         /* anything else: a result that is not finite or not physical, no memory, ... */
} torvelan_status;

/* The calculator's cross sections with other physics options, set by the
 * names and words of the torvelan command's flags, e.g. names[] = {"physics",
 * "texc"}, values[] = {"swarm", "350"}:
 *   physics       model | swarm (every option to that preset; give it first)
 *   superelastic  thermal | reversible | none
 *   texc          temperature of the excited states, K, or "gas"
 *   extrapolate   log | constant
 *   grid          auto | model | quadratic:EMAX:N | linear:EMAX:N
 *   cells         cells of the automatic grid
 *   precision     share of the EEDF's maximum at the top of the automatic grid
 *   elastic       exact | sampled
 *   three_body    an attachment "TARGET -> PRODUCT" to report as three-body (repeatable)
 * The options start from those of calc. Returns a new calculator (release
 * it with torvelan_close; calc stays valid), or NULL with the reason in
 * error. */
torvelan_calculator *torvelan_with_options(const torvelan_calculator *calc, size_t count, const char *const *names,
                                           const char *const *values, char *error, size_t error_size);

/* The eight numbers of a torvelan_point, index 0 to 7 in the order of the
 * struct: the name of each as a table column ("EN_Td", "Tgas_K", "P_Pa",
 * "x_N2" ... "x_H2O"), its unit ("Td", "K", "Pa", "1" for a fraction) and
 * the value the torvelan command takes when it is not given (300 K,
 * 101325 Pa, dry air: x_N2 0.79, x_O2 0.21, the others 0; NaN for E/N,
 * which has none). An index out of range gives NULL, NaN. */
const char *torvelan_point_column_name(size_t index);
const char *torvelan_point_column_unit(size_t index);
double torvelan_point_column_default(size_t index);
/* Sets every number of *point to its default (E/N to NaN: set it). */
void torvelan_point_defaults(torvelan_point *point);

/* The outputs of one point, read through the getters below. */
typedef struct torvelan_point_result torvelan_point_result; /* opaque */

/* Computes one point as torvelan_compute does. On TORVELAN_OK and
 * TORVELAN_REPAIRED *result is a new handle, released with
 * torvelan_result_free; otherwise *result is NULL and error holds the
 * reason. */
torvelan_status torvelan_compute_result(const torvelan_calculator *calc, const torvelan_point *point,
                                        torvelan_point_result **result, char *error, size_t error_size);

/* Releases a result; NULL is allowed. */
void torvelan_result_free(torvelan_point_result *result);

/* Getters. A getter given NULL or an index out of range returns NaN (0 for
 * counts, -1 for indices, NULL for texts); texts live as long as the result. */

/* The point as used, after the repairs. */
void torvelan_result_point(const torvelan_point_result *result, torvelan_point *point);
size_t torvelan_result_warning_count(const torvelan_point_result *result);
const char *torvelan_result_warning(const torvelan_point_result *result, size_t index);

/* The fourteen coefficients, index 0 to 13 in report order; their names
 * ("alpha_heat", ...) from torvelan_channel_name. */
double torvelan_result_coefficient(const torvelan_point_result *result, size_t index);
const char *torvelan_channel_name(size_t index);

int torvelan_result_iterations(const torvelan_point_result *result);
double torvelan_result_error(const torvelan_point_result *result); /* final error of the iteration */

/* Swarm parameters, named as the table's columns. */
double torvelan_result_mean_energy_eV(const torvelan_point_result *result);           /* eV */
double torvelan_result_mobility_N(const torvelan_point_result *result);               /* 1/(V m s) */
double torvelan_result_diffusion_N(const torvelan_point_result *result);              /* 1/(m s) */
double torvelan_result_townsend_alpha_N(const torvelan_point_result *result);         /* m^2 */
double torvelan_result_attachment_eta_N(const torvelan_point_result *result);         /* m^2 */
double torvelan_result_drift_velocity_m_s(const torvelan_point_result *result);       /* m/s */
double torvelan_result_characteristic_energy_eV(const torvelan_point_result *result); /* D/mu, eV */
double torvelan_result_effective_ionisation_N(const torvelan_point_result *result);   /* (alpha - eta)/N, m^2 */
double torvelan_result_three_body_attachment_N(const torvelan_point_result *result);  /* at the gas density, m^2 */
/* Where the power from the field goes, per electron and unit gas density,
 * eV m^3/s; the residual is |field - the others| / field. */
double torvelan_result_power_field(const torvelan_point_result *result);
double torvelan_result_power_elastic(const torvelan_point_result *result);
double torvelan_result_power_inelastic(const torvelan_point_result *result);
double torvelan_result_power_attachment(const torvelan_point_result *result);
double torvelan_result_power_growth(const torvelan_point_result *result);
double torvelan_result_power_balance_residual(const torvelan_point_result *result);

/* The rate coefficients of the set's processes, in file order (m^3/s), with
 * their signatures "TARGET -> PRODUCT" and energy-loss coefficients (eV m^3/s). */
size_t torvelan_result_rate_count(const torvelan_point_result *result);
const char *torvelan_result_rate_signature(const torvelan_point_result *result, size_t index);
double torvelan_result_rate(const torvelan_point_result *result, size_t index);
double torvelan_result_energy_loss(const torvelan_point_result *result, size_t index);
/* The index of a signature (-1 when the set has none), and its rate (NaN then). */
long torvelan_result_rate_index(const torvelan_point_result *result, const char *signature);
double torvelan_result_rate_by_signature(const torvelan_point_result *result, const char *signature);

/* The EEDF: its number of cells, and the cell centres (eV) and EEDF
 * (eV^-3/2) copied into the caller's arrays (either may be NULL) up to
 * capacity values each. Returns the number of cells. */
size_t torvelan_result_eedf_size(const torvelan_point_result *result);
size_t torvelan_result_eedf(const torvelan_point_result *result, double *energy_ev, double *eedf, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* TORVELAN_H */
