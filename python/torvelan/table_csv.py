"""Tables in files: the CSV (and JSON) of the `torvelan table` command."""

import csv
import json
import math
import os

import numpy as np


def read_table(path):
    """A table file of the `torvelan table` command (CSV, or JSON by the
    .json extension) as the dict Calculator.table returns: empty values and
    nulls read as NaN."""
    path = os.fspath(path)
    if path.endswith(".json"):
        with open(path, encoding="utf-8") as file:
            document = json.load(file)
        columns, rows = document["columns"], document["rows"]
    else:
        with open(path, newline="", encoding="utf-8") as file:
            reader = csv.reader(file)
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
            table[name] = np.array([math.nan if c in ("", None) else float(c) for c in cells], dtype=float)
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
