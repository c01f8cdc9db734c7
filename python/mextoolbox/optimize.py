"""DIRECT global search from Python: a thin layer over the C++ driver
(optim/direct_driver.hpp), which runs the search kernel in process.

``direct`` takes every argument of ``scipy.optimize.direct`` with the same
meaning, default, statuses, messages and validation errors, and adds
``workers``/``vectorized`` (the points of one iteration evaluated as one
batch) and options of its own."""
import math
import numbers
import os

import numpy as np

from . import _core

try:  # a SciPy-like result where SciPy is present
    from scipy.optimize import OptimizeResult as _Result
except ImportError:  # pragma: no cover
    class _Result(dict):
        __getattr__ = dict.__getitem__

        def __setattr__(self, key, value):
            self[key] = value

# Statuses: 1 the evaluation budget (maxfun), 2 the iteration limit
# (maxiter), 3 within f_min_rtol of f_min, 4 the best box's volume below
# vol_tol, 5 its size measure below len_tol; and ours: 6 the level capacity
# reached, 7 no finite objective value found (NaN and infinite values are a
# hidden constraint: the points are kept out of the minimum and counted in
# ``nonfinite``), 8 the best box reached ``size_stop_level``.
SUCCESS_STATUSES = (3, 4, 5, 8)

# The driver's status codes (direct_driver.hpp) as statuses here.
_STATUS = {1: 1, 6: 2, 3: 3, 4: 3, 8: 4, 9: 5, 2: 6, 7: 7, 5: 8}


def _int_option(name, value):
    """value as an int (SciPy's rule: an integral type, above 0)."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (numbers.Integral, np.integer)):
        raise ValueError("%s must be of type int." % name)
    if value <= 0:
        raise ValueError("%s must be > 0." % name)
    return int(value)


def _whole(name, value, lowest):
    """value as an int when it is a whole number >= lowest, else ValueError."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer, np.floating)):
        raise ValueError("%s must be a whole number, not %r" % (name, value))
    if isinstance(value, (float, np.floating)) and not (math.isfinite(value) and value == int(value)):
        raise ValueError("%s must be a whole number, not %r" % (name, value))
    if value < lowest:
        raise ValueError("%s must be a whole number from %d on, not %r" % (name, lowest, value))
    return int(value)


def _switch(name, value):
    """True or False from True/False/1/0 only (text such as 'no' is refused)."""
    if isinstance(value, (bool, np.bool_)):
        return bool(value)
    if isinstance(value, (int, float, np.integer, np.floating)) and value in (0, 1):
        return bool(value)
    raise ValueError("%s must be True or False (or 1 or 0), not %r" % (name, value))


def _number(name, value, lowest=None):
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer, np.floating)):
        raise ValueError("%s must be a number, not %r" % (name, value))
    value = float(value)
    if math.isnan(value) or (lowest is not None and not (math.isfinite(value) and value >= lowest)):
        raise ValueError("%s must be a finite number from %g on, not %r" % (name, lowest, value)
                         if lowest is not None else "%s must be a number, not NaN" % name)
    return value


