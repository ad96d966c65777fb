/* The C interface from a C11 program: one good point, one failing point,
 * a cross-section file that cannot be read. Exit status 0 when all hold. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "torvelan/torvelan.h"

static int failures = 0;

static void check(int condition, const char *what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    char error[256];
    torvelan_calculator *calc = torvelan_open(CS_DAT, error, sizeof error);
    check(calc != NULL, "opens the shipped cross sections");
    check(error[0] == '\0', "no message on success");
    if (calc == NULL) return 1;

    const torvelan_point air = {100.0, 300.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};
    torvelan_result result;
    check(torvelan_compute(calc, &air, &result, error, sizeof error) == 0, "dry air at 100 Td computes");
    double sum = 0.0;
    for (int k = 0; k < 14; ++k) sum += result.alpha[k];
    check(fabs(sum - 1.0) < 1e-12, "the fourteen coefficients add up to 1");
    check(result.iterations > 0, "iterations reported");
    check(result.mean_energy_ev > 1.0 && result.mean_energy_ev < 5.0, "mean energy of a few eV");
    check(result.mobility_n > 5e23 && result.mobility_n < 2e24, "mobility near 1e24 /(V m s)");
    check(result.attachment_eta_n > result.townsend_alpha_n, "attachment above ionisation at 100 Td");

    const torvelan_point cold = {100.0, 0.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &cold, &result, error, sizeof error) != 0, "zero temperature fails");
    check(strcmp(error, "float division by zero (gas temperature is 0 K)") == 0, "with the driver's message");

    /* A small buffer gets the start of the message, terminated. */
    char small[6];
    const torvelan_point negative = {-1.0, 300.0, 101325.0, {1.0, 0.0, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &negative, &result, small, sizeof small) != 0, "negative field fails");
    check(strcmp(small, "Inval") == 0, "message truncated to the buffer");

    const torvelan_point not_a_number = {NAN, 300.0, 101325.0, {1.0, 0.0, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &not_a_number, &result, error, sizeof error) != 0, "nan field fails");
    check(strcmp(error, "Invalid input: Reduced electric field is not finite (nan)") == 0, "naming the value");

    const torvelan_point huge = {100.0, 300.0, 101325.0, {1e308, 1e308, 0.0, 0.0, 0.0}};
    check(torvelan_compute(calc, &huge, &result, error, sizeof error) != 0, "fractions whose sum overflows fail");
    check(strcmp(error, "Invalid input: the sum of the mole fractions overflows (it exceeds 1.7976931348623157e+308)") == 0,
          "saying so");

    torvelan_close(calc);

    check(torvelan_open("/nonexistent/CS.dat", error, sizeof error) == NULL, "a missing file fails");
    check(strstr(error, "cannot open '/nonexistent/CS.dat'") == error, "naming the file");
    /* An empty file has none of the model's species: refused here, not at every point. */
    check(torvelan_open("/dev/null", error, sizeof error) == NULL, "an empty file fails");
    check(strcmp(error, "the cross-section file '/dev/null' has no species NH3, N2, O2, H2 and H2O, which the "
                        "energy-branching model needs") == 0,
          "naming the species");
    return failures == 0 ? 0 : 1;
}
