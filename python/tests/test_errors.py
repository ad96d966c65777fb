"""Failures: a bad point raises with the driver's message, a bad row of a
table is a status, a bad argument raises before any work."""

import math

import numpy as np
import pytest

import torvelan
from conftest import DRY_AIR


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
