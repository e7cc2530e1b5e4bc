#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures build-asan/ (AddressSanitizer and UndefinedBehaviorSanitizer on
# everything; with clang, also the libFuzzer targets) and builds the given
# targets, or everything when none is given. Shared by scripts/sanitize.sh and
# scripts/fuzz.sh, so both use one build with the same settings.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${PALIX_JOBS:-2}
if command -v clang++ >/dev/null; then
  compiler=(-DCMAKE_CXX_COMPILER=clang++ -DPALIX_BUILD_FUZZERS=ON)
else
  compiler=(-DCMAKE_CXX_COMPILER=g++ -DPALIX_BUILD_FUZZERS=OFF)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALIX_SANITIZE=ON \
  "${compiler[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build-asan --parallel "$jobs" --target "$@"
else
  cmake --build build-asan --parallel "$jobs"
fi
