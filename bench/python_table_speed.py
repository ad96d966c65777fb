"""Points per second of the Python package on 200 dry-air points from 1 to
1000 Td: Calculator.table on 1 and 2 threads, and a Dask LocalCluster of two
single-threaded worker processes. Best of several runs. The package's own
cost per row is measured on points that fail at once (negative pressure),
where nearly nothing is computed; compare with the C++ TableDryAir200 case
of solver_bench.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_table_speed.py [RUNS]
"""

import sys
import time

import numpy as np
from distributed import Client, LocalCluster

import torvelan
import torvelan.distributed

AXES = dict(en=np.logspace(0, 3, 200), tgas=300, pressure=101325, mixture={"N2": 0.79, "O2": 0.21})


def best_seconds(action, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def report(name, seconds):
    count = len(AXES["en"])
    print(f"{name:<40} {count / seconds:10.1f} points/s   {1e6 * seconds / count:9.1f} µs/point")


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    calculator = torvelan.Calculator()
    points = torvelan.points(**AXES)
    for threads in (1, 2):
        report(f"Calculator.table, threads={threads}", best_seconds(lambda: calculator.table(**AXES, threads=threads),
                                                                  runs))
    # The extension's own call, without the package's argument checks and dict.
    report("extension table_rows, threads=1", best_seconds(lambda: calculator.rows(points, 1, False), runs))
    failing = dict(AXES, pressure=-1.0)
    report("rows that fail at once, threads=1", best_seconds(lambda: calculator.table(**failing, threads=1), runs))
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        for chunk in (64, 25):
            torvelan.distributed.table(client, **AXES, chunk=chunk)  # workers build their calculators
            report(f"Dask LocalCluster 2 workers, chunk={chunk}",
                   best_seconds(lambda: torvelan.distributed.table(client, **AXES, chunk=chunk), runs))


if __name__ == "__main__":
    main()
