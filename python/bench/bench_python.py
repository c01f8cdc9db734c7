"""Benchmarks of the Python package beside their peers, printed as the
"Python" section of docs/performance.md (bench.sh appends it):

- one-element ufunc and host-form calls against scipy.special's;
- 10^6-element ufunc calls with out= against the plug-in's exported loop
  called from C++, and host-form calls against the host call from C++, in
  the same process;
- batchsolve on C-ordered against Fortran-ordered input;
- a distributed.LocalCluster of 2 worker processes against 1 on 10^7-element
  CDF evaluations and 10^6 batched 4x4 solves;
- direct() against scipy.optimize.direct on the nine standard problems.

Run with the package importable (PYTHONPATH=build/python).
"""
import argparse
import math
import os
import platform
import sys
import time
import timeit
import warnings

import numpy as np
import scipy.optimize
import scipy.special as ss

import mextoolbox as mt
from mextoolbox import _core

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from direct_problems import PROBLEMS, bounds  # noqa: E402


def best(f, number, repeat):
    return min(timeit.repeat(f, number=number, repeat=repeat)) / number


# (ours, its arguments, the scipy.special peer, the peer's arguments): ufuncs
# present in this build.
UFUNC_PEERS = [("gausscum", (0.3,), "ndtr", (0.3,)), ("gaussquant", (0.3,), "ndtri", (0.3,)),
               ("digamma", (0.3,), "psi", (0.3,)), ("normal_cdf", (0.3,), "ndtr", (0.3,)),
               ("gamma_cdf", (0.3, 2.5), "gammainc", (2.5, 0.3)), ("chisquare_cdf", (0.3, 2.5), "chdtr", (2.5, 0.3)),
               ("studentt_cdf", (0.3, 2.5), "stdtr", (2.5, 0.3)), ("beta_cdf", (0.3, 2.5, 1.5), "betainc", (2.5, 1.5, 0.3))]


def one_element(quick):
    """(ufunc rows, host-form rows): one-element calls against scipy.special."""
    n = 5000 if quick else 50000
    r = 3 if quick else 7
    ufunc_rows, host_rows = [], []
    for name, args, peer_name, peer_args in UFUNC_PEERS:
        if name not in mt.ufuncs.FUNCTIONS:
            continue
        ours, host, peer = getattr(mt, name), getattr(mt.mex, name), getattr(ss, peer_name)
        # Rounds alternate between ours, the peer and the C++ call, so a busy
        # spell of the shared machine falls on all of them alike.
        t_ours = t_host = t_peer = t_cpp = math.inf
        for _ in range(r):
            t_ours = min(t_ours, best(lambda: ours(*args), n, 1))
            t_host = min(t_host, best(lambda: host(*args), n, 1))
            t_peer = min(t_peer, best(lambda: peer(*peer_args), n, 1))
            t_cpp = min(t_cpp, _core._time_inprocess(name, 1, args, n))
        call = "%s(%s)" % (name, ", ".join("x" if k == 0 else "a" for k in range(len(args))))
        peer_call = "%s(...)" % peer_name
        ufunc_rows.append("| `%s` | `%s` | %.2f | %.2f | **%.2f** |" % (
            call, peer_call, t_ours * 1e6, t_peer * 1e6, t_ours / t_peer))
        host_rows.append("| `mex.%s` | `%s` | %.2f | %.2f | **%.2f** | %.2f |" % (
            call, peer_call, t_host * 1e6, t_peer * 1e6, t_host / t_peer, t_cpp * 1e6))
    lower = [("gamma_lower", (0.3, 2.5), "gammainc", (2.5, 0.3))]
    for name, args, peer_name, peer_args in lower:
        ours, peer = getattr(mt, name), getattr(ss, peer_name)
        t_ours = t_peer = t_cpp = math.inf
        for _ in range(r):
            t_ours = min(t_ours, best(lambda: ours(*args), n, 1))
            t_peer = min(t_peer, best(lambda: peer(*peer_args), n, 1))
            t_cpp = min(t_cpp, _core._time_inprocess(name, 1, args, n))
        host_rows.append("| `%s(x, a)` (top level, checked) | `%s(...)` | %.2f | %.2f | **%.2f** | %.2f |" % (
            name, peer_name, t_ours * 1e6, t_peer * 1e6, t_ours / t_peer, t_cpp * 1e6))
    return ufunc_rows, host_rows


