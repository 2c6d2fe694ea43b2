// A ghost's choice of target: an angry ghost (a gated kind) choosing the
// nearest fitting citizen among 3,000 active units, and a secretive
// poltergeist sampling about a hundred entries of a 100,000-item list. Each
// measured iteration runs the choice until it has chosen once (the gate lets
// one tick in a hundred through); the items processed are choices.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "embark.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/syndromes/ghost_record.h"
#include "units/syndromes/ghost_steps.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int32_t UNITS = 3000;
constexpr int32_t ITEMS = 100000;
constexpr int32_t CIV = 7;

unitst &make_ghost(int16_t kind)
{
  auto *g = new unitst();
  g->id = 1000000 + kind;
  g->race = 0;
  g->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  g->pos = {72, 72, 0};
  g->flags3 |= UNIT_FLAGS3_GHOST;
  g->ghost_info = new unit_ghost_infost();
  g->ghost_info->kind = kind;
  g->ghost_info->rest_timer = GHOST_REST_FULL;
  return *g;
}

void make_citizens()
{
  static bool made = false;
  if (made) return;
  made = true;
  make_embark();
  gamemode = GAMEMODE_KEEPSTEAD;
  plotinfo.civ_id = CIV;
  for (int32_t i = 0; i < UNITS; ++i) {
    auto *u = new unitst();
    u->id = i;
    u->race = 0;
    u->civ_id = CIV;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u->pos = {int16_t(i % 144), int16_t(i / 144 % 144), 0};
    world.units_active.push_back(u);
    world.units_all.push_back(u);
  }
}

void make_items()
{
  static bool made = false;
  if (made) return;
  made = true;
  make_embark();
  gamemode = GAMEMODE_KEEPSTEAD;
  for (int32_t i = 0; i < ITEMS; ++i) {
    itemst *item = new_item_of_type(ITEM_TYPE_BOULDER, false);
    item->flags = ITEM_FLAG_ON_GROUND;
    item->pos = {int16_t(i % 144), int16_t(i / 144 % 144), 0};
    world.items.all_items.push_back(item);
  }
}

// Chooses until the gate lets the ghost choose once; false when it found
// nothing in a thousand tries.
bool choose_once(unitst &g)
{
  g.ghost_info->action = GHOST_ACTION_NONE;
  ghost_tickst tick{g, *g.ghost_info};
  for (int32_t i = 0; i < 1000 && g.ghost_info->action == GHOST_ACTION_NONE; ++i) choose_ghost_target(tick);
  return g.ghost_info->action != GHOST_ACTION_NONE;
}

void BM_AngryGhostChoosesAmong3000Units(benchmark::State &state)
{
  make_citizens();
  static unitst &g = make_ghost(GHOST_KIND_ANGRY);
  for (auto _ : state)
    if (!choose_once(g)) return state.SkipWithError("the ghost chose nobody");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AngryGhostChoosesAmong3000Units);

void BM_SecretivePoltergeistSamples100000Items(benchmark::State &state)
{
  make_items();
  static unitst &g = make_ghost(GHOST_KIND_SECRETIVE_POLTERGEIST);
  for (auto _ : state)
    if (!choose_once(g)) return state.SkipWithError("the poltergeist chose nothing");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SecretivePoltergeistSamples100000Items);

}  // namespace
