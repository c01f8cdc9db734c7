#!/usr/bin/env bash
# Makes the Octave package BUILD/mextoolbox-<version>.tar.gz from the
# sources (BUILD: the build directory given, default build/ of the
# repository; <version>: the project version in CMakeLists.txt).
#
#   DESCRIPTION, COPYING, INDEX   package metadata; INDEX groups the
#                                 plug-ins by subsystem (plugins.txt)
#   post_install.m                puts the help files beside the plug-ins
#   inst/                         the help files (<name>.m, each with its
#                                 self-tests), Contents.m and direct.m
#   src/                          the gateways, kernels and headers, the
#                                 gateway helpers and the Octave shim, and a
#                                 Makefile (from plugins.txt) that builds
#                                 every plug-in with mkoctfile --mex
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

# The list, as words: kinds and fields (see the comment atop plugins.txt).
list="$(grep -v '^[[:space:]]*#' "$root/plugins.txt" | sed '/^[[:space:]]*$/d')"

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
License: see COPYING
DESC

if [ -f "$root/LICENSE" ]; then
    cp "$root/LICENSE" "$pkgdir/COPYING"
else
    cat > "$pkgdir/COPYING" <<'COPY'
mextoolbox: the licence terms are those of the mextoolbox source
repository this package was made from. No separate licence file was
present there when this package was made.
COPY
fi

# INDEX: one category per subsystem, in list order.
{
    echo "mextoolbox >> Compiled numerical routines"
    while read -r kind dir title; do
        [ "$kind" = subsystem ] || continue
        echo "$title"
        names="$(awk -v d="$dir" '$1 == "plugin" && $3 == d { printf " %s", $2 }' <<<"$list")"
        [ "$dir" = optim ] && names="$names direct"
        echo "$names"
    done <<<"$list"
} > "$pkgdir/INDEX"

# inst/: help files and the plain Octave files.
while read -r kind name dir _; do
    [ "$kind" = plugin ] || continue
    cp "$root/$dir/$name.m" "$pkgdir/inst/"
done <<<"$list"
cp "$root/docs/octave/Contents.m" "$root/optim/direct.m" "$pkgdir/inst/"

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

# src/: the sources by subsystem directory, with every header there.
while read -r kind dir _; do
    [ "$kind" = subsystem ] || continue
    mkdir -p "$pkgdir/src/$dir"
    cp "$root/$dir"/*.cpp "$pkgdir/src/$dir/"
    find "$root/$dir" -maxdepth 1 \( -name '*.hpp' -o -name '*.h' -o -name '*.inc' \) -exec cp {} "$pkgdir/src/$dir/" \;
done <<<"$list"
while read -r kind dir files; do
    [ "$kind" = helpers ] || continue
    for f in $files; do cp "$root/$dir/$f" "$pkgdir/src/include/"; done
done <<<"$list"
cp "$root/host/octave/octave_compat.h" "$pkgdir/src/include/"

# src/Makefile: each kernel compiled once, each plug-in linked from its
# gateway and the kernels it uses (with theirs).
awk '
function uses_of(line,   i, n, w, out, seen) {
    n = split(line, w, /[ \t]+/)
    out = ""
    for (i = 1; i <= n; i++) if (w[i] == ":") { seen = 1; continue } else if (seen && w[i] != "mex") out = out " " w[i]
    return out
}
$1 == "kernel" {
    name = $2; dir = $3; objs = ""
    for (i = 4; i <= NF && $i != ":"; i++) { o = "obj/" dir "/" $i; sub(/\.cpp$/, ".o", o); objs = objs " " o; srcs[o] = dir "/" $i }
    kobjs[name] = objs; kuses[name] = uses_of($0); kinds[++nk] = name
    if (!(dir in kdir)) { kdir[dir] = 1; kincludes = kincludes " -I" dir }
}
$1 == "plugin" { pname[++np] = $2; pdir[np] = $3; puses[np] = uses_of($0) }
function closure(list,   n, w, i, out, k, more) {
    out = ""; n = split(list, w, " ")
    for (i = 1; i <= n; i++) {
        if (w[i] == "" || (w[i] in done)) continue
        done[w[i]] = 1
        out = out kobjs[w[i]] closure(kuses[w[i]])
    }
    return out
}
END {
    print "# Builds every plug-in of the package with mkoctfile --mex (made by"
    print "# scripts/octave-package.sh from plugins.txt)."
    print "MKOCTFILE ?= mkoctfile"
    # Kernels include the headers of the kernels they use, which may sit in
    # another directory: every kernel directory is on the include path.
    print "FLAGS = -Iinclude" kincludes " -Wp,-include,include/octave_compat.h -O2 -ffp-contract=off"
    all = ""
    for (i = 1; i <= np; i++) all = all " " pname[i] ".mex"
    print "all:" all
    for (i = 1; i <= np; i++) {
        delete done
        gobj = "obj/" pdir[i] "/" pname[i] "_mex.o"
        srcs[gobj] = pdir[i] "/" pname[i] "_mex.cpp"
        print pname[i] ".mex: " gobj closure(puses[i])
        print "\t$(MKOCTFILE) --mex -o $@ $^"
    }
    for (o in srcs) {
        d = srcs[o]; sub(/\/[^\/]*$/, "", d)
        print o ": " srcs[o]
        print "\t@mkdir -p $(dir $@)"
        print "\t$(MKOCTFILE) --mex -c $(FLAGS) -I" d " -o $@ $<"
    }
    print "clean:"
    print "\trm -rf obj *.mex"
    print ".PHONY: all clean"
}' <<<"$list" > "$pkgdir/src/Makefile"

tarball="$build/mextoolbox-$version.tar.gz"
tar -C "$stage" -czf "$tarball" mextoolbox
echo "$tarball"
