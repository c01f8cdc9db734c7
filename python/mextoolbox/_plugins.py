"""One Python function per plug-in, made from the manifest plugins.json and
the plug-ins' help texts.

Every plug-in has two forms. ``mextoolbox.mex.<name>`` is the host form:
exactly the host's arguments, conversions and results (the cross-host
tests compare it with every other host). ``mextoolbox.<name>`` is the
top-level form: the same call, which also reads integer, bool and float32
data and lists of numbers as double arrays, and refuses what the host form
would silently ignore or misread. A plug-in the manifest marks ``"ufunc":
true`` is a NumPy ufunc at the top level (see ufuncs.py)."""
import inspect as _inspect
import keyword as _keyword
import json as _json
import os as _os
import re as _re

import numpy as _np

from . import _core

_HERE = _os.path.dirname(__file__)

# The manifest (plugins.json, shipped in the package): every plug-in with
# its inputs, outputs, calling forms, texts and kind.
with open(_os.path.join(_HERE, "plugins.json"), encoding="utf-8") as _f:
    _MANIFEST = _json.load(_f)

# name: the plug-in's manifest entry, with "subsystem" (its directory) added.
ENTRIES = {}
for _sub in _MANIFEST["subsystems"]:
    for _entry in _sub["plugins"]:
        ENTRIES[_entry["name"]] = dict(_entry, subsystem=_sub["dir"])

# Plug-ins that export an element-wise kernel: NumPy ufuncs at the top level.
UFUNCS = tuple(name for name, entry in ENTRIES.items() if entry.get("ufunc") is True)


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


def parameter_name(name):
    """A manifest argument name as a Python parameter name: one that is a
    keyword (the Poisson mean "lambda") takes a trailing underscore, as
    Python's own convention has it."""
    return name + "_" if _keyword.iskeyword(name) else name


def signature(entry, *keywords):
    """The inspect.Signature of a plug-in function: its inputs positional
    only (optional ones default to OMITTED), then *variadic, then nargout
    and any extra keyword-only parameters given as (name, default)."""
    P = _inspect.Parameter
    params = [P(parameter_name(n), P.POSITIONAL_ONLY) for n in entry["inputs"]]
    params += [P(parameter_name(n), P.POSITIONAL_ONLY, default=OMITTED) for n in entry.get("optional", ())]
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


def _resolve(module, name):
    """The function ``name`` of ``module`` (how plug-in functions unpickle:
    by reference, in the receiving process's own copy of the package)."""
    import importlib
    return getattr(importlib.import_module(module), name)


# ------------------------------------------------------------ top-level checks

def lower_tail_cdf(name):
    """The element-wise function that replaces a lower-tail plug-in
    (chisquare_lower: chisquare_cdf)."""
    return name[: -len("_lower")] + "_cdf"


def checks(entry):
    """What the top-level form of a plug-in refuses, as the keyword
    arguments of Plugin._set_checks: the parameters it reads one value of
    and the arguments it reads the first column of, with the messages; NaN
    points give NaN instead of the host form's 0."""
    name = entry["name"]
    inputs = list(entry["inputs"]) + list(entry.get("optional", ()))
    c = dict(inputs=inputs, reads_text=name == "lookup", one_value=[], one_value_message="",
             one_column=[], one_column_message="", nan_points=-1)
    if entry["subsystem"] == "distributions" and name.endswith("_lower"):
        # The lower-tail functions: the CDF at the points of x(:,1) for one
        # set of parameters (first elements only).
        points = entry["arguments"][0]
        instead = "use %s for element-wise parameters" % lower_tail_cdf(name)
        c.update(one_value=[k for k in range(len(inputs)) if k != points],
                 one_value_message="%s reads one parameter value; %s" % (name, instead),
                 one_column=[points],
                 one_column_message="%s reads the points from the first column of %s only; pass them as a "
                                    "vector, or %s" % (name, inputs[points], instead),
                 nan_points=points)
    elif name == "tpolybasis":
        points = entry["arguments"][0]
        c.update(one_value=[0, 1, 2],
                 one_value_message="tpolybasis reads one value of n, a and b each; call it once per basis",
                 one_column=[points],
                 one_column_message="tpolybasis reads the points from the first column of x only; pass them as "
                                    "a vector")
    return c