def _fraction(name, value):
    """A number from 0 to 1 (SciPy's message otherwise)."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer, np.floating)) \
            or not (0.0 <= float(value) <= 1.0):
        raise ValueError("%s must be between 0 and 1." % name)
    return float(value)


def _bounds(bounds):
    """Lower and upper bounds from a Bounds object or a sequence of pairs."""
    bad_type = "bounds must be a sequence or instance of Bounds class"
    if hasattr(bounds, "lb") and hasattr(bounds, "ub"):  # scipy.optimize.Bounds
        lower = np.atleast_1d(np.asarray(bounds.lb, dtype=float))
        upper = np.atleast_1d(np.asarray(bounds.ub, dtype=float))
        if lower.ndim != 1 or lower.shape != upper.shape:
            raise ValueError("Bounds must hold one lower and one upper bound per dimension")
    else:
        if isinstance(bounds, (str, bytes)) or not hasattr(bounds, "__iter__"):
            raise ValueError(bad_type)
        try:
            pairs = np.asarray([tuple(b) for b in bounds], dtype=float)
        except (TypeError, ValueError):
            raise ValueError(bad_type) from None
        if pairs.ndim != 2 or pairs.shape[1] != 2 or pairs.shape[0] == 0:
            raise ValueError(bad_type)
        lower, upper = pairs[:, 0], pairs[:, 1]
    if np.any(np.isinf(lower)) or np.any(np.isinf(upper)):
        raise ValueError("Bounds must not be inf.")
    if not np.all(lower < upper):
        raise ValueError("Bounds are not consistent min < max")
    return [float(v) for v in lower], [float(v) for v in upper]


class _Call:
    """func(x, *args) as a picklable callable of x alone, for process pools."""

    def __init__(self, func, args):
        self.func, self.args = func, args

    def __call__(self, x):
        return self.func(x, *self.args)


def _gather(results):
    """Values from a map's results: futures (a Dask client's map) are waited for."""
    results = list(results)
    if results and all(hasattr(r, "result") and callable(r.result) for r in results):
        return [r.result() for r in results]
    return results


def _batch_function(func, args, workers, vectorized):
    """The objective at a (k, n) array of points as k values, and a closer.

    vectorized: func itself takes the (k, n) array; workers: an int (a
    process pool of that many, -1 for every core) or a map-like callable
    (pool.map, a Dask client's map) applied to the rows."""
    if vectorized:
        def batch(points):
            return np.asarray(func(points, *args), dtype=float).reshape(-1)
        return batch, None
    call = _Call(func, args)
    pool = []  # the process pool of an int, started on first use in a run
    if isinstance(workers, (numbers.Integral, np.integer)) and not isinstance(workers, bool):
        count = (os.cpu_count() or 1) if workers == -1 else int(workers)
        if count < 1:
            raise ValueError("workers must be a map-like callable, -1 or a whole number from 1 on.")

        def mapper(f, xs):
            if not pool:
                import multiprocessing
                pool.append(multiprocessing.Pool(count))
            # Small chunks: an iteration's batch is often a few points, and
            # equal shares keep every process busy.
            return pool[0].map(f, xs, chunksize=max(1, len(xs) // (8 * count)))
    elif callable(workers):
        mapper = workers
    else:
        raise ValueError("workers must be a map-like callable, -1 or a whole number from 1 on.")

    def batch(points):
        return np.asarray([float(np.asarray(v, dtype=float).reshape(-1)[0])
                           for v in _gather(mapper(call, list(points)))], dtype=float)

    def close():
        while pool:
            p = pool.pop()
            p.terminate()
            p.join()
    return batch, close


class DirectSearch:
    """A DIRECT search that can be run and then resumed with a larger budget.

    ``DirectSearch(f, bounds, args=(), **options).run()`` is ``direct``;
    ``resume(maxfun=..., maxiter=...)`` continues the same search."""

    def __init__(self, func, bounds, *, args=(), eps=1e-4, maxfun=None, maxiter=1000,
                 locally_biased=True, f_min=-np.inf, f_min_rtol=1e-4, vol_tol=1e-16, len_tol=1e-6,
                 callback=None, workers=None, vectorized=False, maximize=False,
                 size_stop_level=None, size_stop_evals=None, level_capacity=None,
                 first_tie_only=False, skip_hull=False, longest_side=False, disp=False):
        if not callable(func):
            raise TypeError("func must be callable")
        lower, upper = _bounds(bounds)
        if not isinstance(locally_biased, (bool, np.bool_)):
            raise ValueError("locally_biased must be True or False.")
        maxfun = 1000 * len(lower) if maxfun is None else _int_option("maxfun", maxfun)
        maxiter = _int_option("maxiter", maxiter)
        f_min_rtol_f = _fraction("f_min_rtol", f_min_rtol)
        vol_tol_f = _fraction("vol_tol", vol_tol)
        len_tol_f = _fraction("len_tol", len_tol)
        if callback is not None and not callable(callback):
            raise TypeError("callback must be callable")
        maximize = _switch("maximize", maximize)
        vectorized = _switch("vectorized", vectorized)
        self._texts = {1: "Number of function evaluations done is larger than maxfun=%s" % maxfun,
                       2: "Number of iterations is larger than maxiter=%s" % maxiter,
                       3: "The best function value found is within a relative error=%s of the (known) "
                          "global optimum f_min" % (f_min_rtol,),
                       4: "The volume of the hyperrectangle containing the lowest function value found "
                          "is below vol_tol=%s" % (vol_tol,),
                       5: "The side length measure of the hyperrectangle containing the lowest function "
                          "value found is below len_tol=%s" % (len_tol,)}
        options = {"lower": lower, "upper": upper, "max_evaluations": maxfun, "max_iterations": maxiter,
                   "epsilon": _number("eps", eps, 0.0), "target_tolerance": f_min_rtol_f,
                   "locally_biased": bool(locally_biased), "after_iteration": True,
                   "volume_tolerance": vol_tol_f, "length_tolerance": len_tol_f,
                   "longest_side": _switch("longest_side", longest_side), "maximise": maximize,
                   "first_tie_only": _switch("first_tie_only", first_tie_only),
                   "skip_hull": _switch("skip_hull", skip_hull), "progress": _switch("disp", disp),
                   "callback": callback}
        # A finite f_min is the target the search stops at (within
        # f_min_rtol); -inf (inf when maximising) means none.
        f_min = _number("f_min", f_min)
        if not math.isinf(f_min):
            options["target"] = f_min
        for key, value in (("size_stop_level", size_stop_level), ("size_stop_evaluations", size_stop_evals),
                           ("level_capacity", level_capacity)):
            if value is not None:
                options[key] = _whole(key, value, 0)
        # As in SciPy, func sees x as a 1-D array and args exactly as given.
        args = tuple(args)
        self._close = None
        if vectorized or workers not in (None, 1):
            batch, self._close = _batch_function(func, args, workers, vectorized)
            options["batch"] = True
            self._search = _core.Search(batch, (), options)
        else:
            self._search = _core.Search(func, args, options)

    def _result(self, fields):
        res = _Result(fields)
        res.status = _STATUS.get(res.status, res.status)
        res.message = self._texts.get(res.status, res.message)
        res.success = res.status in SUCCESS_STATUSES
        res.search = self
        return res

    def _step(self, body):
        try:
            return self._result(body())
        finally:
            if self._close is not None:  # a pool made here lives for one run or resume
                self._close()

    def run(self):
        """Runs until a stopping rule holds; returns the result."""
        if self._search is None:
            self._spent()
        return self._step(self._search.run)

    def resume(self, maxfun=0, maxiter=0):
        """Continues with a larger evaluation budget and/or iteration limit
        (values below the current ones keep the current ones)."""
        maxfun, maxiter = _whole("maxfun", maxfun or 0, 0), _whole("maxiter", maxiter or 0, 0)
        if self._search is None:
            self._spent()
        return self._step(lambda: self._search.resume(maxfun, maxiter))

    @property
    def calls(self):
        """Number of kernel calls made so far."""
        return self._calls if self._search is None else self._search.calls

    # A pickled search (a direct result returned from a worker process or a
    # Dask task) keeps its messages and call count; the search state, with
    # the objective and any pool, stays in the process that ran it, so the
    # copy cannot resume.
    def __getstate__(self):
        return {"_texts": self._texts, "_calls": self.calls}

    def __setstate__(self, state):
        self.__dict__.update(state)
        self._search = None
        self._close = None

    def _spent(self):
        raise RuntimeError("this DirectSearch was unpickled from another process: it holds the results "
                           "but not the search state; run a new search to continue")


def direct(func, bounds, *, args=(), eps=1e-4, maxfun=None, maxiter=1000, locally_biased=True,
           f_min=-np.inf, f_min_rtol=1e-4, vol_tol=1e-16, len_tol=1e-6, callback=None, **options):
    """Finds the global minimum of ``func(x, *args)`` over ``bounds`` by DIRECT
    (x a 1-D float64 array; the objective's value is its first element).

    Takes the arguments of ``scipy.optimize.direct`` with their meaning and
    defaults: ``bounds`` (a Bounds object or a sequence of (min, max)
    pairs), ``eps`` (potential-optimality tolerance), ``maxfun`` (evaluation
    budget, 1000*n; the iteration that reaches it is finished), ``maxiter``
    (1000), ``locally_biased`` (True: the locally biased variant of
    Gablonsky and Kelley; False: the original method), ``f_min`` and
    ``f_min_rtol`` (stop within the relative tolerance of a known minimum),
    ``vol_tol`` and ``len_tol`` (stop once the best box is that small),
    ``callback(xk)`` (after each iteration, with the best point).

    Ours: ``workers`` (an int for a process pool, or a map-like callable
    such as ``multiprocessing.Pool.map`` or a Dask client's ``map``: the
    points of each iteration are evaluated as one batch) and ``vectorized``
    (func takes a (k, n) array and returns k values); the search is the
    same as with one point at a time. Also ``maximize``,
    ``size_stop_level``, ``size_stop_evals``, ``level_capacity``,
    ``first_tie_only``, ``skip_hull``, ``longest_side`` and ``disp``.

    NaN and infinite objective values are a hidden constraint: such points
    are never the minimum, and their count is ``nonfinite``; a search that
    finds no finite value ends with status 7 and x, fun NaN. A complex
    value stops the search with an error.

    Returns an OptimizeResult with x, fun, nfev, nit, nonfinite, status,
    message, success, and ``search``: the DirectSearch, whose ``resume`` continues."""
    return DirectSearch(func, bounds, args=args, eps=eps, maxfun=maxfun, maxiter=maxiter,
                        locally_biased=locally_biased, f_min=f_min, f_min_rtol=f_min_rtol, vol_tol=vol_tol,
                        len_tol=len_tol, callback=callback, **options).run()
