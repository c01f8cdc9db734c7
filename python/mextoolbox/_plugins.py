"""One Python function per plug-in, made from the manifest plugins.json."""
import inspect as _inspect
import json as _json
import os as _os

import numpy as _np

from . import _core

# The manifest (plugins.json, shipped in the package): every plug-in with
# its inputs, outputs, calling forms, texts and kind.
with open(_os.path.join(_os.path.dirname(__file__), "plugins.json"), encoding="utf-8") as _f:
    _MANIFEST = _json.load(_f)

# name: the plug-in's manifest entry, with "subsystem" (its directory) added.
ENTRIES = {}
for _sub in _MANIFEST["subsystems"]:
    for _entry in _sub["plugins"]:
        ENTRIES[_entry["name"]] = dict(_entry, subsystem=_sub["dir"])


class _Omitted:
    """The default of an optional argument: left out of the call."""

    def __repr__(self):
        return "<omitted>"


OMITTED = _Omitted()


def python_form(entry):
    """The calling form in Python: outputs, arguments ([, optional]), and
    nargout=k when there are several outputs."""
    args = ", ".join(entry["inputs"])
    for name in entry.get("optional", ()):
        args += "[, %s]" % name
    if "variadic" in entry:
        args += ", *" + entry["variadic"]
    outputs = entry["outputs"]
    if len(outputs) > 1:
        args += ", nargout=%d" % len(outputs)
    call = "%s(%s)" % (entry["name"], args)
    return "%s = %s" % (", ".join(outputs), call) if outputs else call


def default_nargout(entry):
    """1, or 0 for a plug-in without outputs."""
    return 1 if entry["outputs"] else 0


def signature(entry, *keywords):
    """The inspect.Signature of a plug-in function: its inputs positional
    only (optional ones default to OMITTED), then *variadic, then nargout
    and any extra keyword-only parameters given as (name, default)."""
    P = _inspect.Parameter
    params = [P(n, P.POSITIONAL_ONLY) for n in entry["inputs"]]
    params += [P(n, P.POSITIONAL_ONLY, default=OMITTED) for n in entry.get("optional", ())]
    if "variadic" in entry:
        params.append(P(entry["variadic"], P.VAR_POSITIONAL))
    params.append(P("nargout", P.KEYWORD_ONLY, default=default_nargout(entry)))
    params += [P(n, P.KEYWORD_ONLY, default=d) for n, d in keywords]
    return _inspect.Signature(params)


# name: (calling form, what it does)
PLUGINS = {name: (python_form(entry), entry["brief"]) for name, entry in ENTRIES.items()}

# Element-wise plug-ins and the arguments whose shape the result follows: a
# result of 1-D (or scalar) inputs comes back with that shape instead of
# the host's n x 1 column.
ELEMENTWISE = {name: tuple(entry["arguments"]) for name, entry in ENTRIES.items() if entry["kind"] == "elementwise"}

# boxpart: the state arrays (0-based argument positions) it may update in
# place, and those it writes.
_BOXPART_STATE = tuple(range(1, 12))
_BOXPART_WRITTEN = (3, 4, 5, 6, 7, 9, 11)


def call(name, *args, nargout=1):
    """Calls plug-in ``name`` with the host arguments, keeping the host's
    dimensions; returns the output (None when a nargout=0 call set none),
    or the tuple of outputs when nargout > 1."""
    return _core.call(name, nargout, args)


def docstring(entry, what=""):
    """The docstring of a plug-in function: its Python calling form, brief
    text and summary (the README's)."""
    return "%s%s\n\n%s.\n\n%s.\n\nCalls the plug-in %s; see docs/python.md." % (
        python_form(entry), what, entry["brief"], entry["summary"], entry["name"])


def _make(name):
    # A C++ callable: plugin(*args, nargout=1), no Python frame in between.
    entry = ENTRIES[name]
    plugin = _core.Plugin(name, ELEMENTWISE.get(name), None, default_nargout(entry))
    plugin.__name__ = plugin.__qualname__ = name
    plugin.__doc__ = docstring(entry)
    plugin.__signature__ = signature(entry)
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


boxpart.__signature__ = signature(ENTRIES["boxpart"])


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


boxpart_batch.__signature__ = signature(ENTRIES["boxpart_batch"])

__all__ = sorted(PLUGINS)
for _name in PLUGINS:
    if _name not in ("boxpart", "boxpart_batch"):
        globals()[_name] = _make(_name)
del _name, _sub, _entry, _f
