#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Builds with line
# tables only unless DEBUG_INFO says otherwise (DEBUG_INFO=full ./test.sh).
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
DEBUG_INFO=${DEBUG_INFO:-lines} ./build.sh
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
