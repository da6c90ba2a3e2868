# Sourced by run.sh and test.sh: one release build folder with one set of flags, so that
# either script reuses what the other built. JOBS (default: nproc) sets the parallel jobs.
JOBS=${JOBS:-$(nproc)}
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS must be a whole number of at least 1, got \"$JOBS\"" >&2
  exit 2
fi
# Line tables only: the game-level test programs link most of the game, and full debug info
# in two builds would take tens of gigabytes.
DEBUG_INFO=-g1
RELEASE_CONFIG=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $DEBUG_INFO -DNDEBUG")
SANITIZE_CONFIG=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DORB_SANITIZE=ON -DORB_BENCH=OFF "-DCMAKE_CXX_FLAGS_DEBUG=$DEBUG_INFO")
