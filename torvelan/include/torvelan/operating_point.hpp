#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace torvelan {

// One of the eight numbers of an operating point: its name as a table
// column (and a points file's header), its unit, its name in messages and
// warnings, and the value a command or a caller takes when it is not given.
struct PointColumn {
    std::string_view name;
    std::string_view unit;          // "1" for a mole fraction
    std::string_view quantity;      // "Pressure": as messages name it
    double default_value = 0.0;     // NaN where there is none (E/N)
};

// The eight numbers of a point in the order of parameter files, tables,
// points files, the C struct torvelan_point and Python's (n, 8) arrays.
// The default mixture is dry air as the command's `air` takes it.
inline constexpr std::array<PointColumn, 8> POINT_COLUMNS = {{
    {"EN_Td", "Td", "Reduced electric field", std::numeric_limits<double>::quiet_NaN()},
    {"Tgas_K", "K", "Temperature of the gas", 300.0},
    {"P_Pa", "Pa", "Pressure", 101325.0},
    {"x_N2", "1", "x_N2", 0.79},
    {"x_O2", "1", "x_O2", 0.21},
    {"x_NH3", "1", "x_NH3", 0.0},
    {"x_H2", "1", "x_H2", 0.0},
    {"x_H2O", "1", "x_H2O", 0.0},
}};
// Where the mole fractions start among them.
inline constexpr std::size_t FIRST_FRACTION_COLUMN = 3;

// The column named `name`, found while compiling: a name that is none does
// not compile.
consteval const PointColumn& point_column(std::string_view name) {
    for (const PointColumn& c : POINT_COLUMNS)
        if (c.name == name) return c;
    throw "no such point column";
}

inline constexpr double DEFAULT_TGAS_K = point_column("Tgas_K").default_value;
inline constexpr double DEFAULT_PRESSURE_PA = point_column("P_Pa").default_value;

// Mole fractions of the five molecules of the model, dimensionless.
struct MoleFractions {
    double N2 = 0.0;
    double O2 = 0.0;
    double NH3 = 0.0;
    double H2 = 0.0;
    double H2O = 0.0;

    bool operator==(const MoleFractions&) const = default;
};

// The five species in the order of their columns, with the member that
// holds each.
struct Species {
    std::string_view name;
    double MoleFractions::*fraction;
};
inline constexpr std::array<Species, 5> SPECIES = {{
    {"N2", &MoleFractions::N2},
    {"O2", &MoleFractions::O2},
    {"NH3", &MoleFractions::NH3},
    {"H2", &MoleFractions::H2},
    {"H2O", &MoleFractions::H2O},
}};

constexpr bool species_match_columns() {
    for (std::size_t k = 0; k < SPECIES.size(); ++k) {
        const std::string_view column = POINT_COLUMNS[FIRST_FRACTION_COLUMN + k].name;
        if (column.substr(0, 2) != "x_" || column.substr(2) != SPECIES[k].name) return false;
    }
    return FIRST_FRACTION_COLUMN + SPECIES.size() == POINT_COLUMNS.size();
}
static_assert(species_match_columns(), "the mole-fraction columns are x_<species> in species order");

// The column of a species' mole fraction, "x_N2", for the species of any
// cross-section set.
inline std::string fraction_column(std::string_view species) { return "x_" + std::string(species); }

// Dry air: the default mole fractions.
constexpr MoleFractions default_fractions() {
    MoleFractions x;
    for (std::size_t k = 0; k < SPECIES.size(); ++k)
        x.*SPECIES[k].fraction = POINT_COLUMNS[FIRST_FRACTION_COLUMN + k].default_value;
    return x;
}
inline constexpr MoleFractions AIR = default_fractions();

// One operating point of a discharge.
struct OperatingPoint {
    double en_td = 0.0;                           // reduced electric field E/N, Td
    double tgas_k = DEFAULT_TGAS_K;               // gas temperature, K
    double pressure_pa = DEFAULT_PRESSURE_PA;     // pressure, Pa
    MoleFractions x;

    bool operator==(const OperatingPoint&) const = default;
};

// The members of a point in the order of POINT_COLUMNS (Point: an
// OperatingPoint, const or not).
template <class Point>
constexpr auto point_members(Point& p) {
    std::array<decltype(&p.en_td), POINT_COLUMNS.size()> members{&p.en_td, &p.tgas_k, &p.pressure_pa};
    for (std::size_t k = 0; k < SPECIES.size(); ++k)
        members[FIRST_FRACTION_COLUMN + k] = &(p.x.*SPECIES[k].fraction);
    return members;
}

// Mole fractions from five numbers in species order.
constexpr MoleFractions mole_fractions(const double* values) {
    MoleFractions x;
    for (std::size_t k = 0; k < SPECIES.size(); ++k) x.*SPECIES[k].fraction = values[k];
    return x;
}

// A point as its eight numbers, in the order of POINT_COLUMNS, and back.
using PointValues = std::array<double, POINT_COLUMNS.size()>;
constexpr PointValues point_values(const OperatingPoint& p) {
    PointValues values{};
    const auto members = point_members(p);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = *members[k];
    return values;
}
// `values` holds POINT_COLUMNS.size() numbers.
constexpr OperatingPoint operating_point(const double* values) {
    OperatingPoint p;
    const auto members = point_members(p);
    for (std::size_t k = 0; k < members.size(); ++k) *members[k] = values[k];
    return p;
}

}  // namespace torvelan
