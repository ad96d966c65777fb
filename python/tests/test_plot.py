"""Pictures draw headless: the branching bands fill exactly 0 to 1, a table
of several sweeps gets a panel (or a line set) for each, named by mixture,
Tgas and pressure, --select picks one, the EEDF files of the command draw
labelled by E/N, and log axes carry several labelled ticks."""

import os
import re
import subprocess
import sys

import matplotlib.pyplot as plt
import numpy as np
import pytest

import torvelan
import torvelan.plot
from conftest import DRY_AIR, TORVELAN_COMMAND
from torvelan.__main__ import main as torvelan_main
from torvelan._ticks import number_label

NH3_AIR = {"N2": 0.75, "O2": 0.2, "NH3": 0.05}


@pytest.fixture(scope="module")
def sweep(calculator):
    return calculator.table(en=np.logspace(0, 3, 12), mixture=DRY_AIR)


@pytest.fixture(scope="module")
def sweeps(calculator):
    """Four sweeps: two mixtures at two temperatures, with rate columns."""
    return calculator.table(en=np.logspace(0, 3, 8), tgas=[300, 600], mixture=[DRY_AIR, NH3_AIR], rates=True)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def panels(figure):
    """The axes of a figure that hold lines or bands, not the legend's own."""
    return [ax for ax in figure.axes if ax.axison]


def legend_texts(figure):
    return [t.get_text() for ax in figure.axes if ax.get_legend() and not ax.axison
            for t in ax.get_legend().get_texts()]


def labelled_ticks(axis):
    low, high = sorted(axis.get_view_interval())
    ticks = [t for t in axis.get_majorticklocs() if low * (1 - 1e-9) <= t <= high * (1 + 1e-9)]
    return [number_label(t) for t in ticks]


def run_plot(*arguments):
    return subprocess.run([sys.executable, "-m", "torvelan", "plot", *map(str, arguments)], capture_output=True,
                          text=True, timeout=120)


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
    assert ax.get_title() == "N2 0.79, O2 0.21; Tgas 300 K; P 101325 Pa"


def test_branching_on_a_log_axis_shows_the_small_channels(sweep):
    ax = torvelan.plot.branching(sweep, log=True)
    assert ax.get_yscale() == "log" and ax.get_ylim() == pytest.approx((1e-6, 1.5))
    labels = [t.get_text() for t in ax.get_legend().get_texts()]
    # N2O takes about 1e-4 of the energy of air at high fields: a line on the log axis.
    assert "O2 + 2N2 → 2N2O" in labels
    n2o = next(line for line in ax.get_lines() if line.get_label() == "O2 + 2N2 → 2N2O")
    assert 1e-6 < np.nanmax(n2o.get_ydata()) < 1e-2
    assert len(labelled_ticks(ax.yaxis)) >= 5


def test_eedfs_of_results_are_labelled_by_en(calculator):
    results = [calculator.compute(en=en, mixture=DRY_AIR) for en in (10, 100, 1000)]
    ax = torvelan.plot.eedf(results)
    assert [t.get_text() for t in ax.get_legend().get_texts()] == ["10 Td", "100 Td", "1000 Td"]
    assert ax.get_yscale() == "log" and ax.get_xscale() == "log"


def test_several_sweeps_get_a_panel_each_named_by_what_sets_them_apart(sweeps):
    figure = torvelan.plot.figure(sweeps, "branching")
    assert [ax.get_title() for ax in panels(figure)] == [
        "N2 0.79, O2 0.21; Tgas 300 K", "N2 0.79, O2 0.21; Tgas 600 K",
        "N2 0.75, O2 0.2, NH3 0.05; Tgas 300 K", "N2 0.75, O2 0.2, NH3 0.05; Tgas 600 K"]
    assert figure._suptitle.get_text() == "Energy branching: P 101325 Pa"
    assert all(len(ax.collections) == 14 for ax in panels(figure))
    # One legend for all: the NH3 channels appear, those of the ammonia panels.
    assert "NH3 → NH2 + H" in legend_texts(figure)


def test_a_scan_of_mixtures_at_one_en_draws_a_bar_each(calculator):
    scan = calculator.table(en=100, mixture=[DRY_AIR, NH3_AIR, {"N2": 0.7, "O2": 0.2, "NH3": 0.1}])
    figure = torvelan.plot.figure(scan)
    (ax,) = panels(figure)
    assert [t.get_text() for t in ax.get_xticklabels()] == ["N2 0.79, O2 0.21", "N2 0.75, O2 0.2, NH3 0.05",
                                                            "N2 0.7, O2 0.2, NH3 0.1"]
    assert figure._suptitle.get_text() == "Energy branching: Tgas 300 K; P 101325 Pa; E/N 100 Td"
    # Each bar's fourteen pieces stack to 1.
    tops = np.array([[bar.get_y() + bar.get_height() for bar in container] for container in ax.containers])
    assert tops.shape == (14, 3) and np.abs(tops[-1] - 1).max() < 1e-12
    logged = panels(torvelan.plot.figure(scan, log=True))[0]
    assert logged.get_yscale() == "log" and "O2 + 2N2 → 2N2O" in [line.get_label() for line in logged.get_lines()]


