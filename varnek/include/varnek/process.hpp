#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "varnek/grid.hpp"
#include "varnek/grid_cache.hpp"
#include "varnek/grid_samples.hpp"
#include "varnek/interpolant.hpp"
#include "varnek/process_record.hpp"

namespace varnek {

class Target;

// One electron-collision process of one target species.
class Process {
public:
    // Built from a record's fields by name; kind, target and data are required.
    // The table is taken over from the record.
    explicit Process(ProcessRecord fields);
    virtual ~Process() = default;

    std::string target_name;
    Target* target = nullptr;  // the target that adopted it; not owned
    std::string kind;
    Table data;  // each process keeps its own copy
    std::vector<double> x;  // column 0 of data, in row order
    std::vector<double> y;  // column 1 of data, in row order
    std::optional<std::string> comment;
    std::optional<double> mass_ratio;
    std::optional<std::string> product;
    std::optional<double> threshold;  // 0 unless given; absent only for a NullProcess
    std::optional<double> weight_ratio;  // g_upper/g_lower, when the file gives it
    bool reversible = false;             // marked "A <-> A*" in the file
    bool superelastic = false;           // an inverse derived by detailed balance
    Interpolant interp;
    bool isnull = false;
    std::optional<int> in_factor;     // electrons returned by one collision
    std::optional<int> shift_factor;  // energy before = shift_factor * energy after + threshold

    // Grid cache of the inelastic operator (see GridCache), built for the
    // grid cached_grid, compared by address.
    std::shared_ptr<const Grid> cached_grid;
    GridCache grid_cache;
    // The cross-section at the boundaries and centres of cached_grid, made
    // when first asked for (see sigma_at_boundaries).
    std::shared_ptr<const GridSamples> grid_samples;

    // How the segment integrals take the EEDF inside cell j from its value F_j
    // at the centre c_j and its log-slope g_j: `mirrored`, as
    // F_j exp(g_j (c_j - eps)), is the form of every process of a
    // cross-section file; `own_slope`, as F_j exp(g_j (eps - c_j)), is the
    // EEDF's own exponential. A superelastic process and its forward
    // excitation take the latter, so that their rates balance at the gas
    // temperature (the mirrored form makes them differ by up to
    // exp(2 |g_j| h_j) on a cell of width h_j).
    enum class CellShape { mirrored, own_slope };
    CellShape cell_shape = CellShape::mirrored;

    // Builds the grid cache unless it was built for this very grid object;
    // a builder passed in lends its working arrays.
    void set_grid_cache(const std::shared_ptr<const Grid>& grid);
    void set_grid_cache(const std::shared_ptr<const Grid>& grid, GridCacheBuilder& builder);
    // One integral per segment with a cross-section, in their order, for
    // log-slopes g and cell energies eps_cells: what each segment scatters.
    std::vector<double> scatterings(const std::vector<double>& g, const std::vector<double>& eps_cells) const;

    // "{KIND: target -> product}"
    virtual std::string display() const;

protected:
    struct NullTag {};
    Process(NullTag, std::string target_name, std::string kind);

private:
    // Every table value, the threshold and the mass ratio finite; only a
    // derived superelastic excitation may have a negative threshold; a mass
    // ratio is positive.
    void check_numbers(const std::string& shown) const;
};

// A process with a zero cross-section, built from a target name and a kind.
class NullProcess : public Process {
public:
    NullProcess(std::string target_name, std::string kind);
    std::string display() const override;  // "{NULL}"
};

// Kind -> weight of the scattering-in term; kind -> energy shift factor.
std::optional<int> in_factor_of(const std::string& kind);
std::optional<int> shift_factor_of(const std::string& kind);

}  // namespace varnek
