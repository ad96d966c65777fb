"""Rate coefficients of a sweep against E/N: the columns k(SIGNATURE) of a
table written with the rates."""

import re

import numpy as np

from ._lines import DECADES_SHOWN, above, column, en_axis, palette

# Lines per panel that stay apart by colour.
MOST_RATES = 10


def rate_columns(table, processes=None):
    """The rate columns of a table; with `processes`, a list of texts, those
    whose signature holds one of them, in that order. ValueError when the
    table has none or a text picks none."""
    columns = [c for c in table if re.fullmatch(r"k\(.*\)", c)]
    if not columns:
        raise ValueError("the table has no rate columns k(...): write it with --columns rates (table(rates=True))")
    if processes is None:
        return columns
    chosen = []
    for text in processes:
        matching = [c for c in columns if text in c[2:-1]]
        if not matching:
            raise ValueError(f"no rate column's process holds {text!r}; the table has {', '.join(columns[:4])}"
                             + (", ..." if len(columns) > 4 else ""))
        chosen += [c for c in matching if c not in chosen]
    return chosen


def _present(table, rows, name):
    """Whether the target of a rate column is a gas of the rows: a table has
    the rates of every species of the file, also of those at 0."""
    fractions = "x_" + re.match(r"k\(([^\s(]+)", name)[1]
    return fractions not in table or np.nanmax(column(table, fractions, rows), initial=0) > 0


def chosen_rates(table, rows, processes):
    """The rate columns asked for; else the MOST_RATES with the largest peak
    over the rows among the gases the rows hold, in table order."""
    columns = rate_columns(table, processes)
    if processes is not None:
        return columns
    columns = [c for c in columns if _present(table, rows, c)] or columns
    if len(columns) > MOST_RATES:
        peaks = [np.nanmax(column(table, c, rows), initial=0) for c in columns]
        columns = [columns[k] for k in sorted(np.argsort(peaks)[::-1][:MOST_RATES])]
    return columns


def draw_rates(ax, table, rows, columns):
    """The columns against E/N on log axes, ten decades deep; returns
    {rank: handle} in column order."""
    en = column(table, "EN_Td", rows)
    values = [column(table, c, rows) for c in columns]
    top = max((np.nanmax(v, initial=0) for v in values), default=0)
    marker = "." if en.size < 3 else None
    entries = {k: ax.plot(en, above(v, top * DECADES_SHOWN), color=colour, label=c[2:-1], marker=marker)[0]
               for k, (c, v, colour) in enumerate(zip(columns, values, palette(len(columns))))}
    en_axis(ax, en)
    if top > 0:
        ax.set_yscale("log")
    ax.set_ylabel("rate coefficient (m$^3$/s)")
    return entries
