#!/usr/bin/env python3
"""Reference values of the beta and F distribution plug-ins.

Writes tests/data/dist/beta.txt and tests/data/dist/fisherf.txt, lines
    <function> <arg1> <arg2> <arg3> <expected>
with the arguments as the plug-in takes them (beta_cdf x a b, fisherf_ppf p
d1 d2, ...), the exact doubles used, and the expected value to 17
significant digits.

Everything is computed with mpmath at 50 digits from the double arguments
taken exactly: the tails of I_x(a, b) from its continued fraction on the
side of the mean where it converges (gen_beta_tables.ibeta), the densities
from their closed forms with ln Gamma, the chi-square limits of F from the
regularised incomplete gamma function, and the quantiles by Newton steps on
the logit of x (both x and 1 - x kept exactly) against the logarithm of the
smaller tail, bracketed, until the logit changes by less than 1e-40.
SciPy (betaincinv, stats.f) only picks the points at which the distribution
functions are tabulated and the Newton starting values; every reference
value is mpmath's.

Run with /usr/bin/python3; takes a few minutes.
"""
import math
import os
import sys

from mpmath import mp, mpf, log, exp, loggamma

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_beta_tables import ibeta  # noqa: E402

import scipy.special as sc  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'data', 'dist')
INF = float('inf')
TINY = 2.2250738585072014e-308

# Shapes: every pair of BASE, plus pairs of the extremes.
BASE = [1e-6, 0.5, 1.0, 3.5, 40.0, 1e4]
EXTRA = [(1e8, 1e8), (1e8, 2.0), (2.0, 1e8), (1e-6, 1e8), (1e6, 3e6), (1e-3, 1e-3), (0.1, 1e3), (1e3, 0.1),
         (2.0, 3.0), (250.5, 0.75), (1e-6, 1e-6), (5e5, 5e5)]
# Lower-tail probabilities at which the distribution functions and densities
# are tabulated (the points are the quantiles there, as doubles).
POINT_P = [1e-300, 1e-100, 1e-20, 1e-6, 0.05, 0.5, 0.95]
POINT_Q = [1e-300, 1e-100, 1e-20, 1e-6]
PPF_P = [1e-300, 1e-100, 1e-20, 1e-6, 0.1, 0.5, 0.9, 1 - 1e-6, 0.9999999999999999]
ISF_Q = [5e-324, 1e-310, 1e-300, 1e-100, 1e-20, 1e-6, 0.3, 0.9]


def f17(v):
    if isinstance(v, float):
        return repr(v) if v == v and abs(v) != INF else ('inf' if v == INF else ('-inf' if v == -INF else 'nan'))
    return mp.nstr(v, 17, min_fixed=-4, max_fixed=4) if v != 0 else '0'


def g17(v):
    """An mp value as the text of its nearest double (17 digits)."""
    d = float(v)
    if d == INF:
        return 'inf'
    return '%.17g' % d


def beta_tails(a, b, x, y):
    return ibeta(mpf(a), mpf(b), mpf(x), mpf(y))


def log_beta_density(a, b, x, y):
    a, b = mpf(a), mpf(b)
    return (a - 1) * log(x) + (b - 1) * log(y) - (loggamma(a) + loggamma(b) - loggamma(a + b))


def beta_quantile(a, b, lower, upper, start):
    """(x, y) with I_x(a, b) = lower and 1 - I_x = upper, Newton on the logit."""
    a, b = mpf(a), mpf(b)
    use_lower = lower <= upper
    target = log(mpf(lower) if use_lower else mpf(upper))
    sx, sy = start
    if not (0 < sx < 1 and 0 < sy < 1):
        sx, sy = 0.5, 0.5
    s = log(mpf(sx)) - log(mpf(sy))
    lo, hi = mpf(-3000), mpf(3000)
    for _ in range(400):
        x = 1 / (1 + exp(-s))
        y = 1 / (1 + exp(s))
        w, w1 = beta_tails(a, b, x, y)
        tail = w if use_lower else w1
        if tail <= 0:
            r = mpf('-inf')
        else:
            r = log(tail) - target
        # lower tail increases with s, upper decreases
        if (r > 0) == use_lower:
            hi = s
        else:
            lo = s
        if tail > 0:
            # d ln(tail)/ds = +-density x y / tail
            dens = exp(log_beta_density(a, b, x, y))
            slope = dens * x * y / tail * (1 if use_lower else -1)
            step = -r / slope
            ns = s + step
        else:
            ns = None
        if ns is None or not (lo < ns < hi):
            ns = (lo + hi) / 2
        if abs(ns - s) < mpf(10) ** -40 * (1 + abs(s)):
            s = ns
            break
        s = ns
    return 1 / (1 + exp(-s)), 1 / (1 + exp(s))


