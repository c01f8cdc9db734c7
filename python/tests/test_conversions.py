"""The conversion table, both ways: what host array a Python value becomes
(seen through mexrun's JSON form of it) and what comes back to Python."""
import json
import zlib
import warnings

import numpy as np
import pytest
import scipy.sparse as sp

import mextoolbox
import mextoolbox_testsupport
from mextoolbox import _core


def host(value):
    return json.loads(mextoolbox_testsupport.host_json(value), parse_int=lambda s: -0.0 if s == "-0" else int(s))


A23 = np.array([[1.5, -2.0, 3.0], [4.0, 5.0, -0.0]])

# value, host class, host dims, host values (column-major), value back
CASES = [
    ("float64 2-D", A23, "double", [2, 3], [1.5, 4.0, -2.0, 5.0, 3.0, -0.0], A23),
    ("C-ordered copy", np.ascontiguousarray(A23), "double", [2, 3], [1.5, 4.0, -2.0, 5.0, 3.0, -0.0], A23),
    ("float32", np.array([[0.1, 2]], dtype=np.float32), "single", [1, 2], [float(np.float32(0.1)), 2.0],
     np.array([[0.1, 2]], dtype=np.float32)),
    ("int8", np.array([[-128, 127]], dtype=np.int8), "int8", [1, 2], [-128, 127], None),
    ("uint16", np.array([[65535]], dtype=np.uint16), "uint16", [1, 1], [65535], None),
    ("int32", np.array([[-5], [7]], dtype=np.int32), "int32", [2, 1], [-5, 7], None),
    ("int64", np.array([[2**62]], dtype=np.int64), "int64", [1, 1], [2**62], None),
    ("uint64", np.array([[2**64 - 1]], dtype=np.uint64), "uint64", [1, 1], [2**64 - 1], None),
    ("bool", np.array([[True, False]]), "logical", [1, 2], [1, 0], None),
    ("1-D is a column", np.array([1.0, 2.0, 3.0]), "double", [3, 1], [1.0, 2.0, 3.0],
     np.array([[1.0], [2.0], [3.0]])),
    ("3-D", np.arange(24.0).reshape(2, 3, 4), "double", [2, 3, 4],
     list(np.arange(24.0).reshape(2, 3, 4).ravel(order="F")), np.arange(24.0).reshape(2, 3, 4)),
    ("empty", np.zeros((0, 3)), "double", [0, 3], [], np.zeros((0, 3))),
    ("Python float", 2.5, "double", [1, 1], [2.5], np.array([[2.5]])),
    ("Python int", 7, "double", [1, 1], [7.0], np.array([[7.0]])),
    ("Python bool", True, "logical", [1, 1], [1], np.array([[True]])),
    ("NumPy scalar keeps its class", np.int16(-3), "int16", [1, 1], [-3], np.array([[-3]], dtype=np.int16)),
    ("None is []", None, "double", [0, 0], [], np.zeros((0, 0))),
    ("str", "héllo", "char", [1, 5], "héllo", "héllo"),
    ("empty str", "", "char", [0, 0], "", ""),
]


@pytest.mark.parametrize("label,value,cls,dims,values,back", CASES, ids=[c[0] for c in CASES])
def test_numeric_char_and_number_conversions(label, value, cls, dims, values, back):
    h = host(value)
    assert (h["class"], h["dims"], h["complex"], h["sparse"]) == (cls, dims, False, False)
    if isinstance(values, str):
        assert h["re"] == values
    else:
        assert [float(v) for v in h["re"]] == [float(v) for v in values]
        assert [np.signbit(float(v)) for v in h["re"]] == [np.signbit(float(v)) for v in values]
    out = _core._roundtrip(value)
    if back is None:
        back = value
    if isinstance(back, str):
        assert out == back
    else:
        assert out.dtype == np.asarray(back).dtype and out.shape == back.shape
        assert np.array_equal(out, back) and np.array_equal(np.signbit(out), np.signbit(back))


