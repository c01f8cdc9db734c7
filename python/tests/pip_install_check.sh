#!/usr/bin/env bash
# `pip install --no-build-isolation .` from a copy of the source tree into a
# temporary virtual environment that sees Debian's packages
# (--system-site-packages; no package index is used), then a call of every
# plug-in from the installed copy, run outside the source tree, and its
# metadata.
set -euo pipefail
python="$1"
root="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src"
tar -C "$root" --exclude='./build' --exclude='./build-*' --exclude='__pycache__' --exclude='./.git' -cf - . |
    tar -C "$tmp/src" -xf -
"$python" -m venv --system-site-packages "$tmp/venv"
CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}" \
    "$tmp/venv/bin/python" -m pip install --no-build-isolation --no-index --no-deps -q "$tmp/src"
cd "$tmp"
env -u PYTHONPATH -u MEXHOST_PLUGIN_DIR "$tmp/venv/bin/python" - "$tmp/venv" <<'PY'
import os, sys
from importlib import metadata
import numpy as np
import mextoolbox
venv = sys.argv[1]
assert mextoolbox.__file__.startswith(venv), mextoolbox.__file__
assert mextoolbox.plugin_dir().startswith(venv), mextoolbox.plugin_dir()
# One version (CMakeLists.txt's, read by setup.py and built into the module)
# and the licence in the metadata; the test build's support module stays out.
assert metadata.version("mextoolbox") == mextoolbox.__version__, (metadata.version("mextoolbox"), mextoolbox.__version__)
meta = metadata.metadata("mextoolbox")
assert meta["License"] == "BSD-3-Clause", meta["License"]
assert "License :: OSI Approved :: BSD License" in meta.get_all("Classifier"), meta.get_all("Classifier")
files = [str(f) for f in metadata.files("mextoolbox")]
assert any(os.path.basename(f) == "LICENSE" for f in files), files
assert not [f for f in files if "testsupport" in f], files
names = mextoolbox.list_plugins()
assert names == sorted(mextoolbox.PLUGINS), names
for name in names:
    try:
        getattr(mextoolbox.mex, name)()
    except mextoolbox.Error:
        pass  # every plug-in refuses a call without arguments, with its own message
# The ufuncs, the docstrings made from the help texts, the stubs and their marker.
assert set(mextoolbox.ufuncs.FUNCTIONS) == set(mextoolbox.UFUNCS), mextoolbox.ufuncs.FUNCTIONS
here = os.path.dirname(mextoolbox.__file__)
for f in ("py.typed", "__init__.pyi", "mex.pyi", "ufuncs.pyi", os.path.join("help", "gausscum.m")):
    assert os.path.exists(os.path.join(here, f)), f
assert "Examples" in mextoolbox.gausscum.__doc__ and "Parameters" in mextoolbox.mex.batchsolve.__doc__
p = mextoolbox.gausscum(np.array([-1.96, 0.0, 1.96]))
assert abs(p[1] - 0.5) == 0 and p.shape == (3,)
res = mextoolbox.direct(lambda x: float(np.sum((x - 0.3) ** 2)), [(-1, 1), (-1, 1)], maxfun=300)
assert np.allclose(res.x, 0.3, atol=1e-2)
print("installed mextoolbox works:", mextoolbox.__file__)
PY
