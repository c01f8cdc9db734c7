"""boxpart on NumPy state arrays (in place, resumed, Python objectives) and
the high-level direct() over the C++ driver: SciPy's own tests of its
direct, the two variants' evaluation counts, and batch evaluation (vectorized,
map-like workers, a process pool, Dask) against one point at a time."""
import os
import subprocess
import sys
import traceback

import numpy as np
import pytest

import mextoolbox
from direct_problems import PROBLEMS, bounds
from test_conversions import fresh_state


def quadratic(x, *extra):
    return float(np.sum((np.asarray(x) - 0.3) ** 2))


def test_boxpart_updates_numpy_state_in_place_and_resumes():
    whole = fresh_state(2, 200)
    whole[-1][5] = 12  # iteration limit
    mextoolbox.boxpart(quadratic, *whole)

    split = fresh_state(2, 200)
    ids = [id(a) for a in split]
    intarray = split[-1]
    intarray[5] = 5
    mextoolbox.boxpart(quadratic, *split)
    assert intarray[1] == 5 and intarray[0] > 1  # written into the caller's array
    first_nf = intarray[0]
    assert np.count_nonzero(split[6][: int(first_nf)]) == int(first_nf)  # fval filled in place
    intarray[5] = 12
    mextoolbox.boxpart(quadratic, *split)
    assert [id(a) for a in split] == ids
    assert intarray[0] > first_nf
    for a, b in zip(split, whole):
        assert a.dtype == b.dtype and np.array_equal(a, b, equal_nan=True)


def test_boxpart_passes_extra_arguments_and_reraises_objective_errors():
    seen = []

    def objective(x, scale, label):
        seen.append((x.shape, scale, label))
        return scale * quadratic(x)

    state = fresh_state(2, 50)
    state[-1][5] = 2
    mextoolbox.boxpart(objective, *state, 2.0, "tag")
    assert seen and all(s == ((2, 1), 2.0, "tag") for s in seen)

    class Stop(Exception):
        pass

    calls = []

    def failing(x):
        calls.append(1)
        if len(calls) == 3:
            raise Stop("third evaluation")
        return quadratic(x)

    state = fresh_state(2, 50)
    before = state[-1].copy()
    with pytest.raises(Stop, match="third evaluation") as info:
        mextoolbox.boxpart(failing, *state)
    assert "failing" in "".join(traceback.format_tb(info.tb))
    assert len(calls) == 3 and np.array_equal(state[-1], before, equal_nan=True)  # intarray untouched


