#!/usr/bin/env bash
# Installs (with the planet content tool's packages), builds and runs every test: once
# optimised, with the planet regenerated from its pinned inputs and compared byte for byte,
# once in Debug with AddressSanitizer and UndefinedBehaviorSanitizer. JOBS sets the
# parallel jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-config.sh
bash scripts/setup.sh --with-content
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

python3 tools/check_layers.py  # includes follow the layers, no cycles between folders

echo "== release build"
cmake -S . -B build "${RELEASE_CONFIG[@]}"
cmake --build build -j "$JOBS"
echo "== pinned planet inputs"
tools/mapgen/fetch.sh build
# Here the regeneration check must run: missing inputs or a missing tool fail it.
ORB_REQUIRE_MAPGEN=1 ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 600

echo "== sanitizer build"
cmake -S . -B build-asan "${SANITIZE_CONFIG[@]}"
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --timeout 900
