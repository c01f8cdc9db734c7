"""A stochastic growth model solved by Chebyshev collocation with the
toolbox, beside the same steps in plain NumPy.

    max E sum beta^t C_t^(1-gamma)/(1-gamma)
    C_t + K_(t+1) = exp(a_t) K_t^alpha + (1 - delta) K_t
    a_(t+1) = rho a_t + eps_(t+1),  eps ~ N(0, sigma^2)

The consumption policy C(k, a) is a tensor Chebyshev expansion on a box
around the steady state. Time iteration: given the next period's policy,
consumption and next capital at every collocation node solve

    C + K' = y(k, a)
    C^(-gamma) = beta E[C(K', a')^(-gamma) (alpha exp(a') K'^(alpha-1) + 1 - delta)]

by Newton's method, all nodes at once as a batch of 2x2 systems (an
(N, 2, 2) stack, the batch layout as numpy.linalg.solve takes it); the
Jacobian needs dC/dk of the next period's policy. The expectation is a
Gauss-Hermite sum; the new policy is fitted at the nodes until the
coefficients settle. The same model as examples/growth_model.m.

Toolbox steps: chebnodes, gausshermite, tpolybasis and rowkron, tpolyderiv,
tpolyeval (policy and derivative in one call) and batchsolve. Plain NumPy:
the cosine formula, hermegauss, basis matrices times coefficients, the
coefficient recurrence written out and numpy.linalg.solve on the stack.

    PYTHONPATH=build/python python3 examples/growth_model.py

Prints the Euler equation residuals and the time of each solve with their
ratio; exits with status 1 if the two solutions differ or the residuals are
large.
"""
import sys
import time

import numpy as np

import mextoolbox as mt

P = dict(alpha=0.33, beta=0.96, gamma=2.0, delta=0.1, rho=0.9, sigma=0.02)
KSS = ((1 / P['beta'] - 1 + P['delta']) / P['alpha']) ** (1 / (P['alpha'] - 1))
SA = P['sigma'] / np.sqrt(1 - P['rho'] ** 2)
N_NODES = np.array([12.0, 8.0])
LO = np.array([0.6 * KSS, -3 * SA])
HI = np.array([1.4 * KSS, 3 * SA])
NQ, NEWTON_STEPS, TOL, MAXIT = 9, 6, 1e-10, 1000


def plain_basis(n, lo, hi, x):
    """Chebyshev basis T0 .. T(n-1) at x mapped from [lo, hi] onto [-1, 1]."""
    z = (2 * x - lo - hi) / (hi - lo)
    T = np.ones((x.size, n))
    T[:, 1] = z
    for j in range(2, n):
        T[:, j] = 2 * z * T[:, j - 1] - T[:, j - 2]
    return T


def plain_tensor_basis(pts):
    """Rows of the tensor basis, first dimension fastest."""
    n = N_NODES.astype(int)
    T1 = plain_basis(n[0], LO[0], HI[0], pts[:, 0])
    T2 = plain_basis(n[1], LO[1], HI[1], pts[:, 1])
    return (T2[:, :, None] * T1[:, None, :]).reshape(len(pts), -1)


def plain_deriv_k(c):
    """d/dk of the expansion: the coefficient recurrence along dimension 1."""
    n = N_NODES.astype(int)
    G = c.reshape(n[0], n[1], order='F')
    D = np.zeros_like(G)
    for j in range(n[0] - 1, 0, -1):
        above = D[j + 1] if j + 1 < n[0] else 0.0
        D[j - 1] = above + 2 * j * G[j]
    D[0] /= 2
    return D.reshape(-1, 1, order='F') * (2 / (HI[0] - LO[0]))


