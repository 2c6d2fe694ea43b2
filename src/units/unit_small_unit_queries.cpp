// Small questions the animal screens and the temperature code put to a unit:
// whether it can be gelded, whether it is unowned and loose, the mean
// temperature of its body; and the figure's keyed memory entries.

#include <algorithm>

#include "defs/creature_flags.h"
#include "history/figure_knowledge_profile.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr uint32_t FLAGS3_GELDED = 1u << 28;
constexpr uint16_t NO_TEMPERATURE = 60001;
constexpr int16_t JOB_BRING_ITEM_TO_DEPOT = 15;

// Whether one of the building's items of its own shuts the unit in: a built
// part (use 0, building-bound, no merchant's goods, not forbidden) or the
// first item of a "Bring item to depot" job.
bool building_holds_unit(const buildingst &b, const unitst &u)
{
  for (const building_itemst *part : b.contained_items) {
    if (!part || !part->item || part->use_mode != 0) continue;
    const uint32_t f = part->item->flags;
    if (!(f & ITEM_FLAG_IN_BUILDING) || (f & (ITEM_FLAG_TRADER | ITEM_FLAG_FORBID))) continue;
    if (item_contains_unit_deep(*part->item, u)) return true;
  }
  for (const jobst *job : b.jobs)
    if (job && job->job_type == JOB_BRING_ITEM_TO_DEPOT && !job->items.empty() && job->items[0] &&
        job->items[0]->item && item_contains_unit_deep(*job->items[0]->item, u))
      return true;
  return false;
}

}  // namespace

bool unitst::can_be_gelded()
{
  update_body_capability_flags();
  if ((flags3 & (FLAGS3_GELDED | UNIT_FLAGS3_GHOST)) || undead_info) return false;
  return has_caste_flag(CASTE_RAW_FLAG_GELDABLE);
}

uint16_t unitst::get_average_part_temperature() const
{
  int64_t sum = 0, count = 0;
  for (size_t i = 0; i < body_part_temperatures.size(); ++i) {
    const bool missing = i < body_part_status.size() && (body_part_status[i] & BODY_PART_STATUS_MISSING);
    const uint16_t t = body_part_temperatures[i].temperature;
    if (missing || t == NO_TEMPERATURE) continue;
    sum += t;
    ++count;
  }
  return count == 0 ? NO_TEMPERATURE : uint16_t(sum / count);
}

bool unitst::is_unowned_and_loose() const
{
  if (relationship_ids[0] != -1) return false;
  // Only a unit inside an item can be shut in by a building.
  if (!get_container_item()) return true;
  for (const buildingst *b : world.building_handler.all)
    if (b && building_holds_unit(*b, *this)) return false;
  return true;
}

fourteen_int_entryst *unitst::get_figure_knowledge_entry(int32_t a, int32_t b)
{
  if (a == -1 || b == -1) return nullptr;
  history_figurest *figure = world.history.find_figure(hist_figure_id);
  if (!figure) return nullptr;
  if (!figure->info) figure->info = new histfig_infost();
  histfig_infost &info = *figure->info;
  if (!info.knowledge_profile) info.knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
  auto &entries = info.knowledge_profile->entries;
  if (!entries) entries = std::make_unique<std::vector<fourteen_int_entryst>>();
  for (fourteen_int_entryst &entry : *entries)
    if (entry.words[0] == a && entry.words[1] == b) return &entry;
  fourteen_int_entryst fresh;
  fresh.words[0] = a;
  fresh.words[1] = b;
  std::fill(fresh.words + 2, fresh.words + 6, -1);
  entries->push_back(fresh);
  return &entries->back();
}
