"""The functions made from the manifest plugins.json: signatures and
docstrings, in NumPy and in Dask."""
import inspect

import pytest

import mextoolbox as mt
import mextoolbox.dask as mtd

ENTRIES = mt._plugins.ENTRIES

SIGNATURES = [
    (mt.gausscum, "(X, /, *, out=None, **kwargs)"),
    (mt.mex.gausscum, "(X, /, *, nargout=1)"),
    (mt.amoption, "(sigma, S, K, r, delta, T, put=<omitted>, /, *, nargout=1)"),
    (mt.batchminmax, "(x, xl, xu, fx, J=<omitted>, /, *, nargout=1)"),
    (mt.boxpart, "(objective, box_width, root_center, parent, offset, cut_dim, level, fval, level_size, "
                 "level_min, params, intarray, /, *extra, nargout=0)"),
    (mtd.gamma_lower, "(x, a, /, *, nargout=1, rows_per_chunk=None)"),
    (mtd.batchmatmul, "(A, B, n, p, q, r, /, *, nargout=1, rows_per_chunk=None)"),
]


@pytest.mark.parametrize("function, text", SIGNATURES, ids=lambda v: getattr(v, "__name__", ""))
def test_signatures(function, text):
    assert str(inspect.signature(function)) == text


def test_docstrings_lead_with_the_python_form_and_texts():
    assert mt.kerndens.__doc__.startswith("f, F = kerndens(x, xi, h[, ktype], nargout=2)\n\n"
                                          "Kernel density and distribution estimates.\n\n")
    assert mtd.lookup.__doc__.startswith("I = lookup(table, x[, endadj]) on dask arrays, chunked along the rows")


@pytest.mark.parametrize("name", sorted(ENTRIES))
def test_every_function_binds_its_required_arguments(name):
    entry = ENTRIES[name]
    functions = [getattr(mt, name)] + ([getattr(mtd, name)] if name in mtd.ROW_ARGUMENTS else [])
    for function in functions:
        inspect.signature(function).bind(*entry["inputs"])
        if function not in (mt.boxpart, mt.boxpart_batch):  # their docstrings are their own: they lend the state arrays
            assert entry["brief"] in function.__doc__ and entry["summary"] in function.__doc__


def test_kinds_make_the_tables():
    assert mt.ELEMENTWISE["euoption"] == tuple(range(7))
    assert mtd.ROW_ARGUMENTS["batchmatmul"] == ((0, 1), 2)
    assert mtd.ROW_ARGUMENTS["gausscum"] == ((0,), None)
    assert set(mt.ELEMENTWISE) < set(mtd.ROW_ARGUMENTS)
    assert "boxpart" not in mtd.ROW_ARGUMENTS and "rowlocate" not in mtd.ROW_ARGUMENTS


@pytest.mark.parametrize("name", sorted(set(ENTRIES) - {"boxpart", "boxpart_batch"}))
def test_one_output_too_many_is_refused_in_the_plugins_name(name):
    # The host forms, which take nargout. Scalars pass every input count
    # check, which comes before the output count; boxpart's state arrays
    # are checked in tests/optim.
    entry = ENTRIES[name]
    with pytest.raises(mt.Error) as caught:
        getattr(mt.mex, name)(*[1.0] * len(entry["inputs"]), nargout=len(entry["outputs"]) + 1)
    assert str(caught.value).startswith(name + ": "), str(caught.value)
