"""The mextoolbox plug-ins from Python, on NumPy arrays.

Every plug-in is a function of the same name taking the host arguments in
the same order: ``mextoolbox.gausscum(x)``, ``mextoolbox.amoption(sigma, S,
K, r, delta, T, nargout=3)``. One output comes back as the array, several
(``nargout=k``) as a tuple. The element-wise kernels (``gausscum``,
``gaussquant``, ``digamma`` and the distribution functions ``*_cdf``,
``*_sf``, ``*_pdf``, ``*_ppf``, ``*_isf``) are NumPy ufuncs. The top-level
functions read integer, bool and float32 data and lists of numbers, and
refuse what the host would silently ignore; ``mextoolbox.mex.<name>`` is
the exact host form. See ``help(mextoolbox.<name>)`` and docs/python.md.
"""
import os as _os

from . import _core

# The project version (CMakeLists.txt), built into the extension module.
__version__ = _core.__version__


class Error(RuntimeError):
    """A plug-in refused the call, or the host could not make it (memory,
    loading); the message is the plug-in's or the host's."""


class ArgumentError(Error, ValueError):
    """A plug-in refused the values of its arguments (also a ValueError)."""


class ArgumentTypeError(Error, TypeError):
    """An argument of a class or count a plug-in does not take, or text where
    it reads numbers (also a TypeError)."""


class ToolboxWarning(UserWarning):
    """A warning raised by a plug-in (mexWarnMsgTxt)."""


# The category's earlier name; not exported by ``import *``, where it would
# shadow the builtin Warning.
Warning = ToolboxWarning  # noqa: A001


class FunctionHandle:
    """A function handle naming a host-side function (not a Python callable)."""

    def __init__(self, name):
        self.name = str(name)

    def __repr__(self):
        return "FunctionHandle(%r)" % self.name

    def __eq__(self, other):
        return isinstance(other, FunctionHandle) and other.name == self.name

    def __hash__(self):
        return hash(self.name)


_core._set_classes(Error, ArgumentError, ArgumentTypeError, ToolboxWarning, FunctionHandle)

# An installed copy carries its plug-ins in plugins/; a build tree's module
# uses the plug-ins of its own build. $MEXHOST_PLUGIN_DIR overrides both.
_bundled = _os.path.join(_os.path.dirname(__file__), "plugins")
if not _os.environ.get("MEXHOST_PLUGIN_DIR") and _os.path.isdir(_bundled):
    _core.set_plugin_dir(_bundled)
else:
    # Fixed now, so that calls do not look the environment up each time.
    _core.set_plugin_dir(_core.plugin_dir())

plugin_dir = _core.plugin_dir
list_plugins = _core.list_plugins


def set_num_threads(n):
    """Sets the number of threads a large plug-in call uses, the caller's
    included (1: every call on the caller's thread). ``None`` or 0 returns
    the choice to $MEXTOOLBOX_NUM_THREADS, $OMP_NUM_THREADS or the CPUs this
    process may use. Applies to calls from every thread of the process."""
    n = 0 if n is None else int(n)
    if n < 0:
        raise ValueError("set_num_threads: the count must be positive, or 0/None for the default")
    _core._set_num_threads(n)


def get_num_threads():
    """The number of threads a large plug-in call from this thread uses."""
    return _core._num_threads()


from ._plugins import PLUGINS, ELEMENTWISE, UFUNCS, call  # noqa: E402
from . import _plugins  # noqa: E402
from . import mex  # noqa: E402
from . import ufuncs  # noqa: E402
from .optimize import direct, DirectSearch  # noqa: E402

for _name in _plugins.ENTRIES:
    if _name in ufuncs.FUNCTIONS:
        globals()[_name] = ufuncs.FUNCTIONS[_name]
    elif _name in ("boxpart", "boxpart_batch"):
        globals()[_name] = getattr(_plugins, _name)
    else:
        globals()[_name] = _plugins.checked_form(_name)
del _name

__all__ = ["Error", "ArgumentError", "ArgumentTypeError", "ToolboxWarning", "FunctionHandle", "call", "direct",
           "DirectSearch", "plugin_dir", "list_plugins", "set_num_threads", "get_num_threads", "mex", "ufuncs",
           "PLUGINS", "ELEMENTWISE", "UFUNCS"] + sorted(_plugins.ENTRIES)
