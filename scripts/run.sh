#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on its default data
# ($XDG_DATA_HOME/Quenmark Software, by default ~/.local/share/Quenmark Software).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
exec ./build/src/palix "$@"