def million(quick):
    """10^6 elements: a ufunc with out= against its loop called from C++
    on the same arrays, and the host form against the host call from C++."""
    n = 10**6
    r = 5 if quick else 15
    x = np.linspace(0.001, 0.999, n)
    out = np.empty(n)
    ufunc_rows, host_rows = [], []
    for name, args, _, _ in UFUNC_PEERS:
        if name not in mt.ufuncs.FUNCTIONS:
            continue
        f = getattr(mt, name)
        full = (x,) + args[1:] + tuple(d for d in _defaults(f))
        arrays = [np.ascontiguousarray(a, dtype=np.float64).reshape(-1) for a in full]
        t_py = t_cpp = math.inf
        for _ in range(r):
            t_py = min(t_py, best(lambda: f.ufunc(*full, out=out), 1, 1))
            t_cpp = min(t_cpp, _core._time_loop(name, arrays, out, 1))
        ufunc_rows.append("| `%s(x, out=out)` | %.2f | %.2f | **%.3f** |" % (name, t_py * 1e3, t_cpp * 1e3, t_py / t_cpp))
    for label, f, plugin, args in [("mex.gausscum(x)", lambda: mt.mex.gausscum(x), "gausscum", (x,)),
                                   ("mex.digamma(x)", lambda: mt.mex.digamma(x), "digamma", (x,)),
                                   ("gamma_lower(x, a)", lambda: mt.gamma_lower(x, 2.5), "gamma_lower", (x, 2.5))]:
        t_py = t_cpp = math.inf
        for _ in range(r):
            t_py = min(t_py, best(f, 1, 1))
            t_cpp = min(t_cpp, _core._time_inprocess(plugin, 1, args, 1))
        host_rows.append("| `%s` | %.2f | %.2f | **%.3f** |" % (label, t_py * 1e3, t_cpp * 1e3, t_py / t_cpp))
    return ufunc_rows, host_rows


def _defaults(f):
    import inspect
    return [p.default for p in inspect.signature(f).parameters.values()
            if p.kind == p.POSITIONAL_ONLY and p.default is not p.empty]


def c_order(quick):
    """batchsolve on 10^6 4x4 systems: C-ordered inputs against Fortran-ordered."""
    m = 10**5 if quick else 10**6
    r = 3 if quick else 7
    rng = np.random.default_rng(1)
    a = rng.standard_normal((m, 4, 4)) + 4 * np.eye(4)
    b = rng.standard_normal((m, 4))
    af, bf = np.asfortranarray(a), np.asfortranarray(b)
    t_c = t_f = t_copy = math.inf
    for _ in range(r):
        t_c = min(t_c, best(lambda: mt.batchsolve(b, a), 1, 1))
        t_f = min(t_f, best(lambda: mt.batchsolve(bf, af), 1, 1))
        t_copy = min(t_copy, best(lambda: np.asfortranarray(a), 1, 1))
    return ["| `batchsolve(B, A)`, %s systems, A (m, 4, 4) | %.1f | %.1f | **%.2f** | %.1f |" % (
        "{:.0e}".format(m).replace("e+0", "e"), t_c * 1e3, t_f * 1e3, t_c / t_f, t_copy * 1e3)]


