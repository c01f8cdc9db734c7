#!/usr/bin/python3
"""Reference tables of the normal, Student t and negative binomial plug-ins.

Writes tests/data/dist/{normal,studentt,negbinomial}.txt in the common
format of the distribution tables: one line per case,
    <plug-in> <arguments as the plug-in takes them> <expected value>
with every argument the exact double used and the expected value the exact
result for those doubles, rounded to 17 significant digits. Values come from
mpmath at 60 digits. A quantile row's probability is a double; its expected
quantile is the exact one of that double (continuous distributions) or the
exact smallest count (negative binomial), each count checked against its
neighbours. SciPy only supplies starting points for the root searches.

Run from the repository root with Debian's python3:
    /usr/bin/python3 tools/refdata/gen_dist_tnn.py
"""
import math
import os

import mpmath as mp
import scipy.stats as st

mp.mp.dps = 60
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "dist")
DMAX = mp.mpf(1.7976931348623157e308)


def fmt(v):
    if v == mp.inf:
        return "inf"
    if v == -mp.inf:
        return "-inf"
    if v == 0:
        return "0"
    return mp.nstr(mp.mpf(v), 17, min_fixed=-5, max_fixed=5)


def arg(x):
    if isinstance(x, float) and math.isinf(x):
        return "inf" if x > 0 else "-inf"
    return repr(float(x))


class Table:
    def __init__(self, name, header):
        self.name, self.lines = name, ["# " + l for l in header.strip().splitlines()]

    def row(self, fn, args, value):
        self.lines.append(" ".join([fn] + [arg(a) for a in args] + [fmt(value)]))

    def comment(self, text):
        self.lines.append("# " + text)

    def write(self):
        with open(os.path.join(OUT, self.name + ".txt"), "w") as f:
            f.write("\n".join(self.lines) + "\n")


def log_solve(fun, target, s0, lo, hi):
    """The s in [lo, hi] with fun(s) = target, fun increasing: secant steps
    from s0, each kept inside the bisection bracket."""
    target, lo, hi = mp.mpf(target), mp.mpf(lo), mp.mpf(hi)
    s = min(max(mp.mpf(s0), lo), hi)
    prev = None
    for _ in range(500):
        v = fun(s) - target
        if v == 0:
            return s
        if v > 0:
            hi = s
        else:
            lo = s
        if hi - lo < mp.mpf(10) ** (-50) * max(1, abs(s)):
            break
        nxt = None
        if prev is not None and prev[1] != v:
            nxt = s - v * (s - prev[0]) / (v - prev[1])
        elif prev is None:
            nxt = s + (mp.mpf(10) ** -6 if v < 0 else -mp.mpf(10) ** -6)
        prev = (s, v)
        if nxt is None or not (lo < nxt < hi):
            nxt = (lo + hi) / 2
        s = nxt
    return (lo + hi) / 2


# ---------------------------------------------------------------- normal

def normal_table():
    t = Table("normal", """
normal_{cdf,sf,pdf,ppf,isf}(x or p or q, mean, sd): mpmath at 60 digits.
Written by tools/refdata/gen_dist_tnn.py.""")
    params = [(0.0, 1.0), (0.0, 1.0), (3.5, 2.0), (-1e3, 2.0 ** -10), (1e5, 7.25)]
    zs = [0.0, 1e-300, -1e-20, 1e-8, -0.3, 0.5, 1.0, -1.5, 2.0, 3.0, -5.0, 8.0, -10.0, 15.0, -20.0, 26.0, -30.0,
          37.5, -38.4]
    for mu, sd in params[1:]:
        for z in zs:
            x = float(mp.mpf(mu) + mp.mpf(sd) * z)
            zz = (mp.mpf(x) - mu) / sd
            t.row("normal_cdf", [x, mu, sd], mp.ncdf(zz))
            t.row("normal_sf", [x, mu, sd], mp.ncdf(-zz))
            t.row("normal_pdf", [x, mu, sd], mp.npdf(zz) / sd)
    probs = [1e-320, 5e-324, 1e-300, 1e-100, 1e-30, 1e-16, 1e-10, 1e-5, 0.001, 0.025, 0.075, 0.1, 0.25, 0.4,
             0.4999999, 0.49999999999999994, 0.5, 0.6, 0.75, 0.9, 0.925, 0.975, 0.999, 1 - 1e-10, 1 - 1.1102230246251565e-16]
    for mu, sd in params[1:]:
        for p in probs:
            p = float(p)
            z = normal_quantile(p)
            t.row("normal_ppf", [p, mu, sd], mu + sd * z)
            t.row("normal_isf", [p, mu, sd], mu - sd * z)
    t.write()


