"""One Python function per plug-in, made from a table of calling forms."""
import numpy as _np

from . import _core

# name: (calling form, what it does)
PLUGINS = {
    "gamma_lower": ("p = gamma_lower(x, a)", "Gamma CDF with shape a (scale 1)"),
    "chisquare_lower": ("p = chisquare_lower(x, a)", "Chi-square CDF with a degrees of freedom"),
    "poisson_lower": ("p = poisson_lower(x, a)", "Poisson CDF with mean a, P(N <= x)"),
    "noncentralchi2_lower": ("p = noncentralchi2_lower(x, a, b)", "Noncentral chi-square CDF"),
    "beta_lower": ("p = beta_lower(x, a, b)", "Beta(a, b) CDF"),
    "negbinomial_lower": ("p = negbinomial_lower(x, a, b)", "Negative binomial CDF"),
    "fisherf_lower": ("p = fisherf_lower(x, a, b)", "F CDF with a and b degrees of freedom"),
    "studentt_lower": ("p = studentt_lower(x, a)", "Student t CDF with a degrees of freedom"),
    "noncentralf_lower": ("p = noncentralf_lower(x, a, b, c)", "Noncentral F CDF"),
    "gausscum": ("P = gausscum(X)", "Standard normal CDF of every element"),
    "gaussquant": ("X = gaussquant(P)", "Standard normal quantile of every element"),
    "digamma": ("Y = digamma(X)", "psi(x) of every element; x <= 0 gives NaN"),
    "euoption": ("V = euoption(sigma, S, K, r, delta, T[, put])", "Black-Scholes value with a dividend yield"),
    "amoption": ("V, VE, Sstar = amoption(sigma, S, K, r, delta, T[, put], nargout=3)",
                 "American value (Barone-Adesi-Whaley), European value, critical price"),
    "kerndens": ("f, F = kerndens(x, xi, h, ktype, nargout=2)", "Kernel density and distribution estimates"),
    "tpolybasis": ("B = tpolybasis(n, a, b, x)", "Chebyshev basis T0..T(n-1) at the points x[:, 0]"),
    "tpolyeval": ("Y = tpolyeval(c, x, n, a, b)", "Tensor-product Chebyshev expansions at the rows of x"),
    "lookup": ("I = lookup(table, x[, endadj])", "Position of the last table entry <= each value"),
    "rowlocate": ("I = rowlocate(A, B)", "For each row of A the first equal (else nearest) row of B"),
    "binsum": ("S = binsum(V, IND)", "Grouped sums"),
    "leastvals": ("v, j = leastvals(X, nargout=2)", "Row minima and their first column"),
    "leastidx": ("j = leastidx(X)", "First column of each row's minimum (uint32)"),
    "batchsolve": ("X = batchsolve(B, A)", "Solves m small systems A_i x = B[i, :]"),
    "batchsolvebox": ("d = batchsolvebox(F, J, x, xl, xu)", "Newton steps of m box-constrained problems"),
    "batchminmax": ("phi, dx = batchminmax(x, xl, xu, fx[, J], nargout=2)", "Min-max residuals and Newton steps"),
    "batchsmooth": ("phi, dphi_f, dphi_b = batchsmooth(x, a, b, f, nargout=3)",
                    "Fischer-Burmeister smoothed residual and its derivatives"),
    "batchmatmul": ("C = batchmatmul(A, B, n, p, q, r)", "The n products A_l B_l, batch index fastest"),
    "trisolve": ("x = trisolve(L, U, p, q, b)", "Solves A x = b from A(p, q) = L U"),
    "rowcolscale": ("C = rowcolscale(X, Y)", "X diag(Y), diag(X) Y or X Y, keeping storage"),
    "rowkron": ("C = rowkron(A, B)", "Row-wise Kronecker product"),
    "tensormul": ("z = tensormul(B, c[, ind])", "Row-wise Kronecker basis times c, without forming it"),
    "lowstack": ("v = lowstack(A[, order])", "Lower triangle stacked by columns"),
    "lowunstack": ("A = lowunstack(v[, kind])", "Inverse of lowstack"),
    "rowlowstack": ("Y = rowlowstack(X, m, n)", "Stacked lower triangle of Z Z' for each row"),
    "boxpart": ("boxpart(objective, box_width, root_center, parent, offset, cut_dim, level, fval, "
                "level_size, level_min, params, intarray, *extra)",
                "DIRECT iterations on NumPy state arrays, updated in place"),
    "boxpart_batch": ("boxpart_batch(objective, box_width, root_center, parent, offset, cut_dim, level, fval, "
                      "level_size, level_min, params, intarray, modes, *extra)",
                      "boxpart with batch evaluation (objective(X) on an n x k matrix) or the locally "
                      "biased selection"),
}

