// The building tick and the upkeep it carries (see building_tick.h).

#include "objects/building_tick.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/crash_context.h"
#include "core/game_mode.h"
#include "defs/item_types.h"
#include "keepstead/callbacks.h"
#include "objects/building.h"
#include "objects/building_bridge_anchoring.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/job_item.h"
#include "objects/machine.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Age stops counting here.
constexpr int32_t BUILDING_AGE_CAP = 200000000;
// Timed unit entries count down once every this many ticks.
constexpr int32_t TIMED_ENTRY_PERIOD = 100;
constexpr int32_t REFUSE_WEAR_PERIOD = 8400;

// Items put on the ground since the last tick get their storage check now,
// with no delay left from an earlier turn.
void check_new_ground_items()
{
  std::vector<itemst *> *fresh = world.items.list(WORLD_ITEM_LIST_NEW_GROUND);
  if (!fresh) return;
  // The check may put items on the ground again; they wait for the next tick.
  std::vector<itemst *> batch;
  batch.swap(*fresh);
  for (itemst *item : batch) {
    if (!item) continue;
    item->storage_countdown = 0;
    item->storage_delay = 0;
    if (keepstead_hooks.item_periodic_update) keepstead_hooks.item_periodic_update(*item);
  }
}

// The support checks the map asked for since the last tick; a removal they
// cause asks again, and that request waits for the next tick.
void run_support_checks()
{
  building_handlerst &handler = world.building_handler;
  if (handler.check_bridges) {
    handler.check_bridges = false;
    collapse_unanchored_bridges();
  }
  if (handler.check_machines) {
    handler.check_machines = false;
    remove_unsupported_machines();
  }
}

void count_down_timed_entries(buildingst &building)
{
  std::vector<building_id_pairst> &entries = building.id_pairs;
  for (size_t i = entries.size(); i-- > 0;) {
    if (--entries[i].second <= 0) entries.erase(entries.begin() + (ptrdiff_t)i);
  }
}

// One building's turn; a building removed during it is deleted at its end.
void advance_building(buildingst &building)
{
  crash_context_guard context(crash_phase::building, &building);
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  if (keepstead) {
    if (building.age < BUILDING_AGE_CAP && building.is_complete()) ++building.age;
    if (season_count % TIMED_ENTRY_PERIOD == 0) count_down_timed_entries(building);
  }
  building.flags |= BUILDING_FLAG_IN_UPDATE;
  const auto removed = [&building] { return (building.flags & BUILDING_FLAG_REMOVED) != 0; };
  if (!removed()) building.rain_on_items();
  if (!removed()) building.update_item_contaminants();
  if (!removed()) building.update_temperatures();
  if (!removed()) {
    if (building.is_forbidden()) {
      const size_t count = building.jobs.size();
      for (size_t n = 0; n < count && !building.jobs.empty(); ++n) building.delete_job_at(0);
    }
    building.update_tick();
  }
  building.flags &= ~BUILDING_FLAG_IN_UPDATE;
  if (removed()) discard_building(&building);
}

void run_building_loop()
{
  std::vector<buildingst *> &in_play = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
  // From the highest id down. The list is read again at every step: an
  // update may remove other buildings, so the position is held to the list's
  // current last entry and the walk never steps past its end; the list is
  // sorted by id, so skipping ids not below the last one advanced keeps any
  // building from a second turn.
  int64_t below_id = INT64_MAX;
  for (int64_t i = int64_t(in_play.size()) - 1; i >= 0; --i) {
    if (i >= int64_t(in_play.size())) i = int64_t(in_play.size()) - 1;
    while (i >= 0 && (!in_play[size_t(i)] || in_play[size_t(i)]->id >= below_id)) --i;
    if (i < 0) break;
    buildingst *building = in_play[size_t(i)];
    below_id = building->id;
    advance_building(*building);
  }
}

void update_machines()
{
  std::vector<machinest *> &machines = world.machine_handler.all;
  for (int64_t i = int64_t(machines.size()) - 1; i >= 0; --i) {
    if (i >= int64_t(machines.size())) continue;
    if (machinest *machine = machines[size_t(i)]) machine->update_power();
  }
}

bool is_refuse_only_pile(const building_stockpilest &pile)
{
  const uint32_t flags = pile.settings.flags;
  return (flags & STOCKPILE_CATEGORY_REFUSE) && !(flags & STOCKPILE_CATEGORY_FINISHED_GOODS) &&
         !(flags & STOCKPILE_CATEGORY_ARMOR);
}

// Whether the item lies on a tile of the pile: on the ground there, or inside
// something that is not carried by a creature.
bool lies_on_pile(const itemst &item, const building_stockpilest &pile)
{
  if (item.flags & ITEM_FLAG_REMOVED) return false;
  if (item.flags & ITEM_FLAG_IN_CONTAINER) {
    item_holderst outer;
    item.get_outermost_holder(outer, false);
    if (outer.kind != ITEM_HOLDER_ITEM) return false;
  } else if (!(item.flags & ITEM_FLAG_ON_GROUND)) {
    return false;
  }
  int16_t x = -30000, y = -30000, z = -30000;
  item.get_map_position(x, y, z);
  if (x == -30000 || z != pile.z) return false;
  return pile.covers_tile(x, y);
}

}  // namespace

void wear_refuse_pile_clothing()
{
  crash_context_guard phase(crash_phase::damaging_refuse_pile_clothing);
  static constexpr int16_t CLOTHING[] = {ITEM_TYPE_ARMOR, ITEM_TYPE_PANTS, ITEM_TYPE_HELM, ITEM_TYPE_GLOVES,
                                         ITEM_TYPE_SHOES};
  for (buildingst *building : world.building_handler.lists[BUILDING_LIST_STOCKPILE]) {
    auto *pile = dynamic_cast<building_stockpilest *>(building);
    if (!pile || !is_refuse_only_pile(*pile)) continue;
    std::vector<itemst *> worn;
    for (int16_t type : CLOTHING) {
      const std::vector<itemst *> *list = world.items.list(item_type_list_number(type));
      if (!list) continue;
      for (itemst *item : *list) {
        if (!item) continue;
        if (type == ITEM_TYPE_ARMOR) {
          crash_context_guard context(crash_phase::item, item);
          if (lies_on_pile(*item, *pile)) worn.push_back(item);
        } else if (lies_on_pile(*item, *pile)) {
          worn.push_back(item);
        }
      }
    }
    for (itemst *item : worn)
      if (auto *actual = dynamic_cast<item_actualst *>(item))
        actual->add_wear_and_check(ITEM_WEAR_LEVEL_TICKS, true, false);
  }
}

void update_building_states()
{
  crash_context_guard phase(crash_phase::advancing_building_states);
  if (gamemode == GAMEMODE_KEEPSTEAD) check_new_ground_items();
  run_support_checks();
  run_building_loop();
  update_machines();
  if (season_count % REFUSE_WEAR_PERIOD == 0) wear_refuse_pile_clothing();
}
