// What the page's worker calls: plain functions and one class, the inputs
// as the page's texts, every failure returned as its message instead of
// thrown (a C++ exception means nothing to JavaScript).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "command/mixture.hpp"
#include "sweep.hpp"
#include "torvelan/errors.hpp"
#include "torvelan/point_result.hpp"

namespace web {

namespace {

using emscripten::val;

std::vector<std::string> strings_of(const val& array) {
    std::vector<std::string> texts;
    const auto n = array["length"].as<unsigned>();
    for (unsigned k = 0; k < n; ++k) texts.push_back(array[k].as<std::string>());
    return texts;
}

val array_of(const std::vector<std::string>& texts) {
    val array = val::array();
    for (const std::string& text : texts) array.call<void>("push", text);
    return array;
}

val numbers_of(const std::vector<double>& numbers) {
    return val(emscripten::typed_memory_view(numbers.size(), numbers.data())).call<val>("slice");
}

val failure(const std::exception& e) {
    val out = val::object();
    out.set("error", torvelan::describe(e));
    return out;
}

// A sweep for the page's worker, or why there is none: error() is empty
// when the inputs could be used.
class PageSweep {
public:
    explicit PageSweep(std::string error) : error_(std::move(error)) {}
    explicit PageSweep(Sweep sweep) : sweep_(std::move(sweep)) {}

    const std::string& error() const { return error_; }
    val columns() const { return sweep_ ? array_of(sweep_->columns()) : val::array(); }
    std::size_t status_column() const { return sweep_ ? sweep_->status_column() : 0; }
    std::size_t size() const { return sweep_ ? sweep_->size() : 0; }
    std::string csv_header() const { return sweep_ ? sweep_->csv_header() : std::string(); }

    // {csv, cells, status, values, warnings, energy, eedf}, or {error}.
    val row(std::size_t k) const {
        try {
            if (!sweep_ || k >= sweep_->size()) throw std::out_of_range("no row " + std::to_string(k));
            const PageRow page = sweep_->row(k);
            val out = val::object();
            out.set("csv", page.csv);
            out.set("cells", array_of(page.cells));
            out.set("status", page.done.row.status);
            val values = val::array();
            for (const auto& v : page.done.row.values) values.call<void>("push", v ? val(*v) : val::null());
            out.set("values", values);
            out.set("warnings", array_of(page.done.warnings));
            out.set("energy", numbers_of(page.done.energy));
            out.set("eedf", numbers_of(page.done.eedf));
            return out;
        } catch (const std::exception& e) {
            return failure(e);
        }
    }

private:
    std::string error_;
    std::optional<Sweep> sweep_;
};

template <class Plan>
PageSweep plan_or_failure(Plan plan) {
    try {
        return PageSweep(plan());
    } catch (const std::exception& e) {
        return PageSweep(torvelan::describe(e));
    }
}

PageSweep branching_sweep(const std::string& en, const std::string& tgas, const std::string& pressure, const val& mixtures) {
    return plan_or_failure([&] { return Sweep::branching(en, tgas, pressure, strings_of(mixtures)); });
}

// The file's bytes are put where the library reads them, under the name the
// user chose, so that messages name it as the user knows it.
PageSweep swarm_sweep(const std::string& file_name, const std::string& bytes, const std::string& en, const std::string& tgas,
                const val& mixtures, const val& options) {
    return plan_or_failure([&] {
        const std::string path = file_name.substr(file_name.find_last_of('/') + 1);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        SwarmInputs inputs;
        // The physics flags of the command, by name, as the command writes them.
        const auto text = [&](const char* name, std::string& into) {
            if (options.hasOwnProperty(name)) into = options[name].as<std::string>();
        };
        text("physics", inputs.physics.physics);
        text("superelastic", inputs.physics.superelastic);
        text("texc", inputs.physics.texc);
        text("extrapolate", inputs.physics.extrapolate);
        text("grid", inputs.physics.grid);
        text("cells", inputs.physics.cells);
        text("precision", inputs.physics.precision);
        text("elastic", inputs.physics.elastic);
        return Sweep::swarm(path, en, tgas, strings_of(mixtures), inputs);
    });
}

// The components of a MIX text, [{species, fraction}], or {error}.
val mixture_components(const std::string& text) {
    try {
        val out = val::array();
        for (const command::Component& c : command::parse_mixture(text)) {
            val component = val::object();
            component.set("species", c.species);
            component.set("fraction", c.fraction);
            out.call<void>("push", component);
        }
        return out;
    } catch (const std::exception& e) {
        return failure(e);
    }
}

// The fourteen coefficients: [{name, reaction, meaning}] in report order.
val channels() {
    val out = val::array();
    for (const torvelan::Channel& c : torvelan::CHANNELS) {
        val channel = val::object();
        channel.set("name", std::string(c.name));
        channel.set("reaction", std::string(c.reaction));
        channel.set("meaning", std::string(c.meaning));
        out.call<void>("push", channel);
    }
    return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(torvelan_page) {
    emscripten::class_<PageSweep>("Sweep")
        .function("error", &PageSweep::error)
        .function("columns", &PageSweep::columns)
        .function("statusColumn", &PageSweep::status_column)
        .function("size", &PageSweep::size)
        .function("csvHeader", &PageSweep::csv_header)
        .function("row", &PageSweep::row);
    emscripten::function("branchingSweep", &branching_sweep);
    emscripten::function("swarmSweep", &swarm_sweep);
    emscripten::function("mixtureComponents", &mixture_components);
    emscripten::function("channels", &channels);
}

}  // namespace web
