# Sourced by run.sh and test.sh: one release build folder with one set of flags, so that
# either script reuses what the other built. JOBS (default: nproc) sets the parallel jobs.
JOBS=${JOBS:-$(nproc)}
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS must be a whole number of at least 1, got \"$JOBS\"" >&2
  exit 2
fi
# A sanitizer link of a test program takes about 3 GB, beside the compiles still running:
# one link at once per 6 GB of memory.
MEM_KB=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
LINK_JOBS=$(( MEM_KB / (6 * 1024 * 1024) ))
if (( LINK_JOBS < 1 )); then LINK_JOBS=1; fi
if (( LINK_JOBS > JOBS )); then LINK_JOBS=$JOBS; fi
# The sanitizer build makes the layers shared libraries: each of its test programs would
# otherwise carry a copy of the whole instrumented game (about 450 MB a program).
# Line tables only: the game-level test programs link most of the game, and full debug info
# in two builds would take tens of gigabytes.
DEBUG_INFO=-g1
RELEASE_CONFIG=(-G Ninja -DORB_LINK_JOBS=$LINK_JOBS -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $DEBUG_INFO -DNDEBUG")
SANITIZE_CONFIG=(-G Ninja -DORB_LINK_JOBS=$LINK_JOBS -DORB_SHARED_LAYERS=ON -DCMAKE_BUILD_TYPE=Debug -DORB_SANITIZE=ON -DORB_BENCH=OFF "-DCMAKE_CXX_FLAGS_DEBUG=$DEBUG_INFO")
