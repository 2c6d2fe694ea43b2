// Rooms from furniture over a 144 x 144 level: one rectangle over 200 beds,
// each in its own closed room (BM_RoomFlood: the rooms become zones, which
// the untimed part of each loop removes again), and the same beds on a level
// without walls (BM_RoomFloodOpen: every room open, so the flood and the room
// scans alone, which allocate nothing since the frontier lives in the
// world's preallocated flood queue).

#include <benchmark/benchmark.h>

#include <vector>

#include "../count_allocations.h"
#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/room_flood.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "world/flood.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int32_t BLOCKS = 9;   // 144 tiles a side
constexpr int32_t PITCH = 7;    // rooms of 6 x 6 floor between shared walls
constexpr int32_t ROOMS_X = 20;
constexpr int32_t ROOMS_Y = 10;

// The level: floor everywhere, a bed in the middle of each of 20 x 10 rooms
// and, unless `open`, the rooms' walls.
void make_level(bool open)
{
  gamemode = GAMEMODE_KEEPSTEAD;
  allocate_map_index(world, BLOCKS, BLOCKS, 1);
  for (int32_t x = 0; x < BLOCKS; ++x)
    for (int32_t y = 0; y < BLOCKS; ++y) ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), 0);
  for (int32_t x = 0; x < BLOCKS * 16; ++x)
    for (int32_t y = 0; y < BLOCKS * 16; ++y) {
      const bool wall = !open && x <= ROOMS_X * PITCH && y <= ROOMS_Y * PITCH && (x % PITCH == 0 || y % PITCH == 0);
      map_set_tiletype(world, int16_t(x), int16_t(y), 0, wall ? TILETYPE_SOIL_WALL : TILETYPE_LAYER_FLOOR_1);
    }
  for (int32_t rx = 0; rx < ROOMS_X; ++rx)
    for (int32_t ry = 0; ry < ROOMS_Y; ++ry) {
      const int32_t cx = rx * PITCH + 3, cy = ry * PITCH + 3;
      buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
      bed->x1 = bed->x2 = bed->centerx = cx;
      bed->y1 = bed->y2 = bed->centery = cy;
      bed->z = 0;
      bed->add_to_kind_lists(true);
      bed->set_tile_occupancy(cx, cy);
    }
  game.main_interface.reset(0);
}

void clear_level()
{
  game.main_interface.reset(0);
  world.building_handler.clear();
  free_local_map(world);
  flood_queue.reset("");
  world.tile_stamp_generation = 1;
  world.tile_stamp_reset_pending = true;
}

constexpr int32_t LAST = BLOCKS * 16 - 1;

void BM_RoomFlood(benchmark::State &state)
{
  make_level(false);
  int64_t made = 0;
  for (auto _ : state) {
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, LAST, LAST, 0);
    state.PauseTiming();
    made += int64_t(game.main_interface.flood_zones.size());
    for (building_civzonest *zone : game.main_interface.flood_zones) zone->remove_from_world(false, false, false);
    game.main_interface.flood_zones.clear();
    state.ResumeTiming();
  }
  state.counters["rooms"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
  clear_level();
}

void BM_RoomFloodOpen(benchmark::State &state)
{
  make_level(true);
  // Once, so that the kept candidate and zone lists have grown.
  make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, LAST, LAST, 0);
  const int64_t before = allocations.load();
  for (auto _ : state) make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, LAST, LAST, 0);
  state.counters["allocations"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["failed"] = double(game.main_interface.rooms_rejected_not_enclosed);
  clear_level();
}

}  // namespace

BENCHMARK(BM_RoomFlood)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomFloodOpen)->Unit(benchmark::kMillisecond);
