#!/usr/bin/env bash
# Configures (once) and builds into build/.
#   BUILD_TYPE  the CMake build type of a new build folder (RelWithDebInfo)
#   DEBUG_INFO  full (-g) or lines (-g1); unset keeps the folder's setting,
#               full for a new folder
#   BUILD_DIR   the build folder (build)
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
args=()
[ -n "${DEBUG_INFO:-}" ] && args+=("-DDV_DEBUG_INFO=$DEBUG_INFO")
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${args[@]}"
elif [ -n "${DEBUG_INFO:-}" ] &&
     ! grep -qx "DV_DEBUG_INFO:STRING=$DEBUG_INFO" "$BUILD_DIR/CMakeCache.txt"; then
  cmake "$BUILD_DIR" "${args[@]}"
fi
# Builds, and keeps the build's CPU time (every compiler and linker it ran)
# for tools/build_stats.sh.
python3 - "$BUILD_DIR" "$(nproc)" <<'PY'
import resource, subprocess, sys, time
folder, jobs = sys.argv[1], sys.argv[2]
start = time.monotonic()
rc = subprocess.call(["cmake", "--build", folder, "-j", jobs])
wall = time.monotonic() - start
use = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(f"{folder}/.last_build_time", "w") as out:
    out.write(f"{wall:.1f} {use.ru_utime:.1f} {use.ru_stime:.1f}\n")
sys.exit(rc)
PY
