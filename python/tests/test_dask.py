"""mextoolbox.dask on a LocalCluster of two worker processes (loopback
only): every function, chunked along its rows, bit for bit one in-process
call on the whole arrays."""
import numpy as np
import pytest

import dask.array as da
import distributed

import mextoolbox as mt
import mextoolbox.dask as mtd

RNG = np.random.default_rng(7)
M = 1003  # rows, split into uneven chunks
CHUNK = 250


def rows(*shape, low=-1.0, high=1.0):
    return RNG.uniform(low, high, (M,) + shape)


X = np.linspace(0.01, 30, M)
U = np.linspace(0.0, 1.0, M)
T = np.linspace(-6, 6, M)
S = np.linspace(60, 140, M)
NX = 4
XL, XU = -np.ones((M, NX)), np.ones((M, NX))
XB = rows(NX)

# name: (arguments, nargout) in each plug-in's own domain; the first array
# argument is the one chunked.
CASES = {
    "gamma_lower": ((X, 2.5), 1), "chisquare_lower": ((X, 3.0), 1), "poisson_lower": ((X, 4.5), 1),
    "noncentralchi2_lower": ((X, 3.0, 2.0), 1), "beta_lower": ((U, 2.0, 3.0), 1),
    "negbinomial_lower": ((X, 3.0, 0.4), 1), "fisherf_lower": ((X, 3.0, 7.0), 1),
    "studentt_lower": ((T, 4.0), 1), "noncentralf_lower": ((X, 3.0, 7.0, 2.0), 1),
    "gausscum": ((np.concatenate([T, [np.nan, -0.0, np.inf]]),), 1), "gaussquant": ((U,), 1),
    "digamma": ((X - 5,), 1),
    "euoption": ((0.2, S, 100.0, 0.05, 0.02, np.linspace(0.1, 2, M), (np.arange(M) % 2).astype(float)), 1),
    "amoption": ((0.3, S, 100.0, 0.05, 0.03, 1.0, np.ones(M)), 3),
    "kerndens": ((T, RNG.normal(size=200), 0.4, 2.0), 2),
    "batchsolve": ((rows(4), rows(16)), 1),
    "batchsolvebox": ((rows(NX), rows(NX * NX), XB, XL, XU), 1),
    "batchminmax": ((XB, XL, XU, rows(NX), rows(NX * NX)), 2),
    "batchsmooth": ((XB, XL, XU, rows(NX)), 3),
    "batchmatmul": ((rows(2, 3), rows(3, 2), float(M), 2.0, 3.0, 2.0), 1),
    "rowkron": ((rows(2), rows(3)), 1), "rowlowstack": ((rows(6), 2.0, 3.0), 1),
    "leastvals": ((rows(5),), 2), "leastidx": ((rows(5),), 1),
    "lookup": ((np.linspace(-1, 1, 9), rows(), 3.0), 1),
    "tpolyeval": ((RNG.normal(size=(9, 2)), rows(2), np.array([3.0, 3.0]), np.array([-1.0, -1.0]),
                   np.array([1.0, 1.0])), 1),
    "tpolybasis": ((5.0, -1.0, 1.0, rows()), 1),
}




def manifest_case(name):
    """An element-wise plug-in without a case of its own: its element-wise
    arguments M points of (0, 30], the others 2.0, every output."""
    entry = mt._plugins.ENTRIES[name]
    args = [X if k in entry["arguments"] else 2.0 for k in range(len(entry["inputs"]))]
    return tuple(args), len(entry["outputs"])


for _name, (_positions, _count) in mtd.ROW_ARGUMENTS.items():
    if _name not in CASES and mt._plugins.ENTRIES[_name]["kind"] == "elementwise":
        CASES[_name] = manifest_case(_name)


def test_every_dask_function_has_a_case():
    # A row-batched plug-in needs arguments of its own shapes in CASES.
    assert sorted(CASES) == sorted(mtd.ROW_ARGUMENTS)


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, protocol="tcp") as cluster:
        with distributed.Client(cluster) as c:
            yield c


def same_bits(a, b):
    a, b = np.asarray(a), np.asarray(b)
    return a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == np.ascontiguousarray(b).tobytes()


@pytest.mark.parametrize("name", sorted(CASES))
def test_on_two_worker_processes_bit_for_bit(client, name):
    args, nargout = CASES[name]
    reference = getattr(mt.mex, name)(*args, nargout=nargout)
    # Arrays of M rows become dask arrays, except for a few functions that
    # are given NumPy arrays (wrapped into chunks by mextoolbox.dask).
    numpy_only = name in ("euoption", "lookup", "tpolybasis")
    chunked = [da.from_array(a, chunks=(CHUNK,) + a.shape[1:])
               if isinstance(a, np.ndarray) and a.shape[:1] == (M,) and not numpy_only else a for a in args]
    result = getattr(mtd, name)(*chunked, nargout=nargout, rows_per_chunk=CHUNK)
    if nargout == 1:
        reference, result = (reference,), (result,)
    assert len(result) == len(reference)
    for got, want in zip(client.compute(list(result), sync=True), reference):
        assert same_bits(got, want)
    assert result[0].numblocks[0] == -(-np.shape(reference[0])[0] // CHUNK)


def test_plain_functions_travel_to_workers(client):
    x = np.linspace(-3, 3, 11)
    assert same_bits(client.submit(mt.gausscum, x).result(), mt.gausscum(x))


def test_errors_surface_before_the_graph_runs():
    with pytest.raises(mt.Error):
        mtd.batchsolve(da.ones((10, 3), chunks=5), np.ones((10, 4)))
    with pytest.raises(mt.Error):
        mtd.gausscum("2.0")


def test_float32_scalars_and_unknown_chunk_sizes(client):
    x = np.linspace(-3, 3, 101)
    dx = da.from_array(x, chunks=25)
    assert same_bits(mtd.gausscum(dx.astype(np.float32)).compute(), mt.mex.gausscum(x.astype(np.float32).astype(float)))
    assert mtd.gausscum(0.5).compute() == mt.gausscum(0.5)
    kept = dx[dx > 0]  # chunk sizes unknown until computed
    assert same_bits(client.compute(mtd.gausscum(kept), sync=True), mt.mex.gausscum(x[x > 0]))
    b, a = np.ones((101, 2)), np.tile([2.0, 0, 0, 4], (101, 1))
    db, dA = da.from_array(b, chunks=(25, 2)), da.from_array(a, chunks=(25, 4))
    got = mtd.batchsolve(db[dx > 0], dA[dx > 0]).compute()
    assert same_bits(got, mt.mex.batchsolve(b[x > 0], a[x > 0]))
