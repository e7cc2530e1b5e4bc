#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test with ctest.
# Tests that cannot run on this machine (no root for tmpfs mounts, no Python
# with Pillow) skip themselves; their "SKIP   :" lines are listed at the end.
# With PALIX_FAIL_ON_SKIP=1 (as CI runs it) any skip fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh

status=0
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)" || status=$?

# ctest keeps every test's whole output, passing ones included, here.
log=build/Testing/Temporary/LastTest.log
if [ ! -f "$log" ]; then
  echo "test.sh: no ctest log at $log" >&2
  exit 1
fi
skips=$(grep -F 'SKIP   :' "$log" || true)
if [ -n "$skips" ]; then
  count=$(printf '%s\n' "$skips" | wc -l)
  echo
  echo "Skipped checks: $count"
  printf '%s\n' "$skips"
  if [ "${PALIX_FAIL_ON_SKIP:-0}" = 1 ] && [ "$status" -eq 0 ]; then
    echo "test.sh: $count skipped; every test must run here" >&2
    status=1
  fi
else
  echo "Skipped checks: 0"
fi
exit "$status"
