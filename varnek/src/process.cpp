/*
 * Turns the record of one collision process into a checked table of energies and cross sections,
 * and computes what the process scatters in each segment of an energy grid. The constructor
 * refuses a bad table, threshold or mass ratio by throwing, so a process that exists has passed
 * those checks unless it was built as a null process. Work on a grid has two stages: prepare_for
 * builds and keeps a cache for one grid, and scatterings reads that cache and throws if none was
 * built. Both are const although prepare_for replaces the cached state, and preparing for another
 * grid discards the former cache.
 */
#include "varnek/process.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "detail/linexp_detail.hpp"
#include "detail/table_detail.hpp"
#include "support/errors.hpp"
#include "support/number_text.hpp"

namespace varnek {

namespace {

// Example for the shift: an ionization with a threshold of 15 eV by an electron of 35 eV leaves 20
// eV, so 10 eV for each of the two electrons.
struct KindFactors {
    const char* kind;
    int in_factor;     // electrons a collision returns: 2 for ionization, 0 for attachment
    int shift_factor;  // an ionization's two electrons share the energy left equally
};

// Kinds are matched exactly, including case. A kind that is not listed here can still be
// constructed, but prepare_for refuses it for want of a shift factor.
constexpr std::array<KindFactors, 6> KIND_FACTORS = {{
    {"EXCITATION", 1, 1},
    {"IONIZATION", 2, 2},
    {"ATTACHMENT", 0, 1},
    {"ELASTIC", 1, 1},
    {"MOMENTUM", 1, 1},
    {"EFFECTIVE", 1, 1},
}};

// The pointer refers to the constant table above, so it stays valid for the whole run and nobody
// has to free it.
const KindFactors* factors_of(const std::string& kind) {
    for (const auto& entry : KIND_FACTORS) {
        if (kind == entry.kind) return &entry;
    }
    return nullptr;
}

// With a product this gives "{EXCITATION: Ar -> Ar*}"; without one, or with an empty one, the
// space after the target stays: "{ELASTIC: Ar }".
std::string display_form(const std::string& kind, const std::string& target_name,
                         const std::optional<std::string>& product) {
    std::string text = "{" + kind + ": " + target_name + " ";
    if (product && !product->empty()) text += "-> " + *product;
    return text + "}";
}

// Must run before the columns are extracted, because columns 0 and 1 are read from the rows. The
// row count is tested first, so front() is not called on an empty table. Columns beyond the second
// are accepted as long as all rows have the same length.
void check_table_shape(const Table& data, const std::string& display) {
    if (data.size() < 2 || data.front().size() < 2) {
        throw support::Failure("The cross-section table of " + display +
                      " must have at least 2 rows and 2 columns");
    }
    for (const auto& row : data) {
        if (row.size() != data.front().size()) {
            throw support::Failure("The cross-section table of " + display +
                          " has rows of different lengths");
        }
    }
}

}  // namespace

// An empty result means an unknown kind and differs from 0, which is the valid answer for an
// attachment.
std::optional<int> in_factor_of(const std::string& kind) {
    const KindFactors* entry = factors_of(kind);
    return entry ? std::optional<int>(entry->in_factor) : std::nullopt;
}

std::optional<int> shift_factor_of(const std::string& kind) {
    const KindFactors* entry = factors_of(kind);
    return entry ? std::optional<int>(entry->shift_factor) : std::nullopt;
}

// The order matters: the shape check reads fields.product, which is moved away further down, and
// takes kind and target from the members because the initializers have already emptied those
// fields.
Process::Process(ProcessRecord fields) : target_name_(std::move(fields.target)), kind_(std::move(fields.kind)) {
    check_table_shape(fields.data, display_form(kind_, target_name_, fields.product));
    data_ = std::move(fields.data);
    x_ = detail::column(data_, 0);
    y_ = detail::column(data_, 1);

    comment_ = std::move(fields.comment);
    mass_ratio_ = fields.mass_ratio;
    product_ = std::move(fields.product);
    // A missing threshold is stored as 0, which lets check_numbers dereference threshold_ without
    // testing for its presence.
    threshold_ = fields.threshold.value_or(0.0);
    weight_ratio_ = fields.weight_ratio;
    reversible_ = fields.reversible;
    superelastic_ = fields.superelastic;
    cell_shape_ = fields.cell_shape;

    interp_ = padinterp(data_);

    isnull_ = false;
    in_factor_ = in_factor_of(kind_);
    shift_factor_ = shift_factor_of(kind_);

    // Runs after product_ is set, so that the name in the messages is complete. Zero is accepted
    // for energies and for cross sections.
    if (detail::smallest(x_) < 0) {
        throw support::Failure("Negative energy in the cross section " + Process::display());
    }
    if (detail::smallest(y_) < 0) {
        throw support::Failure("Negative cross section for " + Process::display());
    }
    check_numbers(Process::display());
}

// A threshold or mass ratio that is not a number would put every node of the
// grid cache out of the grid, and a table value that is not finite would
// make every coefficient meaningless: such a process is refused here.
void Process::check_numbers(const std::string& shown) const {
    for (std::size_t row = 0; row < data_.size(); ++row) {
        if (std::isfinite(x_[row]) && std::isfinite(y_[row])) continue;
        throw support::Failure("The cross-section table of " + shown + " holds a number that is not finite, in row " +
                               std::to_string(row + 1) + ": " + support::number_text(x_[row]) + " " +
                               support::number_text(y_[row]));
    }
    // Tested before the sign, since a NaN compares false with 0 and would pass the next check.
    if (!std::isfinite(*threshold_)) {
        throw support::Failure("The threshold of " + shown + " is not a finite number: " +
                               support::number_text(*threshold_));
    }
    // Only a superelastic collision hands energy to the electron, and those
    // are derived by detailed balance from their forward excitation: a
    // process of a file with a negative threshold would create energy.
    if (*threshold_ < 0 && !(superelastic_ && kind_ == "EXCITATION")) {
        throw support::Failure("The threshold of " + shown + " is negative (" + support::number_text(*threshold_) +
                               " eV); only a superelastic collision, which is derived from its excitation, gives the "
                               "electron energy");
    }
    // A missing mass ratio is accepted. The condition is written as a negated "greater than 0" so
    // that a NaN is refused along with zero and negative values.
    if (mass_ratio_ && !(*mass_ratio_ > 0 && std::isfinite(*mass_ratio_))) {
        throw support::Failure("The mass ratio of " + shown + " must be a positive finite number, not " +
                               support::number_text(*mass_ratio_));
    }
}

// A null process has no table, so none of the checks of the other constructor apply to it.
Process::Process(NullTag, std::string target_name, std::string kind)
    : target_name_(std::move(target_name)), kind_(std::move(kind)), isnull_(true) {}

std::string Process::display() const { return display_form(kind_, target_name_, product_); }

void Process::prepare_for(const std::shared_ptr<const Grid>& grid) const {
    // Grids are compared by address, not by content. Holding cached_grid_ keeps the old grid
    // alive, so a new grid cannot turn up at the same address and be mistaken for it.
    if (cached_grid_.get() == grid.get()) return;
    GridCacheBuilder builder;
    prepare_for(grid, builder);
}

// This overload lets a caller use one builder for many processes.
void Process::prepare_for(const std::shared_ptr<const Grid>& grid, GridCacheBuilder& builder) const {
    if (cached_grid_.get() == grid.get()) return;
    if (!shift_factor_) throw support::Failure("Process " + display() + " of kind " + kind_ + " has no energy shift");
    grid_cache_ = builder.build(*grid, *shift_factor_, threshold_.value_or(0.0), x_, interp_);
    // The samples belong to one grid, so a fresh object replaces those of the former grid.
    // cached_grid_ is set last, as the mark that the cache matches the grid.
    grid_samples_ = std::make_shared<const GridSamples>();
    cached_grid_ = grid;
}

// Each segment on its own, both ends evaluated where they are: the plain
// form of what EndExponentials computes for many processes at once.
std::vector<double> Process::scatterings(const std::vector<double>& g, const std::vector<double>& eps_cells) const {
    if (!cached_grid_) throw support::Failure("The grid cache of process " + display() + " was never built");
    const GridCache& cache = grid_cache_;
    // One result per segment, not per cell: cache.cell[p] names the cell of segment p, and a cell
    // may have several segments or none.
    std::vector<double> r(cache.size());
    for (std::size_t p = 0; p < r.size(); ++p) {
        const auto j = static_cast<std::size_t>(cache.cell[p]);
        // The sign chosen here carries through the exponentials, the products with the segment
        // ends and the cubed slope; g2 is the same either way.
        const double gc = cell_shape_ == CellShape::own_slope ? -g[j] : g[j];
        const double x0 = eps_cells[j];
        // a and b are the two ends of the segment, and both exponentials are taken relative to the
        // same x0, the energy given for cell j.
        const double a = cache.end_energy(*cached_grid_, cache.lower[p]);
        const double b = cache.end_energy(*cached_grid_, cache.upper[p]);
        const double g2 = gc * gc;
        r[p] = detail::linexp_from_ends(cache.c0[p], cache.c1[p], g2, g2 * gc, detail::exp_factor(gc, a, x0),
                                        detail::exp_factor(gc, b, x0), a * gc, b * gc);
    }
    return r;
}

NullProcess::NullProcess(std::string target_name, std::string kind)
    : Process(NullTag{}, std::move(target_name), std::move(kind)) {}

std::string NullProcess::display() const { return "{NULL}"; }

}  // namespace varnek
