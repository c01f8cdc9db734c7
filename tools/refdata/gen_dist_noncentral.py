#!/usr/bin/env python3
"""Reference tables of the noncentral chi-square and noncentral F plug-ins.

Run with Debian's /usr/bin/python3 (python3-mpmath). Writes
tests/data/dist/noncentralchi2.txt and tests/data/dist/noncentralf.txt in
the distribution table format: one row per value,

    <function> <args as the plug-in takes them> <expected>

The distribution functions are Poisson mixtures of central gamma and beta
tails, summed here in 40-digit arithmetic outward from the Poisson mode
until the neglected terms are below 1e-25 of the sum (the terms are
log-concave in the index, so once they fall the rest is bounded by a
geometric series of the last ratio). The direction in which a tail is
formed by subtraction is re-evaluated directly whenever it has lost 20
digits. The chi-square density comes from its Bessel-function form, the F
density from its mixture of beta densities.

For every parameter set the points are taken near where the lower and the
upper tail reach 1e-300 ... 0.5 (SciPy's quantiles as a point picker); each point gives a cdf, sf and pdf row,
and a ppf row for p = the double nearest cdf(x) with the quantile of that p
itself (Newton steps in ln x on the smaller tail, from x), and likewise an
isf row.
Values below 1e-300 are left out. The user-reported cases, lambda = 0 (the
central distribution) and d2 = Inf (the chi-square limit) are included.
"""
import math
import os
import sys
from multiprocessing import Pool

import mpmath
from mpmath import mp, mpf

mp.dps = 40
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'data', 'dist')
TINY = mpf('1e-300')


def stop():
    """Share of the sum the neglected terms may reach: 15 digits below the precision."""
    return mpf(10) ** (15 - mp.dps)


def g17(v):
    return repr(float(v))


# ---- mixtures -------------------------------------------------------------