def test_boxpart_batch_makes_boxparts_search_with_one_call_per_iteration():
    f = PROBLEMS["hartman3"][0]
    sizes = []

    def columns(X):
        assert X.ndim == 2 and X.shape[0] == 3
        sizes.append(X.shape[1])
        return np.array([f(X[:, j]) for j in range(X.shape[1])])

    for grouped in (0, 1):
        one, many = fresh_state(3, 500, f=f), fresh_state(3, 500, f=f)
        for st in (one, many):
            st[0][:], st[1][:] = 1.0, 0.5  # the unit cube
            st[6][0] = f(st[1])
            st[-1][5] = 30
        if grouped:  # longest sides, as the locally biased variant measures boxes
            one[7][:] = many[7][:] = 3.0 ** -((np.arange(len(one[7]))) // 3)
        mextoolbox.boxpart_batch(lambda x: f(x), *one, np.array([0.0, grouped]))
        sizes.clear()
        mextoolbox.boxpart_batch(columns, *many, np.array([1.0, grouped]))
        for a, b in zip(one, many):
            assert np.array_equal(a, b, equal_nan=True)
        assert len(sizes) <= many[-1][1] and sum(sizes) == many[-1][0] - 1
    plain = fresh_state(2, 100)
    batch = fresh_state(2, 100)
    mextoolbox.boxpart(quadratic, *plain)
    mextoolbox.boxpart_batch(quadratic, *batch, np.zeros(2))
    assert all(np.array_equal(a, b, equal_nan=True) for a, b in zip(plain, batch))
    with pytest.raises(mextoolbox.Error, match="one value per column"):
        mextoolbox.boxpart_batch(lambda X: 1.0, *fresh_state(2, 100), np.array([1.0, 0.0]))


def test_boxpart_refuses_state_it_cannot_update_in_place():
    state = fresh_state(2, 50)
    with pytest.raises(TypeError):
        mextoolbox.boxpart(quadratic, *state[:2], list(state[2]), *state[3:])
    state[3] = np.zeros((50, 2))[:, 0]  # a strided column: not contiguous
    with pytest.raises(ValueError, match="in place"):
        mextoolbox.boxpart(quadratic, *state)
    state = fresh_state(2, 50)
    state[2] = state[2].astype(np.float64)
    with pytest.raises(mextoolbox.Error):
        mextoolbox.boxpart(quadratic, *state)


# Evaluations of the locally biased variant to come within 1e-4 of each
# minimum (docs/direct.md).
LOCALLY_BIASED_COUNTS = {"branin": 159, "goldstein-price": 115, "camel6": 191, "shubert": 2043, "hartman3": 111,
                         "hartman6": 295, "shekel5": 147, "shekel7": 141, "shekel10": 139}


@pytest.mark.parametrize("name", sorted(PROBLEMS))
def test_direct_reproduces_the_standard_evaluation_counts(name):
    f, lower, upper, minimum, evaluations, iterations = PROBLEMS[name]
    res = mextoolbox.direct(f, bounds(name), maxfun=evaluations, maxiter=100000, f_min=minimum, f_min_rtol=1e-4,
                            locally_biased=False)
    assert (res.status, res.nfev, res.nit, res.success) == (3, evaluations, iterations, True)
    assert abs(res.fun - minimum) <= 1e-4 * abs(minimum)
    assert res.fun == f(res.x)
    res = mextoolbox.direct(f, bounds(name), maxfun=100000, maxiter=100000, f_min=minimum, f_min_rtol=1e-4)
    assert (res.status, res.nfev) == (3, LOCALLY_BIASED_COUNTS[name])
    assert abs(res.fun - minimum) <= 1e-4 * abs(minimum)


def test_direct_resumes_and_takes_scipy_style_arguments():
    f, lower, upper, minimum, evaluations, iterations = PROBLEMS["branin"]
    res = mextoolbox.direct(f, bounds("branin"), maxfun=60, f_min=minimum, locally_biased=False)
    assert (res.status, res.success, 60 <= res.nfev < 60 + 20) == (1, False, True)
    assert res.message == "Number of function evaluations done is larger than maxfun=60"
    more = res.search.resume(maxfun=evaluations)
    assert (more.status, more.nfev, more.nit) == (3, evaluations, iterations)
    whole = mextoolbox.direct(f, bounds("branin"), maxfun=evaluations, f_min=minimum, locally_biased=False)
    assert np.array_equal(more.x, whole.x) and more.fun == whole.fun

    from scipy.optimize import Bounds
    seen = []
    res = mextoolbox.direct(lambda x, a: seen.append(a) or quadratic(x), Bounds([-1, -1], [1, 1]), args=(7,),
                            maxfun=100, eps=1e-3)
    assert res.nfev <= 120 and set(seen) == {7} and np.allclose(res.x, 0.3, atol=0.05)
    res = mextoolbox.direct(lambda x: -quadratic(x), [(-1, 1)], maximize=True, maxiter=10)
    assert res.status == 2 and res.nit == 10 and abs(res.x[0] - 0.3) < 0.05


def test_scipy_test_file_passes_with_only_its_import_changed(tmp_path):
    # SciPy's own tests of scipy.optimize.direct, run against ours.
    source = "/usr/lib/python3/dist-packages/scipy/optimize/tests/test_direct.py"
    if not os.path.exists(source):
        pytest.skip("SciPy's test_direct.py is not installed (Debian package python3-scipy)")
    text = open(source).read()
    old = "from scipy.optimize import direct, Bounds"
    assert old in text
    (tmp_path / "test_direct_scipy.py").write_text(
        text.replace(old, "from scipy.optimize import Bounds\nfrom mextoolbox import direct"))
    env = dict(os.environ)
    package = os.path.dirname(os.path.dirname(os.path.abspath(mextoolbox.__file__)))
    env["PYTHONPATH"] = os.pathsep.join([package] + [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
    run = subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-W",
                          "ignore::pytest.PytestUnknownMarkWarning", str(tmp_path / "test_direct_scipy.py")],
                         cwd=str(tmp_path), capture_output=True, text=True, timeout=600, env=env)
    assert run.returncode == 0, run.stdout[-3000:] + run.stderr[-3000:]
    assert " failed" not in run.stdout and " passed" in run.stdout


def shekel_slow(x):
    # A stateless objective that processes can evaluate.
    return PROBLEMS["shekel5"][0](x)


class Recorder:
    """A map that records the points it is given, then maps with `inner`."""

    def __init__(self, inner=map):
        self.inner, self.points = inner, []

    def __call__(self, f, xs):
        xs = list(xs)
        self.points.extend(np.array(x) for x in xs)
        return self.inner(f, xs)


def serial_record(name, **options):
    f = PROBLEMS[name][0]
    points, values = [], []

    def recording(x):
        points.append(np.array(x))
        values.append(f(x))
        return values[-1]

    return mextoolbox.direct(recording, bounds(name), **options), points, values


@pytest.mark.parametrize("locally_biased", [True, False])
def test_batch_evaluation_makes_the_serial_search(locally_biased):
    # Same points in the same order, same values, same result, whether the
    # objective sees one point at a time, a (k, n) array, or mapped rows
    # (the root is a batch of one).
    options = dict(maxfun=600, locally_biased=locally_biased)
    ref, points, values = serial_record("shekel5", **options)
    f = PROBLEMS["shekel5"][0]
    seen = []

    def vectorized(xs):
        assert xs.ndim == 2 and xs.shape[1] == 4
        seen.extend(np.array(x) for x in xs)
        return [f(x) for x in xs]

    vec = mextoolbox.direct(vectorized, bounds("shekel5"), vectorized=True, **options)
    mapped = Recorder()
    via_map = mextoolbox.direct(f, bounds("shekel5"), workers=mapped, **options)
    for res, pts in ((vec, seen), (via_map, mapped.points)):
        assert (res.nfev, res.nit, res.status, res.fun) == (ref.nfev, ref.nit, ref.status, ref.fun)
        assert np.array_equal(res.x, ref.x)
        assert len(pts) == len(points) and all(np.array_equal(a, b) for a, b in zip(pts, points))


def test_process_pool_workers_make_the_serial_search():
    import multiprocessing
    ref, points, _ = serial_record("shekel5", maxfun=400)
    res = mextoolbox.direct(shekel_slow, bounds("shekel5"), maxfun=200, workers=2)
    res = res.search.resume(maxfun=400)  # a new pool for the resumed run
    assert (res.nfev, res.nit, res.fun) == (ref.nfev, ref.nit, ref.fun) and np.array_equal(res.x, ref.x)
    with multiprocessing.Pool(2) as pool:
        mapped = Recorder(pool.map)
        res = mextoolbox.direct(shekel_slow, bounds("shekel5"), maxfun=400, workers=mapped)
    assert (res.nfev, res.fun) == (ref.nfev, ref.fun) and np.array_equal(res.x, ref.x)
    assert len(mapped.points) == len(points) and all(np.array_equal(a, b) for a, b in zip(mapped.points, points))


def test_dask_client_map_makes_the_serial_search():
    distributed = pytest.importorskip("distributed")
    ref, _, _ = serial_record("hartman3", maxfun=300)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, protocol="tcp") as cluster:
        with distributed.Client(cluster) as client:
            res = mextoolbox.direct(PROBLEMS["hartman3"][0], bounds("hartman3"), maxfun=300, workers=client.map)
    assert (res.nfev, res.nit, res.fun) == (ref.nfev, ref.nit, ref.fun) and np.array_equal(res.x, ref.x)


