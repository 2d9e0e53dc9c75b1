#!/usr/bin/env bash
# Builds and runs the game. Without a display it runs headless for a bounded
# number of frames; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTAMBRO_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target tambro
exec build/release/app/tambro "$@"
