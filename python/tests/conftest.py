"""Shared fixtures: one calculator, and main_script run on a point."""

import os
import pathlib
import re
import subprocess

import matplotlib
import pytest

import torvelan

matplotlib.use("Agg")

DRY_AIR = {"N2": 0.79, "O2": 0.21}

# The cross sections of the source tree.
SHIPPED_CS = pathlib.Path(__file__).resolve().parents[2] / "data" / "CS.dat"

# main_script of the build tree the package was built in (BUILD/python/torvelan).
MAIN_SCRIPT = pathlib.Path(os.environ.get("TORVELAN_MAIN_SCRIPT",
                                          pathlib.Path(torvelan.__file__).resolve().parents[2] / "main_script"))

# The torvelan command of the same build tree.
TORVELAN_COMMAND = pathlib.Path(os.environ.get("TORVELAN_COMMAND",
                                               pathlib.Path(torvelan.__file__).resolve().parents[2] / "torvelan"))


@pytest.fixture(scope="session")
def calculator():
    return torvelan.Calculator()


class Report:
    """What main_script wrote and printed for one point."""

    def __init__(self, stdout, text):
        self.stdout = stdout.strip()
        self.coefficients = {name: value for value, name in re.findall(r"^(\S+)\s+! (alpha_\w+)", text, re.M)}
        self.warnings = re.findall(r"^! WARNING: (.*)$", text, re.M)
        self.inputs = re.findall(r"^! .*?= (\S+)$", text, re.M)


@pytest.fixture
def main_script(tmp_path):
    """Runs main_script on (en, tgas, pressure, x_N2, x_O2, x_NH3, x_H2, x_H2O)."""
    if not MAIN_SCRIPT.is_file():
        pytest.fail(f"no main_script at {MAIN_SCRIPT}: build it (make python) or set TORVELAN_MAIN_SCRIPT")

    def run(point):
        report = tmp_path / "output_coefficients.txt"
        report.unlink(missing_ok=True)
        (tmp_path / "point.txt").write_text(" ".join(repr(float(v)) for v in point) + "\n")
        done = subprocess.run([str(MAIN_SCRIPT), "point.txt"], cwd=tmp_path, capture_output=True, text=True,
                              timeout=120)
        return Report(done.stdout, report.read_text() if report.exists() else "")

    return run
