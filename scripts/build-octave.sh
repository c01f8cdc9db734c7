#!/usr/bin/env bash
# Builds every plug-in for GNU Octave from the same sources, with Octave's
# mex.h and libraries in place of ours: BUILD/octave/<name>.mex beside its
# help file, Contents.m, mextoolbox.m and direct.m, where BUILD is the build directory
# given (default: build/ of the repository). The CMake tree of this build is
# BUILD/octave-build.
# Usage: scripts/build-octave.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
cmake -S "$root" -B "$build/octave-build" -DCMAKE_BUILD_TYPE=Release -DMEXTOOLBOX_OCTAVE=ON \
      -DMEXTOOLBOX_OCTAVE_DIR="$build/octave" >/dev/null
cmake --build "$build/octave-build" -j "$(nproc 2>/dev/null || echo 2)"
