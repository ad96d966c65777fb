#pragma once

// The calculator library: everything a C++ program needs.
#include "torvelan/calculator.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/finite.hpp"
#include "torvelan/operating_point.hpp"
#include "torvelan/point_result.hpp"
#include "torvelan/repair.hpp"
#include "torvelan/swarm.hpp"
#include "torvelan/table.hpp"
