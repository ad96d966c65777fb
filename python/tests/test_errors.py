"""Failures: a bad point raises with the driver's message, a bad row of a
table is a status, a bad argument raises before any work."""

import math
import re

import numpy as np
import pytest

import torvelan
from conftest import DRY_AIR, SHIPPED_CS


@pytest.mark.parametrize("point", [
    (100.0, 300.0, -5.0, 0.79, 0.21, 0.0, 0.0, 0.0),
    (-1.0, 300.0, 101325.0, 0.79, 0.21, 0.0, 0.0, 0.0),
    (100.0, 300.0, 101325.0, 0.0, 0.0, 0.0, 0.0, 0.0),
    (100.0, 300.0, 101325.0, -0.5, 0.0, 0.0, 0.0, 0.0),
])
def test_a_bad_point_raises_the_message_of_main_script(calculator, main_script, point):
    with pytest.raises(torvelan.Error) as raised:
        calculator.compute(en=point[0], tgas=point[1], pressure=point[2],
                           mixture=dict(zip(torvelan.SPECIES, point[3:])))
    assert isinstance(raised.value, ValueError)
    assert main_script(point).stdout == f"Error: {raised.value}"


def test_a_point_that_is_not_finite_is_refused(calculator):
    with pytest.raises(torvelan.Error, match=r"^Invalid input: x_O2 is not finite \(nan\)$"):
        calculator.compute(en=100, mixture={"N2": 0.79, "O2": math.nan})


def test_an_unusable_cross_section_file_fails_naming_it(tmp_path):
    bad = tmp_path / "bad.dat"
    bad.write_text("EXCITATION\nN2 -> N2*\n")
    with pytest.raises(torvelan.Error, match="bad.dat"):
        torvelan.Calculator(cs=bad)
    with pytest.raises(torvelan.Error, match="missing.dat"):
        torvelan.Calculator(cs=tmp_path / "missing.dat")
    # The model needs its five species: a set without one fails at once, not at every point.
    empty = tmp_path / "empty.dat"
    empty.write_text("")
    with pytest.raises(torvelan.Error, match=r"^the cross-section file '.*empty.dat' has no species NH3, N2, O2, "
                                             r"H2 and H2O, which the energy-branching model needs$"):
        torvelan.Calculator(cs=empty)
    without_nh3 = tmp_path / "no_nh3.dat"
    without_nh3.write_text(re.sub(r"^NH3(?=$| ->)", "XNH3", SHIPPED_CS.read_text(), flags=re.M))
    with pytest.raises(torvelan.Error, match=r"has no species NH3, which the energy-branching model needs$"):
        torvelan.Calculator(cs=without_nh3)


def test_a_cross_section_path_with_a_nul_is_refused():
    # The system would see only the part before the NUL, the shipped set here.
    with pytest.raises(torvelan.Error, match=r"holds a NUL character: '.*CS.dat\\0junk'"):
        torvelan.Calculator(cs=str(SHIPPED_CS) + "\x00junk")


def test_fractions_whose_sum_overflows_are_refused_for_that_reason(calculator):
    message = r"^Invalid input: the sum of the mole fractions overflows \(it exceeds 1.7976931348623157e\+308\)$"
    with pytest.raises(torvelan.Error, match=message):
        calculator.compute(en=100, mixture={"N2": 1e308, "O2": 1e308})
    table = calculator.table(en=100, mixture={"N2": 1e308, "O2": 1e308})
    assert re.match(message, table["status"][0])


def test_a_failed_row_shows_the_point_as_repaired_before_it_failed(calculator):
    with pytest.warns(torvelan.RepairWarning, match="x_N2 had a negative value"):
        table = calculator.table(points=np.array([[100.0, 300.0, 101325.0, -1.0, 0, 0, 0, 0]]))
    assert table["status"] == ["float division by zero: the mole fractions add up to 0"]
    assert table["x_N2"][0] == 0.0


