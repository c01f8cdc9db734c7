#!/usr/bin/env bash
# Makes the Octave package BUILD/mextoolbox-<version>.tar.gz from the
# sources (BUILD: the build directory given, default build/ of the
# repository; <version>: the project version in CMakeLists.txt).
#
#   DESCRIPTION, COPYING, INDEX   package metadata; INDEX groups the
#                                 plug-ins by subsystem
#   post_install.m                puts the help files beside the plug-ins
#   inst/                         the help files (<name>.m, each with its
#                                 self-tests), Contents.m, mextoolbox.m
#                                 (the same page, for help mextoolbox) and
#                                 the drivers (direct.m)
#   src/                          the gateways, kernels and headers, the
#                                 gateway helpers and the Octave shim, and a
#                                 Makefile that builds every plug-in with
#                                 mkoctfile --mex
#
# INDEX, Contents.m, the Makefile and the files copied come from the
# manifest plugins.json (cmake/ManifestTool.cmake, action octave-package).
#
# In Octave: pkg install mextoolbox-<version>.tar.gz; pkg load mextoolbox.
# Usage: scripts/octave-package.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
version="$(sed -n 's/^project(mextoolbox VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || { echo "octave-package: no version in CMakeLists.txt" >&2; exit 1; }
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
pkgdir="$stage/mextoolbox"
mkdir -p "$pkgdir/inst" "$pkgdir/src/include"

cat > "$pkgdir/DESCRIPTION" <<DESC
Name: mextoolbox
Version: $version
Date: $(date -u +%Y-%m-%d)
Author: The mextoolbox developers
Maintainer: The mextoolbox developers
Title: Compiled numerical routines for statistics, economics and finance
Description: Distribution functions on an incomplete gamma and beta
 library, the normal CDF and its inverse, digamma, European and American
 option values, kernel density estimation, Chebyshev bases, lookup and
 grouping kernels, batched small linear algebra, matrix utilities and a
 DIRECT global optimiser, as MEX plug-ins built from C++ sources.
Depends: octave (>= 6.0.0)
License: BSD-3-Clause
DESC

cp "$root/LICENSE" "$pkgdir/COPYING"

# INDEX, inst/ and src/ from the manifest.
cmake -DROOT="$root" -DACTION=octave-package -DOUT="$pkgdir" -P "$root/cmake/ManifestTool.cmake" >&2
cp "$root/host/octave/octave_compat.h" "$pkgdir/src/include/"

# post_install.m: pkg puts the compiled plug-ins in an architecture
# directory apart from inst/, and Octave reads a plug-in's help from the .m
# file beside it: the help files move next to their plug-ins.
cat > "$pkgdir/post_install.m" <<'POST'
function post_install(desc)
  % Moves each help file next to its compiled plug-in.
  plugins = dir(fullfile(desc.archprefix, '*', '*.mex'));
  for k = 1:numel(plugins)
    [~, name] = fileparts(plugins(k).name);
    help_file = fullfile(desc.dir, [name '.m']);
    if exist(help_file, 'file')
      movefile(help_file, plugins(k).folder);
    end
  end
end
POST

tarball="$build/mextoolbox-$version.tar.gz"
tar -C "$stage" -czf "$tarball" mextoolbox
echo "$tarball"
