#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the folder the folder-check benchmark times: 1,000 toolbars of 40
# buttons with their strips, to time "palix --check" on by hand:
#
#   scripts/make_big_folder.sh /tmp/big
#   hyperfine 'build/src/palix --check /tmp/big'
#
# Builds bench_doctor (in build/, with the benchmarks on) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
if [ ! -x build/bench/bench_doctor ]; then
  ./scripts/build.sh --target bench_doctor -DPALIX_BUILD_BENCHMARKS=ON
fi
build/bench/bench_doctor --make-folder "$1"
