"""Every call of tests/octave/calls.txt through the Python layer gives what
`mexrun --json` gives: values bit for bit, classes, dimensions, sparsity,
error messages, warnings and printed text."""
import concurrent.futures
import json
import subprocess
import warnings

import pytest

import mextoolbox
import mextoolbox_testsupport

from conftest import mexrun_path, read_calls, same_json, to_json

CALLS = read_calls()


@pytest.fixture(scope="module")
def references():
    exe = mexrun_path()

    def run(call):
        name, nargout, args, _ = call
        p = subprocess.run([exe, "--json", "--nargout", str(nargout), name, *args], capture_output=True,
                           text=True, timeout=60)
        # "-0" is negative zero, which json.loads would read as the integer 0.
        return json.loads(p.stdout, parse_int=lambda s: -0.0 if s == "-0" else int(s))

    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        return list(pool.map(run, CALLS))


def python_json(name, nargout, texts, capsys):
    args = [mextoolbox_testsupport.literal(t) for t in texts]
    function = getattr(mextoolbox.mex, name)
    capsys.readouterr()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            result = function(*args, nargout=nargout)
        except mextoolbox.Error as e:
            return {"error": str(e)}, caught, capsys.readouterr().out
    outputs = [result] if nargout <= 1 else list(result)
    if nargout == 0:
        outputs = [] if result is None else [result]
    obj = {"outputs": [to_json(o) for o in outputs],
           "warnings": [str(w.message) for w in caught if issubclass(w.category, mextoolbox.ToolboxWarning)],
           "printed": capsys.readouterr().out}
    return obj, caught, obj["printed"]


def test_every_call_matches_mexrun(references, capsys):
    assert len(CALLS) > 300
    mismatches = []
    for (name, nargout, texts, line), ref in zip(CALLS, references):
        got, caught, printed = python_json(name, nargout, texts, capsys)
        if "error" in ref:
            # Anything printed or warned before an error goes to stderr in mexrun.
            ok = got.get("error") == ref["error"]
        else:
            ok = same_json(got, ref)
        if not ok:
            mismatches.append("%s\n  python: %s\n  mexrun: %s" % (line, json.dumps(got)[:400], json.dumps(ref)[:400]))
    assert not mismatches, "\n".join(mismatches[:10]) + "\n%d mismatches" % len(mismatches)
