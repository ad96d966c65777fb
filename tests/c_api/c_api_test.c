/* The C interface from a C11 program: one good point, failing points, a
 * cross-section file that cannot be read; the result handles, statuses and
 * physics options of the second interface. Exit status 0 when all hold. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "torvelan/torvelan.h"

/* Number of failed checks so far; main turns it into the exit status. */
static int failures = 0;

/* Reports a failure and carries on, so that one run shows as many failures as possible. A caller
   that cannot continue after a failed check must test the condition again and return itself. */
static void check(int condition, const char *what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* Compares the stored bytes instead of using ==, so 0.0 and -0.0 differ, while a NaN matches a NaN
   of the same bits. */
static int same_bits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

/* The reference point: 100 Td, 300 K, 101325 Pa, 79 % N2 and 21 % O2. Its fractions add up to 1,
   so it must compute without repair or warning. */
static const torvelan_point AIR = {100.0, 300.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};

/* The getters of a result handle: the numbers of torvelan_compute bit for
 * bit, the newer outputs physical, rates by index and by signature, the EEDF. */
static void check_result_handles(const torvelan_calculator *calc) {
    char error[256];
    torvelan_result old;
    /* The same point goes through both interfaces; `old` is the reference that the getters are
       compared with below. */
    check(torvelan_compute(calc, &AIR, &old, error, sizeof error) == 0, "the first interface computes air");
    torvelan_point_result *r = NULL;
    check(torvelan_compute_result(calc, &AIR, &r, error, sizeof error) == TORVELAN_OK, "a handle for air");
    check(r != NULL && error[0] == '\0', "with no message");
    /* Without a handle the checks below would only add failures that follow from this one. */
    if (r == NULL) return;

    /* Valid indices are 0 to 13. Index 14 is the first one outside, and it must answer with NaN
       for a coefficient and NULL for a name. */
    for (size_t k = 0; k < 14; ++k) check(same_bits(torvelan_result_coefficient(r, k), old.alpha[k]), "coefficient as in torvelan_result");
    check(isnan(torvelan_result_coefficient(r, 14)), "no fifteenth coefficient");
    check(strcmp(torvelan_channel_name(0), "alpha_heat") == 0 && strcmp(torvelan_channel_name(13), "alpha_12") == 0,
          "channel names in report order");
    check(torvelan_channel_name(14) == NULL, "no fifteenth channel");
    check(torvelan_result_iterations(r) == old.iterations, "iterations as in torvelan_result");

    /* Each swarm getter: the field of torvelan_result where there is one, else a physical range. */
    const struct {
        const char *name;
        /* A `same_as` of NAN marks a quantity that has nothing to be compared with, and `low` and
           `high` then give its inclusive range. In the other rows the two limits are not used and
           stand at 0. */
        double value, same_as, low, high;
    } quantities[] = {
        {"mean energy", torvelan_result_mean_energy_eV(r), old.mean_energy_ev, 0, 0},
        {"mobility", torvelan_result_mobility_N(r), old.mobility_n, 0, 0},
        {"diffusion", torvelan_result_diffusion_N(r), old.diffusion_n, 0, 0},
        {"Townsend alpha", torvelan_result_townsend_alpha_N(r), old.townsend_alpha_n, 0, 0},
        {"attachment eta", torvelan_result_attachment_eta_N(r), old.attachment_eta_n, 0, 0},
        {"drift velocity", torvelan_result_drift_velocity_m_s(r), NAN, 1e4, 1e6},
        {"characteristic energy", torvelan_result_characteristic_energy_eV(r), NAN, 0.3, 5.0},
        {"effective ionisation", torvelan_result_effective_ionisation_N(r),
         torvelan_result_townsend_alpha_N(r) - torvelan_result_attachment_eta_N(r), 0, 0},
        {"three-body attachment", torvelan_result_three_body_attachment_N(r), NAN, 0.0, 1e-18},
        {"power from the field", torvelan_result_power_field(r), NAN, 1e-16, 1e-12},
        {"power to elastic recoil", torvelan_result_power_elastic(r), NAN, 0.0, 1e-13},
        {"power to inelastic collisions", torvelan_result_power_inelastic(r), NAN, 1e-16, 1e-12},
        {"power to attachment", torvelan_result_power_attachment(r), NAN, 0.0, 1e-13},
        {"residual of the balance", torvelan_result_power_balance_residual(r), NAN, 0.0, 1e-2},
        {"final error", torvelan_result_error(r), NAN, 0.0, 1e-4},
    };
    for (size_t k = 0; k < sizeof quantities / sizeof quantities[0]; ++k) {
        /* The drift velocity, with `same_as` NAN, must lie from 1e4 to 1e6, while the mobility
           must equal old.mobility_n bit for bit. A NaN value fails the range test, because both
           comparisons with it are false. */
        const int ok = isnan(quantities[k].same_as)
                           ? quantities[k].value >= quantities[k].low && quantities[k].value <= quantities[k].high
                           : same_bits(quantities[k].value, quantities[k].same_as);
        /* Seventeen significant digits identify a double exactly, so even a difference in the last
           bit can be seen in the output. */
        if (!ok) fprintf(stderr, "%s: %.17g\n", quantities[k].name, quantities[k].value);
        check(ok, quantities[k].name);
    }
    /* This power is held to no range and no sign, unlike the powers in the table. */
    check(isfinite(torvelan_result_power_growth(r)), "power of growth finite");

    torvelan_point used;
    torvelan_result_point(r, &used);
    /* Comparing bytes means that a fraction altered even in its last bit by a needless
       renormalisation would fail. */
    check(memcmp(&used, &AIR, sizeof used) == 0, "the point as used is air, unrepaired");
    /* With a count of 0, index 0 is already past the end. */
    check(torvelan_result_warning_count(r) == 0 && torvelan_result_warning(r, 0) == NULL, "no warnings");

    const size_t rates = torvelan_result_rate_count(r);
    /* A lower bound, so the test does not depend on the exact number of processes in the
       cross-section file. */
    check(rates > 10, "rates of the set's processes");
    for (size_t k = 0; k < rates; ++k) {
        const char *signature = torvelan_result_rate_signature(r, k);
        check(signature != NULL && strstr(signature, " -> ") != NULL, "a signature TARGET -> PRODUCT");
        /* Going from index to signature and back to the same index also requires the signatures to
           be distinct: two equal ones would be found at one index, and the other would fail. */
        check(torvelan_result_rate_index(r, signature) == (long)k, "its index found by signature");
        check(same_bits(torvelan_result_rate_by_signature(r, signature), torvelan_result_rate(r, k)), "the same rate");
        /* A rate may be zero but not negative; an energy loss need only be finite. */
        check(torvelan_result_rate(r, k) >= 0.0 && isfinite(torvelan_result_energy_loss(r, k)), "rates physical");
    }
    check(torvelan_result_rate_by_signature(r, "O2 -> O^-+O") > 0.0, "dissociative attachment of O2 at 100 Td");
    /* The lookup of a rate answers NaN here because 0.0 is a possible rate of a known process. */
    check(torvelan_result_rate_index(r, "Ar -> Ar*") == -1 && isnan(torvelan_result_rate_by_signature(r, "Ar -> Ar*")),
          "an unknown signature: -1 and NaN");
    /* `rates` itself is the first index outside the list. */
    check(torvelan_result_rate_signature(r, rates) == NULL && isnan(torvelan_result_rate(r, rates)), "past the last rate");

    const size_t cells = torvelan_result_eedf_size(r);
    check(cells == 500, "the model's grid of 500 cells");
    /* The buffers are fixed at the 500 cells checked above, and the same number is passed as their
       capacity. `few` is deliberately too short for the grid. */
    double energy[500], eedf[500], few[3];
    check(torvelan_result_eedf(r, energy, eedf, 500) == cells, "the EEDF copied");
    /* The flags collect the outcome over the grid, so a bad distribution is reported once and not
       once per cell. */
    int increasing = 1, nonnegative = 1;
    for (size_t k = 0; k < cells; ++k) {
        /* Written as a negated comparison so that a NaN counts as a failure too; `energy[k] <=
           energy[k - 1]` would let it pass. */
        if (k > 0 && !(energy[k] > energy[k - 1])) increasing = 0;
        if (!(eedf[k] >= 0.0)) nonnegative = 0;
    }
    check(increasing && nonnegative, "energies rising, EEDF not negative");
    /* NULL leaves out the energies. The return value is still the full 500 and not the 3 values
       copied, so a caller can learn the size it needs. */
    check(torvelan_result_eedf(r, NULL, few, 3) == cells && same_bits(few[2], eedf[2]), "a short buffer gets the start");
    torvelan_result_free(r);

    /* Without a result every getter answers with nothing. */
    check(isnan(torvelan_result_mean_energy_eV(NULL)) && torvelan_result_rate_count(NULL) == 0 &&
              torvelan_result_eedf_size(NULL) == 0 && torvelan_result_warning(NULL, 0) == NULL &&
              torvelan_result_rate_index(NULL, "N2 -> N2^+") == -1,
          "getters of NULL");
    /* Must simply return; there is no result to check. */
    torvelan_result_free(NULL);
}

/* What each kind of point comes to. */
static void check_statuses(const torvelan_calculator *calc) {
    /* Fractions that can be brought to a sum of 1 are repaired: 0.4 and 0.1 add up to 0.5 and are
       scaled, and a negative fraction beside usable ones is also repaired. Fractions that are all
       zero leave nothing to divide by and are bad input. */
    const struct {
        torvelan_point point;
        torvelan_status status;
        const char *message; /* the start of it */
    } cases[] = {
        {{100.0, 300.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}}, TORVELAN_OK, ""},
        {{100.0, 300.0, 101325.0, {0.4, 0.1, 0.0, 0.0, 0.0}}, TORVELAN_REPAIRED, ""},
        {{100.0, 300.0, 101325.0, {0.79, 0.21, -0.1, 0.0, 0.0}}, TORVELAN_REPAIRED, ""},
        {{-1.0, 300.0, 101325.0, {1.0, 0.0, 0.0, 0.0, 0.0}}, TORVELAN_BAD_INPUT, "Invalid input: Reduced electric field"},
        {{NAN, 300.0, 101325.0, {1.0, 0.0, 0.0, 0.0, 0.0}}, TORVELAN_BAD_INPUT, "Invalid input: Reduced electric field is not finite"},
        {{100.0, 300.0, 101325.0, {0.0, 0.0, 0.0, 0.0, 0.0}}, TORVELAN_BAD_INPUT, "float division by zero"},
        {{100.0, 0.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}}, TORVELAN_BAD_INPUT, "float division by zero (gas temperature is 0 K)"},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        char error[256];
        /* Starting from a pointer that is not NULL shows whether a failed call really sets it to
           NULL. It must not be read or freed before the status says that a result was computed. */
        torvelan_point_result *r = (torvelan_point_result *)&error; /* overwritten either way */
        const torvelan_status status = torvelan_compute_result(calc, &cases[k].point, &r, error, sizeof error);
        if (status != cases[k].status) fprintf(stderr, "case %zu: status %d, %s\n", k, (int)status, error);
        check(status == cases[k].status, "the status of the point");
        /* Only as many characters as the expected text has are compared, so a row may give just
           the beginning. An expected "" compares none and puts no condition on the message. */
        check(strncmp(error, cases[k].message, strlen(cases[k].message)) == 0, "the message");
        const int computed = status == TORVELAN_OK || status == TORVELAN_REPAIRED;
        check(computed ? r != NULL : r == NULL, "a result exactly when computed");
        if (status == TORVELAN_REPAIRED) {
            check(torvelan_result_warning_count(r) > 0 && strlen(torvelan_result_warning(r, 0)) > 0, "warnings");
            torvelan_point used;
            torvelan_result_point(r, &used);
            /* The scaled fractions are rounded, so their sum is held to 1 within 1e-12 and not
               exactly. */
            check(fabs(used.x[0] + used.x[1] + used.x[2] + used.x[3] + used.x[4] - 1.0) < 1e-12, "fractions renormalised");
        }
        /* After a failure NULL is passed instead of `r`, which could still hold the starting
           pointer if the check above failed. */
        torvelan_result_free(computed ? r : NULL);
    }
    char error[64];
    check(torvelan_compute_result(NULL, &AIR, NULL, error, sizeof error) == TORVELAN_BAD_INPUT, "no calculator, no place");
}

