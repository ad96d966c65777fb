"""Pictures draw headless, and the branching bands fill exactly 0 to 1."""

import re
import subprocess
import sys

import matplotlib.pyplot as plt
import numpy as np
import pytest

import torvelan
import torvelan.plot
from conftest import DRY_AIR


@pytest.fixture(scope="module")
def sweep(calculator):
    return calculator.table(en=np.logspace(0, 3, 12), mixture=DRY_AIR)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def test_branching_stacks_the_fourteen_shares_to_one(sweep):
    ax = torvelan.plot.branching(sweep)
    bands = ax.collections
    assert len(bands) == 14
    # The upper edge of the last band, the sum of all fourteen shares: a band
    # is a polygon from the start, along the lower edge, back along the upper.
    n = len(sweep["EN_Td"])
    upper = bands[-1].get_paths()[0].vertices[n + 2:2 * n + 2, 1]
    assert len(upper) == n
    assert np.abs(upper - 1).max() < 1e-12
    assert ax.get_xscale() == "log"
    labels = [t.get_text() for t in ax.get_legend().get_texts()]
    assert {"gas heating", "vibration", "O2 → 2O", "O2 + N2 → 2NO"} <= set(labels)
    assert not any("NH3" in label for label in labels)  # no energy goes there in dry air


def test_eedf_and_swarm_draw(calculator, sweep):
    results = [calculator.compute(en=en, mixture=DRY_AIR) for en in (10, 100, 1000)]
    ax = torvelan.plot.eedf(results)
    assert [t.get_text() for t in ax.get_legend().get_texts()] == ["10 Td", "100 Td", "1000 Td"]
    assert ax.get_yscale() == "log"
    figure = torvelan.plot.swarm(sweep)
    assert sum(ax.get_visible() for ax in figure.axes) == 5


def test_a_table_of_several_sweeps_is_refused(calculator):
    table = calculator.table(en=[10, 100], tgas=[300, 600], mixture=DRY_AIR)
    with pytest.raises(ValueError, match="several points at 10.0 Td"):
        torvelan.plot.branching(table)


@pytest.mark.parametrize("kind, picture, magic", [("branching", "b.png", b"\x89PNG"), ("swarm", "s.svg", b"<?xml")])
def test_the_plot_command_writes_a_picture(sweep, tmp_path, kind, picture, magic):
    torvelan.write_table(sweep, tmp_path / "air.csv")
    done = subprocess.run([sys.executable, "-m", "torvelan", "plot", str(tmp_path / "air.csv"), "-o",
                           str(tmp_path / picture), "--kind", kind], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / picture).read_bytes().startswith(magic)


@pytest.mark.parametrize("name, content, message", [
    ("none.csv", None, "none.csv"),
    ("list.json", "[1,2]", "not a table of the torvelan command"),
    ("null.json", "null", "not a table of the torvelan command"),
    ("rows.json", '{"columns": ["EN_Td"], "rows": [[[1]]]}', r"row 2, column EN_Td: \[1\] is not a number"),
    ("text.csv", "EN_Td,alpha_heat\nx,1\n", "row 2, column EN_Td: 'x' is not a number"),
    ("/dev/zero", None, "/dev/zero: not a regular file"),
])
def test_the_plot_command_refuses_what_is_not_a_table_in_one_line(tmp_path, name, content, message):
    table = tmp_path / name
    if content is not None:
        table.write_text(content)
    done = subprocess.run([sys.executable, "-m", "torvelan", "plot", str(table), "-o", str(tmp_path / "x.png")],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 2
    assert done.stderr.count("\n") == 1 and re.search(message, done.stderr), done.stderr
    assert not (tmp_path / "x.png").exists()


def test_read_table_reads_at_most_max_bytes(sweep, tmp_path):
    torvelan.write_table(sweep, tmp_path / "t.csv")
    size = (tmp_path / "t.csv").stat().st_size
    assert len(torvelan.read_table(tmp_path / "t.csv", max_bytes=size)["status"]) == len(sweep["status"])
    with pytest.raises(ValueError, match=f"larger than {size - 1} bytes"):
        torvelan.read_table(tmp_path / "t.csv", max_bytes=size - 1)


def test_a_table_file_reads_back_bit_for_bit(sweep, tmp_path):
    table = dict(sweep, status=list(sweep["status"]))
    table["status"][3] = "the EEDF did not converge in 1000 iterations (last error 0.5), sadly"
    table["alpha_heat"] = table["alpha_heat"].copy()
    table["alpha_heat"][3] = np.nan
    torvelan.write_table(table, tmp_path / "t.csv")
    again = torvelan.read_table(tmp_path / "t.csv")
    assert list(again) == list(table) and again["status"] == table["status"]
    for name in table:
        if name != "status":
            assert np.array_equal(again[name], table[name], equal_nan=True)
