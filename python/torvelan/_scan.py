"""The branching of a table whose sweeps hold one point each (a scan of
mixtures, temperatures or pressures at one E/N, as a points file gives it):
one stacked bar per point, side by side, since a stack over one E/N would
have no width."""

import numpy as np

from ._branching import CHANNEL_NAMES, LOG_FLOOR, channel_label
from ._lines import column, en_text, palette
from ._torvelan import CHANNELS

# Bars in one panel that keep their labels readable.
MOST_BARS = 40


def draw_scan(ax, table, found, labels, log):
    """A bar per sweep, the shares stacked from 0 to 1, or with `log` a
    marker per channel and sweep on a log axis. Returns {rank: handle} as
    draw_branching does."""
    rows = np.array([s.rows[0] for s in found])
    shares = np.array([column(table, name, rows) for name in CHANNEL_NAMES])
    names = [channel_label(name, reaction) for name, reaction, _ in CHANNELS]
    colours = palette(len(CHANNELS))
    places = np.arange(len(found))
    en = column(table, "EN_Td", rows)
    entries = {}
    if log:
        for k, (share, colour, name) in enumerate(zip(shares, colours, names)):
            if np.nanmax(share, initial=0) >= LOG_FLOOR:
                entries[-k] = ax.plot(places, np.where(share > 0, share, np.nan), color=colour, label=name,
                                      marker="o", linestyle=":")[0]
        ax.set_yscale("log")
        ax.set_ylim(LOG_FLOOR, 1.5)
    else:
        bottom = np.zeros(len(found))
        for k, (share, colour, name) in enumerate(zip(shares, colours, names)):
            bars = ax.bar(places, share, bottom=bottom, color=colour, label=name, width=0.7)
            bottom += share
            if np.any(share > 0):
                entries[-k] = bars
        ax.set_ylim(0, 1)
    ax.set_xlim(-0.5, len(found) - 0.5)
    same_en = np.all(en == en[0])
    ticks = labels if same_en else [f"{label}\n{en_text(e)} Td" for label, e in zip(labels, en)]
    ax.set_xticks(places, ticks, rotation=30 if len(found) > 4 else 0, ha="right" if len(found) > 4 else "center")
    ax.set_ylabel("share of the electron energy")
    return entries, (f"E/N {en_text(en[0])} Td" if same_en else "")
