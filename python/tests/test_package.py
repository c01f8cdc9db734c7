"""The package as a whole: one version across the project."""
import os
import re

import mextoolbox
from mextoolbox import _core

from conftest import ROOT


def test_version_is_the_cmake_project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        version = re.search(r"^project\(mextoolbox VERSION ([0-9.]+)", f.read(), re.MULTILINE).group(1)
    assert mextoolbox.__version__ == _core.__version__ == version
