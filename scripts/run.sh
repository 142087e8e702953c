#!/usr/bin/env bash
# Installs what is needed, builds the player into build/ and starts it.
# With no arguments it plays the bundled demo songs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHIBIKI_BUILD_TESTS=OFF -DHIBIKI_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build
if [ $# -eq 0 ]; then
  set -- build/bin/Demo
fi
exec build/bin/hibiki-cli play "$@"