/* Physics options by the command's words. */
static void check_options(const torvelan_calculator *calc) {
    char error[256];
    /* Names and values are parallel arrays: names[k] goes with values[k], and numbers are passed
       as text. */
    const char *names[] = {"physics", "texc", "cells"};
    const char *values[] = {"swarm", "400", "200"};
    /* The call yields a second calculator, closed separately below; `calc` stays open and is used
       again. */
    torvelan_calculator *swarm = torvelan_with_options(calc, 3, names, values, error, sizeof error);
    check(swarm != NULL && error[0] == '\0', "swarm physics with options");
    if (swarm != NULL) {
        torvelan_point_result *r = NULL;
        check(torvelan_compute_result(swarm, &AIR, &r, error, sizeof error) == TORVELAN_OK, "computes air");
        /* 200 cells instead of the 500 of the default model show that the option took effect. */
        check(torvelan_result_eedf_size(r) == 200, "on the automatic grid of 200 cells");
        torvelan_result_free(r);
        torvelan_close(swarm);
    }
    /* Grids far too small for 1000 Td: the solver's failures have their statuses. */
    const struct {
        const char *grid;
        torvelan_status status;
        const char *message;
    } failing[] = {
        {"linear:0.5:10", TORVELAN_FAILED, "unphysical result: mean_energy_eV"},
        {"linear:1e-3:10", TORVELAN_NOT_CONVERGED, "the EEDF did not converge"},
    };
    for (size_t k = 0; k < sizeof failing / sizeof failing[0]; ++k) {
        const char *name = "grid";
        /* With a count of 1, the address of a single string pointer serves as the array. */
        torvelan_calculator *small = torvelan_with_options(calc, 1, &name, &failing[k].grid, error, sizeof error);
        check(small != NULL, "a fixed grid");
        /* Ten times the field of AIR. The two grids differ only in the middle number, 0.5 against
           1e-3, and each must lead to its own status. */
        const torvelan_point strong = {1000.0, 300.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};
        torvelan_point_result *r = NULL;
        const torvelan_status status = torvelan_compute_result(small, &strong, &r, error, sizeof error);
        if (status != failing[k].status) fprintf(stderr, "grid %s: status %d, %s\n", failing[k].grid, (int)status, error);
        check(status == failing[k].status && r == NULL, "the status of the solver's failure");
        check(strncmp(error, failing[k].message, strlen(failing[k].message)) == 0, "its message");
        torvelan_close(small);
    }

    /* Options are judged together: "cells" is refused here on its own, though it was accepted
       above beside "physics" set to "swarm". */
    const struct {
        const char *name, *value, *message;
    } refused[] = {
        {"colour", "red", "option 'colour': unknown option"},
        {"superelastic", "sometimes", "option 'superelastic': unknown"},
        {"texc", "warm", "option 'texc': texc: 'warm' is not a number"},
        {"cells", "200", "option 'cells': sets the automatic grid"},
        {"three_body", "O2", "option 'three_body': 'O2' is not a signature"},
        {"texc", "-5", "the excitation temperature must be"},
    };
    for (size_t k = 0; k < sizeof refused / sizeof refused[0]; ++k) {
        check(torvelan_with_options(calc, 1, &refused[k].name, &refused[k].value, error, sizeof error) == NULL,
              "an option that cannot be used");
        if (strncmp(error, refused[k].message, strlen(refused[k].message)) != 0) fprintf(stderr, "got: %s\n", error);
        check(strncmp(error, refused[k].message, strlen(refused[k].message)) == 0, "names the option");
    }
    check(torvelan_with_options(NULL, 0, NULL, NULL, error, sizeof error) == NULL, "no calculator");
}

