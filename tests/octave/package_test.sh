#!/usr/bin/env bash
# The Octave package end to end: scripts/octave-package.sh makes the
# tarball under the build directory; Octave installs it into a scratch
# prefix with scratch package lists (never the user's own), loads it, runs
# the self-tests of every plug-in's help file, checks that Octave's own
# functions behave as without the package, unloads and uninstalls it. The
# install prints no compiler warning or note.
# Usage: package_test.sh <repository root> <build dir> <octave-cli>
# Exits 77 (skipped) without mkoctfile.
set -euo pipefail
root="$1"; build="$2"; octave="$3"
command -v mkoctfile >/dev/null || { echo "mkoctfile not found: skipped"; exit 77; }
tarball="$("$root/scripts/octave-package.sh" "$build")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export MAKEFLAGS="-j$(nproc 2>/dev/null || echo 2)"
# The user's own package lists (local and, for root, global) must not change.
lists_digest() {
    local f
    for f in "$HOME/.octave_packages" /usr/share/octave/octave_packages /usr/local/share/octave/octave_packages; do
        if [ -f "$f" ]; then md5sum "$f"; else echo "absent $f"; fi
    done
}
before="$(lists_digest)"
log="$scratch/octave.log"
"$octave" --no-init-file --quiet "$root/tests/octave/package_test.m" "$root" "$tarball" "$scratch" 2>&1 | tee "$log"
noisy="$(sed -n '/^== pkg install ==$/,/^== pkg install done ==$/p' "$log" | grep -E 'warning:|note:' || true)"
if [ -n "$noisy" ]; then
    echo "FAIL pkg install printed compiler warnings or notes:"
    echo "$noisy" | head -20
    exit 1
fi
after="$(lists_digest)"
if [ "$before" != "$after" ]; then
    echo "FAIL a package list of the user changed"
    exit 1
fi
