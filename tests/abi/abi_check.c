/* Compiled against the headers of version 0.2 kept beside it (include-0.2),
 * linked and run against the library as built now: every later library of
 * the same major version must keep such a program working. It uses the
 * first interface's struct and the getters of the second, and prints the
 * headers' version and the library's. */
#include <stdio.h>
#include <string.h>

#include "torvelan/torvelan.h"

int main(void) {
    char error[256];
    torvelan_calculator *calc = torvelan_open(NULL, error, sizeof error);
    if (calc == NULL) {
        fprintf(stderr, "%s\n", error);
        return 1;
    }
    const torvelan_point air = {100.0, 300.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};
    torvelan_result old;
    torvelan_point_result *r = NULL;
    int failed = torvelan_compute(calc, &air, &old, error, sizeof error) != 0 ||
                 torvelan_compute_result(calc, &air, &r, error, sizeof error) != TORVELAN_OK;
    if (!failed) {
        for (size_t k = 0; k < 14; ++k) failed |= memcmp(&old.alpha[k], &(double){torvelan_result_coefficient(r, k)}, sizeof(double)) != 0;
        failed |= old.iterations != torvelan_result_iterations(r) || old.mean_energy_ev != torvelan_result_mean_energy_eV(r) ||
                  old.attachment_eta_n != torvelan_result_attachment_eta_N(r);
        failed |= !(torvelan_result_rate_by_signature(r, "O2 -> O^-+O") > 0) || torvelan_result_eedf_size(r) == 0;
        printf("headers %d.%d.%d, library %s, alpha_heat %.6e\n", TORVELAN_VERSION_MAJOR, TORVELAN_VERSION_MINOR,
               TORVELAN_VERSION_PATCH, torvelan_version(), old.alpha[0]);
    } else {
        fprintf(stderr, "%s\n", error);
    }
    torvelan_result_free(r);
    torvelan_close(calc);
    return failed;
}