def test_bad_rows_of_a_table_get_a_status_and_the_others_complete(calculator):
    points = np.array([
        [100.0, 300.0, 101325.0, 0.79, 0.21, 0.0, 0.0, 0.0],
        [100.0, 300.0, -1.0, 0.79, 0.21, 0.0, 0.0, 0.0],
        [math.inf, 300.0, 101325.0, 0.79, 0.21, 0.0, 0.0, 0.0],
        [30.0, 300.0, 101325.0, 0.79, 0.21, 0.0, 0.0, 0.0],
    ])
    table = calculator.table(points=points, threads=2)
    assert table["status"] == ["ok", "Invalid input: Pressure is negative (-1.0)",
                               "Invalid input: Reduced electric field is not finite (inf)", "ok"]
    failed = [1, 2]
    for name, column in table.items():
        if name == "status":
            continue
        if name in torvelan.POINT_COLUMNS:
            assert np.array_equal(column, points[:, torvelan.POINT_COLUMNS.index(name)]), name
        else:
            assert np.isnan(column[failed]).all() and not np.isnan(column[[0, 3]]).any(), name
    assert table["alpha_heat"][3] == calculator.compute(en=30, mixture=DRY_AIR).coefficients["alpha_heat"]


@pytest.mark.parametrize("arguments, error, message", [
    (dict(en=100, mixture={"Ar": 1.0}), ValueError, "unknown species 'Ar'"),
    (dict(en=100, mixture="air"), TypeError, "mapping of species"),
    (dict(en=100, mixture={"N2": "1"}), TypeError, "mole fraction of N2"),
    (dict(en=[[1, 2], [3, 4]], mixture=DRY_AIR), ValueError, r"en must be .* not an array of shape \(2, 2\)"),
    (dict(en=[], mixture=DRY_AIR), ValueError, "en is empty"),
    (dict(en="100", mixture=DRY_AIR), TypeError, "en must be a number or a sequence"),
    (dict(en=100, mixture=[]), ValueError, "mixture is an empty list"),
    (dict(en=100), TypeError, "needs en= and mixture="),
    (dict(points=np.zeros((3, 7))), ValueError, r"points must have shape \(n, 8\).*\(3, 7\)"),
    (dict(points={"EN_Td": [1.0]}), ValueError, "points has no column 'Tgas_K'"),
    (dict(en=100, mixture=DRY_AIR, points=np.zeros((1, 8))), TypeError, "either points= or"),
    (dict(en=100, mixture=DRY_AIR, threads=-1), ValueError, "threads must be a positive whole number"),
    (dict(en=100, mixture=DRY_AIR, threads=0), ValueError, "threads must be a positive whole number"),
    (dict(en=100, mixture=DRY_AIR, threads=1.5), TypeError, "threads must be a positive whole number"),
    (dict(en=100, mixture=DRY_AIR, threads=2**32), ValueError, "threads must be at most 4096"),
    # What compute refuses as a number, a table refuses in an axis or the points.
    (dict(en=["100", "2e2"], mixture=DRY_AIR), TypeError, "en must be a number or a sequence of numbers; it holds '100'"),
    (dict(en=[True, False], mixture=DRY_AIR), TypeError, "en must .* it holds True"),
    (dict(en=[b"100"], mixture=DRY_AIR), TypeError, r"en must .* it holds b'100'"),
    (dict(en=np.array([100 + 1j]), mixture=DRY_AIR), TypeError, r"en must .* it holds \(100\+1j\)"),
    (dict(en=[100, None], mixture=DRY_AIR), TypeError, "en must .* it holds None"),
    (dict(en=None, tgas=300, mixture=DRY_AIR), TypeError, "needs en= and mixture="),
    (dict(en=100, tgas=[None], mixture=DRY_AIR), TypeError, "tgas must .* it holds None"),
    (dict(en=100, pressure=True, mixture=DRY_AIR), TypeError, "pressure must be a number or a sequence of numbers, not True"),
    (dict(points=np.array([["100"] * 8])), TypeError, "points must be an array of numbers"),
    (dict(points={c: [True] for c in torvelan.POINT_COLUMNS}), TypeError, "points column EN_Td must be a column"),
    (dict(points=np.zeros((0, 8))), ValueError, "points holds no point"),
])
def test_bad_table_arguments_raise_clearly(calculator, arguments, error, message):
    with pytest.raises(error, match=message):
        calculator.table(**arguments)


@pytest.mark.parametrize("arguments, error, message", [
    (dict(en=[10, 100], mixture=DRY_AIR), TypeError, "en must be a number"),
    (dict(en=100, mixture={"N2": 0.5, "Ar": 0.5}), ValueError, "unknown species 'Ar'"),
    (dict(en=100), TypeError, "mixture"),
])
def test_bad_compute_arguments_raise_clearly(calculator, arguments, error, message):
    with pytest.raises(error, match=message):
        calculator.compute(**arguments)
