"""The package as a NumPy user meets it: ufuncs (broadcasting, casting, out=,
where=, Dask arrays), the top-level forms' refusals and conversions, the
exception classes, pickling into worker processes, C-ordered input and the
signature and docstring of every function."""
import concurrent.futures
import os
import doctest
import inspect
import pickle

import numpy as np
import pytest

import mextoolbox as mt

# Every ufunc of this build, with arguments in its domain: x in (0, 1) works
# for CDFs and quantile functions alike, parameters 2.5.
UFUNC_NAMES = sorted(mt.ufuncs.FUNCTIONS)


def domain_args(name, x):
    u = mt.ufuncs.FUNCTIONS[name].ufunc
    return (x,) + (2.5,) * (u.nin - 1)


def test_the_manifest_ufuncs_are_ufuncs():
    assert {"gausscum", "gaussquant", "digamma"} <= set(UFUNC_NAMES)
    assert set(UFUNC_NAMES) == set(mt.UFUNCS)
    for name in UFUNC_NAMES:
        f = getattr(mt, name)
        assert isinstance(f.ufunc, np.ufunc) and f.ufunc is getattr(mt.ufuncs, name) and f.ufunc.nout == 1
        n = f.ufunc.nin
        assert f.ufunc.types == [c * n + "->d" for c in "?bBhH"] + ["f" * n + "->f", "d" * n + "->d"]


X = np.linspace(0.05, 0.95, 12)

# (label, argument, expected result shape, expected dtype)
CASTING = [
    ("0-d", np.array(0.3), (), np.float64),
    ("python float", 0.3, (), np.float64),
    ("list", [0.1, 0.2, 0.3], (3,), np.float64),
    ("empty", np.zeros((0, 3)), (0, 3), np.float64),
    ("C 2-D", X.reshape(3, 4), (3, 4), np.float64),
    ("F 2-D", np.asfortranarray(X.reshape(3, 4)), (3, 4), np.float64),
    ("strided", X[::2], (6,), np.float64),
    ("3-D", X.reshape(2, 3, 2), (2, 3, 2), np.float64),
    ("float32", X.astype(np.float32), (12,), np.float32),
    ("int64", np.arange(3), (3,), np.float64),
    ("int16", np.arange(3, dtype=np.int16), (3,), np.float64),
    ("uint8", np.arange(3, dtype=np.uint8), (3,), np.float64),
    ("bool", np.array([True, False]), (2,), np.float64),
]


@pytest.mark.parametrize("name", UFUNC_NAMES)
@pytest.mark.parametrize("label, value, shape, dtype", CASTING, ids=[c[0] for c in CASTING])
def test_ufunc_shapes_and_dtypes_match_the_host_values(name, label, value, shape, dtype):
    f = getattr(mt, name)
    args = domain_args(name, value)
    got = f(*args)
    assert np.shape(got) == shape and np.asarray(got).dtype == dtype
    # Each element is the host form's value (float32: rounded from it).
    flat = np.asarray(value, dtype=np.float64).ravel(order="F")
    if flat.size:
        host = getattr(mt.mex, name)(flat[:, None], *args[1:])
        want = np.asarray(host).ravel().astype(dtype)
        assert np.array_equal(np.asarray(got).ravel(order="F"), want, equal_nan=True)


def test_broadcasting_out_and_where():
    x = X.reshape(3, 4)
    out = np.full((3, 4), -1.0)
    assert mt.gausscum(x, out=out) is out
    assert np.array_equal(out, mt.mex.gausscum(x))
    out[:] = -1.0
    mask = x > 0.5
    mt.gausscum(x, out=out, where=mask)
    assert np.array_equal(out[mask], mt.mex.gausscum(x)[mask]) and np.all(out[~mask] == -1.0)
    # In place, and a float32 result asked for by dtype=.
    y = x.copy()
    mt.digamma(y, out=y)
    assert np.array_equal(y, mt.mex.digamma(x))
    assert mt.gausscum(x, dtype=np.float32).dtype == np.float32
    many = [n for n in UFUNC_NAMES if getattr(mt, n).ufunc.nin > 1]
    for name in many:  # parameters broadcast against the points
        u = getattr(mt, name).ufunc
        a = np.array([1.5, 2.5, 3.5])[:, None]
        got = u(X[None, :], a, *(2.5,) * (u.nin - 2))
        assert got.shape == (3, 12)
        for k in range(3):
            assert np.array_equal(got[k], u(X, a[k, 0], *(2.5,) * (u.nin - 2)), equal_nan=True)


