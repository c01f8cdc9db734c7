"""NumPy ufuncs over the element-wise kernels the plug-ins export.

A plug-in that the manifest marks ``"ufunc": true`` exports its kernel as a
NumPy-style inner loop (host/include/mex_elementwise.h); the extension
module registers it as a ufunc of the same name, here (``ufuncs.<name>``),
with two loops: float64, and float32 computed in float64 and rounded back
(so float32 data gives float32 results; integer data is cast to float64 by
NumPy). Broadcasting, ``out=``, ``where=``, ``dtype=``, 0-d and empty
arrays, and other array types through ``__array_ufunc__`` (a Dask array
gives a lazy Dask array) are NumPy's.

A ufunc takes every argument of its kernel. ``mextoolbox.<name>`` is a thin
function over it with the plug-in's parameter names, a docstring and the
kernel's defaults for optional trailing arguments (``gamma_cdf(x, a)``
calls ``ufuncs.gamma_cdf(x, a, 1.0)``); ``mextoolbox.<name>.ufunc`` is the
ufunc. Both pickle by reference.
"""
import numpy as _np

from . import _core
from . import _plugins

try:
    _add_doc = _np.core.umath._add_newdoc_ufunc
except AttributeError:  # pragma: no cover - where NumPy moved or dropped it
    _add_doc = None

# name: the thin function over the ufunc, for mextoolbox.<name>.
FUNCTIONS = {}

_TEMPLATE = '''def {name}({params}/, *, out=None, **kwargs):
    if out is None and not kwargs:
        return _ufunc({args})
    return _ufunc({args}, out=out, **kwargs)
'''


def _argument_names(entry, nin, required):
    names = [_plugins.parameter_name(n) for n in list(entry["inputs"]) + list(entry.get("optional", ()))]
    if len(names) == nin and len(entry["inputs"]) == required:
        return names
    return ["x%d" % (k + 1) for k in range(nin)]


def _make(name):
    entry = _plugins.ENTRIES[name]
    made = _core._make_ufunc(name, name)
    if made is None:
        return None
    ufunc, nin, required, defaults = made
    names = _argument_names(entry, nin, required)
    params = "".join("%s, " % n for n in names[:required])
    params += "".join("%s=_default%d, " % (n, k) for k, n in enumerate(names[required:]))
    namespace = {"_ufunc": ufunc}
    namespace.update(("_default%d" % k, float(d)) for k, d in enumerate(defaults))
    exec(_TEMPLATE.format(name=name, params=params, args=", ".join(names)), namespace)  # noqa: S102
    function = namespace[name]
    function.__module__ = "mextoolbox"
    function.__qualname__ = name
    function.ufunc = ufunc
    out_name = entry["outputs"][0] if entry["outputs"] else "y"
    described = _plugins._argument_texts(entry, _plugins.help_text(name))
    function.__doc__ = _plugins.docstring(
        entry, form="%s = %s(%s)" % (out_name, name, ", ".join(
            names[:required] + ["%s=%g" % (n, d) for n, d in zip(names[required:], defaults)])),
        returns=[(out_name, "ndarray or scalar",
                  "Element by element, with the broadcast shape of the inputs: a scalar for scalar inputs; "
                  "float32 for float32 inputs, float64 otherwise.")],
        parameters=[(n, "array_like", described.get(n.rstrip("_"), "") + (" " if n.rstrip("_") in described else "") +
                     "Broadcast against the other arguments.") for n in names] + [
            ("out, where, dtype, casting, order, subok", "optional", "As for every NumPy ufunc.")],
        raises=["TypeError", "    an input NumPy cannot cast to float64 (complex, text, objects)."],
        rules=["A NumPy ufunc (``%s.ufunc``) over the plug-in's own kernel: each element has" % name,
               "the value the host form, ``mextoolbox.mex.%s``, gives it." % name])
    if _add_doc is not None:
        _add_doc(ufunc, function.__doc__)
    globals()[name] = ufunc
    FUNCTIONS[name] = function
    return function


for _name in _plugins.UFUNCS:
    try:
        _make(_name)
    except Exception:  # noqa: BLE001 - a plug-in missing from this plug-in directory: its host form stays
        pass

__all__ = sorted(FUNCTIONS)
