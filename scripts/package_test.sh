#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian package (scripts/package.sh: dpkg-buildpackage with
# debhelper), checks it with lintian, installs it on this machine with apt,
# checks the installed program's hardening, starts it (--version and a usage
# error without a display, the window on the offscreen platform, a .kortb
# file as the desktop opens it), checks its manual page, file type and
# completion, and removes it again, checking that nothing of it is left.
# Installs and removes a system package: run as root or through sudo. The
# package is removed again also when a check fails.
#
#   package_test.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
type=application/x-kor-toolbar-archive

fail() {
    echo "package_test: FAIL: $*" >&2
    exit 1
}
step() {
    echo "== $* ($((SECONDS - start)) s)"
}

# The checks' tools (lintian, hardening-check, mandoc, xdg-mime and its
# mimetype, bash-completion) besides what the build needs.
./scripts/deps.sh --package

step "making the package"
deb=$(./scripts/package.sh "$@" | tail -n 1)
[ -f "$deb" ] || fail "no package was made"
version=$(dpkg-parsechangelog -S Version)
cmake_version=$(sed -n 's/^project(palix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$version" = "$cmake_version" ] || fail "debian/changelog is at $version, CMakeLists.txt at $cmake_version"
newest=$(grep -o '<release version="[^"]*"' data/desktop/com.quenmark.palix.metainfo.xml | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, the package $version"
[ "$(basename "$deb")" = "palix_${version}_$(dpkg --print-architecture).deb" ] \
    || fail "the package is named $(basename "$deb")"

# What it holds and needs, before it goes near the system.
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/palix ./usr/share/applications/com.quenmark.palix.desktop \
    ./usr/share/metainfo/com.quenmark.palix.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/palix.svg \
    ./usr/share/icons/hicolor/48x48/apps/palix.png ./usr/share/icons/hicolor/128x128/apps/palix.png \
    ./usr/share/mime/packages/palix.xml ./usr/share/bash-completion/completions/palix \
    ./usr/share/man/man1/palix.1.gz ./usr/share/palix/sample/sample.def ./usr/share/palix/toolsets/primary.bmp \
    ./usr/share/doc/palix/copyright ./usr/share/doc/palix/changelog.gz; do
    grep -q " $f\$" <<<"$contents" || fail "the package does not hold $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libqt6dbus6 libqt6svg6 libglib2.0-0 libpng16-16 libzip4; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
echo "Depends: $depends"

step "lintian --pedantic"
# Errors and warnings fail; informational and pedantic tags are listed.
lintian --pedantic --display-info --fail-on error,warning "$deb" 2>/dev/null \
    || fail "lintian found errors or warnings (above)"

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
installed=$(dpkg -L palix)

step "hardening-check"
# Position-independent, stack protector, fortified functions, read-only
# relocations with immediate binding: all yes. The program is also built
# with -fstack-clash-protection and -fcf-protection; hardening-check sees
# stack-clash probes only in functions with a frame over a page (it says
# "unknown" without one), and the control-flow mark only when every object
# linked has it, which Debian 12's C start-up files do not: no program of
# this release gets it, so that line is not held against the package.
report=$(hardening-check --nocfprotection /usr/bin/palix) || fail "hardening-check: $report"
echo "$report"
for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    grep -q "^ $feature: yes" <<<"$report" || fail "hardening-check: $feature is not yes"
done
if grep -q "^ Stack clash protection: no" <<<"$report"; then fail "hardening-check: no stack clash protection"; fi
pads=$(objdump -d --no-show-raw-insn /usr/bin/palix | grep -c endbr64 || true)
[ "$pads" -gt 0 ] || fail "the program has no control-flow landing pads"
sections=$(readelf -S /usr/bin/palix)
if grep -q '\.comment' <<<"$sections"; then fail "the program still has a .comment section"; fi

step "starting the installed program"
[ "$(command -v palix)" = /usr/bin/palix ] || fail "palix on PATH is $(command -v palix || echo nothing)"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${nodisplay[@]}" palix --version)
[ "$out" = "PALIX $version" ] || fail "--version printed '$out'"
status=0
err=$("${nodisplay[@]}" palix --bogus 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] && [ "$err" = "palix: unknown option '--bogus'
Try 'palix --help' for more information." ] || fail "palix --bogus without a display: status $status, '$err'"
home=$(mktemp -d)
XDG_DATA_HOME=$home QT_QPA_PLATFORM=offscreen palix --exit-when-shown 2>"$home/err" \
    || fail "the window did not come up: $(cat "$home/err")"
# A first start fills a new data folder from the installed data.
folder="$home/Quenmark Software/QNS/toolbar/zevuvu"
cmp -s "$folder/sample.def" /usr/share/palix/sample/sample.def \
    || fail "the first start did not copy the installed sample toolbar"

step "the desktop: the .kortb file type, its application, the icon and the manual"
palix --export "$folder/sample.def" "$home/sample.kortb" || fail "--export failed"
got=$(xdg-mime query filetype "$home/sample.kortb")
[ "$got" = "$type" ] || fail "xdg-mime query filetype gives '$got', not $type"
# Without its suffix the archive is known by its content (the manifest is
# its first member); another zip file stays a zip file.
cp "$home/sample.kortb" "$home/no-suffix"
got=$(xdg-mime query filetype "$home/no-suffix")
[ "$got" = "$type" ] || fail "without its suffix the archive is '$got'"
got=$(xdg-mime query default "$type")
[ "$got" = com.quenmark.palix.desktop ] || fail "the default application of $type is '$got'"
grep -qx "MimeType=$type;" /usr/share/applications/com.quenmark.palix.desktop \
    || fail "the desktop entry does not list $type"
# As the desktop opens the file: Exec=palix %f.
before=$(ls "$folder")
XDG_DATA_HOME=$home QT_QPA_PLATFORM=offscreen palix --exit-when-shown "$home/sample.kortb" 2>"$home/err" \
    || fail "palix FILE.kortb failed: $(cat "$home/err")"
[ "$(ls "$folder" | grep -c '\.def$')" = 2 ] || fail "the archive was not imported: before '$before', after '$(ls "$folder")'"
for size in 48 128; do
    file -b "/usr/share/icons/hicolor/${size}x$size/apps/palix.png" | grep -q "PNG image data, $size x $size," \
        || fail "the $size px icon is not a $size x $size PNG"
done
man=$(man -w palix) || fail "man -w palix found no page"
lint=$(mandoc -Tlint -W warning "$man" 2>&1) || fail "mandoc -Tlint: $lint"
[ -z "$lint" ] || fail "mandoc -Tlint: $lint"
for section in '"EXIT STATUS"' EXAMPLES FILES; do
    zgrep -qx ".SH $section" "$man" || fail "the manual has no $section section"
done
for example in "palix \\\\-\\\\-check" "\\\\-\\\\-repair" "palix \\\\-\\\\-export" "palix \\\\-\\\\-import" "kortb"; do
    zcat "$man" | sed -n '/^\.SH EXAMPLES/,/^\.SH/p' | grep -q -- "$example" || fail "EXAMPLES shows no $example"
done
# The completion as bash loads it: on demand, by the command's name.
loaded=$(bash -c 'source /usr/share/bash-completion/bash_completion; _completion_loader palix; complete -p palix')
[ "$loaded" = "complete -F _palix palix" ] || fail "bash does not load the completion: $loaded"
rm -rf "$home"

step "removing the package"
$SUDO apt-get remove -y -qq palix >/dev/null
trap - EXIT
if dpkg-query -W -f='${Status}' palix 2>/dev/null | grep -q "install ok installed"; then
    fail "palix is still installed"
fi
# Nothing it installed is left (its folders may stay only where others
# use them), and the desktop forgot the file type and its application.
while IFS= read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is still there"; fi
done <<<"$installed"
for dir in /usr/share/palix /usr/share/doc/palix; do
    [ ! -e "$dir" ] || fail "$dir is still there"
done
probe=$(mktemp --suffix=.kortb)
palix_gone=$(xdg-mime query filetype "$probe" || true)
rm -f "$probe"
[ "$palix_gone" != "$type" ] || fail "the file type is still known after the removal"
if grep -rqs com.quenmark.palix /usr/share/applications/mimeinfo.cache; then
    fail "mimeinfo.cache still names PALIX"
fi

echo "package test: passed in $((SECONDS - start)) s"