def test_ufuncs_refuse_what_numpy_cannot_cast():
    for bad in (np.array([1 + 2j]), np.array(["a"]), "0.3"):
        with pytest.raises(TypeError):
            mt.gausscum(bad)
    with pytest.raises(TypeError):
        mt.gausscum(0.3, nargout=1)  # a ufunc: no nargout


def test_optional_arguments_take_the_kernel_defaults():
    for name in UFUNC_NAMES:
        f = getattr(mt, name)
        params = list(inspect.signature(f).parameters.values())
        optional = [p for p in params if p.kind == p.POSITIONAL_ONLY and p.default is not p.empty]
        required = f.ufunc.nin - len(optional)
        args = domain_args(name, X)
        assert np.array_equal(f(*args[:required]), f.ufunc(*args[:required], *[p.default for p in optional]),
                              equal_nan=True)


# ------------------------------------------------------------ top-level forms

REFUSALS = [
    # (call, exception class, message start)
    (lambda: mt.chisquare_lower(np.array([1.0, 2, 3]), np.array([1.0, 2, 3])), mt.ArgumentError,
     "chisquare_lower reads one parameter value; use chisquare_cdf for element-wise parameters"),
    (lambda: mt.studentt_lower(np.ones((1, 5)), 4.0), mt.ArgumentError,
     "studentt_lower reads the points from the first column of x only"),
    (lambda: mt.gamma_lower(np.ones((3, 2)), 2.0), mt.ArgumentError, "gamma_lower reads the points"),
    (lambda: mt.studentt_lower(np.ones(5), "4"), mt.ArgumentTypeError, "studentt_lower: a is text ('4')"),
    (lambda: mt.beta_lower(0.5, 2.0, float("nan")), mt.ArgumentError, "beta_lower: b is NaN"),
    (lambda: mt.beta_lower(0.5, None, 2.0), mt.ArgumentTypeError, "beta_lower: a is None"),
    (lambda: mt.tpolybasis(3, -1, 1, np.ones((3, 2))), mt.ArgumentError,
     "tpolybasis reads the points from the first column of x only"),
    (lambda: mt.tpolybasis([3, 4], -1, 1, np.ones(3)), mt.ArgumentError, "tpolybasis reads one value"),
    (lambda: mt.amoption(0.2, 100, 100, 0.05, 0, 1, nargout=1.5), mt.ArgumentTypeError,
     "nargout must be an integer"),
    (lambda: mt.batchsolve("ab", np.ones(4)), mt.ArgumentTypeError, "batchsolve: B is text"),
    (lambda: mt.chisquare_lower(1.0, -1.0), mt.ArgumentError, "chisquare_lower: a < 1e-37"),
    (lambda: mt.batchsolve(np.ones((1, 2))), mt.ArgumentTypeError, "Two arguments must be passed"),
    (lambda: mt.call("no_such_plugin"), mt.Error, "Undefined function"),
]


@pytest.mark.parametrize("call, cls, message", REFUSALS, ids=[r[2][:40] for r in REFUSALS])
def test_top_level_refusals(call, cls, message):
    with pytest.raises(cls) as caught:
        call()
    assert str(caught.value).startswith(message)
    assert type(caught.value) is cls


