// Drawing the information sheet, which runs every drawn frame, on a 200 x 80
// grid: the Overview and Thoughts tabs of a unit with 40 thoughts (the
// thought paragraphs wrap once, then never while the width stays), and the
// lever-link prompt over 20,000 buildings (one scan of the list a frame). The
// budget is 1 ms a frame. Times are wall-clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "keepstead/game.h"
#include "keepstead/sheet_render.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "../screen_grid.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

void BM_UnitSheetRender(benchmark::State &state)
{
  bench_support::set_up_grid(200, 80);
  gamemode = GAMEMODE_KEEPSTEAD;
  auto unit = std::make_unique<unitst>();
  unit->id = 1;
  unit->name.has_name = true;
  unit->name.firstname = "Urist";
  unit->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  unit->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  auto *soul = new unit_soulst();
  unit->souls.push_back(soul);
  unit->current_soul = soul;
  world.units_all.push_back(unit.get());
  view_sheetst sheet;
  sheet.open = true;
  sheet.kind = VIEW_SHEET_UNIT;
  sheet.id = 1;
  std::vector<std::string> thoughts;
  for (int i = 0; i < 40; ++i)
    thoughts.push_back("[C:2:0:1]Felt satisfied[C:7:0:1] after admiring a fine engraving in the great hall, "
                       "thinking of the stone and the hands that shaped it, number " + std::to_string(i) + ".");
  sheet.thoughts_page.set_sources(thoughts);
  sheet.thought_quote = "\"The stone remembers what the hand forgets.\"";
  sheet.tab = 0;
  render_view_sheet(sheet, 0, 0, 199);  // the first frame wraps
  const int64_t wraps_before = sheet_text_page_wraps();
  for (auto _ : state) {
    sheet.tab = 0;
    render_view_sheet(sheet, 0, 0, 199);
    sheet.tab = 9;
    render_view_sheet(sheet, 0, 0, 199);
  }
  state.counters["rewraps"] = double(sheet_text_page_wraps() - wraps_before);
  world.units_all.clear();
}
BENCHMARK(BM_UnitSheetRender)->Unit(benchmark::kMicrosecond);

void BM_SheetLinkPrompt(benchmark::State &state)
{
  bench_support::set_up_grid(200, 80);
  std::vector<std::unique_ptr<building_doorst>> doors;
  for (int32_t i = 0; i < 20000; ++i) {
    auto door = std::make_unique<building_doorst>();
    door->id = i;
    door->x1 = door->x2 = door->centerx = i % 190;
    door->y1 = door->y2 = door->centery = i / 190;
    door->z = 1;  // off the viewed level: the whole list is scanned
    world.building_handler.all.push_back(door.get());
    doors.push_back(std::move(door));
  }
  view_sheetst sheet;
  sheet.open = true;
  sheet.link_mode = true;
  sheet.link_building_id = 0;
  enabler.mouse_in_grid = true;
  gps.mouse_column = 50;
  gps.mouse_row = 30;
  for (auto _ : state) render_view_sheet(sheet, 0, 0, 199);
  world.building_handler.all.clear();
}
BENCHMARK(BM_SheetLinkPrompt)->Unit(benchmark::kMicrosecond);

}  // namespace
