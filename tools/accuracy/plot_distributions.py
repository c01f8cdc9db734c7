#!/usr/bin/python3
"""Accuracy plots of the distribution plug-ins against their mpmath tables.

Reads every table tests/data/dist/<distribution>.txt (rows
"<plug-in> <arguments...> <expected>", '#' comments), evaluates each
plug-in once on all its rows (the arguments as column vectors, through
`mexrun --json`), and writes docs/accuracy/<distribution>.png: one panel per
plug-in with the relative error of every row against mpmath, on a log
scale, over the first parameter of the row, with lines at one and at ten
machine epsilons. The relative error divides by max(|expected|, the
smallest normal double), as the C++ tests do; exact results are drawn at
1e-18.

    /usr/bin/python3 tools/accuracy/plot_distributions.py [--build build] [distribution...]

Needs python3-matplotlib and a build with mexrun and the plug-ins
(cmake --build build --target mexrun_all).
"""
import argparse
import glob
import json
import math
import os
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EPS = 2.0 ** -52
TINY = 2.2250738585072014e-308
FLOOR = 1e-18
ORDER = ["cdf", "sf", "pdf", "ppf", "isf"]


def read_table(path):
    rows = {}
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            rows.setdefault(line[0], []).append([float(v) for v in line[1:]])
    return rows


def literal(values):
    def one(v):
        if math.isnan(v):
            return "NaN"
        if math.isinf(v):
            return "Inf" if v > 0 else "-Inf"
        return repr(v)
    return "[" + ";".join(one(v) for v in values) + "]"


def number(v):
    if isinstance(v, str):
        return {"Inf": math.inf, "-Inf": -math.inf}.get(v, math.nan)
    return math.nan if v is None else float(v)


def evaluate(mexrun, plugins, name, rows):
    """The plug-in on every row at once: one column per argument."""
    nargs = len(rows[0]) - 1
    cols = [literal([r[k] for r in rows]) for k in range(nargs)]
    out = subprocess.run([mexrun, "--plugins", plugins, "--json", name] + cols,
                         capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(f"{name}: {out.stderr.strip() or out.stdout.strip()}")
    return [number(v) for v in json.loads(out.stdout)["outputs"][0]["re"]]


def relative_error(got, expected):
    if math.isnan(got) or math.isnan(expected):
        return 0.0 if math.isnan(got) and math.isnan(expected) else math.inf
    if got == expected:
        return 0.0
    if math.isinf(got) or math.isinf(expected):
        return math.inf
    return abs(got - expected) / max(abs(expected), TINY)


def plot(distribution, table, mexrun, plugins, out_dir):
    names = sorted(table, key=lambda n: (ORDER.index(n.rsplit("_", 1)[1]) if n.rsplit("_", 1)[1] in ORDER else 9, n))
    fig, axes = plt.subplots(1, len(names), figsize=(3.6 * len(names), 3.4), squeeze=False)
    summary = []
    for ax, name in zip(axes[0], names):
        rows = table[name]
        got = evaluate(mexrun, plugins, name, rows)
        errs = [relative_error(g, r[-1]) for g, r in zip(got, rows)]
        params = [r[1] if len(r) > 2 else 0.0 for r in rows]
        positive = all(p > 0 for p in params)
        xs = params if positive else list(range(len(rows)))
        shown = [min(max(e, FLOOR), 1.0) for e in errs]
        colours = [math.log10(max(abs(r[0]), 1e-320)) for r in rows]
        sc = ax.scatter(xs, shown, c=colours, s=9, cmap="viridis", vmin=-320, vmax=300)
        ax.set_yscale("log")
        if positive:
            ax.set_xscale("log")
        ax.axhline(EPS, color="0.4", lw=0.8, ls="--")
        ax.axhline(10 * EPS, color="0.6", lw=0.8, ls=":")
        ax.set_ylim(FLOOR / 3, 3.0)
        ax.set_title(name, fontsize=9)
        ax.set_xlabel("first parameter" if positive else "row (table order)", fontsize=8)
        ax.tick_params(labelsize=7)
        finite = sorted(errs)
        summary.append((name, len(rows), finite[-1], finite[len(finite) // 2]))
    axes[0][0].set_ylabel("relative error against mpmath", fontsize=8)
    cb = fig.colorbar(sc, ax=axes[0].tolist(), fraction=0.02, pad=0.01)
    cb.set_label("log10 |x, p or q|", fontsize=8)
    fig.suptitle(f"{distribution}: dashed line 1 eps, dotted 10 eps", fontsize=10)
    os.makedirs(out_dir, exist_ok=True)
    fig.savefig(os.path.join(out_dir, distribution + ".png"), dpi=90, bbox_inches="tight")
    plt.close(fig)
    return summary


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build directory")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "accuracy"), help="where the PNGs go")
    ap.add_argument("distributions", nargs="*", help="table names (default: every table)")
    a = ap.parse_args()
    mexrun = os.path.join(a.build, "bin", "mexrun")
    plugins = os.path.join(a.build, "mex")
    tables = sorted(glob.glob(os.path.join(ROOT, "tests", "data", "dist", "*.txt")))
    status = 0
    for path in tables:
        dist = os.path.splitext(os.path.basename(path))[0]
        if a.distributions and dist not in a.distributions:
            continue
        try:
            for name, n, worst, median in plot(dist, read_table(path), mexrun, plugins, a.out):
                print(f"{name:22s} {n:5d} rows  max {worst:.2e}  median {median:.2e}")
        except (RuntimeError, OSError) as e:
            print(f"{dist}: skipped ({e})", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
