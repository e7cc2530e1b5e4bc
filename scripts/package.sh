#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian package in build-deb/ (Release, prefix /usr, no tests):
# configures, builds the program and its manual page, and runs cpack. The
# last line printed is the package's path.
#
#   package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
./scripts/deps.sh --program-only --package >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DPALIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >&2
rm -f "$build"/palix_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$PWD/$build"/palix_*.deb
