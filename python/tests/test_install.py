"""cmake --install puts a package under the prefix that imports and
computes from there."""

import pathlib
import subprocess
import sys

import pytest

import torvelan

BUILD = pathlib.Path(torvelan.__file__).resolve().parents[2]


def test_the_installed_package_imports_and_computes(tmp_path, calculator):
    if not (BUILD / "CMakeCache.txt").is_file():
        pytest.skip(f"torvelan was not imported from a build tree ({torvelan.__file__})")
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(tmp_path), "--component", "python"],
                   check=True, capture_output=True, timeout=120)
    site = [p.parents[1] for p in tmp_path.glob("lib*/python3*/*-packages/torvelan/__init__.py")]
    assert len(site) == 1, sorted(str(p) for p in tmp_path.rglob("*"))
    program = ("import torvelan; print(torvelan.__file__); "
               "print(repr(torvelan.Calculator().compute(en=100, mixture={'N2': 0.79, 'O2': 0.21})"
               ".coefficients['alpha_heat']))")
    done = subprocess.run([sys.executable, "-c", program], cwd=tmp_path, env={"PYTHONPATH": str(site[0])},
                          capture_output=True, text=True, timeout=120, check=True)
    where, alpha_heat = done.stdout.split()
    assert pathlib.Path(where).is_relative_to(tmp_path)
    expected = calculator.compute(en=100, mixture={"N2": 0.79, "O2": 0.21}).coefficients["alpha_heat"]
    assert alpha_heat == repr(expected)
