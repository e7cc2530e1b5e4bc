#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package twice from the same source, in two build
# folders of different paths (scripts/package.sh), and compares the two
# .deb files byte for byte. On a difference, lists which files inside
# differ. SOURCE_DATE_EPOCH comes from debian/changelog in both builds.
#
#   reproducible_check.sh [scratch folder]   (default: a new temporary one)
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-$(mktemp -d)}
mkdir -p "$root"
./scripts/package.sh "$root/first" >/dev/null 2>"$root/first.log" || { cat "$root/first.log" >&2; exit 1; }
./scripts/package.sh "$root/second-build" >/dev/null 2>"$root/second.log" || { cat "$root/second.log" >&2; exit 1; }
a=$(ls "$root"/first/palix_*.deb)
b=$(ls "$root"/second-build/palix_*.deb)
if cmp -s "$a" "$b"; then
    echo "reproducible: $(basename "$a") is the same in both builds ($(sha256sum <"$a" | cut -d' ' -f1))"
    exit 0
fi
echo "NOT reproducible: $a and $b differ" >&2
mkdir -p "$root/x1" "$root/x2"
dpkg-deb -R "$a" "$root/x1"
dpkg-deb -R "$b" "$root/x2"
diff -r "$root/x1" "$root/x2" >&2 || true
exit 1
