"""Swarm parameters against E/N, one panel each, one line per sweep."""

import numpy as np

from . import _panels, _sweeps
from ._lines import DECADES_SHOWN, above, column, readable

# The panels: axis label and (column, legend text) of each line set. α/N
# and η/N share one, to show where attachment gives way to ionisation.
SWARM_PANELS = (
    ("mean energy (eV)", (("mean_energy_eV", None),)),
    (r"$\mu N$ (1/(V m s))", (("mobility_N", None),)),
    (r"$D N$ (1/(m s))", (("diffusion_N", None),)),
    (r"$\alpha/N$, $\eta/N$ (m$^2$)", (("townsend_alpha_N", r"$\alpha/N$"), ("attachment_eta_N", r"$\eta/N$"))),
    ("drift velocity w (m/s)", (("drift_velocity_m_s", None),)),
    (r"$D/\mu$ (eV)", (("characteristic_energy_eV", None),)),
)

STYLES = ("-", "--")

# Colours of the columns of a panel with one sweep.
ONE_SWEEP_COLOURS = ("C0", "C3")


def _panel(ax, table, found, labels, columns):
    """One panel: a colour per sweep (per column for one sweep), a line
    style per column."""
    top = max(np.nanmax(column(table, c, s.rows), initial=0) for c, _ in columns for s in found)
    # α/N and η/N fall by many decades below their thresholds.
    floor = top * DECADES_SHOWN if len(columns) > 1 else 0.0
    several = len(found) > 1
    # Earlier sweeps drawn wider, so that one that another covers (sweeps
    # that differ only in Tgas can agree closely) still shows at its edges.
    widths = np.linspace(2.6, 1.2, len(found)) if several else [1.5]
    for j, (name, _) in enumerate(columns):
        for k, (sweep, label) in enumerate(zip(found, labels)):
            values = column(table, name, sweep.rows)
            ax.plot(column(table, "EN_Td", sweep.rows), above(values, floor) if top > 0 else values,
                    color=f"C{k}" if several else ONE_SWEEP_COLOURS[j], linestyle=STYLES[j], linewidth=widths[k],
                    marker="." if sweep.rows.size < 30 else None, label=label)
    ax.set_xscale("log")
    ax.set_xlabel("E/N (Td)")
    if top > 0:
        ax.set_yscale("log")
    if len(columns) > 1:
        from matplotlib.lines import Line2D
        keys = [Line2D([], [], color="0.3" if several else ONE_SWEEP_COLOURS[j], linestyle=STYLES[j])
                for j in range(len(columns))]
        ax.legend(keys, [text for _, text in columns], frameon=False)


def swarm_figure(table, found, title, fig=None):
    """The panels whose columns the table has, the sweeps `found` of it as
    lines, named in a legend beside them when there are several."""
    panels = [(label, columns) for label, columns in SWARM_PANELS if all(c in table for c, _ in columns)]
    shared, labels = _sweeps.names(found)
    several = len(found) > 1
    fig, axes, legend_axes = _panels.grid(len(panels), legend=several, fig=fig, sharex=True)
    for ax, (label, columns) in zip(axes, panels):
        _panel(ax, table, found, labels, columns)
        ax.set_ylabel(label)
    if several:
        _panels.shared_legend(legend_axes, axes[0].get_lines()[:len(found)], labels)
    _panels.outer_labels(axes, y=False)
    fig.suptitle(f"{title}: {shared}" if shared else title)
    readable(*axes)
    return fig
