"""Every Python code block of docs/python.md and of the README's Python
section runs, each as a script of its own (so a block that starts worker
processes runs under its __main__ guard, as a reader's script would)."""
import os
import re
import subprocess
import sys

import pytest

from conftest import ROOT


def python_blocks(path, section=None):
    """(label, code) of every ```python block of a document, or of one of
    its "## section"s; labels name the line the block starts on."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        text = f.read()
    start, end = 0, len(text)
    if section:
        start = text.index("\n## %s\n" % section)
        end = text.find("\n## ", start + 1) % (len(text) + 1)
    for m in re.finditer(r"^```python\n(.*?)^```", text[:end], re.MULTILINE | re.DOTALL):
        if m.start() >= start:
            yield "%s:%d" % (path, text.count("\n", 0, m.start()) + 1), m.group(1)


BLOCKS = list(python_blocks("docs/python.md")) + list(python_blocks("README.md", "Python"))


def test_the_documents_have_code_blocks():
    assert len(BLOCKS) >= 6


@pytest.mark.parametrize("label, code", BLOCKS, ids=[b[0] for b in BLOCKS])
def test_code_block_runs(label, code, tmp_path):
    script = tmp_path / "block.py"
    script.write_text(code, encoding="utf-8")
    done = subprocess.run([sys.executable, str(script)], cwd=tmp_path, capture_output=True, text=True,
                          timeout=600)
    assert done.returncode == 0, "%s\n%s" % (label, done.stderr[-3000:])