def test_complex_both_ways():
    z = np.array([[1 + 2j, -3.5j], [0.25, 4 - 0j]])
    h = host(z)
    assert (h["class"], h["dims"], h["complex"]) == ("double", [2, 2], True)
    assert h["re"] == [1.0, 0.25, 0.0, 4.0] and h["im"] == [2.0, 0.0, -3.5, 0.0]
    out = _core._roundtrip(z)
    assert out.dtype == np.complex128 and np.array_equal(out, z)
    assert _core._roundtrip(np.complex64(1j)).dtype == np.complex64
    h = host(2 - 1j)
    assert (h["dims"], h["re"], h["im"]) == ([1, 1], [2.0], [-1.0])


def test_sparse_both_ways():
    dense = np.array([[0.0, 2.0, 0.0], [1.5, 0.0, np.nan]])
    for value in (sp.csr_matrix(dense), sp.coo_matrix(dense), sp.csc_matrix(dense)):
        h = host(value)
        assert (h["class"], h["dims"], h["sparse"]) == ("double", [2, 3], True)
        assert h["ir"] == [1, 0, 1] and h["jc"] == [0, 1, 2, 3] and h["re"][:2] == [1.5, 2.0]
        out = _core._roundtrip(value)
        assert sp.isspmatrix_csc(out) and out.shape == (2, 3)
        assert np.array_equal(out.toarray(), dense, equal_nan=True)
    # Unsorted row indices and duplicates are put in order and summed.
    m = sp.csc_matrix((np.array([1.0, 2.0, 3.0]), np.array([1, 0, 1]), np.array([0, 3])), shape=(2, 1))
    assert host(m)["re"] == [2.0, 4.0]
    zc = sp.csc_matrix(np.array([[1j, 0], [0, 2]]))
    h = host(zc)
    assert h["complex"] and h["im"] == [1.0, 0.0]
    assert np.array_equal(_core._roundtrip(zc).toarray(), zc.toarray())


def test_cells_both_ways():
    value = [1.0, "ab", [np.int8(2)], np.zeros((2, 0))]
    h = host(value)
    assert (h["class"], h["dims"]) == ("cell", [1, 4])
    assert [c["class"] for c in h["cells"]] == ["double", "char", "cell", "double"]
    out = _core._roundtrip(value)
    assert isinstance(out, list) and out[1] == "ab" and out[2][0].dtype == np.int8 and out[3].shape == (2, 0)
    assert host((1, 2))["dims"] == [1, 2] and _core._roundtrip(()) == []
    grid = np.empty((2, 2), dtype=object)
    grid[0, 0], grid[1, 0], grid[0, 1], grid[1, 1] = 1.0, "x", 2.0, "y"
    h = host(grid)
    assert h["dims"] == [2, 2] and [c["class"] for c in h["cells"]] == ["double", "char", "double", "char"]
    back = _core._roundtrip(grid)
    assert back.shape == (2, 2) and back[1, 0] == "x" and back[0, 1].item() == 2.0


def test_char_matrix_both_ways():
    rows = np.array([["a", "b"], ["c", "d"]])
    h = host(rows)
    assert (h["class"], h["dims"], h["re"]) == ("char", [2, 2], "acbd")
    assert np.array_equal(_core._roundtrip(rows), rows)


def test_callables_and_handles():
    assert host(len)["class"] == "function_handle"
    assert host(mextoolbox.FunctionHandle("sumsq"))["name"] == "sumsq"
    assert _core._roundtrip(mextoolbox.FunctionHandle("sumsq")) == mextoolbox.FunctionHandle("sumsq")
    f = lambda x: 0.0  # noqa: E731
    assert _core._roundtrip(f) is f


def test_host_array_capsules_are_taken_once_and_freed_once():
    """The capsules other modules (the test support) exchange host arrays in:
    taking one hands its array over, a spent capsule is refused, and every
    array is freed once, taken or not."""
    arrays = _core.live_array_count()
    value = [np.arange(6.0).reshape(2, 3), "ab"]
    taken, untaken = _core._to_host(value), _core._to_host(value)
    assert _core.live_array_count() == arrays + 6
    back = _core._from_host(taken)
    assert np.array_equal(back[0], value[0]) and back[1] == "ab"
    for refused in (taken, object()):
        with pytest.raises(ValueError, match="capsule holding a host array"):
            _core._from_host(refused)
    del taken, untaken, back
    assert _core.live_array_count() == arrays