def solve_model(toolbox):
    n = N_NODES.astype(int)
    N = n.prod()
    if toolbox:
        X = mt.chebnodes(N_NODES, LO, HI)
        e, w = mt.gausshermite(float(NQ), 0.0, P['sigma'] ** 2, nargout=2)
        B = mt.rowkron(mt.tpolybasis(N_NODES[1], LO[1], HI[1], X[:, 1:2]),
                       mt.tpolybasis(N_NODES[0], LO[0], HI[0], X[:, 0:1]))
    else:
        t = [-np.cos(np.pi * (np.arange(1, m + 1) - 0.5) / m) for m in n]
        g1, g2 = np.meshgrid(LO[0] + (HI[0] - LO[0]) * (t[0] + 1) / 2, LO[1] + (HI[1] - LO[1]) * (t[1] + 1) / 2,
                             indexing='ij')
        X = np.column_stack([g1.ravel(order='F'), g2.ravel(order='F')])
        z, w = np.polynomial.hermite_e.hermegauss(NQ)
        e, w = P['sigma'] * z[:, None], (w / w.sum())[:, None]
        B = plain_tensor_basis(X)
    k, a = X[:, 0:1], X[:, 1:2]
    al, be, ga, de = P['alpha'], P['beta'], P['gamma'], P['delta']
    y = np.exp(a) * k ** al + (1 - de) * k
    Ap = P['rho'] * a + e.reshape(1, -1)
    C = y - de * k
    c = np.linalg.solve(B, C)
    for iters in range(1, MAXIT + 1):
        dc = mt.tpolyderiv(c, N_NODES, LO, HI, 1.0) if toolbox else plain_deriv_k(c)
        K = y - C
        for _ in range(NEWTON_STEPS):
            pts = np.column_stack([np.tile(K[:, 0], NQ), Ap.ravel(order='F')])
            cc = np.column_stack([c, dc])
            V = mt.tpolyeval(cc, pts, N_NODES, LO, HI) if toolbox else plain_tensor_basis(pts) @ cc
            Cp = V[:, 0].reshape(N, NQ, order='F')
            dCp = V[:, 1].reshape(N, NQ, order='F')
            R = al * np.exp(Ap) * K ** (al - 1) + 1 - de
            dR = al * (al - 1) * np.exp(Ap) * K ** (al - 2)
            E = be * (Cp ** -ga * R) @ w
            dE = be * ((-ga * Cp ** (-ga - 1) * dCp * R + Cp ** -ga * dR) @ w)
            F = np.column_stack([C + K - y, C ** -ga - E])
            J = np.empty((N, 2, 2))  # system i is J[i]
            J[:, 0, 0] = 1.0
            J[:, 0, 1] = 1.0
            J[:, 1, 0] = -ga * C[:, 0] ** (-ga - 1)
            J[:, 1, 1] = -dE[:, 0]
            S = mt.batchsolve(F, J) if toolbox else np.linalg.solve(J, F[:, :, None])[:, :, 0]
            C = C - S[:, 0:1]
            K = K - S[:, 1:2]
            if np.abs(S).max() < 1e-13:
                break
        cnew = np.linalg.solve(B, C)
        change = np.abs(cnew - c).max()
        c = cnew
        if change < TOL:
            break
    return c, iters


def euler_residuals(c, m):
    """Unit-free Euler errors at m points of the inner 80 % of the box."""
    u = np.mod(np.arange(1, m + 1)[:, None] * np.array([0.7548776662466927, 0.5698402909980532]), 1)
    x = LO + (HI - LO) * (0.1 + 0.8 * u)
    k, a = x[:, 0:1], x[:, 1:2]
    al, be, ga, de = P['alpha'], P['beta'], P['gamma'], P['delta']
    C = mt.tpolyeval(c, x, N_NODES, LO, HI)
    K = np.exp(a) * k ** al + (1 - de) * k - C
    e, w = mt.gausshermite(40.0, 0.0, P['sigma'] ** 2, nargout=2)
    Ap = P['rho'] * a + e.reshape(1, -1)
    pts = np.column_stack([np.tile(K[:, 0], 40), Ap.ravel(order='F')])
    Cp = mt.tpolyeval(c, pts, N_NODES, LO, HI).reshape(m, 40, order='F')
    E = be * (Cp ** -ga * (al * np.exp(Ap) * K ** (al - 1) + 1 - de)) @ w
    return np.abs(1 - E ** (-1 / ga) / C)


def main():
    t0 = time.perf_counter()
    c_tb, it_tb = solve_model(True)
    t_tb = time.perf_counter() - t0
    t0 = time.perf_counter()
    c_pl, it_pl = solve_model(False)
    t_pl = time.perf_counter() - t0
    r = euler_residuals(c_tb, 500)
    gap = np.abs(c_tb - c_pl).max()
    n = N_NODES.astype(int)
    print(f'growth model, {n[0]} x {n[1]} Chebyshev nodes, {NQ} Gauss-Hermite nodes')
    print(f'  toolbox: {it_tb} iterations, {t_tb:.3f} s; plain NumPy: {it_pl} iterations, {t_pl:.3f} s')
    print(f'  largest coefficient difference between the two: {gap:.2e}')
    print(f'  Euler residuals: max {r.max():.2e}, mean {r.mean():.2e} (log10 {np.log10(r.max()):.1f})')
    print(f'  timing ratio (plain / toolbox): {t_pl / t_tb:.1f}')
    return 1 if gap > 1e-8 or r.max() > 1e-6 else 0


if __name__ == '__main__':
    sys.exit(main())