def cluster(quick):
    import dask.array as da
    from distributed import Client, LocalCluster, wait

    import mextoolbox.dask as mtd

    n_cdf = 10**6 if quick else 10**7
    n_solve = 10**5 if quick else 10**6
    repeats = 2 if quick else 3

    def timed(client, build):
        times = []
        for _ in range(repeats):
            inputs = build()
            inputs = [client.persist(a) for a in inputs]
            wait(inputs)
            t0 = time.perf_counter()
            out = client.persist(work(*inputs))
            wait(out)
            times.append(time.perf_counter() - t0)
            del out, inputs
        return min(times)

    results = {}
    for workers in (1, 2):
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None) as lc, Client(lc) as client:
            work = lambda x: mtd.gamma_lower(x, 2.5)  # noqa: E731
            t_cdf = timed(client, lambda: [da.random.uniform(0, 10, n_cdf, chunks=n_cdf // 8)])
            work = lambda b, a: mtd.batchsolve(b, a)  # noqa: E731
            rng_chunks = n_solve // 8
            t_solve = timed(client, lambda: [da.random.uniform(-1, 1, (n_solve, 4), chunks=(rng_chunks, 4)),
                                             da.random.uniform(-1, 1, (n_solve, 16), chunks=(rng_chunks, 16))])
            results[workers] = (t_cdf, t_solve)
    x = np.random.uniform(0, 10, n_cdf)
    t_inproc_cdf = best(lambda: mt.gamma_lower(x, 2.5), 1, repeats)
    b, a = np.random.uniform(-1, 1, (n_solve, 4)), np.random.uniform(-1, 1, (n_solve, 16))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        t_inproc_solve = best(lambda: mt.batchsolve(b, a), 1, repeats)
    rows = ["| %s gamma_lower, 8 chunks | %.1f | %.1f | **%.2f** | %.1f |" % (
                "{:.0e}".format(n_cdf).replace("e+0", "e"), results[1][0] * 1e3, results[2][0] * 1e3,
                results[1][0] / results[2][0], t_inproc_cdf * 1e3),
            "| %s batchsolve 4x4, 8 chunks | %.1f | %.1f | **%.2f** | %.1f |" % (
                "{:.0e}".format(n_solve).replace("e+0", "e"), results[1][1] * 1e3, results[2][1] * 1e3,
                results[1][1] / results[2][1], t_inproc_solve * 1e3)]
    return rows


class TimedObjective:
    """The objective with the time spent inside it summed up."""

    def __init__(self, f):
        self.f, self.spent = f, 0.0

    def __call__(self, x):
        t0 = time.perf_counter()
        v = self.f(x)
        self.spent += time.perf_counter() - t0
        return v


def direct_rows(quick):
    rows = []
    for name in sorted(PROBLEMS):
        f, lower, upper, minimum, evaluations, _ = PROBLEMS[name]

        def per_eval(run):
            best_beyond = math.inf
            for _ in range(3 if quick else 7):
                g = TimedObjective(f)
                t0 = time.perf_counter()
                res = run(g)
                total = time.perf_counter() - t0
                best_beyond = min(best_beyond, (total - g.spent) / res.nfev)
            return res, best_beyond, g.spent / res.nfev

        budget = 20000
        common = dict(maxfun=budget, maxiter=100000, f_min=minimum, f_min_rtol=1e-4)
        ours, ours_t, t_f = per_eval(lambda g: mt.direct(g, bounds(name), locally_biased=False, **common))
        peer, peer_t, _ = per_eval(lambda g: scipy.optimize.direct(g, bounds(name), locally_biased=False, **common))
        peer_l, peer_l_t, _ = per_eval(lambda g: scipy.optimize.direct(g, bounds(name), **common))

        def evals(res):
            ok = abs(res.fun - minimum) <= 1e-4 * abs(minimum)
            return str(res.nfev) if ok else "%d (not reached)" % res.nfev

        rows.append("| %s | %s | %s | %s | %.2f | %.2f | %.2f | %.2f |" % (
            name, evals(ours), evals(peer), evals(peer_l), t_f * 1e6, ours_t * 1e6, peer_t * 1e6, peer_l_t * 1e6))
    return rows


NOTES = """
### Where the time goes

- **One-element calls.** The last column of the first table is the plug-in call made from C++ on a
  1x1 host array: the host's call path and the kernel alone take 30-100% of SciPy's whole call.
  The Python layer adds under 1 µs on top: argument parsing by pybind11, the float turned
  into a 1x1 host array, releasing and retaking the GIL around the call, and the result returned
  as a Python float (no NumPy array is made for a scalar result). Where the ratio sits near 3
  (`gaussquant`, `digamma`), the C++ call itself is the larger part.
- **Ufuncs.** A one-element ufunc call is NumPy's ufunc dispatch (type resolution over the seven
  loops, a 0-d result) plus the kernel; the thin function in front of it adds one Python call.
  With `out=` on 10^6 elements NumPy hands the whole run to the plug-in's loop at once, so the
  Python and C++ columns time the same loop (the kernel splits it over the plug-in's threads).
- **C order.** A C-ordered A is copied once by the tiled transposing copy into a buffer NumPy
  allocates unfilled; that copy, 16 doubles per system read and written once, is what separates
  the two columns (the solves themselves read each system once too, so the copy is of the
  order of the solve).
- **10^6-element calls.** Nothing is copied in either direction: the float64 input is lent to the
  plug-in and the host array of the result becomes the NumPy array's buffer. What differs between
  the columns is where the 8 MB result block is allocated and freed (inside the C++ loop, or when
  NumPy lets the array go) and the state of the machine at that moment; on this shared machine
  the C++ figure itself moved between 10 and 18 ms from one run to the next for `gausscum`.
- **LocalCluster.** A second worker process can only help when a second core is free (see the
  load average above: on a busy machine the speed-up measures contention, not scaling). Each
  task is one plug-in call on a chunk whose inputs already sit in the worker's memory, and the
  results stay there; the element-wise CDF scales close to 2, while the 4x4 solves, 70 bytes
  of input per system, spend a larger share in the scheduler's per-task work.
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="fewer repetitions and smaller cluster runs")
    parser.add_argument("--no-cluster", action="store_true")
    opts = parser.parse_args()
    load_start = os.getloadavg()[0]
    print("## Python\n")
    print("Measured by `python/bench/bench_python.py` (called by `bench.sh`) on %s with %d cores, "
          "Python %s, NumPy %s, SciPy %s. Times are the best of several repetitions in one run; "
          "ratios are ours over the peer.\n" % (platform.machine(), os.cpu_count(), platform.python_version(),
                                                np.__version__, __import__("scipy").__version__))
    ufunc_rows, host_rows = one_element(opts.quick)
    print("### One-element ufunc calls against scipy.special (target: within 2x)\n")
    print("A Python float in, a NumPy float out, through `mextoolbox.<name>` (the thin function over the ufunc).\n")
    print("| ours | scipy.special | ours (µs) | SciPy (µs) | ratio |")
    print("|---|---|---|---|---|")
    print("\n".join(ufunc_rows))
    print("\n### One-element host-form calls against scipy.special (target: within 3x)\n")
    print("A Python float in, a Python float out. The last column is the same plug-in call made from C++ "
          "in the same process (the host's call path and the kernel, no Python).\n")
    print("| ours | scipy.special | ours (µs) | SciPy (µs) | ratio | C++ host call (µs) |")
    print("|---|---|---|---|---|---|")
    print("\n".join(host_rows))
    ufunc_rows, host_rows = million(opts.quick)
    print("\n### 10⁶-element ufunc calls with `out=` against the kernel loop from C++ (target: within 5%)\n")
    print("A 1-D float64 array of 10⁶ elements into a preallocated `out`; the C++ column calls the plug-in's "
          "exported loop on the same arrays in the same process.\n")
    print("| call | Python (ms) | C++ (ms) | ratio |")
    print("|---|---|---|---|")
    print("\n".join(ufunc_rows))
    print("\n### 10⁶-element host-form calls against the same call from C++ (target: within 10%)\n")
    print("A 1-D float64 array of 10⁶ elements, lent to the plug-in without a copy; the result's host array "
          "becomes the NumPy array's buffer.\n")
    print("| call | Python (ms) | C++ (ms) | ratio |")
    print("|---|---|---|---|")
    print("\n".join(host_rows))
    print("\n### C-ordered against Fortran-ordered input (target: within 1.5x)\n")
    print("The same systems in NumPy's default C order and in Fortran order (lent without a copy). The last "
          "column is NumPy's own `asfortranarray` of A, for scale.\n")
    print("| call | C order (ms) | Fortran order (ms) | ratio | np.asfortranarray(A) (ms) |")
    print("|---|---|---|---|---|")
    print("\n".join(c_order(opts.quick)))
    if not opts.no_cluster:
        print("\n### LocalCluster: 2 worker processes against 1\n")
        print("`mextoolbox.dask` on a `distributed.LocalCluster` (one thread per worker process, loopback). "
              "Inputs are generated on the workers and kept there before the timing; the timed step is the "
              "plug-in calls, results kept on the workers. The last column is one in-process call on the "
              "whole arrays.\n")
        print("| work | 1 worker (ms) | 2 workers (ms) | speed-up | in-process (ms) |")
        print("|---|---|---|---|---|")
        print("\n".join(cluster(opts.quick)))
    print("\n### direct() against scipy.optimize.direct\n")
    print("Evaluations to reach 0.01% of the known minimum (`f_min_rtol=1e-4`, root included) and the time per "
          "evaluation beyond the objective (run time less the time spent inside the objective, divided by the "
          "evaluations; best of several runs). Ours runs with its defaults (the original method, centre-to-vertex "
          "sizes); SciPy with `locally_biased=False` (the original method) and with its default `True` "
          "(DIRECT-L).\n")
    print("| problem | ours: evals | SciPy: evals | SciPy DIRECT-L: evals | objective (µs) | ours (µs/eval) "
          "| SciPy (µs/eval) | SciPy DIRECT-L (µs/eval) |")
    print("|---|---|---|---|---|---|---|---|")
    print("\n".join(direct_rows(opts.quick)))
    print("\nLoad average of the machine (1 minute) at the start and the end of these measurements: %.1f and "
          "%.1f on %d cores." % (load_start, os.getloadavg()[0], os.cpu_count()))
    print(NOTES)


if __name__ == "__main__":
    main()
