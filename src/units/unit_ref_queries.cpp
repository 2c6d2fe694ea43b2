// The unit's general references, whether it burns and the artifacts it
// carries.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"

// Answers questions about a unit by scanning lists it holds: its general references, its inventory
// and the status of its body parts. Searches report the first match they meet, while the removals
// also free the reference object, so a pointer to it taken earlier is dead afterwards. Null
// entries are skipped, and a search without a match gives false or a null pointer.
bool unitst::has_general_ref(int32_t kind, int32_t ref_id) const
{
  for (size_t i = general_refs.size(); i-- > 0;)
    if (general_refs[i] && general_refs[i]->get_type() == kind && general_refs[i]->get_id() == ref_id) return true;
  return false;
}

bool unitst::remove_zone_assignment_ref(int32_t zone_id)
{
  // Walking down from the end keeps the index valid: an erase shifts just the entries already
  // visited. A zone_id of -1 accepts whichever zone comes up, and one call removes a single
  // reference at most.
  for (size_t i = general_refs.size(); i-- > 0;) {
    general_refst *ref = general_refs[i];
    if (!ref || ref->get_type() != GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) continue;
    if (zone_id != -1 && ref->get_id() != zone_id) continue;
    delete ref;
    general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
    return true;
  }
  return false;
}

bool unitst::remove_general_refs_of_kind(int32_t kind)
{
  bool removed = false;
  for (size_t i = general_refs.size(); i-- > 0;) {
    general_refst *ref = general_refs[i];
    if (!ref || ref->get_type() != kind) continue;
    delete ref;
    general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
    removed = true;
  }
  return removed;
}

itemst *unitst::get_container_item() const
{
  for (general_refst *ref : general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_item();
  return nullptr;
}

buildingst *unitst::get_ref_building(int32_t kind) const
{
  for (general_refst *ref : general_refs)
    if (ref && ref->get_type() == kind) return ref->get_building();
  return nullptr;
}

bool unitst::is_on_fire() const
{
  // Burning gear counts as much as a burning body.
  for (const unit_inventory_itemst *entry : inventory)
    if (entry && entry->item && (entry->item->flags & ITEM_FLAG_BURNING)) return true;
  // A part that is gone may still carry the burning bit, so the missing bit overrules it.
  for (uint32_t status : body_part_status)
    if ((status & BODY_PART_STATUS_BURNING) && !(status & BODY_PART_STATUS_MISSING)) return true;
  return false;
}

bool unitst::carries_artifact(bool include_units) const
{
  for (const unit_inventory_itemst *entry : inventory) {
    const itemst *item = entry ? entry->item : nullptr;
    if (!item) continue;
    if (item->flags & ITEM_FLAG_ARTIFACT) return true;
    if ((item->flags & ITEM_FLAG_HAS_CONTENTS) && item->contains_artifact(include_units)) return true;
  }
  return false;
}

// The list must arrive sorted by id, since the binary search both finds the insertion point and
// keeps out duplicates: adding 7 to {3, 9} gives {3, 7, 9}, and adding it again changes nothing.
void unitst::collect_carried_artifacts(std::vector<int32_t> &artifact_item_ids, bool include_units) const
{
  for (const unit_inventory_itemst *entry : inventory) {
    const itemst *item = entry ? entry->item : nullptr;
    if (!item) continue;
    if (item->flags & ITEM_FLAG_ARTIFACT) {
      const auto at = std::lower_bound(artifact_item_ids.begin(), artifact_item_ids.end(), item->id);
      if (at == artifact_item_ids.end() || *at != item->id) artifact_item_ids.insert(at, item->id);
    }
    if (item->flags & ITEM_FLAG_HAS_CONTENTS) item->collect_artifacts(artifact_item_ids, include_units);
  }
}
