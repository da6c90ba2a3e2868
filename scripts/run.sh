#!/usr/bin/env bash
# Installs, builds and starts the game in a window. Extra arguments go to the game.
# Shares the build folder and flags with scripts/test.sh; JOBS sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-config.sh
bash scripts/setup.sh
cmake -S . -B build "${RELEASE_CONFIG[@]}"
cmake --build build -j "$JOBS" --target orbconquest
exec ./build/app/orbconquest "$@"
