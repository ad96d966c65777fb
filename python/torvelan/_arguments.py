"""Checks and shapes the arguments of compute and table: clear messages for
what cannot be used, before any work starts."""

import numbers
import operator
from collections.abc import Mapping

import numpy as np

from ._torvelan import POINT_COLUMNS, POINT_DEFAULTS, SPECIES, point_grid

# The axes of a table left out: the defaults of the library, as the command takes them.
DEFAULT_TGAS = POINT_DEFAULTS["Tgas_K"]
DEFAULT_PRESSURE = POINT_DEFAULTS["P_Pa"]

# The most threads a table may ask for, as for the command's -j.
MAX_THREADS = 4096


def number(name, value):
    """One real number."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a number, not {value!r}")
    return float(value)


def real_array(name, value, accepted):
    """`value` as a float array, refusing what compute refuses for a number:
    text, bytes, booleans, complex numbers, None. NumPy would turn "100" and
    True into numbers and only warn when it drops an imaginary part."""
    if isinstance(value, (str, bytes, Mapping)):
        raise TypeError(f"{name} must be {accepted}, not {value!r}")
    try:
        array = np.asarray(value)
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be {accepted}, not {value!r}") from None
    if array.dtype.kind in "iuf":
        return array.astype(float)
    if array.dtype.kind == "O":
        for item in array.reshape(-1):
            if isinstance(item, bool) or not isinstance(item, numbers.Real):
                raise TypeError(f"{name} must be {accepted}; it holds {item!r}")
        return array.astype(float)
    if array.ndim == 0 or array.size == 0:
        raise TypeError(f"{name} must be {accepted}, not {value!r}")
    raise TypeError(f"{name} must be {accepted}; it holds {array.reshape(-1)[0].item()!r}")


def axis(name, value):
    """A number or a sequence of numbers, as a non-empty 1-D float array."""
    values = real_array(name, value, "a number or a sequence of numbers")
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


def points(en, tgas, pressure, mixture, given, en_name="en"):
    """The points of a table as an (n, 8) array: `given` (an array of shape
    (n, 8), or a table or mapping with the point columns) or the product of
    the axes, E/N (or what en_name says the first axis holds) fastest, then
    Tgas, pressure, mixture."""
    if given is None:
        if en is None or mixture is None:
            raise TypeError(f"a table needs {en_name}= and mixture=, or points=")
        return point_grid(axis(en_name, en), axis("tgas", DEFAULT_TGAS if tgas is None else tgas),
                          axis("pressure", DEFAULT_PRESSURE if pressure is None else pressure), mixtures(mixture))
    if any(a is not None for a in (en, tgas, pressure, mixture)):
        raise TypeError("give either points= or the axes en=, tgas=, pressure=, mixture=, not both")
    if hasattr(given, "keys"):
        missing = [c for c in POINT_COLUMNS if c not in given.keys()]
        if missing:
            raise ValueError(f"points has no column {missing[0]!r}; it needs {', '.join(POINT_COLUMNS)}")
        given = np.column_stack([real_array(f"points column {c}", given[c], "a column of numbers")
                                 for c in POINT_COLUMNS])
    array = real_array("points", given, "an array of numbers of shape (n, 8)")
    if array.ndim != 2 or array.shape[1] != len(POINT_COLUMNS):
        raise ValueError(f"points must have shape (n, 8), columns {', '.join(POINT_COLUMNS)}; "
                         f"got an array of shape {array.shape}")
    if array.shape[0] == 0:
        raise ValueError("points holds no point; a table needs at least one")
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
    """None (one per core) or a positive whole number up to MAX_THREADS, as
    the library's count (0: one per core)."""
    if value is None:
        return 0
    count = positive_count("threads", value, "a positive whole number or None (one per core)")
    if count > MAX_THREADS:
        raise ValueError(f"threads must be at most {MAX_THREADS}, not {value!r}")
    return count
