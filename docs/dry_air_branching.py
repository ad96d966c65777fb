"""The picture in the README: how the electron energy is shared out in dry
air (N2 0.79, O2 0.21, 300 K, 1 atm) from 1 to 1000 Td.

    make python
    PYTHONPATH=build/python /usr/bin/python3 docs/dry_air_branching.py
"""

import pathlib

import matplotlib

matplotlib.use("Agg")

import numpy as np  # noqa: E402

import torvelan  # noqa: E402
import torvelan.plot  # noqa: E402

table = torvelan.Calculator().table(en=np.logspace(0, 3, 121), tgas=300, pressure=101325,
                                    mixture={"N2": 0.79, "O2": 0.21})
ax = torvelan.plot.branching(table)
ax.set_title("Dry air, 300 K, 101325 Pa")
ax.figure.savefig(pathlib.Path(__file__).with_name("dry_air_branching.png"), dpi=100)
