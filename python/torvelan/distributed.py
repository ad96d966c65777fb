"""Tables computed on a Dask cluster.

The points are cut into chunks, each chunk is one task, and every worker
process builds its Calculator once and keeps it for all the chunks it gets.
Any distributed.Client works: a LocalCluster on one machine, or a scheduler
and workers started by hand or by a batch system's Dask deployment. When a
worker dies, Dask computes its chunks again elsewhere; the rows are put
together in point order, so the table is the one Calculator.table gives.
"""

import os
import threading

import numpy as np

from . import _arguments
from .calculator import Calculator
from .tables import assemble, concatenate

# One calculator per cross-section file in each worker process.
_calculators = {}
_calculators_lock = threading.Lock()


def _worker_calculator(cs):
    with _calculators_lock:
        if cs not in _calculators:
            _calculators[cs] = Calculator(cs)
        return _calculators[cs]


def _chunk_rows(points, cs, rates):
    # Dask runs as many tasks at once as a worker has threads: one C++ thread each.
    return _worker_calculator(cs).rows(points, threads=1, rates=rates)


def _columns(cs, rates):
    return _worker_calculator(cs).columns(rates)


# How long the workers have to say whether they can import the package.
WORKER_CHECK_SECONDS = 60


def _import_probe():
    """Defined inside a function, so that Dask sends the probe itself rather
    than a reference to this module, which a worker without the package
    could not load: the import is tried on the worker."""

    def probe():
        try:
            import torvelan._torvelan  # noqa: F401
        except Exception as failure:  # anything that stops the import
            return f"{type(failure).__name__}: {failure}"
        return None

    return probe


def check_workers(client, timeout=WORKER_CHECK_SECONDS):
    """Raises RuntimeError naming the workers of the client that cannot
    import torvelan, or that do not answer within `timeout` seconds: their
    tasks would fail to load on them, and the table would wait for ever."""
    try:
        answers = client.run(_import_probe(), on_error="return", callback_timeout=timeout)
    except (TimeoutError, OSError) as failure:
        raise RuntimeError(f"the Dask workers did not answer within {timeout} s whether they can import "
                           f"torvelan ({type(failure).__name__})") from None
    lacking = {worker: answer for worker, answer in sorted(answers.items()) if answer is not None}
    if lacking:
        reasons = "; ".join(f"{worker}: {answer}" for worker, answer in lacking.items())
        raise RuntimeError(f"{len(lacking)} of {len(answers)} Dask workers cannot import torvelan ({reasons}); "
                           "start every worker with the package on its Python path "
                           "(PYTHONPATH=/path/to/build/python)")


class PendingTable:
    """A table whose chunks are being computed; result() waits for it."""

    def __init__(self, client, points, cs, rates, chunk):
        self.points = points
        self.columns = client.submit(_columns, cs, rates)
        chunks = [points[start:start + chunk] for start in range(0, len(points), chunk)]
        # Every table is computed anew, never taken from an earlier one still held.
        self.futures = client.map(_chunk_rows, chunks, cs=cs, rates=rates, pure=False)
        self._client = client

    def result(self):
        """The table, as Calculator.table returns it."""
        columns = self.columns.result()
        parts = self._client.gather(self.futures)
        values, status, repairs = concatenate(parts)
        if values is None:
            values = np.empty((len(columns) - 1, 0))
        return assemble(columns, values, status, repairs, self.points)


def submit_table(client, en=None, tgas=None, pressure=None, mixture=None, *, points=None, rates=False, cs=None,
                 chunk=64):
    """Starts a table on the cluster and returns at once; `.futures` are the
    chunks' tasks (for distributed.progress), `.result()` the table. The
    arguments are those of table(). The workers are asked first whether they
    can import the package (check_workers)."""
    grid = _arguments.points(en, tgas, pressure, mixture, points)
    size = _arguments.positive_count("chunk", chunk)
    # Workers may run elsewhere in the file system: give them the whole path.
    path = None if cs is None else os.path.abspath(os.fspath(cs))
    check_workers(client)
    return PendingTable(client, grid, path, bool(rates), size)


def table(client, en=None, tgas=None, pressure=None, mixture=None, *, points=None, rates=False, cs=None, chunk=64):
    """Calculator.table on the workers of a distributed.Client, `chunk`
    points per task; cs= names a cross-section file that every worker can
    read at that path (default: the shipped set)."""
    return submit_table(client, en, tgas, pressure, mixture, points=points, rates=rates, cs=cs,
                        chunk=chunk).result()
