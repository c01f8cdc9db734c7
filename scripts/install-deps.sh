#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when missing.
# Usage: scripts/install-deps.sh [--require] [GROUP...]
# The base list is what building the host, the plug-ins and the tools needs.
# Run as root, it installs what is missing with one line saying what; as
# another user it names what is missing and goes on, or with --require
# prints the apt-get line to run and exits with status 2.
set -euo pipefail
packages=(cmake g++ make libgtest-dev nlohmann-json3-dev)
require=0
# Optional groups: "bench" for the benchmark peers, "octave" for the Octave build and suite,
# "python" for the Python package, its tests (pip install into a venv) and its Dask layer.
for group in "$@"; do
    case "$group" in
        --require) require=1 ;;
        bench) packages+=(libbenchmark-dev libboost-dev libeigen3-dev liblapack-dev python3) ;;
        octave) packages+=(octave liboctave-dev octave-statistics) ;;
        python) packages+=(python3-dev python3-numpy python3-scipy python3-pytest python3-dask python3-distributed
                           pybind11-dev python3-setuptools python3-wheel python3-pip python3-venv) ;;
    esac
done
# Without Debian's package database there is nothing to check: the build
# itself reports what it cannot find.
command -v dpkg-query >/dev/null || exit 0
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "Installing: ${missing[*]}"
        # apt's own chatter is shown only when something fails.
        log="$(mktemp)"
        apt-get update -qq >"$log" 2>&1 || echo "apt-get update failed; installing from the package lists at hand" >&2
        if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >"$log" 2>&1; then
            cat "$log" >&2
            rm -f "$log"
            echo "Installing ${missing[*]} failed" >&2
            exit 2
        fi
        rm -f "$log"
    elif [ "$require" = 1 ]; then
        echo "Missing Debian packages; install them as root with:" >&2
        echo "  apt-get install ${missing[*]}" >&2
        exit 2
    else
        echo "Missing packages (install them as root): ${missing[*]}" >&2
    fi
fi
