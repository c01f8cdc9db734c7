"""Builds the Python package mextoolbox with the project's CMake build: the
extension module, the host library beside it and the plug-ins in
mextoolbox/plugins/. Used by `pip install --no-build-isolation .`."""
import glob
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build import build
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))


def project_version():
    """The version of the project() line of CMakeLists.txt, the one version
    the CMake build, the Octave package and this package carry."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"^project\(mextoolbox\s+VERSION\s+([0-9.]+)", f.read(), re.MULTILINE)
    if not found:
        raise RuntimeError("no project(mextoolbox VERSION ...) line in CMakeLists.txt")
    return found.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        tree = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        os.makedirs(tree, exist_ok=True)
        subprocess.check_call(["cmake", "-S", ROOT, "-B", tree, "-DCMAKE_BUILD_TYPE=Release",
                               "-DMEXTOOLBOX_TESTS=OFF", "-DMEXTOOLBOX_PYTHON_REQUIRED=ON",
                               "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON",
                               "-DPython3_EXECUTABLE=" + sys.executable], stdout=subprocess.DEVNULL)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 2)
        subprocess.check_call(["cmake", "--build", tree, "--target", "mextoolbox_python", "-j", jobs])
        target = self.get_ext_fullpath(ext.name)
        package = os.path.dirname(target)
        os.makedirs(os.path.join(package, "plugins"), exist_ok=True)
        built = os.path.join(tree, "python", "mextoolbox")
        shutil.copy2(glob.glob(os.path.join(built, "_core*.so"))[0], target)
        shutil.copy2(os.path.join(tree, "lib", "libmexhost.so"), package)
        # The manifest and help texts the package makes its plug-in functions
        # and docstrings from, the type stubs and their marker.
        for name in ["plugins.json", "py.typed"] + [os.path.basename(p) for p in glob.glob(os.path.join(built, "*.pyi"))]:
            shutil.copy2(os.path.join(built, name), package)
        shutil.copytree(os.path.join(built, "help"), os.path.join(package, "help"), dirs_exist_ok=True)
        for plugin in glob.glob(os.path.join(tree, "mex", "*.mexa64")):
            shutil.copy2(plugin, os.path.join(package, "plugins"))


class Build(build):
    # Keep setuptools' work out of the CMake tree build/.
    def initialize_options(self):
        super().initialize_options()
        self.build_base = "build-pip"


setup(
    name="mextoolbox",
    version=project_version(),
    description="The mextoolbox plug-ins from Python, on NumPy arrays, with DIRECT and Dask",
    license="BSD-3-Clause",
    license_files=["LICENSE"],
    classifiers=[
        "License :: OSI Approved :: BSD License",
        "Programming Language :: Python :: 3",
        "Programming Language :: C++",
        "Operating System :: POSIX :: Linux",
    ],
    packages=["mextoolbox"],
    package_dir={"mextoolbox": "python/mextoolbox"},
    ext_modules=[Extension("mextoolbox._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild, "build": Build},
    python_requires=">=3.9",
    install_requires=["numpy"],
    zip_safe=False,
)
