// Every production, loss and channel energy at operating points far from the
// reference ones (hot, cold, rich in H2 and O2), against values from a
// separate evaluation of the model's tables. At the reference points the
// O2(a1), O2(b1) and O2* balances barely reach any channel energy, so their
// rows are checked here, balance by balance.
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "compute_rate_support.hpp"

namespace {

using namespace compute_rate;
using namespace compute_rate_test;

using Balance = std::function<double(const ElectronRates&, const Conditions&)>;

// Adapts production functions with different parameter lists to the one Balance signature, so that
// the test can loop over them. The keys must equal the state names under "Qp" in the fixture. The
// arguments after k are read from the fields of Conditions in each function's own order, and a
// swapped pair of mole fractions would still compile.
const std::map<std::string, Balance>& productions() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The map iterates in key order, not in the order written here.
    static const std::map<std::string, Balance> table{
        {"N2C3", [](const ElectronRates& k, const Conditions& c) { return prod_N2C3(k, c.x_N2); }},
        {"N2a1", [](const ElectronRates& k, const Conditions& c) { return prod_N2a1(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"N2B3", [](const ElectronRates& k, const Conditions& c) { return prod_N2B3(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"N2A3", [](const ElectronRates& k, const Conditions& c) { return prod_N2A3(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"N2D", [](const ElectronRates& k, const Conditions& c) { return prod_N2D(k, c.x_N2); }},
        {"O1S", [](const ElectronRates& k, const Conditions& c) { return prod_O1S(k, c.x_O2); }},
        {"O1D", [](const ElectronRates& k, const Conditions& c) { return prod_O1D(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"O2A3", [](const ElectronRates& k, const Conditions& c) { return prod_O2A3(k, c.x_O2); }},
        {"O2B1", [](const ElectronRates& k, const Conditions& c) { return prod_O2B1(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"O2A1", [](const ElectronRates& k, const Conditions& c) { return prod_O2A1(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"N2plus", [](const ElectronRates& k, const Conditions& c) { return prod_N2plus(k, c.x_N2); }},
        {"N4plus", [](const ElectronRates& k, const Conditions& c) { return prod_N4plus(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"NH3plus", [](const ElectronRates& k, const Conditions& c) { return prod_NH3plus(k, c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
    };
    return table;
}

// Losses take no electron rates, yet each wrapper accepts and ignores them so that both tables
// share one type. The functions for N2D, N4plus and NH3plus have no pressure parameter, so c.P is
// left out there. The keys must match those under "Qd".
const std::map<std::string, Balance>& losses() {
    static const std::map<std::string, Balance> table{
        {"N2C3", [](const ElectronRates&, const Conditions& c) { return des_N2C3(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"N2a1", [](const ElectronRates&, const Conditions& c) { return des_N2a1(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"N2B3", [](const ElectronRates&, const Conditions& c) { return des_N2B3(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"N2A3", [](const ElectronRates&, const Conditions& c) { return des_N2A3(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"N2D", [](const ElectronRates&, const Conditions& c) { return des_N2D(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas); }},
        {"O1S", [](const ElectronRates&, const Conditions& c) { return des_O1S(c.x_N2, c.x_O2, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"O1D", [](const ElectronRates&, const Conditions& c) { return des_O1D(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"O2A3", [](const ElectronRates&, const Conditions& c) { return des_O2A3(c.x_N2, c.x_O2, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"O2B1", [](const ElectronRates&, const Conditions& c) { return des_O2B1(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"O2A1", [](const ElectronRates&, const Conditions& c) { return des_O2A1(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.x_H2O, c.Tgas, c.P); }},
        {"N2plus", [](const ElectronRates&, const Conditions& c) { return des_N2plus(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas, c.P); }},
        {"N4plus", [](const ElectronRates&, const Conditions& c) { return des_N4plus(c.x_N2, c.x_O2, c.x_NH3, c.x_H2, c.Tgas); }},
        {"NH3plus", [](const ElectronRates&, const Conditions& c) { return des_NH3plus(c.x_NH3, c.x_H2, c.Tgas); }},
    };
    return table;
}

// If the file cannot be opened, the stream yields nothing and parse throws, so the test fails
// instead of running on empty data.
nlohmann::json load_points() {
    std::ifstream in(std::string(FIXTURES_DIR) + "/model/balances.json");
    return nlohmann::json::parse(in);
}

// For each point, compares the productions first, then the losses, then the channel energies built
// on them. If the balances agree and a channel does not, the place to look is the channel's own
// terms.
TEST(BalancesAwayFromReferencePoints, EveryBalanceAndChannelMatches) {
    const nlohmann::json fixture = load_points();
    // The fixture names one reference set whose rates serve all its points; only the gas
    // conditions change from point to point.
    const TableRates k(load_reference(fixture.at("rates").get<std::string>()).rates);
    // Without this check a shortened fixture would pass with fewer points compared.
    ASSERT_EQ(fixture.at("points").size(), 4u);
    for (const auto& point : fixture.at("points")) {
        const std::string name = point.at("name").get<std::string>();
        const auto& in = point.at("inputs");
        // Positional initialisation: the order has to be N2, O2, NH3, H2, H2O, Tgas, P, as in the
        // struct.
        const Conditions c{number(in.at("x_N2")), number(in.at("x_O2")), number(in.at("x_NH3")),
                           number(in.at("x_H2")),  number(in.at("x_H2O")), number(in.at("Tgas")),
                           number(in.at("P"))};
        // The loop walks the table, not the fixture, so a state present only in the fixture would
        // go unnoticed without this count. The opposite case, a state missing from the fixture,
        // makes at() throw. As a fatal check it ends the whole test, later points included.
        ASSERT_EQ(point.at("Qp").size(), productions().size());
        for (const auto& [state, prod] : productions()) {
            // Compared bit for bit, so reordering the terms of a sum can fail here even if the
            // formula is the same on paper. The check is not fatal, so one run lists every balance
            // that differs.
            EXPECT_EQ(prod(k, c), number(point.at("Qp").at(state))) << name << " prod_" << state;
        }
        ASSERT_EQ(point.at("Qd").size(), losses().size());
        for (const auto& [state, des] : losses()) {
            // The rates are passed only to fit the shared signature.
            EXPECT_EQ(des(k, c), number(point.at("Qd").at(state))) << name << " des_" << state;
        }
        const Energies e = evaluate(k, c);
        // Compares the twelve channels alone; E_vib and E_pulse are not looked at here.
        for (int i = 0; i < 12; ++i) {
            // The array counts from 0 and the fixture from 1: E[0] belongs to Ep_1 and E[11] to
            // Ep_12.
            const std::string channel = "Ep_" + std::to_string(i + 1);
            EXPECT_EQ(e.E[i], number(point.at("Ep").at(channel))) << name << " " << channel;
        }
    }
}

}  // namespace
