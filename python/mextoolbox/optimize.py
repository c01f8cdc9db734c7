"""DIRECT global search from Python: a thin layer over the C++ driver
(optim/direct_driver.hpp), which runs boxpart through the embedded host."""
import math

import numpy as np

from . import _core

try:  # a SciPy-like result where SciPy is present
    from scipy.optimize import OptimizeResult as _Result
except ImportError:  # pragma: no cover
    class _Result(dict):
        __getattr__ = dict.__getitem__

# Statuses (the driver's): 3 target reached, 4 within f_min_rtol of the
# target, 5 the best box reached the size-stop level count as success; 1
# the evaluation budget, 2 the level capacity and 6 the iteration limit do
# not, nor does 7, no finite objective value found (NaN and infinite values
# are a hidden constraint: the points are kept out of the minimum and
# counted in ``nonfinite``).
SUCCESS_STATUSES = (3, 4, 5)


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


def _bounds(bounds):
    if hasattr(bounds, "lb") and hasattr(bounds, "ub"):  # scipy.optimize.Bounds
        lower, upper = np.atleast_1d(bounds.lb), np.atleast_1d(bounds.ub)
    else:
        pairs = [tuple(b) for b in bounds]
        if any(len(b) != 2 for b in pairs):
            raise ValueError("bounds must be a sequence of (min, max) pairs")
        lower, upper = [b[0] for b in pairs], [b[1] for b in pairs]
    return [float(v) for v in lower], [float(v) for v in upper]


class DirectSearch:
    """A DIRECT search that can be run and then resumed with a larger budget.

    ``DirectSearch(f, bounds, args=(), **options).run()`` is ``direct``;
    ``resume(maxfun=..., maxiter=...)`` continues the same search."""

    def __init__(self, func, bounds, *, args=(), maxfun=None, maxiter=1000, eps=1e-4,
                 f_min=-math.inf, f_min_rtol=1e-4, locally_biased=False, maximize=False,
                 size_stop_level=None, size_stop_evals=None, level_capacity=None,
                 first_tie_only=False, skip_hull=False, disp=False):
        if not callable(func):
            raise TypeError("func must be callable")
        lower, upper = _bounds(bounds)
        maximize = _switch("maximize", maximize)
        options = {"lower": lower, "upper": upper,
                   "max_evaluations": 1000 * len(lower) if maxfun is None else _whole("maxfun", maxfun, 1),
                   "max_iterations": _whole("maxiter", maxiter, 0), "epsilon": _number("eps", eps, 0.0),
                   "target_tolerance": _number("f_min_rtol", f_min_rtol),
                   "longest_side": _switch("locally_biased", locally_biased), "maximise": maximize,
                   "first_tie_only": _switch("first_tie_only", first_tie_only),
                   "skip_hull": _switch("skip_hull", skip_hull), "progress": _switch("disp", disp)}
        # A finite f_min is the target the search stops at (within
        # f_min_rtol); the default -inf means none.
        if f_min is not None:
            f_min = _number("f_min", f_min)
        if f_min is not None and not (math.isinf(f_min) and f_min < 0 and not maximize):
            if not (math.isinf(f_min) and maximize):
                options["target"] = f_min
        for key, value in (("size_stop_level", size_stop_level), ("size_stop_evaluations", size_stop_evals),
                           ("level_capacity", level_capacity)):
            if value is not None:
                options[key] = _whole(key, value, 0)
        # As in SciPy, func sees x as a 1-D array and args exactly as given
        # (they do not pass through the host).
        args = tuple(args)

        def objective(x):
            return func(x[:, 0], *args)

        objective.__name__ = getattr(func, "__name__", "objective")
        self._search = _core.Search(objective, (), options)

    def _result(self, fields):
        res = _Result(fields)
        res.success = res.status in SUCCESS_STATUSES
        res.search = self
        return res

    def run(self):
        """Runs until a stopping rule holds; returns the result."""
        return self._result(self._search.run())

    def resume(self, maxfun=0, maxiter=0):
        """Continues with a larger evaluation budget and/or iteration limit
        (values below the current ones keep the current ones)."""
        return self._result(self._search.resume(_whole("maxfun", maxfun or 0, 0), _whole("maxiter", maxiter or 0, 0)))

    @property
    def calls(self):
        """Number of boxpart calls made so far."""
        return self._search.calls


def direct(func, bounds, *, args=(), **options):
    """Finds the global minimum of ``func(x, *args)`` over ``bounds`` by DIRECT
    (x a 1-D float64 array; the objective's value is its first element).

    Argument names follow scipy.optimize.direct where they mean the same:
    ``maxfun`` (evaluation budget, root included; default 1000*n), ``maxiter``
    (default 1000), ``eps`` (potential-optimality tolerance, 1e-4),
    ``f_min`` (known minimum: stop within ``f_min_rtol`` of it),
    ``locally_biased`` (measure boxes by their longest side instead of
    centre-to-vertex; default False, the original method). Ours:
    ``maximize``, ``size_stop_level``, ``size_stop_evals``,
    ``level_capacity``, ``first_tie_only``, ``skip_hull``, ``disp``.

    NaN and infinite objective values are a hidden constraint: such points
    are never the minimum, and their count is ``nonfinite``; a search that
    finds no finite value ends with status 7 and x, fun NaN. A complex
    value stops the search with an error.

    Returns an OptimizeResult with x, fun, nfev, nit, nonfinite, status,
    message, success, and ``search``: the DirectSearch, whose ``resume`` continues."""
    return DirectSearch(func, bounds, args=args, **options).run()
