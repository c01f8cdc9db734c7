#!/usr/bin/env python3
"""The approximation error of amoption against a 2000-step binomial tree.

Prices a grid of 3840 American calls and puts (K = 100, sigma 0.1 to 0.4,
S 80 to 120, r 2 % to 12 %, delta 0 to 12 %, T 0.1 to 3 years) with the
amoption plug-in (through ./mexrun) and with a Cox-Ross-Rubinstein tree of
2000 steps, and prints the relative differences where the tree value is
above 0.5. The tree's own error at 2000 steps is near 1e-3 relative, far
below the figures measured. Takes a few minutes; run from the repository
root: python3 tools/accuracy/amoption_vs_tree.py
"""
import itertools
import json
import subprocess

import numpy as np

STEPS = 2000
K = 100.0


def tree(put, sigma, S, r, delta, T):
    dt = T / STEPS
    u = np.exp(sigma * np.sqrt(dt))
    d = 1 / u
    p = (np.exp((r - delta) * dt) - d) / (u - d)
    up, down = np.exp(-r * dt) * p, np.exp(-r * dt) * (1 - p)
    prices = S * u ** (STEPS - 2.0 * np.arange(STEPS + 1))
    v = np.maximum(K - prices, 0) if put else np.maximum(prices - K, 0)
    for _ in range(STEPS):
        prices = prices[:-1] / u
        v = up * v[:-1] + down * v[1:]
        v = np.maximum(v, K - prices) if put else np.maximum(v, prices - K)
    return v[0]


def main():
    grid = np.array(list(itertools.product([0, 1], [0.1, 0.2, 0.3, 0.4], [80, 90, 100, 110, 120],
                                           [0.02, 0.05, 0.08, 0.12], [0, 0.04, 0.08, 0.12],
                                           [0.1, 0.25, 0.5, 1, 2, 3])), dtype=float)
    put, sigma, S, r, delta, T = grid.T
    row = lambda v: "[" + " ".join(repr(float(e)) for e in v) + "]"
    out = subprocess.run(["./mexrun", "--json", "amoption", row(sigma), row(S), "100", row(r), row(delta),
                          row(T), row(put)], check=True, capture_output=True, text=True).stdout
    value = np.array(json.loads(out)["outputs"][0]["re"])
    exact = np.array([tree(*c[[0, 1, 2, 3, 4, 5]]) for c in grid])
    kept = exact > 0.5
    rel = np.abs(value - exact) / exact
    print(f"{kept.sum()} contracts with a tree value above 0.5")
    print(f"relative error: median {np.median(rel[kept]):.2e}, above 1 %: {np.mean(rel[kept] > 0.01):.0%}, "
          f"above 2 %: {np.mean(rel[kept] > 0.02):.0%}")
    for t in sorted(set(T)):
        m = kept & (T == t)
        print(f"  T = {t:4}: max {rel[m].max():.3f}, median {np.median(rel[m]):.1e}")
    for k in np.argsort(-np.where(kept, rel, 0))[:5]:
        kind = "put " if put[k] else "call"
        print(f"  {kind} sigma {sigma[k]} S {S[k]} r {r[k]} delta {delta[k]} T {T[k]}: "
              f"amoption {value[k]:.4f}, tree {exact[k]:.4f}, {rel[k]:.1%}")


if __name__ == "__main__":
    main()