def normal_quantile(p):
    p = mp.mpf(p)
    if p < 0.5:
        return -mp.exp(log_solve(lambda s: -mp.log(mp.ncdf(-mp.exp(s))), -mp.log(p),
                                 math.log(max(1e-300, -st.norm.ppf(float(p)))) if float(p) > 1e-300 else 3.6, -50, 3.7))
    if p == 0.5:
        return mp.mpf(0)
    return mp.exp(log_solve(lambda s: -mp.log(mp.ncdf(-mp.exp(s))), -mp.log(1 - p),
                            math.log(max(1e-300, st.norm.isf(1 - float(p)))), -50, 3.7))


# ---------------------------------------------------------------- incomplete beta

def ibeta_series(a, b, x):
    """I_x(a, b) = x^a (1-x)^b/(a B(a, b)) sum_n (a+b)_n/(a+1)_n x^n: every
    term positive, converging fast below the mode x < a/(a + b)."""
    term, total, n = mp.mpf(1), mp.mpf(0), 0
    while True:
        total += term
        term *= x * (a + b + n) / (a + 1 + n)
        n += 1
        if term < total * mp.mpf(10) ** (-mp.mp.dps - 5):
            break
    return mp.exp(a * mp.log(x) + b * mp.log1p(-x) - mp.log(a) - mp.log(mp.beta(a, b))) * total


def ibeta_tails(a, b, x):
    """(I_x(a, b), 1 - I_x(a, b)): the series of the tail on the far side of
    the mode where it converges fast, else the other one."""
    y = 1 - x
    fast_low = x * max(1, (a + b) / (a + 1)) < 0.9
    fast_up = y * max(1, (a + b) / (b + 1)) < 0.9
    below_mode = x * (a + b) < a
    if (below_mode and fast_low) or (fast_low and not fast_up):
        low = ibeta_series(a, b, x)
        return low, 1 - low
    if fast_up or not below_mode:
        up = ibeta_series(b, a, y)
        return 1 - up, up
    low = ibeta_series(a, b, x)
    return low, 1 - low


# ---------------------------------------------------------------- Student t

def t_two_sided(t, nu):
    """P(|T| > t) = I_x(nu/2, 1/2), x = nu/(nu + t^2), and P(|T| < t)."""
    t = mp.mpf(t)
    if nu == mp.inf:
        return mp.erfc(t / mp.sqrt(2)), mp.erf(t / mp.sqrt(2))
    x = nu / (nu + t * t)
    y = t * t / (nu + t * t)
    if nu < 1:
        # mpmath's betainc loses these (a tiny a with x far below 1e-100);
        # the positive series of ibeta_tails does not
        return ibeta_tails(nu / 2, mp.mpf(0.5), x)
    lower = mp.betainc(nu / 2, mp.mpf(0.5), 0, x, regularized=True)
    upper = mp.betainc(mp.mpf(0.5), nu / 2, 0, y, regularized=True)
    return lower, upper


def t_sf(t, nu):
    t = mp.mpf(t)
    far, near = t_two_sided(abs(t), nu)
    return far / 2 if t >= 0 else near / 2 + mp.mpf(0.5)


def t_pdf(t, nu):
    t = mp.mpf(t)
    if nu == mp.inf:
        return mp.npdf(t)
    return mp.exp(mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2) - mp.log(nu * mp.pi) / 2
                  - (nu + 1) / 2 * mp.log1p(t * t / nu))