# ------------------------------------------------------------ docstrings

def help_text(name):
    """The help text of plug-in ``name`` (its help/NAME.m without the
    comment marks and self-tests), or "" when the package carries none."""
    path = _os.path.join(_HERE, "help", name + ".m")
    if not _os.path.exists(path):
        return ""
    lines = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("%!") or not line.startswith("%"):
                if lines and not line.strip():
                    break
                continue
            lines.append(line[1:].rstrip("\n"))
    return "\n".join(lines)


def _matrix(text):
    """A MATLAB matrix literal ('[1 2; 3 4]') as Python nested lists
    ('[[1, 2], [3, 4]]'): rows keep their shape."""
    rows = [r.replace(",", " ").split() for r in text.strip()[1:-1].split(";")]
    return "[" + ", ".join("[" + ", ".join(r) + "]" for r in rows) + "]"


_NUMBER = r"-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"
_LITERAL = r"\[[-0-9.eE ,;]*\]|" + _NUMBER
_EXAMPLE = _re.compile(r"^\s*(?:\[?(?P<outs>[A-Za-z_][\w, ]*)\]?\s*=\s*)?(?P<name>\w+)\((?P<args>[^%]*)\)\s*;?\s*"
                       r"(?:%\s*(?P<comment>.*))?$")


def python_example(line, entry):
    """A one-line MATLAB example of the help text in Python, or None when
    it is not a call on literal numbers and matrices."""
    m = _EXAMPLE.match(line)
    if not m or m.group("name") != entry["name"]:
        return None
    args = []
    for part in _re.findall(r"\[[^\]]*\]|[^,\s][^,]*", m.group("args")):
        part = part.strip()
        if not _re.fullmatch(_LITERAL, part):
            return None
        literal = _matrix(part) if part.startswith("[") else part
        if entry.get("ufunc") is True and literal.startswith("[[") and literal.count("[") == 2:
            literal = literal[1:-1]  # a row vector: a 1-D array broadcasts as one
        args.append(literal)
    outs = [o.strip() for o in (m.group("outs") or "").split(",") if o.strip()] or ["r"]
    keywords = ", nargout=%d" % len(outs) if len(outs) > 1 else ""
    code = "%s = mt.%s(%s%s)" % (", ".join(outs), entry["name"], ", ".join(args), keywords)
    if m.group("comment"):
        code += "  # " + m.group("comment")
    return code


# Examples of the plug-ins whose help-text examples are not calls on literals.
_EXAMPLES = {
    "batchmatmul": ["A, B = np.ones((10, 2, 3)), np.ones((10, 3, 4))",
                    "C = mt.batchmatmul(A, B, 10, 2, 3, 4)  # 10 x 2 x 4"],
    "batchsolve": ["A = np.array([[2., 1, 1, 3], [4, 2, 1, 5]])  # two 2 x 2 systems, column-major rows",
                   "X = mt.batchsolve(np.array([[1., 2], [3, 4]]), A)"],
    "tensormul": ["F1, F2, c = np.ones((5, 2)), np.ones((5, 3)), np.ones((6, 1))",
                  "z = mt.tensormul([F1, F2], c)  # rowkron(F1, F2) @ c"],
    "tpolyderiv": ["D = mt.tpolyderiv([[0.], [0.], [1.]], 3, -1, 1, 1)  # T2(x) = 2x^2 - 1 gives 4x = 4 T1: [0; 4; 0]"],
    "trisolve": ["L = np.array([[1., 0], [0.5, 1]]); U = np.array([[2., 1], [0, 2.5]])",
                 "x = mt.trisolve(L, U, [1, 2], [], [[1.], [2]])  # (L U) \\ b"],
    "kerndens": ["f, F = mt.kerndens(np.linspace(-3, 3, 7), np.random.default_rng(0).standard_normal(200), 0, 2,"
                 " nargout=2)"],
    "boxpart": ["res = mt.direct(lambda x: ((x - 0.3) ** 2).sum(), [(-1, 1), (-1, 1)], maxfun=200)"
                "  # boxpart's search, driven"],
    "boxpart_batch": ["res = mt.direct(lambda X: ((X - 0.3) ** 2).sum(axis=1), [(-1, 1), (-1, 1)], maxfun=200,"
                      " vectorized=True)"],
}


