"""The plotting and Dask modules are attributes of the package from a plain
`import torvelan`, imported only when first used."""

import os
import subprocess
import sys

import pytest


@pytest.mark.parametrize("module, function", [("plot", "branching"), ("distributed", "table")])
def test_module_is_imported_on_first_use(module, function):
    # A fresh interpreter, whose modules are those of this import alone.
    script = f"""
import sys, torvelan
assert "torvelan.{module}" not in sys.modules and "distributed" not in sys.modules, "imported too early"
assert "{module}" in dir(torvelan)
first = torvelan.{module}
assert first is sys.modules["torvelan.{module}"] and torvelan.{module} is first
assert callable(torvelan.{module}.{function})
"""
    subprocess.run([sys.executable, "-c", script], check=True, env={**os.environ, "MPLBACKEND": "Agg"})


def test_other_names_are_still_missing():
    import torvelan

    with pytest.raises(AttributeError, match="no attribute 'plots'"):
        torvelan.plots
