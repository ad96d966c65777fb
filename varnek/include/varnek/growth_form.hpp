#pragma once

namespace varnek {

// How the growth of the swarm (net ionisation minus attachment frequency nu,
// as in temporal growth of the electron density) enters a step. The plain
// form takes nu into the momentum balance of the anisotropic part,
// sigma_tilde = sigma_m + nu/(GAMMA sqrt(eps)), and as a loss or gain term
// into the step matrix. Where attachment dominates, nu is negative and
// large, and both break the step:
// - at low energies sigma_tilde falls to 0 and below (the anisotropy would
//   relax more slowly than the swarm decays, where the temporal-growth
//   form no longer holds), and the drift-diffusion operator would diffuse
//   backwards; a momentum floor > 0 keeps sigma_tilde at least floor
//   times sigma_m;
// - a negative diagonal term makes the step matrix lose the sign pattern
//   that keeps its inverse non-negative, so a step from a positive EEDF can
//   give a negative one and the iteration runs away; with explicit_decay
//   the decay term is taken from the previous EEDF on the right-hand side,
//   where it is positive, and the step becomes inverse iteration towards the
//   positive, slowest-decaying mode: the same steady state.
struct GrowthForm {
    double momentum_floor = 0.0;  // 0: the plain sum everywhere
    bool explicit_decay = false;
};

}  // namespace varnek
