/* The same point through the C interface. */
#include <stdio.h>

#include "torvelan/torvelan.h"

/* A failed open exits with 1. Otherwise the exit code is the status of torvelan_compute, held in a
   variable so that the calculator is closed before main returns. */
int main(void) {
    char error[256];
    torvelan_calculator *calc = torvelan_open(NULL, error, sizeof error);
    if (calc == NULL) {
        fprintf(stderr, "%s\n", error);
        return 1;
    }
    const torvelan_point air = {100.0, 300.0, 101325.0, {0.79, 0.21, 0.0, 0.0, 0.0}};
    torvelan_result result;
    const int status = torvelan_compute(calc, &air, &result, error, sizeof error);
    if (status == 0) printf("alpha_heat %.6e\n", result.alpha[0]);
    torvelan_close(calc);
    return status;
}