def test_fortran_float64_is_read_in_place_and_outputs_are_not_copied():
    x = np.asfortranarray(np.linspace(-3, 3, 12).reshape(3, 4))
    h = host(x)
    assert h["dims"] == [3, 4]
    p = mextoolbox.mex.gausscum(x)
    assert p.flags.f_contiguous and p.base is not None and not p.flags.owndata
    # The host array behind p lives as long as p.
    before = _core.live_array_count()
    del p
    assert _core.live_array_count() == before - 1


def test_unconvertible_values_are_type_errors():
    for value in (object(), b"bytes", np.array(["ab"]), np.zeros(2, dtype=np.float16), {1: 2}):
        with pytest.raises(TypeError):
            mextoolbox.mex.gausscum(value)
    loop = []
    loop.append(loop)
    with pytest.raises(ValueError, match="nested"):
        mextoolbox.mex.gausscum(loop)
    with pytest.raises(OverflowError):
        mextoolbox.mex.gausscum(10**400)


def test_elementwise_results_follow_the_input_shape():
    for x in (np.linspace(-2, 2, 7), np.zeros(0), np.ones((2, 3)), np.ones((2, 1, 3)), np.float64(0.3),
              np.array(0.3), np.ones((1, 1))):
        for f in (mextoolbox.mex.gausscum, mextoolbox.mex.gaussquant, mextoolbox.mex.digamma, mextoolbox.gausscum):
            assert np.shape(f(x)) == np.shape(x)
    x = np.array([0.5, 1.0, 2.0])
    assert mextoolbox.gamma_lower(x, 2.0).shape == (3,)
    assert mextoolbox.chisquare_lower(x[:, None], 2.0).shape == (3, 1)
    v, ve, s = mextoolbox.amoption(0.2, 100, np.array([90.0, 100, 110]), 0.05, 0.02, 1, nargout=3)
    assert v.shape == ve.shape == s.shape == (3,)
    assert isinstance(mextoolbox.euoption(0.2, 100, 100, 0.05, 0, 1), float)
    assert mextoolbox.batchsolve(np.ones((1, 2)), np.eye(2).reshape(1, 4)).shape == (1, 2)


def test_numpy_stack_of_matrices_is_the_batch_layout():
    # a[i] is matrix i, as numpy.linalg.solve reads it; the m x n^2 form has
    # row i = a[i] in column-major order; both give the same bits.
    rng = np.random.default_rng(7)
    a = rng.standard_normal((6, 3, 3)) + 4 * np.eye(3)
    b = rng.standard_normal((6, 3))
    x = mextoolbox.batchsolve(b, a)
    np.testing.assert_allclose(x, np.linalg.solve(a, b[..., None])[..., 0], rtol=1e-13, atol=1e-14)
    flat = np.stack([ai.ravel(order="F") for ai in a])
    assert np.array_equal(mextoolbox.batchsolve(b, flat), x)
    assert np.array_equal(mextoolbox.batchsolve(b, np.asfortranarray(a)), x)


def test_errors_warnings_and_printed_text(capsys):
    assert issubclass(mextoolbox.Error, RuntimeError)
    with pytest.raises(mextoolbox.Error, match="^Too many input arguments.$"):
        mextoolbox.mex.gausscum(1, 2)
    with pytest.raises(mextoolbox.Error, match="Undefined function"):
        mextoolbox.call("no_such_plugin", 1.0)
    with pytest.warns(mextoolbox.Warning, match="Matrix is singular to working precision"):
        x = mextoolbox.batchsolve(np.ones((1, 2)), np.zeros((1, 4)))
    assert np.all(np.isinf(x))
    with warnings.catch_warnings():
        warnings.simplefilter("error", mextoolbox.Warning)
        with pytest.raises(mextoolbox.Warning):
            mextoolbox.batchsolve(np.ones((1, 2)), np.zeros((1, 4)))
    # Printed text (boxpart's progress lines) goes to sys.stdout.
    state = fresh_state(1, 12)
    state[-1][6] = 1  # print progress
    mextoolbox.boxpart(lambda x: float(x[0] ** 2), *state)
    out = capsys.readouterr().out
    assert out.startswith("Iter:") and "fn evals:" in out


