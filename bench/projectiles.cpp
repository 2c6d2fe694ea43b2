// The projectile pass: 2000 item projectiles in line flight (ranges 10 to 60)
// stepped once per tick, 500 free-flying objects dropping through open space
// on one level, and the whole flight of one 60-tile shot, whose line is laid
// again from the origin at every step.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "embark.h"
#include "objects/item_kinds.h"
#include "units/projectile.h"
#include "units/projectile_advance.h"

namespace {

constexpr int32_t LINE_PROJECTILES = 2000;
constexpr int32_t FREE_PROJECTILES = 500;
constexpr int16_t FREE_LEVEL = 120;

std::vector<std::unique_ptr<item_rockst>> &rocks()
{
  static std::vector<std::unique_ptr<item_rockst>> list;
  while (list.size() < size_t(LINE_PROJECTILES)) list.push_back(std::make_unique<item_rockst>(true));
  return list;
}

void clear_projectiles()
{
  while (world.proj_list.next) {
    auto *p = static_cast<proj_itemst *>(world.proj_list.next->projectile);
    p->item = nullptr;
    delete_projectile(p);
  }
}

// Shots that never come down: launched ones lay themselves down, so the
// items are taken away before the range runs out.
void launch_line(int32_t count)
{
  std::vector<std::unique_ptr<item_rockst>> &items = rocks();
  for (int32_t i = 0; i < count; ++i) {
    proj_itemst *p = new_item_projectile();
    const int16_t x = int16_t(10 + i % 60), y = int16_t(10 + (i / 60) % 120);
    const int32_t range = 10 + i % 51;
    p->origin_pos = p->cur_pos = p->prev_pos = {x, y, 0};
    p->target_pos = {int16_t(x + range), int16_t(y + (i % 7) - 3), 0};
    p->max_range = 1000000;
    p->hit_min_distance = -1;
    p->low_hit_distance = -1;
    p->item = items[size_t(i)].get();
  }
}

void launch_free(int32_t count)
{
  std::vector<std::unique_ptr<item_rockst>> &items = rocks();
  for (int32_t i = 0; i < count; ++i) {
    proj_itemst *p = new_item_projectile();
    const int16_t x = int16_t(20 + i % 100), y = int16_t(20 + i / 100 * 20);
    p->origin_pos = p->cur_pos = p->prev_pos = {x, y, FREE_LEVEL};
    p->flags |= PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_LAUNCHED | PROJ_FLAG_NOT_PAUSING;
    p->speed[0] = 3000 + 10 * (i % 50);
    p->item = items[size_t(i)].get();
  }
}

void BM_LineFlightTick(benchmark::State &state)
{
  make_embark();
  clear_projectiles();
  launch_line(LINE_PROJECTILES);
  int32_t ticks = 0;
  for (auto _ : state) {
    proj_advance_all();
    // Each line runs 60 tiles at most before the shots are laid out again.
    if (++ticks == 60) {
      state.PauseTiming();
      clear_projectiles();
      launch_line(LINE_PROJECTILES);
      ticks = 0;
      state.ResumeTiming();
    }
  }
  clear_projectiles();
}
BENCHMARK(BM_LineFlightTick)->Unit(benchmark::kMicrosecond);

void BM_FreeFlightTick(benchmark::State &state)
{
  make_embark();
  clear_projectiles();
  launch_free(FREE_PROJECTILES);
  int32_t ticks = 0;
  for (auto _ : state) {
    proj_advance_all();
    // Dropping from level 120 they stay in the air for well over 40 steps.
    if (++ticks == 40) {
      state.PauseTiming();
      clear_projectiles();
      launch_free(FREE_PROJECTILES);
      ticks = 0;
      state.ResumeTiming();
    }
  }
  clear_projectiles();
}
BENCHMARK(BM_FreeFlightTick)->Unit(benchmark::kMicrosecond);

void BM_SixtyTileShot(benchmark::State &state)
{
  make_embark();
  clear_projectiles();
  item_rockst &rock = *rocks()[0];
  for (auto _ : state) {
    proj_itemst *p = new_item_projectile();
    p->origin_pos = p->cur_pos = p->prev_pos = {10, 40, 0};
    p->target_pos = {70, 52, 0};
    p->max_range = 60;
    p->hit_min_distance = -1;
    p->low_hit_distance = -1;
    p->item = &rock;
    for (int32_t step = 0; step < 60; ++step) p->flight_step();
    p->item = nullptr;
    delete_projectile(p);
  }
}
BENCHMARK(BM_SixtyTileShot)->Unit(benchmark::kMicrosecond);

}  // namespace
