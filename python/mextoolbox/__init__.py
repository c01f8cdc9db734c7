"""The mextoolbox plug-ins from Python, on NumPy arrays.

Every plug-in is a function of the same name taking the host arguments in
the same order: ``mextoolbox.gausscum(x)``, ``mextoolbox.amoption(sigma, S,
K, r, delta, T, nargout=3)``. One output comes back as the array, several
(``nargout=k``) as a tuple. See docs/python.md for the conversions.
"""
import os as _os

from . import _core

# The project version (CMakeLists.txt), built into the extension module.
__version__ = _core.__version__


class Error(RuntimeError):
    """A plug-in refused the call; the message is the plug-in's."""


class Warning(UserWarning):  # noqa: A001 - the toolbox's warning category
    """A warning raised by a plug-in (mexWarnMsgTxt)."""


ToolboxWarning = Warning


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


_core._set_classes(Error, Warning, FunctionHandle)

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

from ._plugins import PLUGINS, ELEMENTWISE, call  # noqa: E402
from ._plugins import *  # noqa: E402,F401,F403
from ._plugins import __all__ as _plugin_names  # noqa: E402
from .optimize import direct, DirectSearch  # noqa: E402

__all__ = ["Error", "Warning", "ToolboxWarning", "FunctionHandle", "call", "direct", "DirectSearch",
           "plugin_dir", "list_plugins", "PLUGINS", "ELEMENTWISE"] + list(_plugin_names)
