#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds the player into build/ and starts it.
# With no arguments it opens the bundled demo folder in the window; without a
# display it plays the demo songs through hibiki-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHIBIKI_BUILD_TESTS=OFF -DHIBIKI_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build
if [ $# -eq 0 ]; then
  set -- build/bin/Demo
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/hibiki "$@"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing the songs with hibiki-cli instead of opening the window."
exec build/bin/hibiki-cli play "$@"