def test_a_single_sweep_function_refuses_several_and_says_how_to_choose(sweeps):
    with pytest.raises(ValueError, match=r"holds 4 E/N sweeps \(N2 0.79, O2 0.21; Tgas 300 K\).*select="):
        torvelan.plot.branching(sweeps)


def test_swarm_draws_a_line_per_sweep_with_alpha_and_eta_on_one_panel(sweeps):
    figure = torvelan.plot.swarm(sweeps)
    axes = panels(figure)
    assert [ax.get_ylabel() for ax in axes] == [label for label, _ in torvelan.plot.SWARM_PANELS]
    assert [len(ax.get_lines()) for ax in axes] == [4, 4, 4, 8, 4, 4]
    assert [t.get_text() for t in axes[3].get_legend().get_texts()] == [r"$\alpha/N$", r"$\eta/N$"]
    assert len(legend_texts(figure)) == 4
    # Readable log axes: at least three labelled ticks each, also on μN,
    # which spans about one decade.
    for ax in axes:
        assert ax.get_yscale() == "log"
        assert len(labelled_ticks(ax.yaxis)) >= 3, ax.get_ylabel()
    assert labelled_ticks(axes[0].xaxis) == ["1", "10", "100", "1000"]


def test_rates_draws_the_chosen_processes(sweeps):
    figure = torvelan.plot.figure(sweeps, "rates", processes=["O2 -> O2^+", "NH3 -> NH2 + H"])
    assert legend_texts(figure) == ["O2 -> O2^+", "NH3 -> NH2 + H"]
    assert all(len(ax.get_lines()) == 2 and ax.get_yscale() == "log" for ax in panels(figure))
    # By default the largest, of the gases the sweeps hold.
    default = legend_texts(torvelan.plot.figure(sweeps, "rates"))
    assert len(default) == torvelan.plot.MOST_RATES and not any(t.startswith("H2") for t in default)
    with pytest.raises(ValueError, match="no rate column's process holds 'Ar'"):
        torvelan.plot.figure(sweeps, "rates", processes=["Ar"])


@pytest.mark.parametrize("criteria", ["x_NH3=0.05,Tgas_K=300", {"x_NH3": 0.05, "Tgas_K": 300}])
def test_select_picks_one_sweep(sweeps, criteria):
    chosen = torvelan.plot.select(sweeps, criteria)
    assert len(chosen["status"]) == 8 and set(chosen["x_NH3"]) == {0.05} and set(chosen["Tgas_K"]) == {300}
    ax = torvelan.plot.branching(chosen)
    assert ax.get_title() == "N2 0.75, O2 0.2, NH3 0.05; Tgas 300 K; P 101325 Pa"


@pytest.mark.parametrize("kind, picture, magic", [("branching", "b.png", b"\x89PNG"), ("swarm", "s.svg", b"<?xml")])
def test_the_plot_command_writes_a_picture(sweep, tmp_path, kind, picture, magic):
    torvelan.write_table(sweep, tmp_path / "air.csv")
    done = run_plot(tmp_path / "air.csv", "-o", tmp_path / picture, "--kind", kind)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / picture).read_bytes().startswith(magic)


def test_the_plot_command_draws_a_table_of_several_sweeps_and_selects(sweeps, tmp_path):
    torvelan.write_table(sweeps, tmp_path / "t.csv")
    for arguments in ([], ["--select", "x_NH3=0.05,Tgas_K=300", "--log"], ["--kind", "rates"]):
        (tmp_path / "t.png").unlink(missing_ok=True)
        done = run_plot(tmp_path / "t.csv", "-o", tmp_path / "t.png", *arguments)
        assert done.returncode == 0, (arguments, done.stderr)
        assert (tmp_path / "t.png").read_bytes().startswith(b"\x89PNG")


