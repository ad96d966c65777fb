#include "compute_rate/compute_rate.hpp"
