#!/usr/bin/env bash
# Makes the Debian package of an installed tree: ROOT holds the install of
# the program under the prefix /usr (DESTDIR=ROOT cmake --install BUILD
# --prefix /usr --strip); its copy gains what Debian asks of a package (the
# copyright in its machine-readable form, a changelog, the man page
# compressed, the control file with the libraries' packages that
# dpkg-shlibdeps finds, the md5sums) and becomes OUT/colony_VERSION_ARCH.deb.
#   scripts/make_deb.sh ROOT OUT VERSION
set -euo pipefail

root=$(realpath "$1")
out=$(realpath "$2")
version=$3
here=$(cd "$(dirname "$0")/.." && pwd)
arch=$(dpkg --print-architecture)
work=$(mktemp -d "$out/deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/colony_${version}_$arch"
cp -a "$root" "$stage"
doc="$stage/usr/share/doc/colony"

# The licence as Debian reads it, and a changelog of this version.
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: colony"
    echo ""
    echo "Files: *"
    echo "Copyright: 2026 the colony developers"
    echo "License: Expat"
    echo ""
    echo "License: Expat"
    sed -n '/^Permission/,$p' "$here/LICENSE" | sed 's/^$/./; s/^/ /'
} >"$doc/copyright"
rm -f "$doc/LICENSE"
date=$(date -u -R -d "@${SOURCE_DATE_EPOCH:-1798675200}")
printf 'colony (%s) unstable; urgency=medium\n\n  * This version.\n\n -- the colony developers <colony@example.org>  %s\n' \
    "$version" "$date" | gzip -9n >"$doc/changelog.gz"
gzip -9n "$stage/usr/share/man/man1/colony.1"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod go-w {} +

# The libraries' packages, as dpkg-shlibdeps finds them for the program.
mkdir -p "$work/src/debian"
printf 'Source: colony\n\nPackage: colony\nArchitecture: any\n' >"$work/src/debian/control"
# The Python module, when the build made one: its libraries join the
# program's, and it needs the python3 it was built for (cpython-3XY).
module=$(find "$stage/usr/lib/python3/dist-packages/colony" -name '_colony.*.so' 2>/dev/null || true)
depends=$(cd "$work/src" && dpkg-shlibdeps -O "$stage/usr/bin/colony" $module 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
suggests="xdg-utils, chromium, r-cran-irace, parallel"
if [[ -n $module ]]; then
    minor=$(basename "$module" | sed -n 's/^_colony\.cpython-3\([0-9]*\)-.*/\1/p')
    depends="$depends, python3 (>= 3.$minor~), python3 (<< 3.$((minor + 1)))"
    suggests="$suggests, python3-networkx, python3-pandas"
fi
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
mkdir -p "$stage/DEBIAN"
cat >"$stage/DEBIAN/control" <<EOF
Package: colony
Version: $version
Architecture: $arch
Maintainer: the colony developers <colony@example.org>
Installed-Size: $size
Depends: ${depends:+$depends, }graphviz
Suggests: $suggests
Section: science
Priority: optional
Description: short paths in weighted directed graphs with an ant colony
 colony finds a short path between two nodes of a weighted directed graph
 with an ant colony, the classic program or the established ACO methods,
 beside the exact shortest path. It reads the graphs people already have
 (edge lists, DIMACS, DOT, GraphML, GML, Pajek, GEXF, node-link JSON), runs
 many colonies on every core, studies methods with the statistics a reviewer
 asks for, tunes them with irace, and plays a run back on a web page. Its
 Python module (import colony) runs it on NetworkX graphs and edge lists.
EOF
# The module's bytecode, as Debian's own Python packages have it: compiled
# once installed, cleaned away before the files go.
if [[ -n $module ]]; then
    printf '%s\n' '#!/bin/sh' 'set -e' \
        'if [ "$1" = configure ] && command -v py3compile >/dev/null 2>&1; then' \
        '    py3compile -p colony' 'fi' >"$stage/DEBIAN/postinst"
    printf '%s\n' '#!/bin/sh' 'set -e' \
        'if command -v py3clean >/dev/null 2>&1; then' '    py3clean -p colony' 'else' \
        '    rm -rf /usr/lib/python3/dist-packages/colony/__pycache__' 'fi' >"$stage/DEBIAN/prerm"
    chmod 0755 "$stage/DEBIAN/postinst" "$stage/DEBIAN/prerm"
fi
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums)
dpkg-deb --root-owner-group -Zxz --build "$stage" "$out/colony_${version}_$arch.deb" >/dev/null
echo "$out/colony_${version}_$arch.deb"