def test_callback_sees_the_best_point_of_each_iteration():
    best = []
    res = mextoolbox.direct(quadratic, [(-1, 1)] * 2, maxiter=12, callback=lambda xk: best.append(xk.copy()))
    assert len(best) == res.nit == 12 and np.array_equal(best[-1], res.x)
    assert all(quadratic(a) >= quadratic(b) for a, b in zip(best, best[1:]))


def test_direct_errors():
    with pytest.raises(ValueError, match="Bounds are not consistent"):
        mextoolbox.direct(quadratic, [(1, -1)])

    def boom(x):
        raise ZeroDivisionError("inside the objective")

    with pytest.raises(ZeroDivisionError, match="inside the objective"):
        mextoolbox.direct(boom, [(-1, 1)])
    with pytest.raises(mextoolbox.Error, match="numeric"):
        mextoolbox.direct(lambda x: "text", [(-1, 1)])


def test_direct_treats_nonfinite_values_as_a_hidden_constraint():
    # +Inf on the left half of the box (the centre included), NaN nowhere
    # finite: the search goes on past the centre and reports the count.
    def left_inf(x):
        return np.inf if x[0] <= 0 else float((x[0] - 0.5) ** 2 + x[1] ** 2)

    res = mextoolbox.direct(left_inf, [(-1, 1), (-1, 1)], maxfun=400, locally_biased=False)
    assert res.status == 1 and 0 < res.nonfinite < res.nfev and res.nfev >= 400
    assert np.isfinite(res.fun) and res.x[0] > 0 and res.fun < 1e-3
    res = mextoolbox.direct(lambda x: np.nan, [(-1, 1)], maxfun=50)
    assert res.status == 7 and not res.success and res.nonfinite == res.nfev
    assert np.isnan(res.fun) and np.all(np.isnan(res.x))
    with pytest.raises(mextoolbox.Error, match="complex"):
        mextoolbox.direct(lambda x: complex(x[0], 1.0), [(-1, 1)])


@pytest.mark.parametrize("options, name", [
    ({"maxfun": 2.5}, "maxfun"), ({"maxiter": -1}, "maxiter"), ({"maximize": "no"}, "maximize"),
    ({"locally_biased": 2}, "locally_biased"), ({"eps": -1e-4}, "eps"), ({"f_min": float("nan")}, "f_min"),
    ({"vol_tol": 1.5}, "vol_tol"), ({"workers": "two"}, "workers"), ({"vectorized": "yes"}, "vectorized"),
])
def test_direct_option_messages_name_the_option(options, name):
    with pytest.raises(ValueError, match=name):
        mextoolbox.direct(quadratic, [(-1, 1)], **options)