def examples(entry):
    """Python example lines for a plug-in: its help text's one-line
    examples in Python, or the table's."""
    if entry["name"] in _EXAMPLES:
        return list(_EXAMPLES[entry["name"]])
    text = help_text(entry["name"])
    found = text.split("Example", 1)
    lines = []
    if len(found) == 2:
        for line in found[1].split("\n")[1:]:
            if "See also" in line or (lines and not line.strip()):
                break
            code = python_example(line, entry)
            if code:
                lines.append(code)
    return lines


def _argument_texts(entry, text):
    """name: description, for the inputs and outputs the help text
    describes in its argument list (lines '  name  text')."""
    names = set(entry["inputs"]) | set(entry.get("optional", ())) | set(entry["outputs"])
    found, current = {}, None
    body = text.split("Errors", 1)[0].split("Example", 1)[0]
    for line in body.split("\n")[1:]:
        m = _re.match(r"^   ?(\w+)\s{2,}(.*)$", line)
        if m and m.group(1) in names and m.group(1) not in found:
            current = m.group(1)
            found[current] = [m.group(2).strip()]
        elif current and line.startswith("      ") and line.strip():
            found[current].append(line.strip())
        else:
            current = None
    return {k: " ".join(v) for k, v in found.items()}


def _block(lines, indent="    "):
    return "\n".join(indent + line if line else "" for line in lines)


def docstring(entry, what="", *, form=None, parameters=None, returns=None, raises=None, rules=None,
              example_module="mt"):
    """The NumPy-style docstring of a plug-in function: its Python calling
    form, brief text and summary (the README's), Parameters and Returns from
    the help text, Raises, the host rules, and an example that runs."""
    text = help_text(entry["name"])
    described = _argument_texts(entry, text)
    out = ["%s%s" % (form or python_form(entry), what), "", entry["brief"] + ".", "", entry["summary"] + "."]
    params = parameters if parameters is not None else [
        (n, "array_like", described.get(n, "")) for n in list(entry["inputs"]) + list(entry.get("optional", ()))]
    if params:
        out += ["", "Parameters", "----------"]
        for n, kind, desc in params:
            out.append("%s : %s" % (n, kind))
            if desc:
                out.append("    " + desc)
    rets = returns if returns is not None else [(n, "ndarray", described.get(n, "")) for n in entry["outputs"]]
    if rets:
        out += ["", "Returns", "-------"]
        for n, kind, desc in rets:
            out.append("%s : %s" % (n, kind))
            if desc:
                out.append("    " + desc)
    out += ["", "Raises", "------"] + (raises or [
        "ArgumentError",
        "    (a ValueError) the plug-in refused the values; the message is the plug-in's.",
        "ArgumentTypeError",
        "    (a TypeError) an argument of a class the plug-in does not read, or text where it reads numbers."])
    if rules:
        out += ["", "Notes", "-----"] + rules
    code = examples(entry)
    if code:
        out += ["", "Examples", "--------", ">>> import numpy as np", ">>> import mextoolbox as mt"]
        out += [">>> " + line.replace("mt.", example_module + ".", 1) for line in code]
    out += ["", "Calls the plug-in %s." % entry["name"]]
    return "\n".join(out) + "\n"


def _host_rules(entry):
    """The host rules of the top-level form, for its docstring."""
    rules = ["Arguments are read as the host reads them (docs/python.md): integer, bool and float32",
             "data and lists of numbers as double arrays; results keep the host's dimensions",
             "(element-wise ones the shape of 1-D and scalar inputs). ``mextoolbox.mex.%s``" % entry["name"],
             "is the exact host form, without the refusals below."]
    c = checks(entry)
    if c["one_value"]:
        rules += ["", c["one_value_message"] + "; several values, NaN or None there are refused.",
                  c["one_column_message"] + "."]
    if c["nan_points"] >= 0:
        rules += ["A NaN point gives NaN (the host form gives 0)."]
    return rules


