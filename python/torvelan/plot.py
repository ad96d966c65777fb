"""Pictures of tables and EEDFs with matplotlib (headless with the Agg
backend: MPLBACKEND=Agg or matplotlib.use("Agg") before the first plot).

A table holds several E/N sweeps when its rows differ in mixture, gas
temperature or pressure. branching, rates and eedf_files draw one sweep into
one axes; swarm draws one line per sweep; figure draws any table, one panel
per sweep; select picks rows by their values."""

import numpy as np

from . import _eedf_files, _panels, _sweeps
from ._branching import CHANNEL_NAMES, LOG_FLOOR, channel_label, draw_branching
from ._eedf_lines import colours_by_en, draw_eedf
from ._lines import en_text, legend_beside, new_axes, readable, sorted_legend
from ._rates import MOST_RATES, chosen_rates, draw_rates, rate_columns
from ._scan import MOST_BARS, draw_scan
from ._swarm import SWARM_PANELS, swarm_figure

__all__ = ["CHANNEL_NAMES", "KINDS", "LOG_FLOOR", "MOST_EEDFS", "MOST_RATES", "MOST_SWEEPS", "SWARM_PANELS",
           "branching", "channel_label", "eedf", "eedf_files", "figure", "rate_columns", "rates", "select",
           "swarm"]

# The kinds of figure, with the title each bears.
KINDS = {"branching": "Energy branching", "swarm": "Swarm parameters", "rates": "Rate coefficients",
         "eedf": "EEDFs"}

# EEDFs per panel, and sweeps per figure, that stay readable.
MOST_EEDFS = 8
MOST_SWEEPS = 12

_CHOOSE = ("choose one with select= (--select, such as \"x_NH3=0.05,Tgas_K=300\") or draw one panel each with "
           "torvelan.plot.figure")


def select(table, criteria):
    """The rows of a table whose point columns hold the given values, as a
    table: criteria "x_NH3=0.05,Tgas_K=300" or {"x_NH3": 0.05, "Tgas_K": 300},
    matched to 1e-9 relative. ValueError names a column the table lacks or a
    value no row holds."""
    return _sweeps.take(table, _sweeps.selected_rows(table, criteria))


def _one_sweep(table, ax, size):
    sweep = _sweeps.only_sweep(table, _CHOOSE)
    ax = ax or new_axes(size)
    ax.set_title(_sweeps.names([sweep])[0])
    return sweep, ax


def branching(table, ax=None, *, log=False):
    """The fourteen energy-branching coefficients of one E/N sweep against
    E/N: stacked, filling 0 to 1, or with log=True as lines on a log axis
    down to 1e-6. Returns the axes."""
    sweep, ax = _one_sweep(table, ax, (9, 5))
    if sweep.rows.size == 1:
        entries, _ = draw_scan(ax, table, [sweep], [f"{en_text(table['EN_Td'][sweep.rows[0]])} Td"], log)
    else:
        entries = draw_branching(ax, table, sweep.rows, log)
    legend_beside(ax, entries)
    readable(ax)
    return ax


def rates(table, ax=None, *, processes=None):
    """Rate coefficients of one E/N sweep against E/N on log axes: those whose
    signature holds one of the texts in `processes`, or the ten largest of
    the gases in the sweep. Returns the axes."""
    sweep, ax = _one_sweep(table, ax, (9, 5))
    legend_beside(ax, draw_rates(ax, table, sweep.rows, chosen_rates(table, sweep.rows, processes)))
    readable(ax)
    return ax


def eedf(results, ax=None):
    """The EEDFs of one Result or several on log axes, labelled by E/N.
    Returns the axes."""
    if hasattr(results, "eedf"):
        results = [results]
    curves = [(r.en, r.energy, r.eedf) for r in results]
    if not curves:
        raise ValueError("no results to plot")
    ax = ax or new_axes((7, 4.5))
    legend_beside(ax, draw_eedf(ax, curves, colours_by_en([curves])), title="E/N")
    readable(ax)
    return ax


def _eedf_curves(table, rows, directory):
    curves = _eedf_files.eedf_curves(table, rows, directory, MOST_EEDFS)
    if not curves:
        raise ValueError(f"{directory}: no EEDF file point_<row>.csv of a computed row of the table "
                         "(torvelan table --eedf DIR writes them beside the table)")
    return curves


def eedf_files(table, directory, ax=None):
    """The EEDFs that `torvelan table --eedf DIRECTORY` wrote, of one E/N
    sweep of the table written with them, on log axes, labelled by E/N: at
    most eight, spread over the sweep. Returns the axes."""
    sweep, ax = _one_sweep(table, ax, (7, 4.5))
    curves = _eedf_curves(table, sweep.rows, directory)
    legend_beside(ax, draw_eedf(ax, curves, colours_by_en([curves])), title="E/N")
    readable(ax)
    return ax