def scipy_point(a, b, p, upper=False):
    """SciPy's (x, 1 - x) at lower tail p, or upper tail p (from the mirror image)."""
    if upper:
        y = float(sc.betaincinv(b, a, p))
        return 1 - y, y
    x = float(sc.betaincinv(a, b, p))
    return x, 1 - x


def beta_rows():
    rows = []
    pairs = [(a, b) for a in BASE for b in BASE] + EXTRA
    for a, b in pairs:
        points = set()
        for p in POINT_P:
            points.add(scipy_point(a, b, p)[0])
        for q in POINT_Q:
            points.add(scipy_point(a, b, q, upper=True)[0])
        for x in sorted(points):
            if not (0 < x < 1) or x != x:
                continue
            xm = mpf(x)
            lo, up = beta_tails(a, b, xm, 1 - xm)
            rows.append(('beta_cdf', x, a, b, lo))
            rows.append(('beta_sf', x, a, b, up))
            rows.append(('beta_pdf', x, a, b, exp(log_beta_density(a, b, xm, 1 - xm))))
        for p in PPF_P:
            qm = 1 - mpf(p)
            st = scipy_point(a, b, p)
            x, y = beta_quantile(a, b, mpf(p), qm, st)
            rows.append(('beta_ppf', p, a, b, x))
        for q in ISF_Q:
            st = scipy_point(a, b, q, upper=True)
            x, y = beta_quantile(a, b, 1 - mpf(q), mpf(q), st)
            rows.append(('beta_isf', q, a, b, x))
    return rows


# ------------------------------------------------------------------ F
DOFS = [0.5, 1.0, 3.0, 10.0, 150.0, 1e4, 1e8, INF]


def chi2_tails(k, w):
    h = mpf(k) / 2
    z = mpf(w) / 2
    if z == 0:
        return mpf(0), mpf(1)
    eps = mpf(10) ** (-mp.dps + 3)
    if z < h + 1:
        # P(h, z) = z^h e^-z / Gamma(h + 1) sum_n z^n / ((h+1)...(h+n))
        term, total, n = mpf(1), mpf(1), 0
        while term > eps * total:
            n += 1
            term *= z / (h + n)
            total += term
        lo = exp(h * log(z) - z - loggamma(h + 1)) * total
        return lo, 1 - lo
    # Q(h, z) = z^h e^-z / Gamma(h) times Legendre's continued fraction
    # 1/(z+1-h- 1(1-h)/(z+3-h- 2(2-h)/(z+5-h- ...))), by modified Lentz.
    tiny = mpf(10) ** -400
    bb = z + 1 - h
    c = 1 / tiny
    d = 1 / bb
    f = d
    n = 0
    while True:
        n += 1
        an = -n * (n - h)
        bb += 2
        d = an * d + bb
        d = tiny if d == 0 else d
        c = bb + an / c
        c = tiny if c == 0 else c
        d = 1 / d
        delta = d * c
        f *= delta
        if abs(delta - 1) < eps:
            break
    up = exp(h * log(z) - z - loggamma(h)) * f
    return 1 - up, up


def log_chi2_density(k, w):
    h = mpf(k) / 2
    z = mpf(w) / 2
    return (h - 1) * log(z) - z - loggamma(h) - log(2)


def f_tails(f, d1, d2):
    f = mpf(f)
    if d1 == INF and d2 == INF:
        return (mpf(1), mpf(0)) if f >= 1 else (mpf(0), mpf(1))
    if d2 == INF:
        return chi2_tails(d1, mpf(d1) * f)
    if d1 == INF:
        lo, up = chi2_tails(d2, mpf(d2) / f)
        return up, lo
    num = mpf(d1) * f
    return beta_tails(mpf(d1) / 2, mpf(d2) / 2, num / (mpf(d2) + num), mpf(d2) / (mpf(d2) + num))


def f_density(f, d1, d2):
    f = mpf(f)
    if d2 == INF:
        return mpf(d1) * exp(log_chi2_density(d1, mpf(d1) * f))
    if d1 == INF:
        w = mpf(d2) / f
        return exp(log_chi2_density(d2, w)) * w / f
    num = mpf(d1) * f
    u = num / (mpf(d2) + num)
    v = mpf(d2) / (mpf(d2) + num)
    # beta density of u times du/df = u v / f
    return exp(log_beta_density(mpf(d1) / 2, mpf(d2) / 2, u, v)) * u * v / f


