/*
 * Fills an empty work detail list with a fixed set of built-in details, each with its labors, mode
 * and icon. One helper builds a detail and appends it, so the order of the calls is the order of
 * the list. Two names are first looked up in the race's creature definition and fall back to plain
 * English.
 */
#include "keepstead/default_work_details.h"

#include <initializer_list>
#include <string>

#include "defs/creature_raw.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "world/world.h"

namespace {

// The race's plural for the profession with a capital first letter, when the
// race names the profession; else the plain name.
std::string race_detail_name(int16_t race, int16_t profession, const char *plain)
{
  const auto &creatures = world.raws.creatures.creatures;
  // A negative or too large race, or an empty slot, gives the plain name.
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return plain;
  const creature_rawst &creature = *creatures[size_t(race)];
  // The singular decides whether the race names the profession, though the plural is what gets
  // returned.
  if (creature.singular[profession].empty()) return plain;
  std::string name = creature.plural[profession];
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

void create_default_work_details(plotinfost &p)
{
  std::vector<work_detailst *> &details = p.standing_orders.work_details;
  if (!details.empty()) return;
  const auto add = [&](std::string name, std::initializer_list<int32_t> labors, bool only_selected, int32_t icon) {
    auto *detail = new work_detailst();
    detail->name = std::move(name);
    detail->flags = WORK_DETAIL_BUILT_IN;
    // The mode sits in shifted bits beside the plain flags; a detail for selected workers also
    // gets the NO_EVERYBODY flag.
    detail->flags |= only_selected ? WORK_DETAIL_NO_EVERYBODY | (WORK_DETAIL_ONLY_SELECTED << WORK_DETAIL_MODE_SHIFT) : (WORK_DETAIL_EVERYBODY << WORK_DETAIL_MODE_SHIFT);
    for (int32_t labor : labors) detail->labors[labor] = 1;
    detail->icon = icon;
    // The list keeps the raw pointer; nothing here frees it.
    details.push_back(detail);
  };
  add("Miners", {LABOR_MINE}, true, 0);
  add("Woodcutters", {LABOR_CUTWOOD}, true, 1);
  add("Hunters", {LABOR_HUNT}, true, 2);
  add(race_detail_name(p.race_id, PROFESSION_PLANTER, "Planters"), {LABOR_PLANT}, false, 3);
  add(race_detail_name(p.race_id, PROFESSION_FISHERMAN, "Fishermen"), {LABOR_FISH}, true, 4);
  // Icon numbers are independent of list order: this sixth detail has icon 7.
  add("Plant gatherers", {LABOR_HERBALIST}, false, 7);
  add("Stonecutters", {LABOR_STONECUTTER}, false, 5);
  add("Engravers", {LABOR_ENGRAVER}, false, 6);
  add("Haulers",
      {LABOR_HAUL_STONE, LABOR_HAUL_WOOD, LABOR_HAUL_BODY, LABOR_HAUL_FOOD, LABOR_HAUL_REFUSE, LABOR_HAUL_ITEM,
       LABOR_HAUL_FURNITURE, LABOR_HAUL_ANIMALS, LABOR_HANDLE_VEHICLES, LABOR_HAUL_TRADE, LABOR_HAUL_WATER},
      false, 8);
  add("Orderlies", {LABOR_SUTURING, LABOR_DRESSING_WOUNDS, LABOR_FEED_WATER_CIVILIANS, LABOR_RECOVER_WOUNDED}, false,
      9);
  add("Siege operators", {LABOR_SIEGEOPERATE}, false, 18);
}
