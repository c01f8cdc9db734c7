"""mextoolbox.direct against scipy.optimize.direct (a peer): evaluations to
come within 1e-4 of the known minimum in both variants, the time per
evaluation beyond the objective (budget 20000, 300000 for the
10-D sphere), and batch evaluation with two worker
processes on a slow objective.

    PYTHONPATH=build/python /usr/bin/python3 tools/direct/compare_scipy.py [--quick]
"""
import math
import os
import sys
import time

import numpy as np
import scipy.optimize

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python", "tests"))
import mextoolbox as mt  # noqa: E402
from direct_problems import PROBLEMS  # noqa: E402


def sphere10(x):
    return float(np.sum((np.asarray(x) - 0.3) ** 2)) + 1.0


CASES = {name: (f, list(zip(lo, hi)), fmin) for name, (f, lo, hi, fmin, *_) in PROBLEMS.items()}
CASES["sphere10"] = (sphere10, [(-5.0, 10.0)] * 10, 1.0)


class Timed:
    def __init__(self, f):
        self.f, self.spent = f, 0.0

    def __call__(self, x):
        t0 = time.perf_counter()
        v = self.f(x)
        self.spent += time.perf_counter() - t0
        return v


def run(solver, f, bounds, fmin, locally_biased, repeats, budget=20000):
    best = math.inf
    for _ in range(repeats):
        g = Timed(f)
        t0 = time.perf_counter()
        res = solver(g, bounds, f_min=fmin, f_min_rtol=1e-4, maxfun=budget, maxiter=100000,
                     locally_biased=locally_biased, vol_tol=0, len_tol=0)
        best = min(best, (time.perf_counter() - t0 - g.spent) / res.nfev)
    reached = abs(res.fun - fmin) <= 1e-4 * abs(fmin)
    return (str(res.nfev) if reached else "%d (not reached)" % res.nfev), best * 1e6


def slow(x):
    time.sleep(0.01)
    return float(np.sum((np.asarray(x) - 0.3) ** 2))


def main():
    quick = "--quick" in sys.argv
    repeats = 1 if quick else 3
    print("| problem | ours | SciPy | ours, locally biased | SciPy, locally biased | µs/eval ours | SciPy | ours L | SciPy L |")
    print("|---|---|---|---|---|---|---|---|---|")
    for name, (f, bounds, fmin) in CASES.items():
        row = []
        budget = 300000 if name == "sphere10" else 20000
        for lb in (False, True):
            row.append(run(mt.direct, f, bounds, fmin, lb, repeats, budget))
            row.append(run(scipy.optimize.direct, f, bounds, fmin, lb, repeats, budget))
        print("| %s | %s | %s | %s | %s | %.2f | %.2f | %.2f | %.2f |" % (
            name, row[0][0], row[1][0], row[2][0], row[3][0], row[0][1], row[1][1], row[2][1], row[3][1]))

    bounds = [(-1.0, 1.0)] * 6
    t0 = time.perf_counter()
    serial = mt.direct(slow, bounds, maxfun=800, locally_biased=False)
    t_serial = time.perf_counter() - t0
    t0 = time.perf_counter()
    par = mt.direct(slow, bounds, maxfun=800, locally_biased=False, workers=2)
    t_par = time.perf_counter() - t0
    same = serial.nfev == par.nfev and serial.fun == par.fun and np.array_equal(serial.x, par.x)
    print("\n10 ms objective, %d evaluations: serial %.2f s, workers=2 %.2f s (%.2fx), same result: %s" % (
        serial.nfev, t_serial, t_par, t_serial / t_par, same))


if __name__ == "__main__":
    main()
