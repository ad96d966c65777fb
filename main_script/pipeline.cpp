// The coefficient pipeline: from operating conditions to the fourteen coefficients.
