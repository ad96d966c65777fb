"""What every picture of a table shares: columns of chosen rows, the E/N
axis, colours, and log axes with readable ticks."""

import numpy as np

from ._ticks import readable_log

# Ten decades below the largest value: the far sub-threshold tails of
# ionisation, attachment and rate coefficients are of no practical weight.
DECADES_SHOWN = 1e-10


def column(table, name, rows):
    """A column's values at the given rows, as floats."""
    return np.asarray(table[name], dtype=float)[rows]


def above(values, floor=0.0):
    """The values above floor, NaN (not drawn) elsewhere: a log axis has no 0."""
    return np.where(values > floor, values, np.nan)


def en_axis(ax, en):
    """A log E/N axis over the sweep's range."""
    ax.set_xscale("log")
    if en[-1] > en[0]:
        ax.set_xlim(en[0], en[-1])
    ax.set_xlabel("E/N (Td)")


def en_text(en):
    """E/N to three digits, never in exponent form: 2.89, 143, 1000."""
    return np.format_float_positional(en, precision=3, unique=False, fractional=False, trim="-")


def palette(count):
    """`count` distinct colours (up to twenty), the ten strong ones first so
    that neighbours differ."""
    import matplotlib
    colours = matplotlib.colormaps["tab20"].colors
    return (colours[0::2] + colours[1::2])[:count]


def readable(*axes):
    """Readable ticks on every log axis of the given axes, once their limits are set."""
    for ax in axes:
        for axis, scale in ((ax.xaxis, ax.get_xscale()), (ax.yaxis, ax.get_yscale())):
            if scale == "log":
                readable_log(axis)


def sorted_legend(entries):
    """Handles and labels of {rank: handle}, by rank."""
    handles = [entries[rank] for rank in sorted(entries)]
    return handles, [h.get_label() for h in handles]


def new_axes(size):
    """One axes in a new figure of the given size (inches)."""
    import matplotlib.pyplot as plt
    return plt.subplots(figsize=size, layout="constrained")[1]


def legend_beside(ax, entries, title=None):
    """The legend of {rank: handle} to the right of the axes."""
    ax.legend(*sorted_legend(entries), title=title, loc="center left", bbox_to_anchor=(1.01, 0.5), frameon=False)