def t_isf(q, nu):
    """The exact t with P(T > t) = q, q a double; inf beyond the largest double."""
    q = mp.mpf(q)
    if q == 0.5:
        return mp.mpf(0)
    if q > 0.5:
        return -t_isf_upper(1 - q, q - mp.mpf(0.5), nu)
    return t_isf_upper(q, mp.mpf(0.5) - q, nu)


def t_isf_upper(q, central, nu):
    # the quantiles of large df lie below 100 for every double q
    top = mp.log(100) if nu >= 1000 else mp.log(DMAX)
    if q < 0.25:
        far = lambda s: -mp.log(t_two_sided(mp.exp(s), nu)[0] / 2)
        if nu < 1000 and far(top) < -mp.log(q):
            return mp.inf
        return mp.exp(log_solve(far, -mp.log(q), start(q, nu), -50, top))
    near = lambda s: mp.log(t_two_sided(mp.exp(s), nu)[1] / 2)
    if nu < 1000 and near(top) < mp.log(central):
        return mp.inf
    return mp.exp(log_solve(near, mp.log(central), start(q, nu), -50, top))


def start(q, nu):
    try:
        g = st.t.isf(float(q), float(nu)) if nu != mp.inf else st.norm.isf(float(q))
        if g > 0 and math.isfinite(g):
            return math.log(g)
    except Exception:
        pass
    return 0.0


def mpnu(nu):
    return mp.inf if nu == float("inf") else mp.mpf(nu)


def studentt_table():
    t = Table("studentt", """
studentt_{cdf,sf,pdf,ppf,isf}(x or p or q, df): mpmath at 60 digits.
Written by tools/refdata/gen_dist_tnn.py.""")
    dfs = [1e-6, 1e-3, 0.1, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.5, 7.0, 10.0, 16.0, 30.0, 100.0, 1e3, 1e5, 1e8, 1e10,
           float("inf")]
    xs = [0.0, 1e-200, 1e-8, -0.01, 0.3, -0.75, 1.0, 1.5, -2.0, 3.0, -5.0, 10.0, -30.0, 100.0, 1e4, -1e8, 1e20, 1e100,
          -1e200, 1e300]
    for nu in dfs:
        m = mpnu(nu)
        for x in xs:
            if nu >= 1e3 and abs(x) > 40:
                continue
            s = t_sf(x, m)
            t.row("studentt_cdf", [x, nu], t_sf(-x, m))
            t.row("studentt_sf", [x, nu], s)
            t.row("studentt_pdf", [x, nu], t_pdf(x, m))
    probs = [5e-324, 1e-310, 1e-300, 1e-100, 1e-30, 1e-10, 1e-4, 0.01, 0.05, 0.1, 0.2, 0.25, 0.3, 0.45, 0.4999999,
             0.5, 0.55, 0.75, 0.8, 0.975, 0.9999, 1 - 1e-10, 1 - 1.1102230246251565e-16]
    for nu in dfs:
        m = mpnu(nu)
        for q in probs:
            if nu <= 1e-3 and q not in (0.4999999, 0.5, 0.55, 0.45):
                # beyond the largest double: a few of these are enough
                if q not in (1e-4, 0.9999):
                    continue
            x = t_isf(q, m)
            t.row("studentt_isf", [q, nu], x)
            t.row("studentt_ppf", [q, nu], -x if x != 0 else x)
    t.write()


# ---------------------------------------------------------------- negative binomial

def nb_cdf(k, r, p):
    if k < 0:
        return mp.mpf(0)
    return ibeta_tails(r, mp.mpf(k + 1), p)[0]


def nb_sf(k, r, p):
    if k < 0:
        return mp.mpf(1)
    return ibeta_tails(r, mp.mpf(k + 1), p)[1]


def nb_pmf(k, r, p):
    return mp.exp(mp.loggamma(k + r) - mp.loggamma(r) - mp.loggamma(k + 1) + r * mp.log(p) + k * mp.log1p(-p))


