# Sourced by the root wrappers (./mexrun, ./direct-search): builds what the
# wrapper runs in the Release tree build/, on first use and again whenever a
# source file, a CMake file or the manifest plugins.json is newer than the
# wrapper's last build. Before building it makes sure the base Debian packages are there
# (scripts/install-deps.sh --require: installs them as root, otherwise prints
# the apt-get line and exits with status 2). All output goes to stderr, so
# stdout carries only what the wrapped program prints. Builds use every core;
# concurrent calls take turns on a lock.
#
# wrapper_build NAME TARGET... : NAME names the stamp and the messages.

wrapper_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
wrapper_tree="$wrapper_root/build"

wrapper_stale() {
    local stamp="$1" newer
    [ -f "$stamp" ] || return 0
    newer="$(find "$wrapper_root/CMakeLists.txt" "$wrapper_root/plugins.json" "$wrapper_root/cmake" \
        "$wrapper_root/host" "$wrapper_root/special" "$wrapper_root/distributions" "$wrapper_root/approx" \
        "$wrapper_root/linalg" "$wrapper_root/optim" "$wrapper_root/tools" \
        -newer "$stamp" \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.c' -o -name '*.inc' \
        -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name '*.map' -o -name 'plugins.json' \) \
        -print -quit 2>/dev/null || true)"
    [ -n "$newer" ]
}

wrapper_build() {
    local name="$1"; shift
    local stamp="$wrapper_tree/.$name-built"
    [ "${MEXRUN_NO_BUILD:-0}" = 1 ] && return 0
    wrapper_stale "$stamp" || return 0
    "$wrapper_root/scripts/install-deps.sh" --require 1>&2 || exit 2
    mkdir -p "$wrapper_tree"
    if ! (
        if command -v flock >/dev/null; then flock 9; fi
        wrapper_stale "$stamp" || exit 0
        echo "$name: building in build/ ..." >&2
        if [ ! -f "$wrapper_tree/CMakeCache.txt" ]; then
            cmake -S "$wrapper_root" -B "$wrapper_tree" -DCMAKE_BUILD_TYPE=Release >/dev/null
        fi
        cmake --build "$wrapper_tree" --target "$@" -j "$(nproc 2>/dev/null || echo 2)"
        touch "$stamp"
    ) 9>"$wrapper_tree/.wrapper.lock" 1>&2; then
        echo "$name: the build failed (see above)" >&2
        exit 2
    fi
}
