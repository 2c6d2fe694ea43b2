// What a building does for the items it carries each tick (rain, spatter,
// temperature), the tally of the supplies stored in it, and whether the
// player sees it.

#include <algorithm>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/tool_instrument_vocab.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tile_flags.h"
#include "world/world.h"

// Each routine here works from contained_items, where use_mode 2 marks the entries treated as the
// building's own parts: rain and the hidden test look at those, while the supply tally skips them
// and the heat and spatter updates take both kinds. The is_shown overrides decide by game mode,
// and the trap's version hands over to the general one in keepstead mode. The hook below may stay
// null, so it is tested before it is called.
bool (*building_view_shows_hidden)() = nullptr;

namespace {

// Item flag bits the upkeep reads.
constexpr uint32_t ITEM_FLAG_RAIN_CLEARED = 1u << 22;
constexpr uint32_t ITEM_FLAG2_SUPPLY_COUNTED = 1u << 3;

// The weather cell of the world square that holds the tile.
uint8_t weather_at(int32_t x, int32_t y)
{
  // A world square is 16 mid-level tiles of 48 local tiles; the weather
  // covers the squares around the one holding the map's origin.
  const int32_t ox = world.region_x / 16, oy = world.region_y / 16;
  const int32_t rx = (world.region_x + x / 48) / 16, ry = (world.region_y + y / 48) / 16;
  // Adding 1 puts the square holding the map's origin at index 1, leaving room for a neighbour on
  // the lower side. With region_x 40 and x 500, ox is 2 and rx is (40 + 10) / 16 = 3, so cx is 2.
  // Squares outside the 5 by 5 grid read as 0.
  const int32_t cx = rx - ox + 1, cy = ry - oy + 1;
  if (cx < 0 || cx > 4 || cy < 0 || cy > 4) return 0;
  return cur_weather[cx][cy];
}

bool has_writing(const itemst &item)
{
  const auto *made = dynamic_cast<const item_constructedst *>(&item);
  if (!made) return false;
  for (const itemimprovementst *imp : made->improvements)
    if (imp && imp->get_type() == IMPROVEMENT_WRITING) return true;
  return false;
}

}  // namespace

// Rain needs an outside tile and weather value 1 at the centre, and that one tile stands for the
// whole building.
void building_actualst::rain_on_items()
{
  const int16_t cx = (int16_t)centerx, cy = (int16_t)centery, cz = (int16_t)z;
  if (!(get_tile_designation(world, cx, cy, cz) & DESIG_OUTSIDE) || weather_at(centerx, centery) != 1) return;
  const uint16_t temperature = world.get_tile_temperature(cx, cy, cz);
  // Removing an item may shorten the list during the walk, so it runs from the back and checks the
  // index again before each access.
  for (size_t i = contained_items.size(); i-- > 0;) {
    if (i >= contained_items.size()) continue;
    building_itemst *entry = contained_items[i];
    if (entry->use_mode != 2 || !entry->item) continue;
    itemst *item = entry->item;
    const int16_t type = item->get_type();
    if (type == ITEM_TYPE_DRINK || type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_LIQUID_MISC ||
        (type == ITEM_TYPE_THREAD && (item->flags & ITEM_FLAG_WEB))) {
      // Drinks, powders, liquids and webs are destroyed by rain instead of getting wet. The item
      // must not be touched after this call, hence the continue.
      item->remove_from_play(true, -30000, -30000, -30000, false);
      continue;
    }
    item->flags &= ~ITEM_FLAG_RAIN_CLEARED;
    if (auto *actual = dynamic_cast<item_actualst *>(item))
      actual->add_contaminant(MATERIAL_TYPE_WATER, -1, 0, temperature, 1000, -1, 0);
  }
}

// The building's centre is passed for each item, whatever its use mode, so the items share one
// surrounding temperature.
void building_actualst::update_item_contaminants()
{
  for (size_t i = 0; i < contained_items.size(); ++i)
    if (itemst *item = contained_items[i]->item)
      item->update_contaminant_temperatures((int16_t)centerx, (int16_t)centery, (int16_t)z);
}

