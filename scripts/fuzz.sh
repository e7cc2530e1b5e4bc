#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one fuzz target (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan/) and runs it for SECONDS seconds.
#
#   scripts/fuzz.sh TARGET SECONDS
#
# TARGET is one of the folders of fuzz/corpus (bmp_file, toolbar_strip,
# button_definition, toolbar_file, tool_set_catalogue, message_pool,
# wmf_image, toolbar_archive). The
# run starts from the seeds in fuzz/corpus/TARGET (".gz" seeds unpacked);
# inputs that reach new code are kept in build-asan/corpus/TARGET, and an
# input that fails is written to build-asan/crashes/TARGET/ and ends the run
# with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS" >&2
  exit 2
fi
target=${1#fuzz_}
seconds=$2
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "no such fuzz target: $target (one of: $(ls fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi

./scripts/deps.sh --fuzz
./scripts/asan_build.sh "fuzz_$target"

seeds=build-asan/seeds/$target
corpus=build-asan/corpus/$target
crashes=build-asan/crashes/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$crashes"
cp "fuzz/corpus/$target"/* "$seeds"/
for packed in "$seeds"/*.gz; do
  [ -e "$packed" ] && gunzip -f "$packed"
done

# Longer inputs (the large seeds) are cut to max_len while fuzzing; the
# sanitizer stage replays them whole.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
"build-asan/fuzz/fuzz_$target" "$corpus" "$seeds" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$crashes/" -print_final_stats=1
