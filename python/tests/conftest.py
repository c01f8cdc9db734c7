"""Shared helpers of the pytest suite: the host's JSON form of Python
outputs (as mexrun --json prints them) and the mexrun program. The suite's
C++ support is the test build's module mextoolbox_testsupport."""
import math
import os
import shutil

import numpy as np
import pytest
import scipy.sparse as sp

import mextoolbox
import mextoolbox_testsupport

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CALLS_FILE = os.path.join(ROOT, "tests", "octave", "calls.txt")

CLASS_OF_DTYPE = {"float64": "double", "float32": "single", "bool": "logical", "int8": "int8", "int16": "int16",
                  "int32": "int32", "int64": "int64", "uint8": "uint8", "uint16": "uint16", "uint32": "uint32",
                  "uint64": "uint64", "complex128": "double", "complex64": "single"}


def mexrun_path():
    path = os.environ.get("MEXRUN") or os.path.join(ROOT, "build", "bin", "mexrun")
    if not os.path.exists(path):
        path = shutil.which("mexrun") or path
    return path


def host_dims(shape):
    dims = list(shape)
    while len(dims) < 2:
        dims.append(1 if dims else 0)
    while len(dims) > 2 and dims[-1] == 1:
        dims.pop()
    return dims


def json_value(x, cls):
    """A value as mexrun --json writes it, read back by json.loads."""
    if cls in ("double", "single"):
        x = float(x)
        if math.isnan(x):
            return "NaN"
        if math.isinf(x):
            return "Inf" if x > 0 else "-Inf"
        return x
    return int(x)


def to_json(out):
    """The JSON object of one output, from its Python value."""
    if isinstance(out, sp.spmatrix):
        csc = out.tocsc()
        data = np.asarray(csc.data)
        cplx = np.iscomplexobj(data)
        obj = {"class": "double", "dims": list(csc.shape), "complex": bool(cplx), "sparse": True,
               "re": [json_value(v, "double") for v in data.real],
               "im": [json_value(v, "double") for v in data.imag] if cplx else None,
               "ir": [int(v) for v in csc.indices], "jc": [int(v) for v in csc.indptr]}
        return obj
    if isinstance(out, str):
        return {"class": "char", "dims": [1, len(out)] if out else [0, 0], "complex": False, "sparse": False,
                "re": out, "im": None}
    if isinstance(out, list):
        return {"class": "cell", "dims": [1, len(out)] if out else [0, 0], "complex": False, "sparse": False,
                "re": None, "im": None, "cells": [to_json(c) for c in out]}
    if isinstance(out, mextoolbox.FunctionHandle):
        return {"class": "function_handle", "dims": [1, 1], "complex": False, "sparse": False, "re": None,
                "im": None, "name": out.name}
    out = np.asarray(out)
    if out.dtype == object:
        return {"class": "cell", "dims": host_dims(out.shape), "complex": False, "sparse": False, "re": None,
                "im": None, "cells": [to_json(c) for c in out.ravel(order="F")]}
    if out.dtype.kind == "U":
        return {"class": "char", "dims": host_dims(out.shape), "complex": False, "sparse": False,
                "re": "".join(out.ravel(order="F")), "im": None}
    cls = CLASS_OF_DTYPE[str(out.dtype)]
    flat = out.ravel(order="F")
    cplx = out.dtype.kind == "c"
    return {"class": cls, "dims": host_dims(out.shape), "complex": bool(cplx), "sparse": False,
            "re": [json_value(v, cls) for v in (flat.real if cplx else flat)],
            "im": [json_value(v, cls) for v in flat.imag] if cplx else None}


def same_json(a, b):
    """Equal JSON objects, with numbers compared bit for bit (-0 is not 0)."""
    if isinstance(a, float) or isinstance(b, float):
        if not isinstance(a, (int, float)) or not isinstance(b, (int, float)):
            return False
        return float(a) == float(b) and math.copysign(1, a) == math.copysign(1, b)
    if isinstance(a, dict):
        return isinstance(b, dict) and a.keys() == b.keys() and all(same_json(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return isinstance(b, list) and len(a) == len(b) and all(same_json(x, y) for x, y in zip(a, b))
    return a == b and type(a) is type(b)


def read_calls(path=CALLS_FILE):
    calls = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split(" | ")]
            # "builtin | name | ...": a call Octave hands to its own built-in
            # function; the embedded host (and so Python) refuses it.
            if parts[0] == "builtin":
                parts = parts[1:]
            calls.append((parts[0], int(parts[1]), parts[2:], line))
    return calls


@pytest.fixture(scope="session", autouse=True)
def mexrun_functions():
    mextoolbox_testsupport.register_mexrun_functions()
