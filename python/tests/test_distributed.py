"""Tables on a Dask LocalCluster of two worker processes equal the table
computed in process, also when a worker dies during the sweep."""

import os
import signal
import subprocess
import sys

import numpy as np
import pytest
from distributed import Client, LocalCluster, wait

import torvelan
import torvelan.distributed
from conftest import DRY_AIR

MIXTURES = [DRY_AIR, {"N2": 0.7505, "O2": 0.1995, "NH3": 0.05}]


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        yield client


def assert_same_table(table, expected):
    assert list(table) == list(expected)
    assert table["status"] == expected["status"]
    for name in expected:
        if name != "status":
            assert np.array_equal(table[name], expected[name], equal_nan=True), name


def test_a_table_on_two_workers_equals_the_table_in_process(client, calculator):
    axes = dict(en=np.logspace(0, 3, 20), tgas=300, pressure=101325, mixture=MIXTURES)
    expected = calculator.table(**axes, rates=True)
    assert_same_table(torvelan.distributed.table(client, **axes, rates=True, chunk=7), expected)


def test_a_table_survives_a_worker_killed_mid_sweep(client, calculator):
    points = torvelan.points(np.logspace(0, 3, 100), mixture=MIXTURES)
    # One point more, one that fails: its status comes back like any row.
    points = np.vstack([points, [100.0, 300.0, -1.0, 0.79, 0.21, 0, 0, 0]])
    pending = torvelan.distributed.submit_table(client, points=points, chunk=3)
    wait(pending.futures, return_when="FIRST_COMPLETED")
    busy = max(client.processing().items(), key=lambda item: len(item[1]))[0]
    os.kill(client.run(os.getpid, workers=[busy])[busy], signal.SIGKILL)
    assert not all(f.done() for f in pending.futures), "the sweep ended before the worker was killed"
    assert_same_table(pending.result(), calculator.table(points=points))


def test_a_worker_without_the_package_is_named_instead_of_waited_for(tmp_path):
    # A worker started from elsewhere without PYTHONPATH cannot load the tasks.
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    with LocalCluster(n_workers=0, processes=True, dashboard_address=":0") as cluster, Client(cluster) as client:
        worker = subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", cluster.scheduler_address,
                                   "--nthreads", "1", "--no-dashboard", "--no-nanny"],
                                  env=environment, cwd=tmp_path, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            client.wait_for_workers(1, timeout=60)
            (address,) = client.scheduler_info()["workers"]
            with pytest.raises(RuntimeError, match=f"1 of 1 Dask workers cannot import torvelan \\({address}: "
                                                   "ModuleNotFoundError: No module named 'torvelan'\\)"):
                torvelan.distributed.table(client, en=100, mixture=DRY_AIR)
        finally:
            worker.terminate()
            worker.wait(timeout=60)


def test_a_bad_chunk_size_is_refused(client):
    with pytest.raises(ValueError, match="chunk must be a positive whole number"):
        torvelan.distributed.table(client, en=100, mixture=DRY_AIR, chunk=0)
