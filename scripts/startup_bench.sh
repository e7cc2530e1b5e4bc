#!/usr/bin/env bash
# Start-up time of the editor against a bare Qt window program, both run to
# their first drawn frame, in one hyperfine run.
#
#   scripts/startup_bench.sh [build folder] [platform]
#
# The build folder must have been configured with -DPALIX_BUILD_BENCHMARKS=ON
# (default: build-bench). The platform is xcb (default; an Xvfb is started
# when DISPLAY is unset) or offscreen. The editor runs on a fresh data folder
# holding the default toolbar, so it shows the same window every run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-bench"}
platform=${2:-xcb}
runs=${RUNS:-30}
if [[ $platform == xcb && -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$platform"
fi

cmake --build "$build" --target startup_palix startup_minimal -j2 >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM="$platform"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
"$build/bench/startup_palix" # installs the default data on its first start

hyperfine -N -w 3 -r "$runs" --export-json "$home/result.json" \
    "$build/bench/startup_minimal" "$build/bench/startup_palix"
python3 - "$home/result.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
bare, palix = (x["median"] * 1000 for x in r)
print(f"medians: bare {bare:.1f} ms, editor {palix:.1f} ms, ratio {palix / bare:.3f}")
PY
