"""Energy balance of electrical discharges in N2/O2/NH3/H2/H2O mixtures.

    import torvelan
    calc = torvelan.Calculator()
    r = calc.compute(en=100, tgas=300, pressure=101325, mixture={"N2": 0.79, "O2": 0.21})
    t = calc.table(en=numpy.logspace(0, 3, 60), mixture={"N2": 0.79, "O2": 0.21})

torvelan.plot draws tables and EEDFs; torvelan.distributed computes tables
on a Dask cluster.
"""

from . import _arguments
from ._torvelan import CHANNELS, SPECIES, Error, Result
from ._arguments import POINT_COLUMNS
from .calculator import Calculator
from .table_csv import read_table, write_table
from .tables import RepairWarning, to_frame


def points(en, tgas=None, pressure=None, *, mixture):
    """The points of a table as an (n, 8) array, in table order (E/N
    fastest, then Tgas, pressure, mixture), for Calculator.table(points=...)."""
    return _arguments.points(en, tgas, pressure, mixture, None)


__all__ = ["CHANNELS", "POINT_COLUMNS", "SPECIES", "Calculator", "Error", "RepairWarning", "Result", "points",
           "read_table", "to_frame", "write_table"]
