#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of the editor against a bare Qt window program, all run to
# their first drawn frame; between the two, the editor's stock controls alone
# (startup_stock_controls) show what the controls cost without the editor.
#
#   scripts/startup_bench.sh [build folder] [platform]
#
# The build folder must have been configured with -DPALIX_BUILD_BENCHMARKS=ON
# (default: build-bench). The platform is xcb (default; an Xvfb is started
# when DISPLAY is unset) or offscreen.
#
# The editor runs on a fresh data folder holding the default toolbar, laid
# out as a user's: $HOME/<fresh folder>/.local/share, so the folder tree lists
# the folders a user's tree lists (/, the home folder, share), not whatever a
# shared /tmp holds. Two measures follow: hyperfine (all runs of one program,
# then all of the other) and the same programs run in turns, which keeps a
# change of machine load from falling on one of them only.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-bench"}
platform=${2:-xcb}
runs=${RUNS:-30}
if [[ $platform == xcb && -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$platform"
fi

cmake --build "$build" --target startup_palix startup_minimal startup_stock_controls -j2 >/dev/null
home=$(mktemp -d "$HOME/.palix-startup.XXXXXX")
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM="$platform"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
bare="$build/bench/startup_minimal"
controls="$build/bench/startup_stock_controls"
palix="$build/bench/startup_palix"
"$palix" # installs the default data on its first start

hyperfine -N -w 3 -r "$runs" --export-json "$home/result.json" "$bare" "$controls" "$palix"
python3 - "$home/result.json" "$runs" "$bare" "$controls" "$palix" <<'PY'
import json, statistics, subprocess, sys, time


def report(how, medians):
    bare, controls, palix = medians
    print(f"{how} medians: bare {bare:.1f} ms, stock controls {controls:.1f} ms ({controls / bare:.3f}), "
          f"editor {palix:.1f} ms, ratio {palix / bare:.3f}")


report("hyperfine", [x["median"] * 1000 for x in json.load(open(sys.argv[1]))["results"]])
runs, programs = int(sys.argv[2]), sys.argv[3:]
times = [[] for _ in programs]
for turn in range(runs + 3):
    for i, program in enumerate(programs):
        start = time.perf_counter()
        subprocess.run([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        if turn >= 3:  # the first turns warm the caches
            times[i].append((time.perf_counter() - start) * 1000)
report(f"in turns ({runs} each)", [statistics.median(t) for t in times])
PY
