"""Writes the type stubs of the package mextoolbox (__init__.pyi, mex.pyi,
ufuncs.pyi) from the manifest plugins.json: the same functions, parameter
names and defaults as the package makes at import time.

    python3 stubgen.py plugins.json OUTPUT_DIR
"""
import json
import os
import sys

HEADER = '''# Made by python/stubgen.py from plugins.json; do not edit.
from typing import Any, Callable, Optional, Sequence, Tuple, Union

import numpy as np
from numpy.typing import ArrayLike, NDArray

'''

PACKAGE = '''from . import mex as mex, ufuncs as ufuncs
from .optimize import DirectSearch as DirectSearch, direct as direct

__version__: str
PLUGINS: dict
ELEMENTWISE: dict
UFUNCS: Tuple[str, ...]

class Error(RuntimeError): ...
class ArgumentError(Error, ValueError): ...
class ArgumentTypeError(Error, TypeError): ...
class ToolboxWarning(UserWarning): ...
Warning = ToolboxWarning

class FunctionHandle:
    name: str
    def __init__(self, name: str) -> None: ...

def plugin_dir() -> str: ...
def list_plugins() -> list: ...
def set_num_threads(n: Optional[int]) -> None: ...
def get_num_threads() -> int: ...
def call(name: str, *args: Any, nargout: int = ...) -> Any: ...

'''


def host_stub(entry):
    params = ["%s: Any" % n for n in entry["inputs"]]
    params += ["%s: Any = ..." % n for n in entry.get("optional", ())]
    if "variadic" in entry:
        params.append("*%s: Any" % entry["variadic"])
    params += ["/"] if "variadic" not in entry and params else []
    nargout = 1 if entry["outputs"] else 0
    params.append(("*, " if "variadic" not in entry else "") + "nargout: int = %d" % nargout)
    return "def %s(%s) -> Any: ...\n" % (entry["name"], ", ".join(params))


def ufunc_stub(entry):
    params = ["%s: ArrayLike" % n for n in entry["inputs"]]
    params += ["%s: ArrayLike = ..." % n for n in entry.get("optional", ())]
    params += ["/", "*", "out: Optional[NDArray[Any]] = ...", "**kwargs: Any"]
    return ("def %s(%s) -> Union[NDArray[np.floating[Any]], np.floating[Any]]: ...\n"
            % (entry["name"], ", ".join(params)))


def main(manifest_path, out_dir):
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    entries = [p for s in manifest["subsystems"] for p in s["plugins"]]
    ufuncs = [e for e in entries if e.get("ufunc") is True]
    top = HEADER + PACKAGE + "".join(ufunc_stub(e) if e.get("ufunc") is True else host_stub(e) for e in entries)
    mex = HEADER + "".join(host_stub(e) for e in entries)
    uf = HEADER + "".join("%s: np.ufunc\n" % e["name"] for e in ufuncs) + "FUNCTIONS: dict\n"
    os.makedirs(out_dir, exist_ok=True)
    for name, text in (("__init__.pyi", top), ("mex.pyi", mex), ("ufuncs.pyi", uf)):
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
