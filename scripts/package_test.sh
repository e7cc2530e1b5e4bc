#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian package (scripts/package.sh), installs it on this machine
# with apt, starts the installed program (--version, then the window on the
# offscreen platform), and removes it again, checking each step. Installs
# and removes a system package: run as root or through sudo. The package is
# removed again also when a check fails.
#
#   package_test.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

fail() {
    echo "package_test: FAIL: $*" >&2
    exit 1
}
step() {
    echo "== $* ($((SECONDS - start)) s)"
}

step "making the package"
deb=$(./scripts/package.sh "$@" | tail -n 1)
[ -f "$deb" ] || fail "no package was made"
version=$(sed -n 's/^project(palix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(basename "$deb")" = "palix_${version}_$(dpkg --print-architecture).deb" ] \
    || fail "the package is named $(basename "$deb")"

# What it holds and needs, before it goes near the system.
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/palix ./usr/share/applications/com.quenmark.palix.desktop \
    ./usr/share/metainfo/com.quenmark.palix.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/palix.svg \
    ./usr/share/man/man1/palix.1 ./usr/share/palix/sample/sample.def ./usr/share/palix/toolsets/primary.bmp \
    ./usr/share/doc/palix/LICENSES/GPL-3.0-or-later.txt; do
    grep -q " $f\$" <<<"$contents" || fail "the package does not hold $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libqt6dbus6 libglib2.0-0 libpng16-16; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
echo "Depends: $depends"

step "installing $deb"
if dpkg-query -W -f='${Status}' palix 2>/dev/null | grep -q "install ok installed"; then
    fail "a palix package is installed already; remove it first (apt-get remove palix)"
fi
trap '$SUDO apt-get remove -y -qq palix >/dev/null 2>&1 || true' EXIT
# With every dependency installed already (as after scripts/deps.sh) apt
# needs no package lists; else it reads them first.
$SUDO apt-get install -y -qq "$deb" >/dev/null 2>&1 \
    || { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq "$deb" >/dev/null; }
dpkg-query -W -f='${Status} ${Version}' palix | grep -qx "install ok installed $version" \
    || fail "apt did not install palix $version"

step "starting the installed program"
[ "$(command -v palix)" = /usr/bin/palix ] || fail "palix on PATH is $(command -v palix || echo nothing)"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM palix --version)
[ "$out" = "PALIX $version" ] || fail "--version printed '$out'"
home=$(mktemp -d)
XDG_DATA_HOME=$home QT_QPA_PLATFORM=offscreen palix --exit-when-shown 2>"$home/err" \
    || fail "the window did not come up: $(cat "$home/err")"
# A first start fills a new data folder from the installed data.
cmp -s "$home/Quenmark Software/QNS/toolbar/zevuvu/sample.def" /usr/share/palix/sample/sample.def \
    || fail "the first start did not copy the installed sample toolbar"
rm -rf "$home"

step "removing the package"
$SUDO apt-get remove -y -qq palix >/dev/null
trap - EXIT
if dpkg-query -W -f='${Status}' palix 2>/dev/null | grep -q "install ok installed"; then
    fail "palix is still installed"
fi
[ ! -e /usr/bin/palix ] || fail "/usr/bin/palix is still there"
[ ! -e /usr/share/palix ] || fail "/usr/share/palix is still there"

echo "package test: passed in $((SECONDS - start)) s"
