// How much a container item holds and how much room is left in it.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_storage.h"
#include "objects/building_job_types.h"
#include "objects/job.h"
#include "world/world.h"
#include "units/unit.h"

// Works out container room in three layers: a fixed capacity by item type, less what already lies
// inside, less what open jobs are due to bring. Contents are found through the item's general
// refs, while incoming items are found by walking the world's job list, either afresh or through
// an index built beforehand. Items and units inside are both charged against the same capacity
// figure.
int32_t itemst::get_capacity() const
{
  switch (get_type()) {
    case ITEM_TYPE_FLASK:
    case ITEM_TYPE_GOBLET: return 180;
    case ITEM_TYPE_CAGE:
    case ITEM_TYPE_BARREL:
    case ITEM_TYPE_COFFIN:
    case ITEM_TYPE_BOX:
    case ITEM_TYPE_BAG:
    case ITEM_TYPE_BIN:
    case ITEM_TYPE_ARMORSTAND:
    case ITEM_TYPE_WEAPONRACK:
    case ITEM_TYPE_CABINET: return 6000;
    case ITEM_TYPE_BUCKET: return 600;
    case ITEM_TYPE_ANIMALTRAP:
    case ITEM_TYPE_BACKPACK: return 3000;
    case ITEM_TYPE_QUIVER: return 1200;
    case ITEM_TYPE_TOOL: {
      const auto *tool = static_cast<const item_toolst *>(this);
      // A tool whose definition is absent or of another kind fails this cast and holds nothing.
      const auto *def = dynamic_cast<const itemdef_toolst *>(tool->subtype_def);
      return def ? def->container_capacity : 0;
    }
    default: return 0;
  }
}

// The result goes below zero when the contents exceed the capacity: a goblet (180) holding a unit
// of size 200 gives -20.
int32_t itemst::get_free_room() const
{
  int64_t room = get_capacity();
  for (general_refst *ref : general_refs) {
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      if (const itemst *inside = ref->get_item()) room -= inside->get_storage_volume();
    } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
      if (const unitst *unit = ref->get_unit()) room -= unit->size;
    }
  }
  return int32_t(room < INT32_MIN ? INT32_MIN : room);
}

int32_t itemst::get_storage_volume() const
{
  switch (get_type()) {
    // A flat 3000 for each one in the stack, whatever is inside, so two boxes use up a barrel's
    // 6000.
    case ITEM_TYPE_BOX:
    case ITEM_TYPE_BIN:
    case ITEM_TYPE_CABINET: return get_stack_size() * 3000;
    case ITEM_TYPE_BAG: return 100;
    default: return get_item_stack_volume(*this);
  }
}

bool itemst::is_liquid() const
{
  const int16_t type = get_type();
  return type == ITEM_TYPE_DRINK || type == ITEM_TYPE_LIQUID_MISC;
}

bool itemst::is_liquid_or_powder() const { return is_liquid() || get_type() == ITEM_TYPE_POWDER_MISC; }

namespace {

// Calls `visit` with each container an open job names in its container role
// and the item it brings: every item gathered into a bag or barrel job, the
// last gathered item of any other job.
template <class F>
void walk_bound_items(F &&visit)
{
  // Items keep no links to their jobs, so the open jobs are asked which
  // containers they name.
  for (const job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    const jobst *job = link->item;
    if (!job) continue;
    const bool bag_or_barrel =
        job->job_type == JOB_TYPE_STORE_ITEM_IN_BAG || job->job_type == JOB_TYPE_STORE_ITEM_IN_BARREL;
    // The container sits under a different role in bag and barrel jobs; items under any other role
    // count as brought to it.
    const int32_t role = bag_or_barrel ? 2 : JOB_ITEM_ROLE_REFERENCE;
    for (const job_item_linkst *named : job->items) {
      if (named->role != role || !named->item) continue;
      if (bag_or_barrel) {
        for (const job_item_linkst *l : job->items)
          if (l->role != role && l->item) visit(*named->item, *l->item);
      } else {
        // Walks from the back and stops at the first match, so just the last gathered item is
        // reported.
        for (size_t i = job->items.size(); i-- > 0;)
          if (job->items[i]->role != role && job->items[i]->item) {
            visit(*named->item, *job->items[i]->item);
            break;
          }
      }
    }
  }
}

}  // namespace

// The index is a snapshot keyed by item address and owns nothing; build it again once jobs or
// their items change.
void storage_jobs_indexst::build()
{
  coming.clear();
  walk_bound_items([this](const itemst &container, const itemst &item) { coming[&container].push_back(&item); });
}

void for_each_item_bound_for(const itemst &container, const std::function<void(const itemst &)> &visit,
                             const storage_jobs_indexst *index)
{
  // With an index the job list isn't read; a container it lacks has nothing coming.
  if (index) {
    auto at = index->coming.find(&container);
    if (at != index->coming.end())
      for (const itemst *item : at->second) visit(*item);
    return;
  }
  walk_bound_items([&](const itemst &named, const itemst &item) {
    if (&named == &container) visit(item);
  });
}

// A bin (6000) holding one bag (100), with a single box (3000) on its way, has 2900 left when job
// items count. That option walks the whole job list on each call, as no index is passed.
int32_t itemst::get_free_capacity(bool with_job_items) const
{
  int64_t room = get_free_room();
  if (with_job_items)
    for_each_item_bound_for(*this, [&room](const itemst &coming) { room -= coming.get_storage_volume(); });
  return int32_t(std::clamp<int64_t>(room, INT32_MIN, INT32_MAX));
}
