#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, as a packager would, and checks
# what a desktop and a user get: the program, its data, the menu entry, the
# icon, the AppStream description and the manual page; then starts the installed program, which
# must find its data next to itself (never in the source tree).
#
#   install_test.sh <build dir> <source dir> <project version> <configured data folder>
set -euo pipefail

build=$1
source=$2
version=$3
configured_data=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/com.quenmark.palix.desktop
metainfo=$prefix/share/metainfo/com.quenmark.palix.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/palix.svg
palix=$prefix/bin/palix

# The files, the artwork and the tool sets byte for byte as in data/.
for f in "$palix" "$desktop" "$metainfo" "$icon" "$prefix/share/palix/LICENSE.icons"; do
    [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$palix" ] || fail "bin/palix is not executable"
for dir in images sample toolsets; do
    diff -r "$source/data/$dir" "$prefix/share/palix/$dir" >/dev/null || fail "share/palix/$dir differs from data/$dir"
done

# The icon's PNGs rendered at build time, the file type of toolbar
# archives, and the completion.
for size in 48 128; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/palix.png
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "not a $size x $size PNG: ${png#"$prefix"/}"
done
mime=$prefix/share/mime/packages/palix.xml
[ -f "$mime" ] || fail "not installed: share/mime/packages/palix.xml"
[ -f "$prefix/share/bash-completion/completions/palix" ] || fail "not installed: the bash completion"
grep -qx 'MimeType=application/x-kor-toolbar-archive;' "$desktop" || fail "desktop entry: no MimeType for .kortb"
grep -q '<mediatype>application/x-kor-toolbar-archive</mediatype>' "$metainfo" || fail "metainfo: no mediatype"

# The desktop entry starts the installed program on a file and names the
# installed icon; the metainfo launches that entry and its newest release is
# the program's version.
grep -qx 'Exec=palix %f' "$desktop" || fail "desktop entry: Exec is not 'palix %f'"
grep -qx 'Icon=palix' "$desktop" || fail "desktop entry: Icon is not 'palix'"
grep -qx 'Name=PALIX' "$desktop" || fail "desktop entry: Name is not 'PALIX'"
grep -q '<launchable type="desktop-id">com.quenmark.palix.desktop</launchable>' "$metainfo" \
    || fail "metainfo: no launchable for com.quenmark.palix.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "metainfo: newest release is '$newest', the program is $version"

# --version and --help need no display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$palix" --version)
[ "$out" = "PALIX $version" ] || fail "--version printed '$out'"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$palix" --help)
grep -q 'Usage: .*palix \[options\] \[FILE\]' <<<"$help" || fail "--help has no usage line: $help"
grep -q -- '--version' <<<"$help" || fail "--help does not list --version"

# The manual page: the sections a reader looks for, and every option --help
# lists (help2man makes it from the program's own --help).
man=$prefix/share/man/man1/palix.1
[ -f "$man" ] || fail "not installed: share/man/man1/palix.1"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT '"EXIT STATUS"' EXAMPLES; do
    grep -qx ".SH $section" "$man" || fail "manual page: no section $section"
done
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$man" || fail "manual page: $option of --help is missing"
done
grep -qF 'Quenmark Software/zorel.ini' "$man" || fail "manual page: FILES does not name the settings file"
# mandoc reads it without a warning (the date among the rest).
lint=$(mandoc -Tlint -W warning "$man" 2>&1) || fail "mandoc -Tlint: $lint"
[ -z "$lint" ] || fail "mandoc -Tlint: $lint"

# A first start on a new data folder: the window is built and shown, and the
# sample toolbar and the default tool sets are copied from the installed data.
# PALIX_DATA_DIR would override the lookup; it must not be what finds them.
home=$tmp/home
data="$home/Quenmark Software/QNS"
run() { env -u PALIX_DATA_DIR XDG_DATA_HOME="$home" QT_QPA_PLATFORM=offscreen "$palix" --exit-when-shown "$@"; }
run 2>"$tmp/first.err" || fail "the first start failed: $(cat "$tmp/first.err")"
cmp -s "$data/toolbar/zevuvu/sample.def" "$prefix/share/palix/sample/sample.def" \
    || fail "the sample toolbar was not copied from the installed data"
cmp -s "$data/toolbar/zevuvu/sample.bmp" "$prefix/share/palix/sample/sample.bmp" \
    || fail "the sample strip was not copied from the installed data"
for set in "$prefix"/share/palix/toolsets/*.bmp; do
    cmp -s "$set" "$data/toolbar/$(basename "$set")" || fail "tool set $(basename "$set") was not copied"
done

# Started on a file: no complaint. On a missing file: a clear message, and the
# usual start all the same.
run "$data/toolbar/zevuvu/sample.def" 2>"$tmp/file.err" || fail "the start on a file failed: $(cat "$tmp/file.err")"
if grep -q 'cannot be shown' "$tmp/file.err"; then fail "the start on a good file complained: $(cat "$tmp/file.err")"; fi
run "$tmp/missing.def" 2>"$tmp/missing.err" || fail "the start on a missing file failed: $(cat "$tmp/missing.err")"
grep -q "The toolbar $tmp/missing.def cannot be shown: it does not exist" "$tmp/missing.err" \
    || fail "no message for a missing file: $(cat "$tmp/missing.err")"

# Started on a toolbar archive, as a file manager opens one: it is imported
# into the shown folder under a free name (the sample's own name is taken).
"$palix" --export "$data/toolbar/zevuvu/sample.def" "$tmp/from elsewhere.kortb" \
    || fail "--export of the sample toolbar failed"
run "$tmp/from elsewhere.kortb" 2>"$tmp/archive.err" || fail "the start on an archive failed: $(cat "$tmp/archive.err")"
imported=$(find "$data/toolbar/zevuvu" -name '*.def' ! -name sample.def)
[ "$(wc -l <<<"$imported")" = 1 ] && [ -n "$imported" ] || fail "the archive was not imported once: '$imported'"
cmp -s "$imported" "$data/toolbar/zevuvu/sample.def" || fail "the imported definition differs from the exported one"

# An archive that cannot be imported (a pipe that never ends, no zip
# file): a message over the usual start, which a start-up check ends too;
# nothing is added.
mkfifo "$tmp/pipe.kortb"
printf 'x' >"$tmp/broken.kortb"
for archive in "$tmp/pipe.kortb" "$tmp/broken.kortb"; do
    before=$(ls "$data/toolbar/zevuvu")
    status=0
    timeout 60 env -u PALIX_DATA_DIR XDG_DATA_HOME="$home" QT_QPA_PLATFORM=offscreen "$palix" --exit-when-shown \
        "$archive" 2>/dev/null || status=$?
    [ "$status" = 0 ] || fail "the start on $(basename "$archive") ended with status $status"
    [ "$(ls "$data/toolbar/zevuvu")" = "$before" ] || fail "$(basename "$archive") added files"
done

# The archive is of the type the installed MIME data defines, by its name
# and, without one, by its content; a zip file of other content is not. One
# database of the system's types and ours, as a package install makes it.
mkdir -p "$tmp/mimedb/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime" "$tmp/mimedb/mime/packages/"
update-mime-database "$tmp/mimedb/mime" || fail "update-mime-database refused $mime"
filetype() { XDG_DATA_DIRS="$tmp/mimedb" XDG_DATA_HOME="$tmp/none" mimetype --brief "$1"; }
cp "$tmp/from elsewhere.kortb" "$tmp/no-suffix"
for f in "$tmp/from elsewhere.kortb" "$tmp/no-suffix"; do
    [ "$(filetype "$f")" = application/x-kor-toolbar-archive ] || fail "$(basename "$f") is of type $(filetype "$f")"
done
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w").writestr("other.txt", "x")' "$tmp/other"
[ "$(filetype "$tmp/other")" = application/zip ] || fail "another zip file is of type $(filetype "$tmp/other")"

# A data folder in the suite's layout with an active toolbar: the start adds
# nothing to it (no sample toolbar beside the user's own).
home=$tmp/home-suite
data="$home/Quenmark Software/QNS"
mkdir -p "$data/Toolbar"
printf '[TOOLBAR]\r\nNUM=0\r\nDESC=Mine\r\n' >"$data/Toolbar/A.DEF"
printf '[TOOLSETS]\r\nNUM=1\r\n0=MINE.BMP,0,2,Mine\r\n' >"$data/Toolbar/TOOLSET.DEF"
printf '[RIREV]\r\nToolBarName=%s\r\n' "$data/Toolbar/A.DEF" >"$home/Quenmark Software/zorel.ini"
before=$(cd "$data" && find . | sort)
run 2>"$tmp/suite.err" || fail "the start on the suite's layout failed: $(cat "$tmp/suite.err")"
after=$(cd "$data" && find . | sort)
[ "$before" = "$after" ] || fail "a start with an active toolbar changed the data folder: $(diff <(echo "$before") <(echo "$after"))"

# Without its installed data the program still starts, and does not fall back
# on the source tree's data/ (which it was built from, and which may since have
# changed or gone). Only checkable while the configured prefix holds no data.
if [ ! -e "$configured_data" ]; then
    mv "$prefix/share/palix" "$tmp/moved-data"
    home=$tmp/home-without-data
    run 2>"$tmp/nodata.err" || fail "the start without data failed: $(cat "$tmp/nodata.err")"
    [ ! -e "$home/Quenmark Software/QNS/toolbar/zevuvu/sample.def" ] \
        || fail "without installed data, the sample toolbar still came from somewhere"
    mv "$tmp/moved-data" "$prefix/share/palix"
else
    echo "$configured_data exists: the start without installed data is not checked"
fi

# The validators of the desktop's own tools, where installed (CI has them).
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refused the desktop entry"
else
    echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli refused the metainfo"
    # The installed tree as a whole: file names, and the entry the metainfo launches.
    appstreamcli validate-tree --pedantic --no-net "$prefix" || fail "appstreamcli refused the installed tree"
else
    echo "appstreamcli not installed: metainfo not validated"
fi
echo "installed and started from $prefix"