def fresh_state(n, capacity, levels=None, f=lambda x: float(np.sum((x - 0.3) ** 2))):
    """The state arrays of a fresh search of f over [-1, 1]^n."""
    levels = levels or 32 * n + 1
    box_width = np.full(n, 2.0)
    root_center = np.zeros(n)
    parent = np.zeros(capacity, dtype=np.int32)
    offset = np.zeros(capacity)
    cut_dim = np.zeros(capacity, dtype=np.int16)
    level = np.zeros(capacity, dtype=np.int16)
    fval = np.zeros(capacity)
    level[0], fval[0] = 1, f(root_center.reshape(-1, 1))
    L = np.arange(1, levels + 1)
    m, r = (L - 1) // n, (L - 1) % n
    long_side = 3.0 ** -m
    level_size = 0.5 * np.sqrt(r * (long_side / 3) ** 2 + (n - r) * long_side ** 2)
    level_min = np.zeros(levels)
    params = np.array([1e-4, np.nan, 1e-4, 1.0])
    intarray = np.array([1, 0, 1, 1, 0, 1000, 0, n, capacity, levels, 0, 1e9, 0, 0], dtype=float)
    return [box_width, root_center, parent, offset, cut_dim, level, fval, level_size, level_min, params, intarray]


class ObjectiveFailed(Exception):
    pass


def fuzz_objective(x, *extra):
    return float(np.sum((np.asarray(x, dtype=float) - 0.3) ** 2))


def fuzz_failing(*args):
    raise ObjectiveFailed("objective failed")


HANDLES = {"fuzz_objective": fuzz_objective, "fuzz_failing": fuzz_failing}


def as_python_callables(value):
    if isinstance(value, mextoolbox.FunctionHandle):
        return HANDLES.get(value.name, value)
    if isinstance(value, list):
        return [as_python_callables(v) for v in value]
    return value


def snapshot(value):
    """A deep copy of the arrays in a value, to check that calls leave them alone."""
    if isinstance(value, np.ndarray):
        return value.copy()
    if isinstance(value, list):
        return [snapshot(v) for v in value]
    return value


def same_values(a, b):
    if isinstance(a, np.ndarray):
        return isinstance(b, np.ndarray) and a.dtype == b.dtype and np.array_equal(a, b, equal_nan=a.dtype.kind in "fc")
    if isinstance(a, list):
        return len(a) == len(b) and all(same_values(x, y) for x, y in zip(a, b))
    return True


@pytest.mark.parametrize("form", ["mex", "top"])
@pytest.mark.parametrize("name", sorted(mextoolbox.PLUGINS))
def test_generated_calls_through_python(name, form):
    """The generated-input harness's argument lists, through the host form
    and the top-level form (a ufunc takes no nargout): every call returns or
    raises a Python exception, never crashes, leaves its inputs unchanged
    (boxpart's state arrays aside) and no host array or block behind."""
    arrays, blocks = _core.live_array_count(), _core.live_block_count()
    calls = mextoolbox_testsupport.generated_calls(zlib.crc32(name.encode()), 500, 8)
    function = getattr(mextoolbox.mex if form == "mex" else mextoolbox, name)
    keywords = (lambda nargout: {}) if name in mextoolbox.UFUNCS and form == "top" else (
        lambda nargout: {"nargout": nargout})
    for args, nargout, description in calls:
        args = [as_python_callables(a) for a in args]
        before = snapshot(args)
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                function(*args, **keywords(nargout))
        except (mextoolbox.Error, ObjectiveFailed, TypeError, ValueError):
            pass
        if not name.startswith("boxpart"):
            assert same_values(before, args), description
        del args, before
    del calls
    assert (_core.live_array_count(), _core.live_block_count()) == (arrays, blocks)
