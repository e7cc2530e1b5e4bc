#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing for the program, builds the program alone (not the
# tests), and starts the editor on its default data ($XDG_DATA_HOME/Quenmark
# Software, by default ~/.local/share/Quenmark Software). Arguments go to the
# editor (palix --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --program-only
./scripts/build.sh --target palix
exec ./build/src/palix "$@"
