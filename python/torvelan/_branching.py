"""The fourteen energy-branching coefficients of a sweep against E/N."""

import re

import numpy as np

from ._lines import above, column, en_axis, palette
from ._torvelan import CHANNELS

CHANNEL_NAMES = [name for name, _, _ in CHANNELS]

# The smallest share the branching on a log axis shows: NO and N2O channels
# of air take 1e-4 to 1e-3 of the energy, which a linear stack hides.
LOG_FLOOR = 1e-6


def channel_label(name, reaction):
    """"O2 -> 2 O" as "O2 → 2O"; heating and vibration by name."""
    if not reaction:
        return {"alpha_heat": "gas heating", "alpha_vib": "vibration"}.get(name, name)
    label = re.sub(r"(?<![\w/])(\d+|1/2) (?=[A-Z])", lambda m: "½" if m[1] == "1/2" else m[1], reaction)
    return label.replace("->", "→")


def draw_branching(ax, table, rows, log):
    """The shares of the rows stacked, filling 0 to 1, or with `log` as lines
    on a log axis down to LOG_FLOOR. Returns {rank: handle} of the channels
    that take energy, ranked top of the stack first."""
    en = column(table, "EN_Td", rows)
    shares = np.array([column(table, name, rows) for name in CHANNEL_NAMES])
    labels = [channel_label(name, reaction) for name, reaction, _ in CHANNELS]
    colours = palette(len(CHANNELS))
    if log:
        marker = "." if en.size < 3 else None
        handles = [ax.plot(en, above(share), color=colour, label=label, marker=marker)[0]
                   for share, colour, label in zip(shares, colours, labels)]
        shown = [np.nanmax(share, initial=0) >= LOG_FLOOR for share in shares]
        ax.set_yscale("log")
        ax.set_ylim(LOG_FLOOR, 1.5)
    else:
        handles = ax.stackplot(en, shares, colors=colours, labels=labels)
        shown = [np.any(share > 0) for share in shares]
        ax.set_ylim(0, 1)
    en_axis(ax, en)
    ax.set_ylabel("share of the electron energy")
    return {-k: handle for k, (handle, seen) in enumerate(zip(handles, shown)) if seen}
