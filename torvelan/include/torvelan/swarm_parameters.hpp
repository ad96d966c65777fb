#pragma once

namespace torvelan {

// Where the power the electrons take from the field goes, per electron and
// unit gas density, eV m³/s: field = elastic + inelastic + attachment + growth
// up to the residual of the energy grid.
struct PowerBalance {
    double field = 0.0;       // gained from the field, (E/N)² mu N
    double elastic = 0.0;     // lost in elastic recoil, net of what collisions with the gas give back
    double inelastic = 0.0;   // lost in excitations and ionisations, net of superelastic gains
    double attachment = 0.0;  // carried away by the attached electrons
    double growth = 0.0;      // nu <eps>: the energy of a growing swarm's new electrons (negative when it decays)
    double balance_residual = 0.0;  // |field - the others| / field, 0 without field
};

// The swarm parameters of a steady EEDF and how it was reached: what a point
// of the energy-branching model (PointResult) and one of the solver alone
// (SwarmResult) both hold.
struct SwarmParameters {
    int iterations = 0;             // steps of the EEDF iteration
    double error = 0.0;             // its final error
    double mean_energy_eV = 0.0;    // mean energy, eV
    double mobility_N = 0.0;        // reduced mobility mu N, 1/(V m s)
    double diffusion_N = 0.0;       // reduced diffusion coefficient D N, 1/(m s)
    double townsend_alpha_N = 0.0;  // reduced Townsend ionisation coefficient alpha/N, m²
    double attachment_eta_N = 0.0;  // reduced attachment coefficient eta/N, m²
    double drift_velocity_m_s = 0.0;  // w = mu N E/N, m/s
    double characteristic_energy_eV = 0.0;  // D/mu = D N / mu N, eV
    double effective_ionisation_N = 0.0;   // (alpha - eta)/N, m²
    double three_body_attachment_N = 0.0;  // the three-body attachment blocks scaled by the gas density, m²
    PowerBalance power;                    // eV m³/s
};

}  // namespace torvelan