/* The columns of a point: named and ordered as torvelan_point's members, and
 * the defaults computing what torvelan_compute computes for air given in full. */
static void check_point_columns(const torvelan_calculator *calc) {
    /* Three conditions and five mole fractions make eight columns, indices 0 to 7. */
    const char *names[] = {"EN_Td", "Tgas_K", "P_Pa", "x_N2", "x_O2", "x_NH3", "x_H2", "x_H2O"};
    const char *units[] = {"Td", "K", "Pa", "1", "1", "1", "1", "1"};
    for (size_t k = 0; k < 8; ++k) {
        check(strcmp(torvelan_point_column_name(k), names[k]) == 0, "point column names in struct order");
        check(strcmp(torvelan_point_column_unit(k), units[k]) == 0, "point column units");
    }
    check(torvelan_point_column_name(8) == NULL && torvelan_point_column_unit(8) == NULL, "no ninth column");
    /* NaN answers both for a column without a default and for an index past the end; the name,
       NULL only for the latter, tells them apart. */
    check(isnan(torvelan_point_column_default(0)) && isnan(torvelan_point_column_default(8)), "no default E/N");

    torvelan_point defaults;
    torvelan_point_defaults(&defaults);
    /* Listed member by member in column order, so that index k means the same quantity here and in
       the column functions. */
    const double given[] = {defaults.en_td, defaults.tgas_k, defaults.pressure_pa, defaults.x[0],
                            defaults.x[1],  defaults.x[2],   defaults.x[3],       defaults.x[4]};
    /* Column 0 is NaN on both sides, which == would call unequal; the comparison of bits accepts
       it. */
    for (size_t k = 0; k < 8; ++k) check(same_bits(given[k], torvelan_point_column_default(k)), "defaults in order");
    /* The field has no default, and a point whose field is NaN is refused, so it has to be set
       before computing. */
    defaults.en_td = 100.0;
    torvelan_result by_default, in_full;
    char error[256];
    /* The && order matters: the coefficients are read only after both calls have succeeded and
       filled their results. */
    check(torvelan_compute(calc, &defaults, &by_default, error, sizeof error) == 0 &&
              torvelan_compute(calc, &AIR, &in_full, error, sizeof error) == 0 &&
              same_bits(by_default.alpha[0], in_full.alpha[0]),
          "the default point is 300 K, 101325 Pa, dry air");
    torvelan_point_defaults(NULL);
}

