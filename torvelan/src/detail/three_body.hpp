#pragma once

#include <string>
#include <vector>

#include "varnek/process.hpp"
#include "varnek/process_record.hpp"

namespace torvelan::detail {

// Three-body attachment (e + A + M -> A^- + M) is given in cross-section
// files as a cross section normalised to a gas density: its comment says
// "3-body" (or "three-body") and in which unit the density is to be taken
// ("cm-3"). What converts the gas density N (m^-3) into that unit (1e-6 for
// cm^-3, 1 for m^-3; cm^-3 when the comment names none), or 0 for any other
// process. `named`: signatures of further blocks to take as three-body, in
// cm^-3.
double three_body_density_unit(const varnek::Process& process, const std::vector<std::string>& named);

// Fails (support::Failure) naming a signature of `named` that is no
// attachment among the records: a mistyped name would otherwise leave the
// column silently without it.
void require_named_attachments(const std::vector<varnek::ProcessRecord>& records,
                               const std::vector<std::string>& named);

}  // namespace torvelan::detail
