"""The element-wise and row-batched plug-ins on dask.array.

Each function takes the plug-in's arguments in the same order. The
arguments on which the plug-in works row by row (or element by element)
may be dask arrays (NumPy arrays are wrapped); they are split along their
first axis into the row chunks of the first of them, every other axis kept
whole, and each chunk is one plug-in call on a worker. The other arguments
(parameters, tables, samples, sizes) go whole to every call. Results are
dask arrays (a tuple of them with nargout > 1), bit for bit those of one
in-process call on the whole arrays (``mextoolbox.mex.<name>``).

Integer, bool and float32 arrays and NumPy scalars are read as float64.
Arguments of unknown chunk sizes (after boolean indexing, say) keep their
chunks: the other row arguments must then be chunked the same way. Scalar
arguments alone make one task.

The ufuncs (``mextoolbox.gausscum``, the ``*_cdf`` family...) need none of
this: called on a dask array, a ufunc gives a lazy dask array itself, chunk
by chunk (NumPy's ``__array_ufunc__``).

Workers import mextoolbox: on a cluster, install the package on every
worker (docs/python.md).

Dask runs several tasks at once, one per worker thread, so each call runs
on its task's thread alone rather than start threads of its own: unless
the worker process has a thread count set (mextoolbox.set_num_threads or
$MEXTOOLBOX_NUM_THREADS), which its calls then use.
"""
import os
import warnings

import dask
import dask.array as da
import numpy as np

import mextoolbox as _mt
from mextoolbox import _plugins as _manifest

# name: (positions of the row-wise arguments, position of an argument that
# holds the row count (replaced by each chunk's count) or None), for every
# element-wise and row-batched plug-in of the manifest.
ROW_ARGUMENTS = {name: (tuple(entry["arguments"]), entry.get("count_argument"))
                 for name, entry in _manifest.ENTRIES.items() if entry["kind"] in ("elementwise", "rows")}

DEFAULT_ROWS_PER_CHUNK = 1 << 20


def _call_block(name, nargout, row_positions, count_position, *values):
    """One plug-in call on a chunk (runs on a worker)."""
    k = len(row_positions)
    blocks, rest = values[:k], list(values[k:])
    args = rest
    for pos, block in sorted(zip(row_positions, blocks)):
        args.insert(pos, block)
    if count_position is not None and blocks:
        args[count_position] = float(np.shape(blocks[0])[0])
    plugin = getattr(_mt.mex, name)
    if _mt._core._num_threads_setting() > 0 or os.environ.get("MEXTOOLBOX_NUM_THREADS"):
        out = plugin(*args, nargout=nargout)
    else:
        # One thread per task: this thread's calls only, restored after.
        previous = _mt._core._thread_num_threads_setting()
        _mt._core._set_thread_num_threads(1)
        try:
            out = plugin(*args, nargout=nargout)
        finally:
            _mt._core._set_thread_num_threads(previous)
    return tuple(out) if nargout > 1 else (out,)


def _is_rowwise(value, rows):
    shape = np.shape(value) if isinstance(value, (da.Array, np.ndarray)) else ()
    return len(shape) >= 1 and shape[0] == rows and (rows != 1 or isinstance(value, da.Array))


def _as_double(value):
    """Integer, bool and float32 arrays (NumPy or Dask) as float64, as the
    top-level functions read them; anything else unchanged."""
    if isinstance(value, (da.Array, np.ndarray)) and value.dtype.kind in "biuf" and value.dtype != np.float64:
        return value.astype(np.float64)
    if isinstance(value, (bool, np.bool_, np.integer, np.floating)) and not isinstance(value, np.float64):
        return float(value)
    return value


def _unknown(chunks):
    return any(isinstance(c, float) and np.isnan(c) for c in chunks)


