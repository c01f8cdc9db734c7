"""Spreads toolbox plug-ins over worker processes with Dask.

Starts a distributed.LocalCluster of worker processes on this machine,
evaluates a Student t CDF at 10^7 points and solves 10^6 batched 4x4
systems chunk by chunk on the workers, and checks the results against one
in-process call.

    PYTHONPATH=build/python python3 examples/dask_cluster.py

To run the same code on a real cluster, replace the LocalCluster and Client
lines in main() by the one line

    client = Client("tcp://scheduler.example.org:8786")

Every worker must be able to import mextoolbox (the same package, installed
on each worker machine with `pip install --no-build-isolation .` or found
through PYTHONPATH), see docs/python.md.
"""
import warnings

import dask.array as da
import numpy as np
from distributed import Client, LocalCluster

import mextoolbox
import mextoolbox.dask as mtd


def main():
    cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address=None)
    client = Client(cluster)
    print("workers:", len(client.scheduler_info()["workers"]))

    # Element-wise: P(T <= t) for 10^7 points, 10 chunks of 10^6.
    t = da.linspace(-6, 6, 10_000_000, chunks=1_000_000)
    p = mtd.studentt_lower(t, 4.0)
    p_sum = p.sum().compute()
    print("studentt_lower at 1e7 points: sum %.6f" % p_sum)

    # Row-batched: 10^6 systems A_i x = b_i of size 4, in chunks of 125000 rows.
    rng = da.random.RandomState(1)
    b = rng.uniform(-1, 1, (1_000_000, 4), chunks=(125_000, 4))
    a = rng.uniform(-1, 1, (1_000_000, 16), chunks=(125_000, 16))
    x = mtd.batchsolve(b, a)
    first = x[:3].compute()
    print("batchsolve, first three solutions:\n", first)

    # The same numbers as one call in this process, bit for bit.
    b_np, a_np = b[:250_000].compute(), a[:250_000].compute()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", mextoolbox.Warning)
        whole = mextoolbox.batchsolve(b_np, a_np)
    assert np.array_equal(x[:250_000].compute(), whole, equal_nan=True)
    assert np.array_equal(p[:2_000_000].compute(), mextoolbox.studentt_lower(t[:2_000_000].compute(), 4.0))
    print("bit-identical to in-process calls")

    client.close()
    cluster.close()


if __name__ == "__main__":
    main()