def chi2_quantile(k, lower, upper, start):
    """w with the chi-square tails (lower, upper): Newton on ln w, bracketed."""
    use_lower = lower <= upper
    target = log(mpf(lower) if use_lower else mpf(upper))
    s = log(mpf(start if start > 0 and start < INF else k))
    lo, hi = mpf(-3000), mpf(3000)
    for _ in range(400):
        w = exp(s)
        t_lo, t_up = chi2_tails(k, w)
        tail = t_lo if use_lower else t_up
        r = log(tail) - target if tail > 0 else mpf('-inf')
        if (r > 0) == use_lower:
            hi = s
        else:
            lo = s
        ns = None
        if tail > 0:
            slope = exp(log_chi2_density(k, w)) * w / tail * (1 if use_lower else -1)
            ns = s - r / slope
        if ns is None or not (lo < ns < hi):
            ns = (lo + hi) / 2
        if abs(ns - s) < mpf(10) ** -40 * (1 + abs(s)):
            s = ns
            break
        s = ns
    return exp(s)


def f_quantile(d1, d2, lower, upper):
    if d1 == INF and d2 == INF:
        return mpf(1)
    if d2 == INF:
        st = float(sc.chdtri(d1, float(upper))) if upper > 1e-300 else d1
        return chi2_quantile(d1, lower, upper, st) / d1
    if d1 == INF:
        st = float(sc.chdtri(d2, float(lower))) if lower > 1e-300 else d2
        return mpf(d2) / chi2_quantile(d2, upper, lower, st)
    a, b = d1 / 2, d2 / 2
    st = scipy_point(a, b, float(lower)) if lower <= upper else scipy_point(a, b, float(upper), upper=True)
    x, y = beta_quantile(a, b, lower, upper, st)
    return (mpf(d2) / mpf(d1)) * x / y


def f_points(d1, d2):
    pts = set()
    for p in POINT_P:
        pts.add(float(f_quantile_point(d1, d2, p, False)))
    for q in POINT_Q:
        pts.add(float(f_quantile_point(d1, d2, q, True)))
    return sorted(v for v in pts if 0 < v < INF)


def f_quantile_point(d1, d2, p, upper):
    """A point near the quantile, from SciPy (any double will do)."""
    d1s = 1e300 if d1 == INF else d1
    d2s = 1e300 if d2 == INF else d2
    from scipy import stats
    try:
        return stats.f.isf(p, d1s, d2s) if upper else stats.f.ppf(p, d1s, d2s)
    except Exception:  # noqa: BLE001
        return float('nan')


def fisher_rows():
    rows = []
    pairs = [(d1, d2) for d1 in DOFS for d2 in DOFS if not (d1 == INF and d2 == INF)]
    pairs += [(1e-3, 5.0), (5.0, 1e-3), (2.0, 7.0), (2.0, INF)]
    for d1, d2 in pairs:
        for f in f_points(d1, d2):
            lo, up = f_tails(f, d1, d2)
            rows.append(('fisherf_cdf', f, d1, d2, lo))
            rows.append(('fisherf_sf', f, d1, d2, up))
            rows.append(('fisherf_pdf', f, d1, d2, f_density(f, d1, d2)))
        for p in PPF_P:
            rows.append(('fisherf_ppf', p, d1, d2, f_quantile(d1, d2, mpf(p), 1 - mpf(p))))
        for q in ISF_Q:
            rows.append(('fisherf_isf', q, d1, d2, f_quantile(d1, d2, 1 - mpf(q), mpf(q))))
    return rows


def write(name, rows, about):
    path = os.path.join(OUT, name)
    kept = 0
    with open(path, 'w') as fh:
        fh.write('# ' + about + '\n')
        fh.write('# <function> <arg1> <arg2> <arg3> <expected>; mpmath at 50 digits, generated by\n')
        fh.write('# tools/refdata/gen_dist_beta.py. Expected values below the smallest normal\n')
        fh.write('# double are left out.\n')
        for fn, x, p1, p2, v in rows:
            if v != 0 and abs(v) < TINY:
                continue
            fh.write('%s %s %s %s %s\n' % (fn, f17(float(x)), f17(float(p1)), f17(float(p2)), g17(v)))
            kept += 1
    print(name, kept, 'rows')


if __name__ == '__main__':
    mp.dps = 50
    which = sys.argv[1:] or ['beta', 'fisherf']
    if 'beta' in which:
        write('beta.txt', beta_rows(), 'Beta(a, b): beta_cdf/sf/pdf x a b, beta_ppf p a b, beta_isf q a b.')
    if 'fisherf' in which:
        write('fisherf.txt', fisher_rows(), 'F(d1, d2): fisherf_cdf/sf/pdf f d1 d2, fisherf_ppf p d1 d2, fisherf_isf q d1 d2.')
