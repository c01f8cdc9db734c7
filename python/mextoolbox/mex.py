"""The plug-ins in their exact host form: ``mextoolbox.mex.<name>`` takes
the host arguments and gives the host's results, with the host's
conversions only (docs/python.md), and none of the top-level form's
refusals and conversions. The cross-host tests compare these with every
other host."""
from . import _plugins

for _name in _plugins.ENTRIES:
    if _name in ("boxpart", "boxpart_batch"):
        globals()[_name] = getattr(_plugins, _name)
    else:
        globals()[_name] = _plugins.host_form(_name)

__all__ = sorted(_plugins.ENTRIES)
del _name
