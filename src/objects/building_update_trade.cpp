// The per-tick updates of the places goods change hands or are shown: a
// trade depot drops its hauling jobs once no caravan trades, a shop counts how
// long it has had an owner, and display furniture fetches the items assigned
// to it.

#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_requirements.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t BRING_ITEM_TO_DEPOT_JOB = 15;
constexpr int32_t SHOP_OWNED_TIME_CAP = 200000000;

// A caravan that has arrived or stands at the depot and is not done.
bool caravan_trading()
{
  for (const caravan_recordst *caravan : plotinfo.caravans)
    if (caravan != nullptr && (caravan->state == 1 || caravan->state == 2) &&
        !(caravan->flags & CARAVAN_FLAG_DONE_TRADING))
      return true;
  return false;
}

}  // namespace

void building_tradedepotst::update_tick()
{
  if (caravan_trading()) return;
  for (size_t i = jobs.size(); i-- > 0;)
    if (i < jobs.size() && jobs[i] != nullptr && jobs[i]->job_type == BRING_ITEM_TO_DEPOT_JOB) delete_job(jobs[i]);
}

void building_shopst::update_tick()
{
  if (owner != nullptr && shop_count < SHOP_OWNED_TIME_CAP) ++shop_count;
}

namespace {

constexpr int16_t PUT_ON_DISPLAY_JOB = 238;
// Items that cannot be fetched: in a job, removed, in a building, forbidden...
constexpr uint32_t NOT_FETCHABLE = 0xE80C32;
constexpr uint32_t ITEM_REMOVED = 1u << 4;

// Whether a stale job's item now belongs to another display.
bool display_job_stale(const buildingst &furniture, const jobst &job)
{
  for (const job_item_linkst *link : job.items) {
    if (link == nullptr || link->role != JOB_ROLE_HAULED) continue;
    if (link->item == nullptr) return false;
    for (general_refst *ref : link->item->general_refs)
      if (ref != nullptr && ref->get_type() == GENERAL_REF_BUILDING_DISPLAY_FURNITURE)
        return ref->get_building() != &furniture;
    return true;
  }
  return false;
}

bool fetchable_for_display(const itemst &item)
{
  if (item.flags & NOT_FETCHABLE) return false;
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return true;
  item_holderst holder;
  item.get_outermost_holder(holder, false);
  if (holder.kind != ITEM_HOLDER_UNIT) return true;
  const auto *unit = static_cast<const unitst *>(holder.holder);
  if (unit == nullptr || !unit->is_player_civ_member()) return false;
  return unit->current_job == nullptr || (unit->current_job->job_type != 239 && unit->current_job->job_type != 241);
}

}  // namespace

void building_display_furniturest::update_tick()
{
  if (construction_stage != get_stage_count() || gamemode == GAMEMODE_ADVENTURE || first_item_has_flag19() ||
      season_count % 30 != 0)
    return;
  for (size_t i = jobs.size(); i-- > 0;)
    if (i < jobs.size() && jobs[i] != nullptr && jobs[i]->job_type == PUT_ON_DISPLAY_JOB &&
        display_job_stale(*this, *jobs[i]))
      delete_job(jobs[i]);
  if (!jobs.empty()) return;
  for (int32_t item_id : displayed_items) {
    building_itemst *held = nullptr;
    for (building_itemst *entry : contained_items)
      if (entry != nullptr && entry->item != nullptr && entry->item->id == item_id) held = entry;
    if (held != nullptr) {
      held->item->flags |= ITEM_FLAG_IN_BUILDING;
      continue;
    }
    itemst *item = find_item_by_id(world.items.all_items, item_id);
    if (item == nullptr || (item->flags & ITEM_REMOVED)) continue;
    int16_t x, y, iz;
    item->get_map_position(x, y, iz);
    const uint32_t group = get_walk_group(world, int16_t(centerx), int16_t(centery), int16_t(z));
    if (group == 0 || x == -30000) continue;
    if (get_walk_group(world, x, y, iz) != group || !fetchable_for_display(*item)) continue;
    jobst *job = new_job();
    job->job_type = PUT_ON_DISPLAY_JOB;
    job->pos.x = int16_t(centerx);
    job->pos.y = int16_t(centery);
    job->pos.z = int16_t(z);
    job->add_item(item, JOB_ROLE_HAULED, -1, -1);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, id);
    add_job(job, false);
    make_item_requirements(*job);
    return;
  }
}