def swarm(table, fig=None):
    """Mean energy, μN, DN, α/N with η/N, drift velocity and D/μ against
    E/N, one panel each, one line per E/N sweep of the table (at most
    twelve) named by what sets it apart. Returns the figure."""
    found = _sweeps.sweeps(table)
    _require_few(found, "lines")
    return swarm_figure(table, found, KINDS["swarm"], fig)


def _require_few(found, what):
    if len(found) > MOST_SWEEPS:
        raise ValueError(f"the table holds {len(found)} E/N sweeps, {what} of one each; choose at most "
                         f"{MOST_SWEEPS} with select= (--select)")


def _check_options(kind, log, processes, eedf_dir):
    if kind not in KINDS:
        raise ValueError(f"kind must be one of {', '.join(KINDS)}, not {kind!r}")
    if log and kind != "branching":
        raise ValueError("log (--log) is for the branching; the other kinds have log axes already")
    if processes is not None and kind != "rates":
        raise ValueError("processes (--rate) picks the rate coefficients of kind rates")
    if (eedf_dir is not None) != (kind == "eedf"):
        raise ValueError("kind eedf needs eedf_dir (--eedf DIR), the directory given to torvelan table --eedf; "
                         "the other kinds take none")


def figure(table, kind="branching", *, select=None, log=False, processes=None, eedf_dir=None):
    """Any table of the command as a figure, one panel per E/N sweep: kind
    "branching" (log=True: as lines on a log axis), "rates" (processes:
    texts that pick rate columns, else the ten largest) or "eedf" (eedf_dir:
    the directory of `torvelan table --eedf`); or "swarm", one line per
    sweep. `select` picks rows as select() does. A table whose sweeps hold
    one point each (a scan of mixtures at one E/N) has its branching drawn
    as a bar per point in one panel. The title names what the
    sweeps share, each panel what sets it apart. Returns the figure."""
    _check_options(kind, log, processes, eedf_dir)
    found = _sweeps.sweeps(table, None if select is None else _sweeps.selected_rows(table, select))
    if kind == "swarm":
        _require_few(found, "lines")
        return swarm_figure(table, found, KINDS[kind])
    if kind == "branching" and all(s.rows.size == 1 for s in found):
        return _scan_figure(table, found, log)
    _require_few(found, "panels")
    if kind == "branching":
        def draw(ax, sweep):
            return draw_branching(ax, table, sweep.rows, log)
    elif kind == "rates":
        columns = chosen_rates(table, np.concatenate([s.rows for s in found]), processes)

        def draw(ax, sweep):
            return draw_rates(ax, table, sweep.rows, columns)
    else:
        curves = {id(s): _eedf_curves(table, s.rows, eedf_dir) for s in found}
        colours = colours_by_en(curves.values())

        def draw(ax, sweep):
            return draw_eedf(ax, curves[id(sweep)], colours)
    return _panel_figure(found, draw, KINDS[kind], legend_title="E/N" if kind == "eedf" else None,
                         share=kind != "eedf")


def _scan_figure(table, found, log):
    """The branching of sweeps of one point each, a bar (or a column of
    markers) per sweep in one panel."""
    if len(found) > MOST_BARS:
        raise ValueError(f"the table holds {len(found)} points of different mixture, Tgas or pressure; a picture "
                         f"draws at most {MOST_BARS}: choose some with select= (--select)")
    shared, labels = _sweeps.names(found)
    fig, (ax,), legend_axes = _panels.grid(1, legend=True, panel_size=(max(6.5, 0.7 * len(found)), 4.5))
    entries, en_title = draw_scan(ax, table, found, labels, log)
    _panels.shared_legend(legend_axes, *sorted_legend(entries))
    fig.suptitle(f"{KINDS['branching']}: " + "; ".join(t for t in (shared, en_title) if t))
    readable(ax)
    return fig


def _panel_figure(found, draw, title, legend_title, share):
    """A panel per sweep drawn by draw(ax, sweep), which returns its legend
    entries {rank: handle}; one legend beside them all."""
    shared, labels = _sweeps.names(found)
    size = (6.5, 4.5) if len(found) == 1 else (4.2, 3.2)
    fig, axes, legend_axes = _panels.grid(len(found), legend=True, panel_size=size, sharex=share, sharey=share)
    entries = {}
    for ax, sweep, label in zip(axes, found, labels):
        entries.update(draw(ax, sweep))
        ax.set_title(label)
    _panels.shared_legend(legend_axes, *sorted_legend(entries), title=legend_title)
    _panels.outer_labels(axes, y=share)
    fig.suptitle(f"{title}: {shared}" if shared else title)
    readable(*axes)
    return fig

