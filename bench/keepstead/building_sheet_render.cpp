// Drawing the building sheet, which runs every drawn frame, on a 200 x 80
// grid: a workshop holding 500 items (the lower list and the link count,
// which reads every held item's references once a frame; budget 1 ms), and a
// bolt thrower whose bolt count walks the world's 50,000 ammunition items
// against the walk groups around it (budget 2 ms). Times are wall-clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../embark.h"
#include "../screen_grid.h"
#include "core/game_mode.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/sheet_render.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

void free_items()
{
  while (!world.items.all_items.empty()) delete world.items.all_items.back();
  for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
  for (map_blockst *b : world.map_blocks) b->items.clear();
}

view_sheetst building_sheet(int32_t id)
{
  view_sheetst sheet;
  sheet.open = true;
  sheet.kind = VIEW_SHEET_BUILDING;
  sheet.id = id;
  return sheet;
}

void BM_BuildingSheet(benchmark::State &state)
{
  bench_support::set_up_grid(200, 80);
  gamemode = GAMEMODE_KEEPSTEAD;
  make_embark();
  auto shop = std::make_unique<building_workshopst>();
  shop->id = 1;
  shop->workshop_type = 0;
  shop->name = "carpenter's workshop";
  shop->set_stage(shop->get_stage_count());
  shop->x1 = shop->x2 = shop->centerx = 20;
  shop->y1 = shop->y2 = shop->centery = 20;
  shop->z = EMBARK_LAKE_DEPTH;
  for (int32_t i = 0; i < 500; ++i) {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, 0, i & 63, -1, false);
    item->add_to_world_lists(true);
    auto *held = new building_itemst();
    held->item = item;
    shop->contained_items.push_back(held);
  }
  world.building_handler.all.push_back(shop.get());
  view_sheetst sheet = building_sheet(1);
  for (auto _ : state) render_view_sheet(sheet, 0, 0, 199);
  world.building_handler.all.clear();
  shop.reset();
  free_items();
}
BENCHMARK(BM_BuildingSheet)->Unit(benchmark::kMicrosecond);

void BM_SiegeEngineSheet(benchmark::State &state)
{
  bench_support::set_up_grid(200, 80);
  gamemode = GAMEMODE_KEEPSTEAD;
  make_embark();
  // Eight walk groups of stripes by column; the engine's eight neighbours
  // touch all of them, and every bolt lies in one.
  world.walk_groups_dirty = false;
  const int16_t z = 1;
  for (int16_t x = 0; x < 144; ++x)
    for (int16_t y = 0; y < 144; ++y) set_walk_group(world, x, y, z, uint32_t(1 + (x + 3 * y) % 16));
  auto *bolt = static_cast<itemdef_ammost *>(world.raws.itemdefs.create(ITEMDEF_TYPE_AMMO));
  bolt->iclass = "BOLT";
  for (int32_t i = 0; i < 50000; ++i) {
    itemst *item = item_handlerst_create_item(ITEM_TYPE_AMMO, bolt->id, 0, 0, -1, false);
    item->add_to_world_lists(true);
    item->move_to_ground(int16_t(i % 144), int16_t((i / 144) % 144), z);
  }
  auto engine = std::make_unique<building_siegeenginest>();
  engine->id = 2;
  engine->engine_type = 2;  // bolt thrower
  engine->name = "bolt thrower";
  engine->set_stage(engine->get_stage_count());
  engine->x1 = engine->x2 = engine->centerx = 70;
  engine->y1 = engine->y2 = engine->centery = 70;
  engine->z = z;
  world.building_handler.all.push_back(engine.get());
  view_sheetst sheet = building_sheet(2);
  const siege_bolt_countst first = count_siege_bolts(*engine);
  for (auto _ : state) render_view_sheet(sheet, 0, 0, 199);
  state.counters["bolts_in_reach"] = double(first.available);
  world.building_handler.all.clear();
  engine.reset();
  free_items();
  world.raws.itemdefs.destroy(bolt);
}
BENCHMARK(BM_SiegeEngineSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