def run(name, *args, nargout=1, rows_per_chunk=None):
    """Calls plug-in ``name`` chunk by chunk along the row axis."""
    positions, count_position = ROW_ARGUMENTS[name]
    args = [_as_double(a) for a in args]
    candidates = [p for p in positions if p < len(args) and isinstance(args[p], (da.Array, np.ndarray))
                  and np.ndim(args[p]) >= 1]
    if not candidates:
        # Scalars only: one call, as a task of its own.
        probe = getattr(_mt.mex, name)(*args, nargout=nargout)
        probe = tuple(probe) if nargout > 1 else (probe,)
        task = dask.delayed(_call_block, pure=True, nout=len(probe))(name, nargout, (), count_position, *args)
        out = tuple(da.from_delayed(task[k], shape=np.shape(p), dtype=np.asarray(p).dtype)
                    for k, p in enumerate(probe))
        return out if nargout > 1 else out[0]
    first = args[candidates[0]]
    rows = first.shape[0]
    row_positions = [p for p in candidates if _is_rowwise(args[p], rows)]
    if isinstance(first, da.Array) and _unknown(first.chunks[0]):
        # Row counts known only once computed: every row argument must be
        # chunked as the first one, and the chunks stay as they are.
        row_chunks = first.chunks[0]
        row_positions = [p for p in candidates if isinstance(args[p], da.Array)
                         and args[p].chunks[0] == row_chunks]
    elif isinstance(first, da.Array):
        row_chunks = first.chunks[0]
        if rows_per_chunk:
            row_chunks = tuple(min(rows_per_chunk, rows - s) for s in range(0, rows, rows_per_chunk)) or (0,)
    else:
        step = rows_per_chunk or DEFAULT_ROWS_PER_CHUNK
        row_chunks = tuple(min(step, rows - s) for s in range(0, rows, step)) or (0,)
    pieces = []
    for p in row_positions:
        a = args[p]
        chunks = (row_chunks,) + tuple((n,) for n in np.shape(a)[1:])
        if isinstance(a, da.Array):
            a = a if a.chunks == chunks or _unknown(row_chunks) else a.rechunk(chunks)
            if _unknown(row_chunks) and a.numblocks[1:] != (1,) * (a.ndim - 1):
                a = a.rechunk({k: -1 for k in range(1, a.ndim)})
        else:
            a = da.from_array(np.asarray(a), chunks=chunks)
        pieces.append(a.to_delayed().ravel())

    # The shapes and classes of the outputs, from a call on the first row.
    probe_args = list(args)
    for p in row_positions:
        a = args[p]
        probe_args[p] = np.zeros((1,) + tuple(np.shape(a)[1:]), dtype=a.dtype)
    if count_position is not None:
        probe_args[count_position] = 1.0
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        probe = getattr(_mt.mex, name)(*probe_args, nargout=nargout)
    probe = tuple(probe) if nargout > 1 else (probe,)

    fixed_positions = [p for p in range(len(args)) if p not in row_positions]
    results = [[] for _ in probe]
    for i, count in enumerate(row_chunks):
        task = dask.delayed(_call_block, pure=True, nout=len(probe))(
            name, nargout, tuple(row_positions), count_position,
            *[piece[i] for piece in pieces], *[args[p] for p in fixed_positions])
        for k, sample in enumerate(probe):
            sample = np.asarray(sample)
            shape = (count,) + sample.shape[1:]
            results[k].append(da.from_delayed(task[k], shape=shape, dtype=sample.dtype))
    out = tuple(da.concatenate(parts, axis=0, allow_unknown_chunksizes=True) for parts in results)
    return out if nargout > 1 else out[0]


def _make(name):
    def plugin(*args, nargout=1, rows_per_chunk=None):
        return run(name, *args, nargout=nargout, rows_per_chunk=rows_per_chunk)
    entry = _manifest.ENTRIES[name]
    plugin.__name__ = plugin.__qualname__ = name
    plugin.__doc__ = _manifest.docstring(entry, " on dask arrays, chunked along the rows")
    plugin.__signature__ = _manifest.signature(entry, ("rows_per_chunk", None))
    return plugin


__all__ = sorted(ROW_ARGUMENTS) + ["run", "ROW_ARGUMENTS"]
for _name in ROW_ARGUMENTS:
    globals()[_name] = _make(_name)
del _name
