"""The EEDF files of the `torvelan table --eedf DIR` command: DIR/point_<row>.csv
(row counted from 1) with the header "energy_eV,eedf_eV^-3/2", one line per
cell centre; a failed point has none."""

import os

import numpy as np

from .table_csv import _read_bounded

HEADER = "energy_eV,eedf_eV^-3/2"

# Far more than any grid of the solver: 100000 cells of two numbers.
MAX_EEDF_BYTES = 8 * 1024 * 1024


def eedf_path(directory, row):
    """The file of the table's row `row` (counted from 0)."""
    return os.path.join(os.fspath(directory), f"point_{row + 1}.csv")


def read_eedf_file(path):
    """(energy, eedf) as float arrays: cell centres in eV and the EEDF in
    eV^-3/2. ValueError for a file that is not an EEDF file."""
    lines = _read_bounded(os.fspath(path), MAX_EEDF_BYTES).decode("utf-8").splitlines()
    if not lines or lines[0] != HEADER:
        raise ValueError(f"{path}: not an EEDF file of the torvelan command (header {HEADER})")
    energy, eedf = [], []
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split(",")
        try:
            if len(fields) != 2:
                raise ValueError
            energy.append(float(fields[0]))
            eedf.append(float(fields[1]))
        except ValueError:
            raise ValueError(f"{path}: line {number}: {line!r} is not two numbers") from None
    if not energy:
        raise ValueError(f"{path}: holds no EEDF")
    return np.array(energy), np.array(eedf)


def spread(rows, most):
    """At most `most` of the rows (in E/N order), evenly spread, the first
    and the last always."""
    if len(rows) <= most:
        return list(rows)
    picks = np.unique(np.round(np.linspace(0, len(rows) - 1, most)).astype(int))
    return [rows[k] for k in picks]


def eedf_curves(table, rows, directory, most):
    """(E/N, energy, eedf) of at most `most` of the rows that have a file,
    spread over the rows (in E/N order)."""
    having = [k for k in rows if os.path.exists(eedf_path(directory, k))]
    en = np.asarray(table["EN_Td"], dtype=float)
    return [(float(en[k]), *read_eedf_file(eedf_path(directory, k))) for k in spread(having, most)]