# ------------------------------------------------------------ the functions

def host_form(name, module="mextoolbox.mex"):
    """The host form of a plug-in: a C++ callable plugin(*args, nargout=1),
    no Python frame in between."""
    entry = ENTRIES[name]
    plugin = _core.Plugin(name, ELEMENTWISE.get(name), None, default_nargout(entry))
    plugin.__name__ = plugin.__qualname__ = name
    plugin.__module__ = module
    plugin.__doc__ = docstring(entry, example_module="mt.mex")
    plugin.__signature__ = signature(entry)
    return plugin


def checked_form(name):
    """The top-level form of a plug-in: the host form with the refusals and
    conversions of Plugin._set_checks."""
    entry = ENTRIES[name]
    plugin = host_form(name, "mextoolbox")
    plugin._set_checks(**checks(entry))
    plugin.__doc__ = docstring(entry, rules=_host_rules(entry))
    return plugin


def _boxpart_call(name, args, nargout):
    for k in _BOXPART_WRITTEN:
        if k < len(args) and not isinstance(args[k], _np.ndarray):
            raise TypeError("%s updates argument %d in place: pass a NumPy array" % (name, k + 1))
    lent = [k for k in _BOXPART_STATE if k < len(args) and isinstance(args[k], _np.ndarray)]
    return _core.call(name, nargout, args, lent)


def boxpart(*args, nargout=0):
    """boxpart(objective, box_width, root_center, parent, offset, cut_dim, level,
    fval, level_size, level_min, params, intarray, *extra)

    DIRECT iterations on caller-owned NumPy state arrays, updated in place
    (the arrays are lent to the plug-in, not copied). ``objective`` is any
    Python callable (or a FunctionHandle), called as objective(x, *extra)
    with x a float64 column; an exception it raises abandons the call and
    is raised again here with its traceback. ``mextoolbox.direct`` drives
    the same search with SciPy's arguments.

    Parameters
    ----------
    objective : callable or FunctionHandle
        objective(x, *extra) -> float, x a float64 column.
    box_width, root_center, parent, offset, cut_dim, level, fval, level_size, level_min, params, intarray : ndarray
        The search state (help(mextoolbox.mex.boxpart) and the boxpart help
        text give each); the written ones must be writable Fortran-ordered
        NumPy arrays of the classes the help text names.
    *extra
        Passed on to the objective.

    Examples
    --------
    >>> import mextoolbox as mt
    >>> res = mt.direct(lambda x: ((x - 0.3) ** 2).sum(), [(-1, 1), (-1, 1)], maxfun=200)
    """
    return _boxpart_call("boxpart", args, nargout)


def boxpart_batch(*args, nargout=0):
    """boxpart_batch(objective, box_width, root_center, parent, offset, cut_dim,
    level, fval, level_size, level_min, params, intarray, modes, *extra)

    boxpart with ``modes`` (two 0/1 entries): modes[0] = 1 calls
    objective(X, *extra) once per iteration with X the n x k float64 matrix
    of the iteration's points (k values back); modes[1] = 1 selects boxes as
    the locally biased variant does. The state arrays are updated in place
    as boxpart's.

    Parameters
    ----------
    objective : callable or FunctionHandle
        objective(X, *extra) -> k values for the n x k points X (modes[0] = 1),
        or objective(x, *extra) -> float.
    box_width, root_center, parent, offset, cut_dim, level, fval, level_size, level_min, params, intarray : ndarray
        The search state, as boxpart's.
    modes : array_like
        Two 0/1 entries: batch evaluation, locally biased selection.
    *extra
        Passed on to the objective.

    Examples
    --------
    >>> import mextoolbox as mt
    >>> res = mt.direct(lambda X: ((X - 0.3) ** 2).sum(axis=1), [(-1, 1), (-1, 1)], maxfun=200, vectorized=True)
    """
    return _boxpart_call("boxpart_batch", args, nargout)


for _f in (boxpart, boxpart_batch):
    _f.__signature__ = signature(ENTRIES[_f.__name__])
    _f.__module__ = "mextoolbox"

__all__ = sorted(PLUGINS)
del _sub, _entry, _f
