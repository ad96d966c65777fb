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

// One electron-collision process of one target species. Built complete and
// checked from its record and read through const accessors after that; the
// only state that changes is the cache of where it moves electrons on a
// grid (see prepare_for).
class Process {
public:
    // Built from a record's fields by name; kind, target and data are required.
    // The table is taken over from the record. Fails unless the table has
    // two columns of finite numbers, energies and cross-sections not
    // negative, and the threshold and mass ratio are numbers that describe a
    // collision.
    explicit Process(ProcessRecord fields);
    virtual ~Process() = default;

    using CellShape = varnek::CellShape;

    const std::string& target_name() const { return target_name_; }
    const Target* target() const { return target_; }  // the target that adopted it; null until then
    const std::string& kind() const { return kind_; }
    const Table& data() const { return data_; }  // each process keeps its own copy
    const std::vector<double>& x() const { return x_; }  // column 0 of data, in row order, eV
    const std::vector<double>& y() const { return y_; }  // column 1 of data, in row order, m²
    const std::optional<std::string>& comment() const { return comment_; }
    const std::optional<double>& mass_ratio() const { return mass_ratio_; }
    const std::optional<std::string>& product() const { return product_; }
    // eV; 0 unless given; absent only for a NullProcess.
    const std::optional<double>& threshold() const { return threshold_; }
    // g_upper/g_lower, when the file gives it.
    const std::optional<double>& weight_ratio() const { return weight_ratio_; }
    bool reversible() const { return reversible_; }      // marked "A <-> A*" in the file
    bool superelastic() const { return superelastic_; }  // an inverse derived by detailed balance
    const Interpolant& interp() const { return interp_; }
    bool isnull() const { return isnull_; }
    const std::optional<int>& in_factor() const { return in_factor_; }  // electrons returned by one collision
    // Energy before = shift_factor * energy after + threshold.
    const std::optional<int>& shift_factor() const { return shift_factor_; }
    CellShape cell_shape() const { return cell_shape_; }  // see CellShape

    // The grid the cache below was built for (null before prepare_for), the
    // cache of the inelastic operator on it (see GridCache) and the
    // cross-section at its boundaries and centres, filled when first asked
    // for (see sigma_at_boundaries).
    const std::shared_ptr<const Grid>& cached_grid() const { return cached_grid_; }
    const GridCache& grid_cache() const { return grid_cache_; }
    const std::shared_ptr<const GridSamples>& grid_samples() const { return grid_samples_; }

    // Builds the grid cache for `grid` unless it was built for this very grid
    // object; a builder passed in lends its working arrays. The cache is a
    // function of the process's fixed fields and the grid only, so building
    // it changes nothing a reader can tell apart but the time it takes: that
    // is why it is const. It is not synchronised: a process read by many
    // threads is prepared for its grid before it is shared (the calculator
    // builds every cache with its collision set).
    void prepare_for(const std::shared_ptr<const Grid>& grid) const;
    void prepare_for(const std::shared_ptr<const Grid>& grid, GridCacheBuilder& builder) const;
    // One integral per segment with a cross-section, in their order, for
    // log-slopes g and cell energies eps_cells: what each segment scatters.
    std::vector<double> scatterings(const std::vector<double>& g, const std::vector<double>& eps_cells) const;

    // "{KIND: target -> product}"
    virtual std::string display() const;

protected:
    struct NullTag {};
    Process(NullTag, std::string target_name, std::string kind);

private:
    friend class Target;  // files the process and points it back (adopted_by)

    std::string target_name_;
    const Target* target_ = nullptr;  // not owned
    std::string kind_;
    Table data_;
    std::vector<double> x_;
    std::vector<double> y_;
    std::optional<std::string> comment_;
    std::optional<double> mass_ratio_;
    std::optional<std::string> product_;
    std::optional<double> threshold_;
    std::optional<double> weight_ratio_;
    bool reversible_ = false;
    bool superelastic_ = false;
    Interpolant interp_;
    bool isnull_ = false;
    std::optional<int> in_factor_;
    std::optional<int> shift_factor_;
    CellShape cell_shape_ = CellShape::mirrored;

    // The grid cache, keyed by the address of cached_grid_ (see prepare_for).
    mutable std::shared_ptr<const Grid> cached_grid_;
    mutable GridCache grid_cache_;
    mutable std::shared_ptr<const GridSamples> grid_samples_;

    void adopted_by(const Target& target) { target_ = &target; }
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