def test_exception_classes_and_warning_category():
    assert issubclass(mt.ArgumentError, mt.Error) and issubclass(mt.ArgumentError, ValueError)
    assert issubclass(mt.ArgumentTypeError, mt.Error) and issubclass(mt.ArgumentTypeError, TypeError)
    assert issubclass(mt.ToolboxWarning, UserWarning) and mt.Warning is mt.ToolboxWarning
    assert "Warning" not in mt.__all__  # `from mextoolbox import *` leaves the builtin alone
    with pytest.raises(ValueError):
        mt.chisquare_lower(1.0, -1.0)
    with pytest.warns(mt.ToolboxWarning, match="singular"):
        mt.batchsolve(np.ones((1, 2)), np.zeros((1, 4)))


def test_top_level_conversions_give_the_host_values():
    x = np.array([0.5, 1.0, 2.0])
    want = mt.mex.chisquare_lower(x, 3.0)
    for value in ([0.5, 1.0, 2.0], (0.5, 1, 2), x.astype(np.float32)):
        assert np.array_equal(mt.chisquare_lower(value, 3), want)
    assert np.array_equal(mt.chisquare_lower(np.array([1, 2]), np.int64(3)), mt.mex.chisquare_lower(
        np.array([1.0, 2.0]), 3.0))
    assert mt.euoption(0.2, 100, 100, 0.05, 0, 1, True) == mt.mex.euoption(0.2, 100, 100, 0.05, 0, 1, 1.0)
    assert np.array_equal(mt.batchsolve([[1, 2]], [[2, 0, 0, 4]]), [[0.5, 0.5]])
    # NaN points give NaN (the host form: 0); lists of arrays stay cells.
    assert np.isnan(mt.chisquare_lower(float("nan"), 2.0)) and mt.mex.chisquare_lower(float("nan"), 2.0) == 0
    got = mt.gamma_lower(np.array([np.nan, 1.0]), 2.0)
    assert np.isnan(got[0]) and got[1] == mt.mex.gamma_lower(1.0, 2.0)
    f1, f2 = np.ones((4, 2)), np.ones((4, 3))
    assert np.array_equal(mt.tensormul([f1, f2], np.ones((6, 1))), np.full((4, 1), 6.0))


def test_c_ordered_input_gives_the_fortran_result():
    rng = np.random.default_rng(3)
    a = rng.standard_normal((200, 4, 4)) + 4 * np.eye(4)
    b = rng.standard_normal((200, 4))
    want = mt.batchsolve(np.asfortranarray(b), np.asfortranarray(a))
    # (m, 4, 4) C-ordered; the same matrices as m x 16 (column r + 4c); a
    # transposed view (neither C- nor Fortran-ordered).
    for layout in (a, a.transpose(0, 2, 1).reshape(200, 16), a.transpose(0, 2, 1).copy().transpose(0, 2, 1)):
        assert np.array_equal(mt.batchsolve(b, layout), want)
    c = rng.standard_normal((5, 3, 2, 4))
    assert np.array_equal(mt.mex.leastvals(c), mt.mex.leastvals(np.asfortranarray(c)))


# ------------------------------------------------------------ processes

def test_functions_ufuncs_and_results_pickle_by_reference():
    for f in (mt.gausscum, mt.gausscum.ufunc, mt.amoption, mt.mex.amoption, mt.boxpart):
        assert pickle.loads(pickle.dumps(f)) is f
    res = mt.direct(lambda x: float(((x - 0.3) ** 2).sum()), [(-1, 1), (-1, 1)], maxfun=100)
    back = pickle.loads(pickle.dumps(res))
    assert np.array_equal(back.x, res.x) and back.nfev == res.nfev and back.search.calls == res.search.calls
    with pytest.raises(RuntimeError, match="unpickled"):
        back.search.resume(maxfun=200)


def sphere(x):
    return float(((np.asarray(x) - 0.3) ** 2).sum())


def direct_in_worker(maxfun):
    return mt.direct(sphere, [(-1, 1), (-1, 1)], maxfun=maxfun)


