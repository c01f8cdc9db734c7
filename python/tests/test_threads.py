"""The thread count of the plug-ins from Python: set_num_threads and
get_num_threads, equal bits for every count, concurrent callers, a child
forked after the pool started, and one thread per Dask task."""
import multiprocessing
import os
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import mextoolbox as mt
import mextoolbox.dask as mtd

RNG = np.random.default_rng(11)
BIG_X = RNG.uniform(-8, 8, 200_001)           # far above the work threshold
SYS_A = RNG.uniform(-1, 1, (20_003 * 16,))
SYS_B = RNG.uniform(-1, 1, (20_003, 4))


@pytest.fixture(autouse=True)
def default_threads():
    yield
    mt.set_num_threads(None)


def test_set_and_get(monkeypatch):
    mt.set_num_threads(3)
    assert mt.get_num_threads() == 3
    monkeypatch.setenv("MEXTOOLBOX_NUM_THREADS", "5")
    assert mt.get_num_threads() == 3  # the setting wins over the environment
    mt.set_num_threads(None)
    assert mt.get_num_threads() == 5
    monkeypatch.delenv("MEXTOOLBOX_NUM_THREADS")
    monkeypatch.setenv("OMP_NUM_THREADS", "2")
    assert mt.get_num_threads() == 2
    monkeypatch.delenv("OMP_NUM_THREADS")
    assert 1 <= mt.get_num_threads() <= len(os.sched_getaffinity(0))
    with pytest.raises(ValueError):
        mt.set_num_threads(-1)


def test_same_bits_for_every_count():
    results = {}
    for n in (1, 2, 3, 7):
        mt.set_num_threads(n)
        results[n] = (mt.gausscum(BIG_X), mt.digamma(np.abs(BIG_X)), mt.batchsolve(SYS_B, SYS_A))
    for n in (2, 3, 7):
        for got, want in zip(results[n], results[1]):
            assert got.tobytes() == want.tobytes()


def test_concurrent_callers():
    mt.set_num_threads(1)
    want = [mt.gausscum(BIG_X[k:]) for k in range(6)]
    mt.set_num_threads(2)
    with ThreadPoolExecutor(6) as pool:
        got = list(pool.map(lambda k: mt.gausscum(BIG_X[k:]), range(6)))
    for g, w in zip(got, want):
        assert g.tobytes() == w.tobytes()


def _child(queue):
    queue.put(mt.gausscum(BIG_X).tobytes())


def test_fork_after_use():
    mt.set_num_threads(2)
    want = mt.gausscum(BIG_X).tobytes()  # the pool has started
    ctx = multiprocessing.get_context("fork")
    queue = ctx.Queue()
    child = ctx.Process(target=_child, args=(queue,))
    child.start()
    got = queue.get(timeout=60)
    child.join(60)
    assert child.exitcode == 0
    assert got == want


def test_dask_tasks_run_on_one_thread(monkeypatch):
    seen = []
    real = mt.mex.gausscum

    def spy(*args, nargout=1):
        seen.append(mt.get_num_threads())
        return real(*args, nargout=nargout)

    monkeypatch.setattr(mt.mex, "gausscum", spy)
    monkeypatch.delenv("MEXTOOLBOX_NUM_THREADS", raising=False)
    mt.set_num_threads(None)
    mtd._call_block("gausscum", 1, (0,), None, BIG_X[:100])
    mt.set_num_threads(2)  # a count set by the user is kept
    mtd._call_block("gausscum", 1, (0,), None, BIG_X[:100])
    assert seen == [1, 2]
    assert mt.get_num_threads() == 2  # the per-task count is undone
