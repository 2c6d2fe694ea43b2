#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from its build folder
# (which links to data/). Arguments pass through: ./run.sh -gen 1 RANDOM NONE
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
./build.sh
cd build
exec ./delvenhall "$@"