def smallest_count(enough, guess):
    """The smallest whole k >= 0 with enough(k), enough monotone: a bracket
    grown from guess, then bisection."""
    k = max(0, int(guess))
    if enough(k):
        hi, step = k, 1
        lo = k - step
        while lo >= 0 and enough(lo):
            hi, step = lo, 2 * step
            lo = hi - step
        lo = max(lo, -1)  # enough(lo) is false, or lo = -1
    else:
        lo, step = k, 1
        hi = k + step
        while not enough(hi):
            lo, step = hi, 2 * step
            hi = lo + step
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if enough(mid):
            hi = mid
        else:
            lo = mid
    return hi


def nb_ppf(pt, r, p, guess):
    """Smallest k >= 0 with cdf(k) >= pt."""
    pt = mp.mpf(pt)
    return smallest_count(lambda k: nb_cdf(k, r, p) >= pt, guess)


def nb_isf(qt, r, p, guess):
    """Smallest k >= 0 with sf(k) <= qt."""
    qt = mp.mpf(qt)
    return smallest_count(lambda k: nb_sf(k, r, p) <= qt, guess)


def negbinomial_table():
    t = Table("negbinomial", """
negbinomial_{cdf,sf,pdf,ppf,isf}(x or p or q, r, p): failures before the r-th
success, success probability p; mpmath at 60 digits. The quantile rows
include cdf(k) and sf(k) rounded to doubles and their neighbours, each answer
checked with exact arithmetic.
Written by tools/refdata/gen_dist_tnn.py.""")
    params = [(1e-6, 0.5), (0.5, 0.3), (1.0, 0.5), (3.5, 0.01), (10.0, 0.9), (100.0, 0.999), (1e4, 0.25),
              (1e5, 0.5), (2.0, 0.02), (5.0, 0.75)]
    for r, p in params:
        print("negbinomial", r, p, flush=True)
        mr, mpp = mp.mpf(r), mp.mpf(p)
        mean = r * (1 - p) / p
        sd = math.sqrt(r * (1 - p)) / p
        ks = sorted({0, 1, 2, int(mean), int(mean + sd), int(max(0, mean - sd)), int(mean + 3 * sd),
                     int(mean + 10 * sd), int(mean + 30 * sd + 10 / p), int(max(0, mean - 4 * sd))})
        for k in ks:
            for x in (float(k), k + 0.5) if k in (0, int(mean)) else (float(k),):
                fk = math.floor(x)
                t.row("negbinomial_cdf", [x, r, p], nb_cdf(fk, mr, mpp))
                t.row("negbinomial_sf", [x, r, p], nb_sf(fk, mr, mpp))
                t.row("negbinomial_pdf", [x, r, p], nb_pmf(fk, mr, mpp) if x == fk else 0)
        for k in ks:
            c = nb_cdf(k, mr, mpp)
            s = nb_sf(k, mr, mpp)
            for pt in {float(c), math.nextafter(float(c), 0), math.nextafter(float(c), 1)}:
                if 0 < pt < 1:
                    t.row("negbinomial_ppf", [pt, r, p], nb_ppf(pt, mr, mpp, k))
            for qt in {float(s), math.nextafter(float(s), 0), math.nextafter(float(s), 1)}:
                if 0 < qt < 1:
                    t.row("negbinomial_isf", [qt, r, p], nb_isf(qt, mr, mpp, k))
        for pt in (1e-300, 1e-30, 1e-5, 0.1, 0.5, 0.9, 1 - 1e-10):
            g = st.nbinom.ppf(pt, r, p)
            g = 0 if not math.isfinite(g) else g
            t.row("negbinomial_ppf", [pt, r, p], nb_ppf(pt, mr, mpp, g))
            g = st.nbinom.isf(pt, r, p)
            g = 0 if not math.isfinite(g) else g
            t.row("negbinomial_isf", [pt, r, p], nb_isf(pt, mr, mpp, g))
    t.write()


if __name__ == "__main__":
    import sys
    os.makedirs(OUT, exist_ok=True)
    wanted = sys.argv[1:] or ["normal", "studentt", "negbinomial"]
    for name in wanted:
        globals()[name + "_table"]()
