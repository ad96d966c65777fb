"""Checks and shapes the arguments of compute and table: clear messages for
what cannot be used, before any work starts."""

import numbers
import operator
from collections.abc import Mapping

import numpy as np

from ._torvelan import SPECIES, point_grid

POINT_COLUMNS = ("EN_Td", "Tgas_K", "P_Pa") + tuple("x_" + s for s in SPECIES)

# The axes of a table left out: the defaults of the command.
DEFAULT_TGAS = 300.0
DEFAULT_PRESSURE = 101325.0


def number(name, value):
    """One real number."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a number, not {value!r}")
    return float(value)


def axis(name, value):
    """A number or a sequence of numbers, as a non-empty 1-D float array."""
    if isinstance(value, (str, bytes, Mapping)):
        raise TypeError(f"{name} must be a number or a sequence of numbers, not {value!r}")
    try:
        values = np.asarray(value, dtype=float)
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a number or a sequence of numbers, not {value!r}") from None
    if values.ndim > 1:
        raise ValueError(f"{name} must be a number or a 1-D sequence, not an array of shape {values.shape}")
    values = values.reshape(-1)
    if values.size == 0:
        raise ValueError(f"{name} is empty")
    return values


def fractions(mixture):
    """A mapping of species to mole fractions as the five fractions in
    species order; missing species are 0."""
    if not isinstance(mixture, Mapping):
        raise TypeError(f"a mixture must be a mapping of species to mole fractions, such as "
                        f"{{'N2': 0.79, 'O2': 0.21}}, not {mixture!r}")
    unknown = [name for name in mixture if name not in SPECIES]
    if unknown:
        raise ValueError(f"unknown species {unknown[0]!r} in the mixture; the model knows {', '.join(SPECIES)}")
    return tuple(number(f"the mole fraction of {s}", mixture[s]) if s in mixture else 0.0 for s in SPECIES)


def mixtures(mixture):
    """One mapping or a sequence of mappings, as an (m, 5) array."""
    if isinstance(mixture, Mapping):
        return np.array([fractions(mixture)])
    if isinstance(mixture, (str, bytes)) or not hasattr(mixture, "__iter__"):
        raise TypeError(f"mixture must be a mapping of species to mole fractions or a list of them, not {mixture!r}")
    rows = [fractions(m) for m in mixture]
    if not rows:
        raise ValueError("mixture is an empty list")
    return np.array(rows)


def points(en, tgas, pressure, mixture, given):
    """The points of a table as an (n, 8) array: `given` (an array of shape
    (n, 8), or a table or mapping with the point columns) or the product of
    the axes, E/N fastest, then Tgas, pressure, mixture."""
    if given is None:
        if en is None or mixture is None:
            raise TypeError("a table needs en= and mixture=, or points=")
        return point_grid(axis("en", en), axis("tgas", DEFAULT_TGAS if tgas is None else tgas),
                          axis("pressure", DEFAULT_PRESSURE if pressure is None else pressure), mixtures(mixture))
    if any(a is not None for a in (en, tgas, pressure, mixture)):
        raise TypeError("give either points= or the axes en=, tgas=, pressure=, mixture=, not both")
    if hasattr(given, "keys"):
        missing = [c for c in POINT_COLUMNS if c not in given.keys()]
        if missing:
            raise ValueError(f"points has no column {missing[0]!r}; it needs {', '.join(POINT_COLUMNS)}")
        given = np.column_stack([np.asarray(given[c], dtype=float) for c in POINT_COLUMNS])
    try:
        array = np.asarray(given, dtype=float)
    except (TypeError, ValueError):
        raise TypeError(f"points must be an array of numbers of shape (n, 8), not {given!r}") from None
    if array.ndim != 2 or array.shape[1] != len(POINT_COLUMNS):
        raise ValueError(f"points must have shape (n, 8), columns {', '.join(POINT_COLUMNS)}; "
                         f"got an array of shape {array.shape}")
    return np.ascontiguousarray(array)


def positive_count(name, value, accepted="a positive whole number"):
    """A positive whole number."""
    try:
        count = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be {accepted}, not {value!r}") from None
    if isinstance(value, bool) or count < 1:
        raise ValueError(f"{name} must be {accepted}, not {value!r}")
    return count


def threads(value):
    """None (one per core) or a positive whole number, as the library's count (0: one per core)."""
    if value is None:
        return 0
    return positive_count("threads", value, "a positive whole number or None (one per core)")
