"""The calculator: cross sections loaded once, then points and tables."""

import os

from . import _arguments, _torvelan
from .tables import assemble


class Calculator:
    """Energy-branching coefficients, swarm parameters, rate coefficients
    and EEDFs from one cross-section set.

    Calculator() uses the shipped cross sections; Calculator(cs="file") any
    file in the same format (torvelan.Error when it cannot be used). One
    calculator may be used from many threads at once.
    """

    def __init__(self, cs=None):
        self._core = _torvelan.Calculator(None if cs is None else os.fspath(cs))

    def __repr__(self):
        return f"torvelan.Calculator(cs={self.cross_section_file!r})"

    @property
    def cross_section_file(self):
        """The file the cross sections were read from."""
        return self._core.cross_section_file

    @property
    def rate_signatures(self):
        """The processes of Result.rates and of the k(...) table columns, in file order."""
        return self._core.rate_signatures()

    def columns(self, rates=False):
        """The column names of a table, with units."""
        return self._core.columns(bool(rates))

    def compute(self, en, tgas=_arguments.DEFAULT_TGAS, pressure=_arguments.DEFAULT_PRESSURE, *, mixture):
        """One operating point: E/N in Td, Tgas in K, pressure in Pa, mole
        fractions by species (missing species are 0). Returns a Result; a
        point that cannot be computed raises torvelan.Error with the
        message main_script prints."""
        x = _arguments.fractions(mixture)
        return self._core.compute(_arguments.number("en", en), _arguments.number("tgas", tgas),
                                  _arguments.number("pressure", pressure), x)

    def table(self, en=None, tgas=None, pressure=None, mixture=None, *, points=None, threads=None, rates=False):
        """Many points on C++ threads (threads=None: one per core).

        The points are the product of en, tgas (default 300 K), pressure
        (default 101325 Pa) and mixture (one mapping or a list of them), E/N
        varying fastest, then Tgas, pressure, mixture; or points=, an array
        of shape (n, 8) with columns EN_Td, Tgas_K, P_Pa, x_N2 ... x_H2O (or
        a table with those columns). Returns a dict of NumPy arrays keyed by
        the column names of the `torvelan table` command, rows in point
        order; "status" is a list of "ok" or the failure of the point, whose
        value columns are then NaN. A point is never raised for; a repaired
        one gives a RepairWarning. rates=True adds the k(...) columns.
        """
        grid = _arguments.points(en, tgas, pressure, mixture, points)
        parts = self.rows(grid, threads=_arguments.threads(threads), rates=rates)
        return assemble(self.columns(rates), *parts, grid)

    def rows(self, points, threads, rates):
        """The parts of a table of an (n, 8) point array, for torvelan.tables.assemble."""
        return self._core.table_rows(points, threads, bool(rates))
