"""EEDFs on log axes, labelled by E/N."""

import numpy as np

from ._lines import DECADES_SHOWN, en_text

# The lowest energy drawn: the gas's own thermal energy at room temperature
# is 26 meV, so from 1 meV cold and hot EEDFs both show their shape.
LOWEST_ENERGY = 1e-3


def draw_eedf(ax, curves, colours):
    """EEDFs given as (E/N, energy, eedf), each in colours[E/N], down to ten
    decades below the highest peak (the tails further down carry no energy
    worth seeing). Returns {E/N: handle}."""
    floor = max(float(np.max(f)) for _, _, f in curves) * DECADES_SHOWN
    top_energy = 0.0
    entries = {}
    for en, energy, f in curves:
        seen = (f > floor) & (energy > 0)
        entries[en] = ax.plot(energy[seen], f[seen], color=colours[en], label=f"{en_text(en)} Td")[0]
        if np.any(seen):
            top_energy = max(top_energy, float(energy[seen][-1]))
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_ylim(bottom=floor)
    if top_energy > LOWEST_ENERGY:
        ax.set_xlim(LOWEST_ENERGY, top_energy)
    ax.set_xlabel("electron energy (eV)")
    ax.set_ylabel(r"EEDF (eV$^{-3/2}$)")
    return entries


def colours_by_en(curve_sets):
    """One colour per E/N over all the sets of curves, dark to light with
    increasing E/N, so that panels share a legend."""
    import matplotlib
    values = sorted({en for curves in curve_sets for en, _, _ in curves})
    shades = np.linspace(0, 0.9, len(values)) if len(values) > 1 else [0.0]
    return {en: matplotlib.colormaps["viridis"](shade) for en, shade in zip(values, shades)}
