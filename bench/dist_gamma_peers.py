#!/usr/bin/env python3
"""Per-element CPU time of the gamma, chi-square and Poisson quantiles of
SciPy (scipy.special.gammaincinv, chdtri, scipy.stats.poisson.ppf) and of
GNU Octave's statistics package (gaminv, chi2inv, poissinv), on the cases
of bench/bench_dist_gamma.cpp (10^6 probabilities evenly in (1e-12, 1 - 1e-12)),
to set beside that benchmark's figures for our plug-ins.

    /usr/bin/python3 bench/dist_gamma_peers.py [--no-octave]
"""
import subprocess
import sys
import time

import numpy as np
import scipy.special as ss
import scipy.stats as st

N = 10 ** 6
CASES = [  # (name, parameters)
    ("gamma_ppf/typical", (3.5,)),
    ("gamma_ppf/small", (0.3,)),
    ("gamma_ppf/hard", (1e4,)),
    ("chisquare_ppf/typical", (5.0,)),
    ("chisquare_ppf/hard", (2e5,)),
    ("poisson_ppf/typical", (10.0,)),
    ("poisson_ppf/hard", (1e6,)),
]


def probs():
    return np.random.default_rng(7).uniform(1e-12, 1 - 1e-12, N)


def cpu_ns(f, repeat=3):
    best = float("inf")
    for _ in range(repeat):
        t = time.process_time()
        f()
        best = min(best, time.process_time() - t)
    return best / N * 1e9


def scipy_row(name, params, p):
    a = params[0]
    if name.startswith("gamma_ppf"):
        return cpu_ns(lambda: ss.gammaincinv(a, p))
    if name.startswith("chisquare_ppf"):
        return cpu_ns(lambda: ss.chdtri(a, 1 - p))
    return cpu_ns(lambda: st.poisson.ppf(p, a))


def octave_row(name, params):
    fn = {"gamma": "gaminv(p, %r, 1)", "chisquare": "chi2inv(p, %r)", "poisson": "poissinv(p, %r)"}
    call = fn[name.split("_")[0]] % params[0]
    script = ("pkg load statistics; p = 1e-12 + (1 - 2e-12) * rand(%d, 1); best = Inf; "
              "for r = 1:2, t = cputime; x = %s; best = min(best, cputime - t); end; "
              "printf('%%.6g\\n', best / %d * 1e9);" % (N, call, N))
    out = subprocess.run(["octave-cli", "--eval", script], capture_output=True, text=True, timeout=900)
    try:
        return float(out.stdout.strip().splitlines()[-1])
    except (ValueError, IndexError):
        return float("nan")


def main():
    with_octave = "--no-octave" not in sys.argv
    p = probs()
    print("| case | SciPy ns/element | Octave statistics ns/element |")
    print("|---|---|---|")
    for name, params in CASES:
        s = scipy_row(name, params, p)
        o = octave_row(name, params) if with_octave else float("nan")
        print("| %s | %.0f | %.0f |" % (name, s, o))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