# Element-wise plug-ins and the arguments whose shape the result follows: a
# result of 1-D (or scalar) inputs comes back with that shape instead of
# the host's n x 1 column.
ELEMENTWISE = {name: (0,) for name in PLUGINS if name.endswith("_lower")}
ELEMENTWISE.update({"gausscum": (0,), "gaussquant": (0,), "digamma": (0,), "kerndens": (0,),
                    "euoption": (0, 1, 2, 3, 4, 5, 6), "amoption": (0, 1, 2, 3, 4, 5, 6)})

# boxpart: the state arrays (0-based argument positions) it may update in
# place, and those it writes.
_BOXPART_STATE = tuple(range(1, 12))
_BOXPART_WRITTEN = (3, 4, 5, 6, 7, 9, 11)


def call(name, *args, nargout=1):
    """Calls plug-in ``name`` with the host arguments, keeping the host's
    dimensions; returns the output (None when a nargout=0 call set none),
    or the tuple of outputs when nargout > 1."""
    return _core.call(name, nargout, args)


def _make(name):
    # A C++ callable: plugin(*args, nargout=1), no Python frame in between.
    form, what = PLUGINS[name]
    plugin = _core.Plugin(name, ELEMENTWISE.get(name))
    plugin.__name__ = plugin.__qualname__ = name
    plugin.__doc__ = "%s\n\n%s. Calls the plug-in %s; see docs/python.md." % (form, what, name)
    return plugin


def boxpart(*args, nargout=0):
    """boxpart(objective, box_width, root_center, parent, offset, cut_dim, level,
    fval, level_size, level_min, params, intarray, *extra)

    DIRECT iterations on caller-owned NumPy state arrays, updated in place
    (the arrays are lent to the plug-in, not copied). ``objective`` is any
    Python callable (or a FunctionHandle), called as objective(x, *extra)
    with x a float64 column; an exception it raises abandons the call and
    is raised again here with its traceback."""
    for k in _BOXPART_WRITTEN:
        if k < len(args) and not isinstance(args[k], _np.ndarray):
            raise TypeError("boxpart updates argument %d in place: pass a NumPy array" % (k + 1))
    lent = [k for k in _BOXPART_STATE if k < len(args) and isinstance(args[k], _np.ndarray)]
    return _core.call("boxpart", nargout, args, lent)


def boxpart_batch(*args, nargout=0):
    """boxpart_batch(objective, box_width, root_center, parent, offset, cut_dim,
    level, fval, level_size, level_min, params, intarray, modes, *extra)

    boxpart with ``modes`` (two 0/1 entries): modes[0] = 1 calls
    objective(X, *extra) once per iteration with X the n x k float64 matrix
    of the iteration's points (k values back); modes[1] = 1 selects boxes as
    the locally biased variant does. The state arrays are updated in place
    as boxpart's."""
    for k in _BOXPART_WRITTEN:
        if k < len(args) and not isinstance(args[k], _np.ndarray):
            raise TypeError("boxpart_batch updates argument %d in place: pass a NumPy array" % (k + 1))
    lent = [k for k in _BOXPART_STATE if k < len(args) and isinstance(args[k], _np.ndarray)]
    return _core.call("boxpart_batch", nargout, args, lent)


__all__ = sorted(PLUGINS)
for _name in PLUGINS:
    if _name not in ("boxpart", "boxpart_batch"):
        globals()[_name] = _make(_name)
del _name
