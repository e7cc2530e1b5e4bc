#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian package the Debian way: copies the source (the files git
# knows, and new ones it does not ignore) into a scratch folder below the
# build folder, and runs dpkg-buildpackage -b -us -uc there, so that
# debhelper builds it with Debian's build and hardening flags from debian/.
# The package goes into the build folder; the last line printed is its path.
#
#   package.sh [build folder]      (default: build-deb)
#
# PALIX_JOBS sets how many compilers run at once (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)
./scripts/deps.sh --program-only --package >&2
version=$(dpkg-parsechangelog -S Version)
scratch=$build/scratch
rm -rf "$scratch"
mkdir -p "$scratch/palix-$version"
git ls-files -z --cached --others --exclude-standard \
    | (while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done) \
    | tar --null --files-from=- -cf - | tar -xf - -C "$scratch/palix-$version"
(cd "$scratch/palix-$version" \
    && DEB_BUILD_OPTIONS="parallel=${PALIX_JOBS:-$(nproc)}" dpkg-buildpackage -b -us -uc >&2)
deb=palix_${version}_$(dpkg --print-architecture).deb
mv "$scratch/$deb" "$build/$deb"
rm -rf "$scratch"
echo "$build/$deb"