def test_eedf_files_of_the_command_draw_labelled_by_en(tmp_path):
    if not TORVELAN_COMMAND.is_file():
        pytest.fail(f"no torvelan command at {TORVELAN_COMMAND}: build it or set TORVELAN_COMMAND")
    made = subprocess.run([str(TORVELAN_COMMAND), "table", "--en", "3,30,300", "--mixture", "air", "--mixture",
                           "N2=1", "-o", "t.csv", "--eedf", "eedf", "-q"], cwd=tmp_path, capture_output=True,
                          text=True, timeout=120)
    assert made.returncode == 0, made.stderr
    table = torvelan.read_table(tmp_path / "t.csv")
    figure = torvelan.plot.figure(table, "eedf", eedf_dir=tmp_path / "eedf")
    axes = panels(figure)
    assert [ax.get_title() for ax in axes] == ["N2 0.79, O2 0.21", "N2 1"]
    assert legend_texts(figure) == ["3 Td", "30 Td", "300 Td"]
    assert all(ax.get_xscale() == ax.get_yscale() == "log" and len(ax.get_lines()) == 3 for ax in axes)
    # The curves are the files: the 30 Td line of dry air is point_2.csv.
    energy, eedf = np.loadtxt(tmp_path / "eedf" / "point_2.csv", delimiter=",", skiprows=1, unpack=True)
    line = axes[0].get_lines()[1]
    drawn = np.searchsorted(energy, line.get_xdata())
    assert len(drawn) > 100 and np.array_equal(energy[drawn], line.get_xdata())
    assert np.array_equal(eedf[drawn], line.get_ydata())
    # From the shell, one sweep chosen.
    done = run_plot(tmp_path / "t.csv", "-o", tmp_path / "e.png", "--kind", "eedf", "--eedf", tmp_path / "eedf",
                    "--select", "x_N2=1")
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "e.png").read_bytes().startswith(b"\x89PNG")
    # A row without its file (a failed point has none) is left out.
    os.remove(tmp_path / "eedf" / "point_2.csv")
    one = torvelan.plot.eedf_files(torvelan.plot.select(table, "x_O2=0.21"), tmp_path / "eedf")
    assert [t.get_text() for t in one.get_legend().get_texts()] == ["3 Td", "300 Td"]


@pytest.mark.parametrize("arguments, message", [
    (["--select", "x_Ar=0.1"], "select: the table has no point column 'x_Ar'; it has EN_Td, Tgas_K, P_Pa, x_N2"),
    (["--select", "x_NH3=0.07"], "select: no row has x_NH3=0.07; x_NH3 takes 0, 0.05 there"),
    (["--select", "x_NH3=0.05,Tgas_K=450"], "select: no row has Tgas_K=450; Tgas_K takes 300, 600 there"),
    (["--select", "x_NH3"], "select: 'x_NH3' is not COLUMN=VALUE"),
    (["--select", "Tgas_K=hot"], "select: 'hot' in 'Tgas_K=hot' is not a number"),
    (["--kind", "swarm", "--log"], r"log \(--log\) is for the branching"),
    (["--kind", "eedf"], r"kind eedf needs eedf_dir \(--eedf DIR\)"),
    (["--kind", "eedf", "--eedf", "nowhere"], "nowhere: no EEDF file point_<row>.csv"),
])
def test_the_plot_command_refuses_a_bad_choice_in_one_line(sweeps, tmp_path, capsys, arguments, message):
    torvelan.write_table(sweeps, tmp_path / "t.csv")
    assert torvelan_main(["plot", str(tmp_path / "t.csv"), "-o", str(tmp_path / "x.png"), *arguments]) == 2
    stderr = capsys.readouterr().err
    assert stderr.count("\n") == 1 and re.search(message, stderr), stderr
    assert stderr.startswith("python3 -m torvelan plot: ")
    assert not (tmp_path / "x.png").exists()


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
    done = run_plot(table, "-o", tmp_path / "x.png")
    assert done.returncode == 2
    assert done.stderr.count("\n") == 1 and re.search(message, done.stderr), done.stderr
    assert not (tmp_path / "x.png").exists()


@pytest.mark.parametrize("value, label", [
    (1.0, "1"), (0.5, "0.5"), (300.0, "300"), (1e-21, "$10^{-21}$"), (2e24, r"$2\times10^{24}$"),
    (9.99999e19, "$10^{20}$"), (1.5e-3, r"$1.5\times10^{-3}$"),
])
def test_tick_labels_are_plain_or_powers_of_ten(value, label):
    assert number_label(value) == label


def test_read_table_reads_the_quoted_rate_columns_of_the_command(calculator, tmp_path):
    # CSV quotes a rate column whose process holds a comma, "k(N2 -> N2(A3,v0-4))".
    done = subprocess.run([str(TORVELAN_COMMAND), "table", "--en", "100", "--columns", "rates", "-o", "t.csv", "-q"],
                          cwd=tmp_path, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert '"k(N2 -> N2(A3,v0-4))"' in (tmp_path / "t.csv").read_text().splitlines()[0]
    table = torvelan.read_table(tmp_path / "t.csv")
    assert [c for c in table if c.startswith("k(")] == [f"k({s})" for s in calculator.rate_signatures]
    assert table["k(N2 -> N2(A3,v0-4))"][0] == calculator.compute(en=100, mixture=DRY_AIR).rates["N2 -> N2(A3,v0-4)"]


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
