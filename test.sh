#!/usr/bin/env bash
# Builds and runs the whole test suite twice: a Release build (with the GNU
# Octave build of the plug-ins and the Octave suite, and the Python package
# with its pytest suite) and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs missing Debian
# packages first when run as root.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"

"$root/scripts/install-deps.sh" octave python

jobs="$(nproc 2>/dev/null || echo 2)"

configure_and_build() {
    local dir="$1"; shift
    cmake -S "$root" -B "$root/$dir" "$@" >/dev/null
    cmake --build "$root/$dir" -j "$jobs"
}

echo "== Release build =="
# The Python package is required here: a missing dependency fails the build.
configure_and_build build -DCMAKE_BUILD_TYPE=Release -DMEXTOOLBOX_PYTHON_REQUIRED=ON
if command -v mkoctfile >/dev/null; then
    echo "== Plug-ins for GNU Octave =="
    "$root/scripts/build-octave.sh"
fi
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEXTOOLBOX_SANITIZE=ON
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build of the thread pool's tests =="
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEXTOOLBOX_SANITIZE=thread >/dev/null
cmake --build "$root/build-tsan" -j "$jobs" --target pool_test
ctest --test-dir "$root/build-tsan" --output-on-failure -R '^pool_test$'
