#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (Ninja, RelWithDebInfo).
#
#   build.sh [--target NAME]... [cmake configure options]
#
# Without --target, builds everything the configuration enables (the program
# and the tests); with it, only those targets and what they need.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
while [ $# -ge 2 ] && [ "$1" = --target ]; do
  targets+=(--target "$2")
  shift 2
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build "${targets[@]}" --parallel "$(nproc)"
