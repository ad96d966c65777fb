"""Log axes that a reader can read off: labelled ticks at several places
whatever the span, from one tenth of a decade to tens of decades."""

import math

import numpy as np
from matplotlib.ticker import FixedLocator, FuncFormatter, LogLocator, MaxNLocator, NullFormatter

# The fewest labelled ticks an axis should show.
FEWEST_LABELS = 3


def number_label(value, _position=None):
    """Plain for 0.01 to 10000 ("0.5", "300"), else "2×10⁻²⁰" in mathtext."""
    if value <= 0 or not math.isfinite(value):
        return ""
    if 1e-2 <= value < 1e4:
        return f"{value:.4g}"
    exponent = math.floor(math.log10(value))
    mantissa = value / 10.0 ** exponent
    if mantissa > 9.9995:  # 9.99999e19 is 10²⁰
        mantissa, exponent = 1.0, exponent + 1
    if abs(mantissa - 1) < 5e-4:
        return rf"$10^{{{exponent}}}$"
    return rf"${mantissa:.3g}\times10^{{{exponent}}}$"


def _inside(ticks, low, high):
    ticks = np.asarray(ticks, dtype=float)
    return ticks[(ticks >= low * (1 - 1e-9)) & (ticks <= high * (1 + 1e-9))]


def _ticks_of(subs, low, high):
    decades = range(math.floor(math.log10(low)), math.ceil(math.log10(high)) + 1)
    return _inside([s * 10.0 ** d for d in decades for s in subs], low, high)


def readable_log(axis):
    """Ticks and labels for a log-scaled x or y axis of matplotlib, by the
    span of its view: decades alone (every second or third over many of
    them) when it spans three or more, else 1, 2, 5 or 1 to 9 times a
    decade, and for a span too short for those plain even steps, so that at
    least three ticks carry a label."""
    low, high = sorted(axis.get_view_interval())
    if not (low > 0 and math.isfinite(high) and high > low):
        return
    decades = math.log10(high / low)
    axis.set_major_formatter(FuncFormatter(number_label))
    if decades >= FEWEST_LABELS:
        axis.set_major_locator(LogLocator(base=10, numticks=8))
        axis.set_minor_locator(LogLocator(base=10, subs=np.arange(2, 10), numticks=100))
        axis.set_minor_formatter(NullFormatter())
        return
    for subs in ((1.0,), (1.0, 2.0, 5.0), (1.0, 2.0, 3.0, 5.0), np.arange(1.0, 10.0)):
        ticks = _ticks_of(subs, low, high)
        if ticks.size >= FEWEST_LABELS:
            break
    else:
        ticks = _inside(MaxNLocator(nbins=4, steps=[1, 2, 2.5, 5, 10]).tick_values(low, high), low, high)
    axis.set_major_locator(FixedLocator(ticks))
    axis.set_minor_locator(LogLocator(base=10, subs=np.arange(1, 10), numticks=100))
    axis.set_minor_formatter(NullFormatter())
