#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up with a big folder against start-up with the default data, in the
# same run: the editor is started on each in turns (so that a change of the
# machine's load falls on both), and the median time of each start-up step
# is printed, with the ratio of the first frames.
#
#   scripts/big_folder_bench.sh [build folder] [runs]
#
# The build folder must have been configured with -DPALIX_BUILD_BENCHMARKS=ON
# (default: build). The big folder is made by bench/make_big_data: 1,000
# toolbars of 40 buttons each and an active toolbar of 1,000 buttons.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
runs=${2:-15}
cmake --build "$build" --target startup_palix make_big_data -j2 >/dev/null
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/small/.local/share" "$root/small/.config" "$root/big/.config"
"$build/bench/make_big_data" "$root/big" >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} PALIX_STARTUP_TIMES=1
start() { # start DATA -> the step lines of one start
    XDG_DATA_HOME="$root/$1/.local/share" XDG_CONFIG_HOME="$root/$1/.config" \
        "$build/bench/startup_palix" 2>&1 | grep '^startup' || true
}
start small >/dev/null # installs the default data
start big >/dev/null   # warms the file cache
for ((i = 0; i < runs; i++)); do
    start small >>"$root/small.log"
    start big >>"$root/big.log"
done
python3 - "$root/small.log" "$root/big.log" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import re, statistics, sys
def steps(path):
    out = {}
    for line in open(path):
        m = re.match(r'startup\s+([\d.]+) ms\s+\+\s+([\d.]+) ms\s+(.*)', line)
        if m:
            out.setdefault(m.group(3).strip(), []).append((float(m.group(1)), float(m.group(2))))
    return out
small, big = steps(sys.argv[1]), steps(sys.argv[2])
print(f"load average {sys.argv[3]}; medians of {len(small.get('main', []))} starts each")
print(f"{'step':28} {'default: at':>12} {'+step':>8} {'big: at':>10} {'+step':>8}")
for name in big:
    s = small.get(name, [(float('nan'), float('nan'))])
    b = big[name]
    print(f"{name:28} {statistics.median(x[0] for x in s):12.1f} {statistics.median(x[1] for x in s):8.1f}"
          f" {statistics.median(x[0] for x in b):10.1f} {statistics.median(x[1] for x in b):8.1f}")
key = 'first frame flushed'
if key in small and key in big:
    ratio = statistics.median(x[0] for x in big[key]) / statistics.median(x[0] for x in small[key])
    print(f"first frame, big / default: {ratio:.2f}")
PY
