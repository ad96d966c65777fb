"""A table cut into its E/N sweeps: the computed rows that share a mixture,
gas temperature and pressure (every point column but E/N), in increasing
E/N; with the texts that name them in legends and titles."""

from collections import namedtuple

import numpy as np

# A sweep: `point` maps each point column but EN_Td to the sweep's value,
# `rows` holds its computed rows (indices into the table) in increasing E/N.
Sweep = namedtuple("Sweep", "point rows")


def point_columns(table):
    """The columns of the table before `status` but EN_Td: Tgas_K, P_Pa (not
    in a swarm table) and the mole fractions."""
    columns = list(table)
    if "status" not in columns or "EN_Td" not in columns:
        raise ValueError("not a table of the torvelan command: it needs the columns EN_Td and status")
    return [c for c in columns[:columns.index("status")] if c != "EN_Td"]


def _computed(table):
    return np.array([s == "ok" for s in table["status"]], dtype=bool)


def _same(column, value):
    # Fractions after renormalisation differ from the given ones in the last bits.
    return np.isclose(column, value, rtol=1e-9, atol=1e-12)


def _criteria(text):
    """COLUMN=VALUE,... as (column, value, item) triples."""
    found = []
    for item in (part.strip() for part in text.split(",")):
        column, sign, value = item.partition("=")
        if not sign or not column.strip() or not value.strip():
            raise ValueError(f"select: {item!r} is not COLUMN=VALUE (such as x_NH3=0.05 or Tgas_K=300)")
        try:
            number = float(value)
        except ValueError:
            raise ValueError(f"select: {value.strip()!r} in {item!r} is not a number") from None
        found.append((column.strip(), number, item))
    return found


def _values_text(values, most=8):
    shown = ", ".join(f"{v:g}" for v in values[:most])
    return shown + (f", ... ({len(values)} values)" if len(values) > most else "")


def selected_rows(table, criteria):
    """The indices of the rows whose columns hold the given values. `criteria`
    is a text "x_NH3=0.05,Tgas_K=300" or a mapping {"x_NH3": 0.05,
    "Tgas_K": 300}; a value matches to 1e-9 relative. Raises ValueError
    naming a column the table lacks or a value no row holds, with the values
    it does hold."""
    if isinstance(criteria, str):
        criteria = _criteria(criteria)
    else:
        criteria = [(column, float(value), f"{column}={value}") for column, value in dict(criteria).items()]
    known = ["EN_Td"] + point_columns(table)
    chosen = np.ones(len(table["status"]), dtype=bool)
    for column, value, item in criteria:
        if column not in known:
            raise ValueError(f"select: the table has no point column {column!r}; it has {', '.join(known)}")
        values = np.asarray(table[column], dtype=float)
        matching = _same(values, value)
        if not np.any(matching & chosen):
            held = np.unique(values[chosen])
            raise ValueError(f"select: no row has {item}; {column} takes {_values_text(held)} there")
        chosen &= matching
    return np.flatnonzero(chosen)


def take(table, rows):
    """The given rows of a table, as a table of the same columns."""
    return {name: [column[k] for k in rows] if name == "status" else np.asarray(column)[rows]
            for name, column in table.items()}


def sweeps(table, rows=None):
    """The sweeps of the table (of the given rows of it, indices in the
    table), in the order of their first row. Sweeps without a computed row
    are left out; ValueError when none is left."""
    columns = point_columns(table)
    left = _computed(table)
    if rows is not None:
        left &= np.isin(np.arange(left.size), rows)
    if not np.any(left):
        raise ValueError("the table has no computed rows" if rows is None else "no row chosen was computed")
    keys = np.column_stack([np.asarray(table[c], dtype=float) for c in columns]) if columns else None
    en = np.asarray(table["EN_Td"], dtype=float)
    found = []
    while np.any(left):
        first = np.flatnonzero(left)[0]
        members = left.copy()
        if keys is not None:
            members &= np.all(_same(keys, keys[first]), axis=1)
        chosen = np.flatnonzero(members)
        found.append(Sweep({c: float(keys[first, k]) for k, c in enumerate(columns)},
                           chosen[np.argsort(en[chosen], kind="stable")]))
        left &= ~members
    return found


def _species(column):
    return column[2:]


def mixture_text(point):
    """"N2 0.79, O2 0.21": the fractions that are not 0."""
    parts = [f"{_species(c)} {v:.4g}" for c, v in point.items() if c.startswith("x_") and v != 0]
    return ", ".join(parts) if parts else "no gas"


def _quantity_texts(point):
    """The texts of the mixture, Tgas and pressure of a sweep, by what they name."""
    texts = {"mixture": mixture_text(point)}
    if "Tgas_K" in point:
        texts["Tgas"] = f"Tgas {point['Tgas_K']:g} K"
    if "P_Pa" in point:
        texts["pressure"] = f"P {point['P_Pa']:g} Pa"
    return texts


def names(found):
    """The title that all the sweeps share and a label for each that names
    what sets it apart: ("N2 0.79, O2 0.21; P 101325 Pa", ["Tgas 300 K",
    "Tgas 600 K"])."""
    texts = [_quantity_texts(s.point) for s in found]
    shared = [q for q in texts[0] if all(t.get(q) == texts[0][q] for t in texts)]
    title = "; ".join(texts[0][q] for q in shared)
    labels = ["; ".join(v for q, v in t.items() if q not in shared) for t in texts]
    return title, labels


def only_sweep(table, select_hint):
    """The one sweep of a table, or ValueError naming the sweeps it holds and
    how to choose one."""
    found = sweeps(table)
    if len(found) > 1:
        _, labels = names(found)
        listed = "; ".join(f"({label})" for label in labels[:4]) + ("; ..." if len(labels) > 4 else "")
        raise ValueError(f"the table holds {len(found)} E/N sweeps {listed}: {select_hint}")
    return found[0]
