#!/usr/bin/env bash
# Builds and runs the game: in a window when there is a display, headless
# otherwise (--headless forces it); extra arguments go to the game
# (--frames=N, --screenshot=FILE.png, --data-dir=FOLDER, ...).
# TAMBRO_BUILD_DIR=<configured build folder> runs the game built there
# instead of configuring build/release (the tests use it).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
if [[ -n "${TAMBRO_BUILD_DIR:-}" ]]; then
  build="$TAMBRO_BUILD_DIR"
else
  build=build/release
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAMBRO_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target tambro
exec "$build/app/tambro" "$@"
