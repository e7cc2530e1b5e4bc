#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The sanitizer stage: builds everything in build-asan/ with AddressSanitizer
# and UndefinedBehaviorSanitizer (clang when installed, which also builds the
# fuzz targets; gcc otherwise), runs the test suite, then replays every fuzz
# target over its seeds and over the inputs earlier fuzz runs kept. Any
# sanitizer report fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

./scripts/deps.sh --fuzz
./scripts/asan_build.sh

# Qt keeps some allocations until exit on purpose; leak reports would be
# about those, not about our code.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

status=0
ctest --test-dir build-asan --output-on-failure --timeout 900 -j "${PALIX_JOBS:-2}" || status=1

if [ -d build-asan/fuzz ]; then
  for dir in fuzz/corpus/*/; do
    target=$(basename "$dir")
    seeds=$(mktemp -d)
    cp "$dir"/* "$seeds"/
    for packed in "$seeds"/*.gz; do
      [ -e "$packed" ] && gunzip -f "$packed"
    done
    echo "== fuzz_$target: replaying $(ls "$seeds" | wc -l) seeds"
    # Files named one by one run whole, whatever their length.
    "build-asan/fuzz/fuzz_$target" -timeout=60 -rss_limit_mb=4096 "$seeds"/* >"$seeds.log" 2>&1 \
      || { tail -n 40 "$seeds.log"; status=1; }
    found=build-asan/corpus/$target
    if [ -d "$found" ] && [ -n "$(ls -A "$found")" ]; then
      echo "== fuzz_$target: replaying $(ls "$found" | wc -l) kept inputs"
      "build-asan/fuzz/fuzz_$target" -runs=0 -timeout=60 -rss_limit_mb=4096 "$found" >"$seeds.log" 2>&1 \
        || { tail -n 40 "$seeds.log"; status=1; }
    fi
    rm -rf "$seeds" "$seeds.log"
  done
else
  echo "== no fuzz targets in this build (clang is needed for them)"
fi

echo "sanitizer stage: $((SECONDS - start)) s, $([ $status -eq 0 ] && echo passed || echo FAILED)"
exit $status
