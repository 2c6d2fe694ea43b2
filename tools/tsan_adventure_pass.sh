#!/bin/bash
# ThreadSanitizer run of the adventure pass's test: the pass, the
# situation scan and the worker pool built with -fsanitize=thread in the
# build folder given (default build/), linked to its normal libraries
# (their copies of the three files are overridden). Usage: tools/tsan_adventure_pass.sh [build folder]
set -e
R=$(cd "$(dirname "$0")/.." && pwd); B=${1:-$R/build}; T=$B/tsan_scratch; mkdir -p $T
FLAGS="-std=c++20 -O1 -g -fsanitize=thread -fno-omit-frame-pointer -I$R/tests -I$B/generated -I$R/src -isystem /usr/include/SDL2 -isystem /usr/include/libpng16 -isystem /usr/include/minizip -isystem /usr/include/lua5.4 -D_REENTRANT -DGTEST_HAS_PTHREAD=1 -DNDEBUG -w"
cd $T
for f in src/units/actions/adventure_pass.cpp src/units/actions/situation_scan.cpp src/render/row_workers.cpp tests/units/actions/adventure_pass_test.cpp tests/support/own_working_folder.cpp; do
  o=$(basename $f .cpp).o
  nice -n 10 c++ $FLAGS -c $R/$f -o $o &
  if [ $(jobs -r | wc -l) -ge 2 ]; then wait -n; fi
done
wait
L=$B
LIBS=""
for i in 1 2 3 4 5 6; do LIBS="$LIBS $L/libdv_units.a $L/libdv_history.a $L/libdv_defs.a $L/libdv_world.a $L/libdv_keepstead.a $L/libdv_objects.a $L/libdv_ui.a $L/libdv_render.a $L/libdv_worldgen.a $L/libdv_persist.a $L/libdv_screens.a $L/libdv_adventure.a"; done
nice -n 10 c++ -fsanitize=thread -Wl,--allow-multiple-definition -o adventure_pass_tsan adventure_pass.o situation_scan.o row_workers.o adventure_pass_test.o own_working_folder.o \
  /usr/lib/x86_64-linux-gnu/libgtest_main.a /usr/lib/x86_64-linux-gnu/libgmock.a $LIBS $L/libdv_input.a $L/libdv_audio.a $L/libdv_core.a $L/libdv_platform.a \
  -lSDL2_image -lSDL2 -lminizip -llua5.4 -lz /usr/lib/x86_64-linux-gnu/libgtest.a -lpthread
echo LINKED
cd $T && SDL_VIDEODRIVER=dummy TSAN_OPTIONS="halt_on_error=0" ./adventure_pass_tsan