int main(void) {
    char error[256];
    torvelan_calculator *calc = torvelan_open(CS_DAT, error, sizeof error);
    check(calc != NULL, "opens the shipped cross sections");
    check(error[0] == '\0', "no message on success");
    check(strcmp(torvelan_version(), TORVELAN_VERSION_STRING) == 0, "the library of these headers");
    if (calc == NULL) return 1;

    const torvelan_point air = {100.0, 300.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};
    torvelan_result result;
    check(torvelan_compute(calc, &air, &result, error, sizeof error) == 0, "dry air at 100 Td computes");
    double sum = 0.0;
    for (int k = 0; k < 14; ++k) sum += result.alpha[k];
    /* Fourteen rounded terms are added, hence a tolerance instead of equality. */
    check(fabs(sum - 1.0) < 1e-12, "the fourteen coefficients add up to 1");
    check(result.iterations > 0, "iterations reported");
    /* These ranges are wide on purpose: they catch a wrong unit or scale, while exact numbers are
       not tested here. */
    check(result.mean_energy_ev > 1.0 && result.mean_energy_ev < 5.0, "mean energy of a few eV");
    check(result.mobility_n > 5e23 && result.mobility_n < 2e24, "mobility near 1e24 /(V m s)");
    check(result.attachment_eta_n > result.townsend_alpha_n, "attachment above ionisation at 100 Td");

    const torvelan_point cold = {100.0, 0.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &cold, &result, error, sizeof error) != 0, "zero temperature fails");
    check(strcmp(error, "float division by zero (gas temperature is 0 K)") == 0, "with the driver's message");

    /* A small buffer gets the start of the message, terminated. */
    char small[6];
    /* Six bytes hold five characters and the terminating zero, so "Invalid input..." is cut to
       "Inval". */
    const torvelan_point negative = {-1.0, 300.0, 101325.0, {1.0, 0.0, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &negative, &result, small, sizeof small) != 0, "negative field fails");
    check(strcmp(small, "Inval") == 0, "message truncated to the buffer");

    const torvelan_point not_a_number = {NAN, 300.0, 101325.0, {1.0, 0.0, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &not_a_number, &result, error, sizeof error) != 0, "nan field fails");
    check(strcmp(error, "Invalid input: Reduced electric field is not finite (nan)") == 0, "naming the value");

    /* Each fraction is finite by itself, but 1e308 + 1e308 exceeds the largest double, about
       1.8e308, and the sum becomes infinity. Dividing by it would turn the fractions into zeros. */
    const torvelan_point huge = {100.0, 300.0, 101325.0, {1e308, 1e308, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &huge, &result, error, sizeof error) != 0, "fractions whose sum overflows fail");
    check(strcmp(error, "Invalid input: the sum of the mole fractions overflows (it exceeds 1.7976931348623157e+308)") == 0,
          "saying so");

    /* These share the one calculator and must run before it is closed. */
    check_result_handles(calc);
    check_point_columns(calc);
    check_statuses(calc);
    check_options(calc);
    torvelan_close(calc);

    check(torvelan_open("/nonexistent/CS.dat", error, sizeof error) == NULL, "a missing file fails");
    /* Equality with `error` requires the message to begin with this text. The reason that follows
       is the system's wording and is left open. */
    check(strstr(error, "cannot open '/nonexistent/CS.dat'") == error, "naming the file");
    /* An empty file has none of the model's species: refused here, not at every point. */
    check(torvelan_open("/dev/null", error, sizeof error) == NULL, "an empty file fails");
    check(strcmp(error, "the cross-section file '/dev/null' has no species NH3, N2, O2, H2 and H2O, which the "
                        "energy-branching model needs") == 0,
          "naming the species");
    /* The count is reduced to 0 or 1 because a POSIX exit status keeps only eight bits, so 256
       failures would otherwise read as success. */
    return failures == 0 ? 0 : 1;
}