def mixture(direct, drop, ratio, a, mu, upper):
    """sum_j w_j V(a + j) with w_j Poisson(mu) weights and V the lower
    (upper=False) or upper central tail; direct(A) -> (lower, upper),
    drop(A) = lower(A) - lower(A + 1), ratio(A) = drop(A + 1)/drop(A)."""
    if mu == 0:
        return direct(a)[1 if upper else 0]
    m = mpmath.floor(mu)
    w_m = mpmath.exp(-mu + m * mpmath.log(mu) - mpmath.loggamma(m + 1)) if m > 0 else mpmath.exp(-mu)
    v_m = direct(a + m)[1 if upper else 0]
    d_m = drop(a + m)
    total = w_m * v_m
    # upward: lower tail falls by the drop (subtraction), upper tail rises
    w, v, d, j, prev, v_direct = w_m, v_m, d_m, m, total, v_m
    while True:
        v = v + d if upper else v - d
        if not upper and v < mpf(10) ** (-mp.dps // 2) * v_direct:
            v = direct(a + j + 1)[0]
            v_direct = v
        d = d * ratio(a + j)
        j += 1
        w = w * mu / j
        term = w * v
        total += term
        if term < prev:
            r = term / prev
            if term * r / (1 - r) < stop() * total or term == 0:
                break
        prev = term
    # downward
    w, v, d, j, prev, v_direct = w_m, v_m, d_m, m, w_m * v_m, v_m
    while j > 0:
        d = d / ratio(a + j - 1)
        v = v - d if upper else v + d
        if upper and v < mpf(10) ** (-mp.dps // 2) * v_direct:
            v = direct(a + j - 1)[1]
            v_direct = v
        w = w * j / mu
        j -= 1
        term = w * v
        total += term
        if term < prev:
            r = term / prev
            if term * r / (1 - r) < stop() * total or term == 0:
                break
        prev = term
    return total


def chi2_parts(x, k):
    h = mpf(x) / 2

    def direct(A):
        lo = mpmath.gammainc(A, 0, h, regularized=True)
        up = mpmath.gammainc(A, h, mpmath.inf, regularized=True)
        return lo, up

    def drop(A):
        return mpmath.exp(A * mpmath.log(h) - h - mpmath.loggamma(A + 1))

    def ratio(A):
        return h / (A + 1)
    return direct, drop, ratio


def series_parts(x, k):
    """The gamma side for very large shapes, where mpmath's incomplete gamma
    stops at its term limit: P(A, h) = h^A e^-h / Gamma(A + 1) *
    sum_n h^n / ((A + 1) ... (A + n)), and Q = 1 - P (the points lie within
    some standard deviations of the mean, where neither tail is small)."""
    direct0, drop, ratio = chi2_parts(x, k)
    h = mpf(x) / 2

    def direct(A):
        term, total, n = mpf(1), mpf(1), 0
        while True:
            n += 1
            term = term * h / (A + n)
            total += term
            if term < mpf(10) ** (-mp.dps) * total:
                break
        lo = drop(A) * total
        return lo, 1 - lo
    return direct, drop, ratio


def ncx2_tail(x, k, lam, upper, parts=chi2_parts):
    x, k, lam = mpf(x), mpf(k), mpf(lam)
    if x <= 0:
        return mpf(1) if upper else mpf(0)
    direct, drop, ratio = parts(x, k)
    return mixture(direct, drop, ratio, k / 2, lam / 2, upper)


def ncx2_pdf(x, k, lam):
    x, k, lam = mpf(x), mpf(k), mpf(lam)
    if lam == 0:
        return mpmath.exp((k / 2 - 1) * mpmath.log(x / 2) - x / 2 - mpmath.loggamma(k / 2)) / 2
    return (mpmath.exp(-(x + lam) / 2) * (x / lam) ** (k / 4 - mpf(1) / 2)
            * mpmath.besseli(k / 2 - 1, mpmath.sqrt(lam * x)) / 2)


def beta_parts(xx, yy, b):
    lxx, lyy = mpmath.log(xx), mpmath.log(yy)

    def direct(A):
        # The tail on the near side of the mean directly (its series
        # converges there), the other as the complement; the far tail is the
        # small one, and the working precision covers the subtraction.
        # I_x(A, b) = x^A y^b / (A Beta(A, b)) 2F1(A + b, 1; A + 1; x), a
        # series of positive terms.
        if xx * (A + b) < A:
            lo = drop(A) * mpmath.hyp2f1(A + b, 1, A + 1, xx)
            return lo, 1 - lo
        up = mpmath.exp(b * lyy + A * lxx + mpmath.loggamma(A + b) - mpmath.loggamma(b + 1) - mpmath.loggamma(A)) \
            * mpmath.hyp2f1(A + b, 1, b + 1, yy)
        return 1 - up, up

    def drop(A):
        return mpmath.exp(A * lxx + b * lyy + mpmath.loggamma(A + b) - mpmath.loggamma(A + 1) - mpmath.loggamma(b))

    def ratio(A):
        return xx * (A + b) / (A + 1)
    return direct, drop, ratio


def ncf_tail(f, d1, d2, lam, upper):
    f, d1, lam = mpf(f), mpf(d1), mpf(lam)
    if f <= 0:
        return mpf(1) if upper else mpf(0)
    if d2 == math.inf:
        return ncx2_tail(d1 * f, d1, lam, upper)
    d2 = mpf(d2)
    xx = d1 * f / (d2 + d1 * f)
    yy = d2 / (d2 + d1 * f)
    direct, drop, ratio = beta_parts(xx, yy, d2 / 2)
    return mixture(direct, drop, ratio, d1 / 2, lam / 2, upper)


def ncf_pdf(f, d1, d2, lam):
    f, d1, lam = mpf(f), mpf(d1), mpf(lam)
    if d2 == math.inf:
        return d1 * ncx2_pdf(d1 * f, d1, lam)
    d2 = mpf(d2)
    xx = d1 * f / (d2 + d1 * f)
    yy = d2 / (d2 + d1 * f)
    a, b, mu = d1 / 2, d2 / 2, lam / 2
    # f(F) = (1/F) sum_j w_j (a + j) T(a + j), T(A) = x^A y^b / (A Beta(A, b))
    def term(j):
        A = a + j
        lw = -mu + (j * mpmath.log(mu) - mpmath.loggamma(j + 1) if j > 0 else 0)
        return mpmath.exp(lw + A * mpmath.log(xx) + b * mpmath.log(yy) - mpmath.log(mpmath.beta(A, b)))
    if mu == 0:
        return term(0) / f
    m = int(mpmath.floor(mu))
    total = term(m)
    for step in (1, -1):
        j, prev = m, total if step == 1 else term(m)
        while True:
            j += step
            if j < 0:
                break
            t = term(j)
            total += t
            if t < prev and t < stop() * total:
                break
            prev = t
    return total / f


# ---- points ----------------------------------------------------------------

TARGETS = [1e-300, 1e-100, 1e-30, 1e-10, 1e-3, 0.1, 0.5]


def points(ppf, isf):
    """Points where the lower and the upper tail are about 1e-300 ... 0.5,
    from SciPy's quantiles (only a choice of points: every value in the
    tables comes from the sums above). Points SciPy cannot place are left
    out."""
    import warnings
    xs = set()
    with warnings.catch_warnings():
        warnings.simplefilter('ignore')
        for t in TARGETS:
            for fn in (ppf, isf):
                try:
                    x = float(fn(t))
                except Exception:
                    continue
                if math.isfinite(x) and 1e-300 < x < 1e300:
                    xs.add(x)
    return xs


def rows_for(name, args, tail, pdf, xs):
    """Rows for one parameter set at the points xs. tail(x, upper), pdf(x)."""
    out = []
    a = ' '.join(g17(v) for v in args)
    for xd in sorted(xs):
        lo = tail(mpf(xd), False)
        up = tail(mpf(xd), True)
        dens = pdf(mpf(xd))
        if lo > TINY:
            out.append('%s_cdf %s %s %s' % (name, g17(xd), a, g17(lo)))
        if up > TINY:
            out.append('%s_sf %s %s %s' % (name, g17(xd), a, g17(up)))
        if dens > TINY:
            out.append('%s_pdf %s %s %s' % (name, g17(xd), a, g17(dens)))
        if dens > 0:
            p = mpf(float(lo))
            if TINY < p < 1:
                xq = quantile(tail, pdf, xd, p if p <= 0.5 else 1 - p, p > 0.5)
                out.append('%s_ppf %s %s %s' % (name, g17(p), a, g17(xq)))
            q = mpf(float(up))
            if TINY < q < 1:
                xq = quantile(tail, pdf, xd, q if q <= 0.5 else 1 - q, q <= 0.5)
                out.append('%s_isf %s %s %s' % (name, g17(q), a, g17(xq)))
    return out


def quantile(tail, pdf, x, target, upper):
    """The x near x0 where the lower (or upper) tail equals target exactly:
    Newton steps in ln x on the log of the tail, from a point whose tail
    differs from the target only by the rounding of the target."""
    x = mpf(x)
    for _ in range(12):
        t = tail(x, upper)
        slope = (-1 if upper else 1) * x * pdf(x) / t
        step = (mpmath.log(t) - mpmath.log(target)) / slope
        x = x * mpmath.exp(-step)
        if abs(step) < mpf(10) ** (5 - mp.dps):
            break
    return x


def chi2_case(params):
    from scipy import stats
    k, lam, extra = params
    dist = stats.chi2(k) if lam == 0 else stats.ncx2(k, lam)
    xs = points(dist.ppf, dist.isf) | set(extra)
    return rows_for('noncentralchi2', (k, lam), lambda x, up: ncx2_tail(x, k, lam, up),
                    lambda x: ncx2_pdf(x, k, lam), xs)


def f_case(params):
    from scipy import stats
    d1, d2, lam, extra = params
    if d2 == math.inf:
        base = stats.chi2(d1) if lam == 0 else stats.ncx2(d1, lam)
        ppf, isf = (lambda t: base.ppf(t) / d1), (lambda t: base.isf(t) / d1)
    else:
        dist = stats.f(d1, d2) if lam == 0 else stats.ncf(d1, d2, lam)
        ppf, isf = dist.ppf, dist.isf
    xs = points(ppf, isf) | set(extra)
    return rows_for('noncentralf', (d1, d2, lam), lambda x, up: ncf_tail(x, d1, d2, lam, up),
                    lambda x: ncf_pdf(x, d1, d2, lam), xs)


CHI2_CASES = [
    (10.0, 200.0, [255.14]),   # user case: the tolerance-bounded sum gives 0.9371755
    (3.0, 10.0, [200.0]),      # user case: upper tail 1.07e-27
    (0.5, 0.0, []), (3.0, 0.0, []), (100.0, 0.0, []),
    (0.5, 0.01, []), (0.5, 1.0, []), (0.5, 50.0, []), (0.5, 1e4, []),
    (1.0, 1.0, []), (1.0, 1e3, []),
    (2.0, 2.0, []), (2.0, 300.0, []),
    (3.0, 1e-3, []), (3.0, 30.0, []),
    (10.0, 1.0, []), (10.0, 1e4, []),
    (100.0, 10.0, []), (100.0, 1e3, []),
    (1e3, 1e2, []), (1e4, 1.0, []), (1e4, 1e4, []),
    (7.5, 5e3, []),
]

F_CASES = [
    (3.0, 2.0, 80.0, [74.44]),   # user case: the tolerance-bounded sum gives 0.691772
    (3.0, 10.0, 4.0, [1e4]),     # user case: upper tail 2.87e-16
    (1.0, 1.0, 0.0, []), (5.0, 12.0, 0.0, []),
    (0.5, 0.5, 1.0, []), (0.5, 10.0, 20.0, []),
    (1.0, 2.0, 1.0, []), (1.0, 100.0, 1e3, []),
    (3.0, 0.5, 10.0, []), (3.0, 30.0, 1e4, []),
    (10.0, 10.0, 10.0, []), (10.0, 1e4, 100.0, []),
    (100.0, 3.0, 50.0, []), (100.0, 100.0, 1e3, []),
    (1e4, 20.0, 5.0, []), (1e4, 1e4, 1e4, []),
    (2.0, math.inf, 5.0, []), (20.0, math.inf, 300.0, []),
    (6.0, 8.0, 2500.0, []),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    procs = int(os.environ.get('REFDATA_JOBS', '2'))
    with Pool(procs) as pool:
        chi2 = pool.map(chi2_case, CHI2_CASES, chunksize=1)
        ff = pool.map(f_case, F_CASES, chunksize=1)
    hdr = ('# %s, generated by tools/refdata/gen_dist_noncentral.py (mpmath, %d digits).\n'
           '# <function> <x, p or q> <parameters> <expected>\n')
    with open(os.path.join(OUT, 'noncentralf.txt'), 'w') as f:
        f.write(hdr % ('Noncentral F: x d1 d2 lambda', mp.dps))
        for rows in ff:
            f.write('\n'.join(rows) + '\n')
    # very large noncentralities: bulk points only (the sums run long here)
    big = []
    for k, lam, zs in ((4.0, 1e6, (-8, -3, -1, 0, 2, 6)), (50.0, 1e7, (-3, 0, 2))):
        sd = math.sqrt(2 * k + 4 * lam)
        a = '%s %s' % (g17(k), g17(lam))
        for z in zs:
            x = float(k + lam + z * sd)
            big.append('noncentralchi2_cdf %s %s %s' % (g17(x), a, g17(ncx2_tail(x, k, lam, False, series_parts))))
            big.append('noncentralchi2_sf %s %s %s' % (g17(x), a, g17(ncx2_tail(x, k, lam, True, series_parts))))
    with open(os.path.join(OUT, 'noncentralchi2.txt'), 'w') as f:
        f.write(hdr % ('Noncentral chi-square: x k lambda', mp.dps))
        for rows in chi2:
            f.write('\n'.join(rows) + '\n')
        f.write('\n'.join(big) + '\n')


if __name__ == '__main__':
    main()
