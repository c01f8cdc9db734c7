"""boxpart on NumPy state arrays (in place, resumed, Python objectives) and
the high-level direct() over the C++ driver."""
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


@pytest.mark.parametrize("name", sorted(PROBLEMS))
def test_direct_reproduces_the_standard_evaluation_counts(name):
    f, lower, upper, minimum, evaluations, iterations = PROBLEMS[name]
    res = mextoolbox.direct(f, bounds(name), maxfun=evaluations, maxiter=100000, f_min=minimum, f_min_rtol=1e-4)
    assert (res.status, res.nfev, res.nit, res.success) == (4, evaluations, iterations, True)
    assert abs(res.fun - minimum) <= 1e-4 * abs(minimum)
    assert res.fun == f(res.x)


def test_direct_resumes_and_takes_scipy_style_arguments():
    f, lower, upper, minimum, evaluations, iterations = PROBLEMS["branin"]
    res = mextoolbox.direct(f, bounds("branin"), maxfun=60, f_min=minimum)
    assert (res.status, res.success, res.nfev <= 60) == (1, False, True)
    assert res.message == "evaluation budget reached"
    more = res.search.resume(maxfun=evaluations)
    assert (more.status, more.nfev, more.nit) == (4, evaluations, iterations)
    whole = mextoolbox.direct(f, bounds("branin"), maxfun=evaluations, f_min=minimum)
    assert np.array_equal(more.x, whole.x) and more.fun == whole.fun

    from scipy.optimize import Bounds
    seen = []
    res = mextoolbox.direct(lambda x, a: seen.append(a) or quadratic(x), Bounds([-1, -1], [1, 1]), args=(7,),
                            maxfun=100, eps=1e-3, locally_biased=True)
    assert res.nfev <= 100 and set(seen) == {7} and np.allclose(res.x, 0.3, atol=0.05)
    res = mextoolbox.direct(lambda x: -quadratic(x), [(-1, 1)], maximize=True, maxiter=10)
    assert res.status == 6 and res.nit == 10 and abs(res.x[0] - 0.3) < 0.05


def test_direct_errors():
    with pytest.raises(mextoolbox.Error, match="finite and below"):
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

    res = mextoolbox.direct(left_inf, [(-1, 1), (-1, 1)], maxfun=400)
    assert res.status == 1 and 0 < res.nonfinite < res.nfev <= 400
    assert np.isfinite(res.fun) and res.x[0] > 0 and res.fun < 1e-3
    res = mextoolbox.direct(lambda x: np.nan, [(-1, 1)], maxfun=50)
    assert res.status == 7 and not res.success and res.nonfinite == res.nfev
    assert np.isnan(res.fun) and np.all(np.isnan(res.x))
    with pytest.raises(mextoolbox.Error, match="complex"):
        mextoolbox.direct(lambda x: complex(x[0], 1.0), [(-1, 1)])


@pytest.mark.parametrize("options, name", [
    ({"maxfun": 2.5}, "maxfun"), ({"maxiter": -1}, "maxiter"), ({"maximize": "no"}, "maximize"),
    ({"locally_biased": 2}, "locally_biased"), ({"eps": -1e-4}, "eps"), ({"f_min": float("nan")}, "f_min"),
])
def test_direct_option_messages_name_the_option(options, name):
    with pytest.raises(ValueError, match=name):
        mextoolbox.direct(quadratic, [(-1, 1)], **options)
