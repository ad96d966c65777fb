"""Tables in files: the CSV (and JSON) of the `torvelan table` command."""

import csv
import io
import json
import math
import os
import stat

import numpy as np

# The largest table file read_table reads unless told otherwise, as for the
# points files of the command: a table read whole takes several times its
# size in memory.
MAX_TABLE_BYTES = 256 * 1024 * 1024


def _read_bounded(path, max_bytes):
    """The bytes of a regular file of at most max_bytes; a device such as
    /dev/zero or a pipe would never end, or never start."""
    descriptor = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    with os.fdopen(descriptor, "rb") as file:
        if not stat.S_ISREG(os.fstat(descriptor).st_mode):
            raise ValueError(f"{path}: not a regular file")
        data = file.read(max_bytes + 1)
    if len(data) > max_bytes:
        raise ValueError(f"{path}: larger than {max_bytes} bytes; read_table(path, max_bytes=...) reads larger files")
    return data


def _json_parts(path, text):
    document = json.loads(text)
    if not (isinstance(document, dict) and isinstance(document.get("columns"), list)
            and isinstance(document.get("rows"), list)
            and all(isinstance(name, str) for name in document["columns"])
            and all(isinstance(row, list) for row in document["rows"])):
        raise ValueError(f"{path}: not a table of the torvelan command (a JSON object with \"columns\" and \"rows\")")
    return document["columns"], document["rows"]


def _number(path, row, name, cell):
    if cell in ("", None):
        return math.nan
    if isinstance(cell, bool) or not isinstance(cell, (str, int, float)):
        raise ValueError(f"{path}: row {row}, column {name}: {cell!r} is not a number")
    try:
        return float(cell)
    except ValueError:
        raise ValueError(f"{path}: row {row}, column {name}: {cell!r} is not a number") from None


def read_table(path, max_bytes=MAX_TABLE_BYTES):
    """A table file of the `torvelan table` command (CSV, or JSON by the
    .json extension) as the dict Calculator.table returns: empty values and
    nulls read as NaN. A file that is not a regular file, or is larger than
    max_bytes (256 MiB), raises ValueError, as does one that is not a table."""
    path = os.fspath(path)
    text = _read_bounded(path, max_bytes).decode("utf-8")
    if path.endswith(".json"):
        columns, rows = _json_parts(path, text)
    else:
        reader = csv.reader(io.StringIO(text, newline=""))
        columns = next(reader, None)
        if not columns:
            raise ValueError(f"{path}: no header line")
        rows = [row for row in reader if row]
    for number, row in enumerate(rows, start=2):
        if len(row) != len(columns):
            raise ValueError(f"{path}: row {number} has {len(row)} fields, the header {len(columns)}")
    table = {}
    for k, name in enumerate(columns):
        cells = [row[k] for row in rows]
        if name == "status":
            table[name] = [str(c) for c in cells]
        else:
            table[name] = np.array([_number(path, r, name, c) for r, c in enumerate(cells, start=2)], dtype=float)
    return table


def write_table(table, path):
    """A table as CSV, numbers in the shortest form that reads back as the
    same double, failed values empty."""
    columns = list(table)
    count = len(table[columns[0]]) if columns else 0
    with open(os.fspath(path), "w", newline="", encoding="utf-8") as file:
        writer = csv.writer(file, lineterminator="\n")
        writer.writerow(columns)
        for i in range(count):
            writer.writerow([_cell(table[name][i]) for name in columns])


def _cell(value):
    if isinstance(value, str):
        return value
    value = float(value)
    return "" if math.isnan(value) else repr(value)
