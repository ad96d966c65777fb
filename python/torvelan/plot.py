"""Pictures of tables and EEDFs with matplotlib (headless with the Agg
backend: MPLBACKEND=Agg or matplotlib.use("Agg") before the first plot)."""

import re

import numpy as np

from ._torvelan import CHANNELS

CHANNEL_NAMES = [name for name, _, _ in CHANNELS]

SWARM_PANELS = (
    ("mean_energy_eV", "mean energy (eV)", "linear"),
    ("mobility_N", r"$\mu N$ (1/(V m s))", "log"),
    ("diffusion_N", r"$D N$ (1/(m s))", "log"),
    ("townsend_alpha_N", r"$\alpha/N$ (m$^2$)", "log"),
    ("attachment_eta_N", r"$\eta/N$ (m$^2$)", "log"),
)


def channel_label(name, reaction):
    """"O2 -> 2 O" as "O2 → 2O"; heating and vibration by name."""
    if not reaction:
        return {"alpha_heat": "gas heating", "alpha_vib": "vibration"}.get(name, name)
    label = re.sub(r"(?<![\w/])(\d+|1/2) (?=[A-Z])", lambda m: "½" if m[1] == "1/2" else m[1], reaction)
    return label.replace("->", "→")


def sweep(table):
    """The rows of an E/N sweep that were computed, in increasing E/N: the
    E/N array and the row indices. A table with several rows at one E/N
    (several mixtures, temperatures or pressures) is not one sweep."""
    ok = np.array([s == "ok" for s in table["status"]], dtype=bool)
    en = np.asarray(table["EN_Td"], dtype=float)[ok]
    if en.size == 0:
        raise ValueError("the table has no computed rows")
    rows = np.flatnonzero(ok)[np.argsort(en, kind="stable")]
    en = np.asarray(table["EN_Td"], dtype=float)[rows]
    repeated = en[1:][en[1:] == en[:-1]]
    if repeated.size:
        raise ValueError(f"the table has several points at {repeated[0]!r} Td: plot one E/N sweep "
                         "(one mixture, temperature and pressure) at a time")
    return en, rows


def branching(table, ax=None):
    """The fourteen energy-branching coefficients of an E/N sweep stacked
    against E/N on a log axis; the bands fill 0 to 1. Returns the axes."""
    en, rows = sweep(table)
    shares = np.array([np.asarray(table[name], dtype=float)[rows] for name in CHANNEL_NAMES])
    if ax is None:
        import matplotlib.pyplot as plt
        _, ax = plt.subplots(figsize=(9, 5), layout="constrained")
    import matplotlib
    # The ten strong colours first, so that neighbouring bands differ.
    palette = matplotlib.colormaps["tab20"].colors
    colours = palette[0::2] + palette[1::2]
    labels = [channel_label(name, reaction) for name, reaction, _ in CHANNELS]
    bands = ax.stackplot(en, shares, colors=colours[:len(CHANNELS)], labels=labels)
    # Channels that take no energy anywhere in the sweep stay out of the legend.
    shown = [band for band, share in zip(bands, shares) if np.any(share > 0)]
    ax.legend(shown[::-1], [b.get_label() for b in shown[::-1]], loc="center left", bbox_to_anchor=(1.01, 0.5),
              frameon=False)
    ax.set_xscale("log")
    ax.set_xlim(en[0], en[-1])
    ax.set_ylim(0, 1)
    ax.set_xlabel("E/N (Td)")
    ax.set_ylabel("share of the electron energy")
    return ax


def eedf(results, ax=None):
    """The EEDFs of one Result or several on a log scale, labelled by E/N.
    Returns the axes."""
    if hasattr(results, "eedf"):
        results = [results]
    results = list(results)
    if not results:
        raise ValueError("no results to plot")
    if ax is None:
        import matplotlib.pyplot as plt
        _, ax = plt.subplots(figsize=(7, 4.5), layout="constrained")
    # Ten decades below the highest peak: the tails further down carry no energy worth seeing.
    floor = max(float(np.max(r.eedf)) for r in results) * 1e-10
    top_energy = 0.0
    for r in results:
        energy, f = r.energy, r.eedf
        seen = f > floor
        ax.plot(energy[seen], f[seen], label=f"{r.en:g} Td")
        if np.any(seen):
            top_energy = max(top_energy, float(energy[seen][-1]))
    ax.set_yscale("log")
    ax.set_ylim(bottom=floor)
    ax.set_xlim(0, top_energy or None)
    ax.set_xlabel("electron energy (eV)")
    ax.set_ylabel(r"EEDF (eV$^{-3/2}$)")
    ax.legend(title="E/N", frameon=False)
    return ax


def swarm(table, fig=None):
    """Mean energy, μN, DN, α/N and η/N of an E/N sweep, one panel each.
    Returns the figure."""
    en, rows = sweep(table)
    if fig is None:
        import matplotlib.pyplot as plt
        fig = plt.figure(figsize=(12, 6.5), layout="constrained")
    axes = fig.subplots(2, 3).ravel()
    for ax, (column, label, scale) in zip(axes, SWARM_PANELS):
        values = np.asarray(table[column], dtype=float)[rows]
        top = np.max(values, initial=0.0)
        if scale == "log" and top > 0:
            # Ten decades below the largest value: the far sub-threshold
            # tail of ionisation and attachment is of no practical weight.
            values = np.where(values > top * 1e-10, values, np.nan)
        else:
            scale = "linear"  # a gas without attachment, say
        ax.plot(en, values, marker=".")
        ax.set_xscale("log")
        ax.set_xlim(en[0], en[-1])
        ax.set_yscale(scale)
        ax.set_ylabel(label)
        ax.set_xlabel("E/N (Td)")
    axes[-1].set_visible(False)
    return fig
