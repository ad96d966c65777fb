"""A figure of panels in a grid, with a column of its own for a legend that
the panels share, so that every panel keeps the same width."""

import math


def columns_for(count):
    """Panels side by side: a square-ish grid, at most four wide."""
    return {1: 1, 2: 2, 3: 3, 4: 2}.get(count, 3 if count <= 9 else 4)


def grid(count, *, legend=False, panel_size=(4.2, 3.2), legend_width=3.0, fig=None, **shared):
    """A figure (new unless given) with `count` panels, filled row by row, and
    an axes for a shared legend in a column at the right when `legend`.
    Returns the figure, the panels and the legend's axes (or None). `shared`
    goes to every panel after the first: sharex=True, sharey=True."""
    columns = columns_for(count)
    rows = math.ceil(count / columns)
    width = panel_size[0] * columns + (legend_width if legend else 0)
    if fig is None:
        import matplotlib.pyplot as plt
        fig = plt.figure(figsize=(width, panel_size[1] * rows + 0.6), layout="constrained")
    ratios = [panel_size[0]] * columns + ([legend_width] if legend else [])
    layout = fig.add_gridspec(rows, len(ratios), width_ratios=ratios)
    panels = []
    for k in range(count):
        share = {key: panels[0] for key, wanted in shared.items() if wanted and panels}
        panels.append(fig.add_subplot(layout[k // columns, k % columns], **share))
    legend_axes = None
    if legend:
        legend_axes = fig.add_subplot(layout[:, -1])
        legend_axes.axis("off")
    return fig, panels, legend_axes


def shared_legend(legend_axes, handles, labels, title=None):
    """The legend of all panels in its own column."""
    legend_axes.legend(handles, labels, loc="center left", frameon=False, title=title)


def outer_labels(panels, *, y=True):
    """The E/N label only under the panels above no other, and with `y` the
    y label only in the left column: panels that share an axis need its
    label once."""
    columns = columns_for(len(panels))
    for k, ax in enumerate(panels):
        if y and k % columns:
            ax.set_ylabel("")
        if k + columns < len(panels):
            ax.set_xlabel("")
