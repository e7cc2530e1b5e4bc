#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the program and the tests need,
# only when some are missing.
#
#   deps.sh                 what building and testing need (CI, scripts/test.sh)
#   deps.sh --program-only  only what building and running the program need
#   deps.sh --benchmarks    also what the benchmarks need (-DPALIX_BUILD_BENCHMARKS=ON)
#   deps.sh --package       also what making the Debian package needs (scripts/package.sh)
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libpng-dev
  libqt6svg6
  qt6-translations-l10n
  libglib2.0-dev
  help2man librsvg2-bin
  libzip-dev
  zlib1g-dev
  fonts-dejavu-core
)
test_packages=(
  xvfb xauth xdotool imagemagick x11-utils openbox
  dbus dbus-daemon
  python3 python3-pil
  appstream desktop-file-utils
  reuse
  mandoc bash-completion
  shared-mime-info xdg-utils libfile-mimeinfo-perl
)
# dpkg-buildpackage with debhelper makes the package from debian/; lintian
# and hardening-check (devscripts) check it; file tells the icons' sizes.
package_packages=(
  dpkg-dev debhelper lintian devscripts file
)
benchmark_packages=(
  libbenchmark-dev
  hyperfine
)

# openbox: a window manager for the test of the message box under one
# (x11-utils: xprop, to read what the window manager made of a window).
#
# help2man makes the manual page from the built program's --help, and
# rsvg-convert (librsvg2-bin) the icon's PNGs from its SVG.
# mandoc checks the manual page; bash-completion runs the completion's
# test; shared-mime-info, xdg-utils and the mimetype program
# (libfile-mimeinfo-perl, which xdg-mime asks outside a desktop) tell the
# file type of a .kortb file.
# libzip-dev: the zip archive library that writes and reads one-file
# toolbars (.kortb); the program links its libzip4.
#
# qt6-translations-l10n holds Qt's own translations (the standard message
# box's buttons, the file dialog, the input box) for the configured language.
#
# libqt6svg6 holds Qt's SVG image plug-in, which reads SVG button pictures
# (nothing links against it; without it SVG files give a message).
#
# scripts/fuzz.sh and scripts/sanitize.sh also need clang and its runtime
# libraries (libFuzzer, the sanitizers): `--fuzz`.
packages=("${build_packages[@]}")
with_tests=1
for option in "$@"; do
  case "$option" in
    --program-only) with_tests=0 ;;
    --benchmarks) packages+=("${benchmark_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done
[ "$with_tests" -eq 0 ] || packages+=("${test_packages[@]}" "${package_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