def test_process_pool_maps_functions_and_returns_direct_results():
    chunks = [np.linspace(-3, 3, 7) + k for k in range(4)]
    with concurrent.futures.ProcessPoolExecutor(2) as pool:
        for f in (mt.gausscum, mt.mex.gausscum, mt.gausscum.ufunc):
            got = list(pool.map(f, chunks))
            assert all(np.array_equal(g, mt.gausscum(c)) for g, c in zip(got, chunks))
        res = pool.submit(direct_in_worker, 100).result()
    assert np.array_equal(res.x, direct_in_worker(100).x)


def test_ufuncs_on_dask_arrays_are_lazy_and_bit_identical():
    da = pytest.importorskip("dask.array")
    distributed = pytest.importorskip("distributed")
    x = np.linspace(0.01, 0.99, 1001)
    dx = da.from_array(x, chunks=250)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  host="127.0.0.1") as cluster, distributed.Client(cluster) as client:
        for name in UFUNC_NAMES:
            lazy = getattr(mt, name)(*domain_args(name, dx))
            assert isinstance(lazy, da.Array) and lazy.chunks == dx.chunks
            got = client.compute(lazy, sync=True)
            want = getattr(mt, name)(*domain_args(name, x))
            assert got.tobytes() == want.tobytes(), name
        # float32 chunks stay float32, scalars broadcast
        f32 = client.compute(mt.gausscum(dx.astype(np.float32)), sync=True)
        assert f32.dtype == np.float32 and np.array_equal(f32, mt.gausscum(x.astype(np.float32)))


# ------------------------------------------------------------ discovery

ALL = sorted(mt._plugins.ENTRIES)


@pytest.mark.parametrize("name", ALL)
def test_every_function_has_a_signature_and_a_docstring_whose_example_runs(name):
    for f in (getattr(mt, name), getattr(mt.mex, name)):
        params = inspect.signature(f).parameters
        entry = mt._plugins.ENTRIES[name]
        assert list(params)[: len(entry["inputs"])] == [mt._plugins.parameter_name(n) for n in entry["inputs"]]
        doc = inspect.getdoc(f)
        for section in ("Parameters", "Examples"):
            assert "\n%s\n" % section in doc, (name, section)
    # The example of the top-level docstring runs (doctest, no output expected).
    tests = doctest.DocTestFinder().find(getattr(mt, name), name, globs={})
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    for t in tests:
        runner.run(t)
    assert runner.failures == 0 and runner.tries >= 2


def test_version_stubs_and_typed_marker():
    here = os.path.dirname(mt.__file__)
    assert mt.__version__.count(".") >= 1
    assert os.path.exists(os.path.join(here, "py.typed"))
    with open(os.path.join(here, "__init__.pyi"), encoding="utf-8") as f:
        stubs = f.read()
    for name in ALL:
        assert "def %s(" % name in stubs
    assert "def gausscum(X: ArrayLike, /, *, out:" in stubs


def rss_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def refused():
    try:
        mt.chisquare_lower([1.0, 2.0], [1.0, 2.0])
    except mt.ArgumentError:
        pass


LEAK_CALLS = [
    ("ufunc scalar", lambda: mt.gausscum(0.3)),
    ("ufunc float32 array", lambda: mt.digamma(X32)),
    ("ufunc out=", lambda: mt.gaussquant(X, out=OUT)),
    ("host form", lambda: mt.mex.gausscum(0.3)),
    ("top level, list", lambda: mt.chisquare_lower([0.5, 1.0], 3)),
    ("top level, refused", refused),
    ("C-ordered matrix", lambda: mt.rowkron(X.reshape(3, 4), X.reshape(3, 4))),
]
X32, OUT = X.astype(np.float32), np.empty_like(X)


@pytest.mark.parametrize("label, call", LEAK_CALLS, ids=[c[0] for c in LEAK_CALLS])
def test_rss_stays_flat_over_many_calls(label, call):
    for _ in range(10000):  # warm-up: caches, pools, interned objects
        call()
    before = rss_bytes()
    for _ in range(100000):
        call()
    assert rss_bytes() - before < 1 << 20, label