// Heat moves in two steps: the items first exchange heat with their own average, then the building
// is updated from the tile at its centre.
void building_actualst::update_temperatures()
{
  if (!d_init.play_flag(D_INIT_PLAY_TEMPERATURE)) return;
  int64_t sum = 0;
  int32_t count = 0;
  // A reading of 60001 is kept out of the average. Items at 10000, 10020 and 60001 give 10010, yet
  // the exchange below is still offered to all three.
  for (const building_itemst *entry : contained_items)
    if (entry->item && entry->item->get_temperature() != 60001) {
      sum += entry->item->get_temperature();
      ++count;
    }
  if (count > 0) {
    const uint16_t average = (uint16_t)(sum / count);
    for (building_itemst *entry : contained_items)
      if (auto *actual = dynamic_cast<item_actualst *>(entry->item)) actual->exchange_heat(average, 1);
  }
  update_item_temperature(world.get_tile_temperature((int16_t)centerx, (int16_t)centery, (int16_t)z), true, true);
}

// Amounts are added to what the tally already holds, so one tally can gather several buildings.
// Thread, cloth and soap add up dimensions, while the other supplies count items.
void building_actualst::tally_supplies(building_supply_tallyst &tally)
{
  for (size_t i = contained_items.size(); i-- > 0;) {
    const building_itemst *entry = contained_items[i];
    itemst *item = entry->item;
    if (entry->use_mode == 2 || !item) continue;
    bool counted = true;
    switch (item->get_type()) {
      case ITEM_TYPE_GOBLET: ++tally.goblets; break;
      case ITEM_TYPE_INSTRUMENT: ++tally.instruments; break;
      case ITEM_TYPE_TOOL: {
        const auto *tool = dynamic_cast<const item_toolst *>(item);
        // A tool counts while it can hold writing and carries no writing improvement yet.
        counted = tool && tool->has_tool_use(TOOL_USE_CONTAIN_WRITING) && !has_writing(*item);
        if (counted) ++tally.blank_writing;
        break;
      }
      case ITEM_TYPE_SPLINT: ++tally.splints; break;
      case ITEM_TYPE_THREAD: tally.thread_amount += item->get_total_dimension(); break;
      case ITEM_TYPE_CLOTH: tally.cloth_amount += item->get_total_dimension(); break;
      case ITEM_TYPE_CRUTCH: ++tally.crutches; break;
      case ITEM_TYPE_BUCKET:
        // A bucket in use holds something.
        counted = !(item->flags & ITEM_FLAG_HAS_CONTENTS);
        if (counted) ++tally.buckets;
        break;
      case ITEM_TYPE_BAR: {
        // A negative material type is not looked up, and a bar without a known material is left
        // out.
        const materialst *m = item->get_mat_type() >= 0 ? decode_material(world, item->get_mat_type(), item->get_mat_index()) : nullptr;
        counted = m && m->flags.is_set(MATERIAL_FLAG_SOAP);
        if (counted) tally.soap_amount += item->get_total_dimension();
        break;
      }
      default: counted = false; break;
    }
    if (counted) item->flags2 |= ITEM_FLAG2_SUPPLY_COUNTED;
  }
}

// A part entry without an item counts as visible, and a building with no part entries gives false,
// so neither case hides it.
bool building_actualst::has_only_hidden_parts() const
{
  bool any = false;
  for (const building_itemst *entry : contained_items) {
    if (entry->use_mode != 2) continue;
    if (!entry->item || !(entry->item->flags & ITEM_FLAG_HIDDEN)) return false;
    any = true;
  }
  return any;
}

bool building_actualst::is_shown() const
{
  if (gamemode != GAMEMODE_KEEPSTEAD) return true;
  if (building_view_shows_hidden && building_view_shows_hidden()) return true;
  return !has_only_hidden_parts();
}

bool building_trapst::is_shown() const
{
  if (gamemode == GAMEMODE_ADVENTURE) {
    if (trap_type == 0) return true;
    const unitst *adventurer = world.adventurer;
    // The adventurer sees the traps it knows of, or all with its trap sense.
    if (!adventurer || (adventurer->flags2 & (1u << 19))) return true;
    const std::vector<int32_t> &known = adventurer->known_building_ids;
    // The binary search relies on known_building_ids being kept in ascending order.
    return std::binary_search(known.begin(), known.end(), id);
  }
  if (gamemode == GAMEMODE_KEEPSTEAD) return building_actualst::is_shown();
  return true;
}

bool building_stockpilest::is_shown() const { return gamemode != GAMEMODE_ADVENTURE; }
