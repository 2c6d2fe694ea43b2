#include "objects/item_move_into_container.h"

#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "units/unit.h"
#include "world/map_event_lists.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// Holders nest only a few deep; the bound keeps a damaged chain that loops
// back on itself from hanging the game.
constexpr int HOLDER_DEPTH_LIMIT = 64;

constexpr uint32_t RIDING_FLAGS3 = (1u << 19) | (1u << 20);
// A unit's fourth flag word: it carries an artifact somewhere about it.
constexpr uint32_t UNIT_FLAGS4_CARRIES_ARTIFACT = 1u << 6;

// One step up from an item: the container holding it, else the unit holding
// it (null both when it lies free).
void holder_of(const itemst &item, itemst *&container, unitst *&unit)
{
  container = nullptr;
  unit = nullptr;
  for (general_refst *ref : item.general_refs) {
    const int32_t kind = ref->get_type();
    if (kind == GENERAL_REF_CONTAINED_IN_ITEM) {
      if ((container = ref->get_item())) return;
    } else if (kind == GENERAL_REF_UNIT_HOLDER) {
      if ((unit = ref->get_unit())) return;
    }
  }
}

// The cage or container a unit is shut in, or null.
itemst *cage_of(const unitst &unit)
{
  for (general_refst *ref : unit.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
      if (itemst *cage = ref->get_item()) return cage;
  return nullptr;
}

// Walks up from the container through containers, holders and cages; when
// the item turns up on the way, whatever lies directly inside it is moved out
// to where the item is.
void undo_nesting(itemst &item, itemst &container)
{
  itemst *at_item = &container;
  unitst *at_unit = nullptr;
  for (int depth = 0; depth < HOLDER_DEPTH_LIMIT; ++depth) {
    itemst *up_item = nullptr;
    unitst *up_unit = nullptr;
    if (at_item) holder_of(*at_item, up_item, up_unit);
    else up_item = cage_of(*at_unit);
    if (!up_item && !up_unit) return;
    if (up_item == &item) {
      if (at_item) {
        if (auto *actual = dynamic_cast<item_actualst *>(at_item)) actual->place_like(item);
      } else {
        at_unit->release_from_container();
        at_unit->place_at(item.pos.x, item.pos.y, item.pos.z);
      }
      return;
    }
    at_item = up_item;
    at_unit = up_unit;
  }
}

void drop_riders(itemst &item)
{
  for (size_t i = item.general_refs.size(); i-- > 0;) {
    general_refst *ref = item.general_refs[i];
    if (ref->get_type() != GENERAL_REF_UNIT_RIDER) continue;
    if (unitst *rider = ref->get_unit()) {
      rider->flags3 &= ~RIDING_FLAGS3;
      rider->vehicle_item_id = -1;
      // Whoever cannot keep its feet where it was riding falls.
      if (!can_stand_at(world, rider->pos.x, rider->pos.y, rider->pos.z, false, 0)) rider->knock_down();
    }
    delete ref;
    item.general_refs.erase(item.general_refs.begin() + (std::ptrdiff_t)i);
  }
  item.flags2 &= ~ITEM_FLAG2_HAS_RIDERS;
}

// The item is an artifact or holds one: the container, and those above it,
// know it, and the unit carrying them takes possession, else the artifacts
// are recorded at the container's place.
void follow_artifacts(itemst &item, itemst &container)
{
  container.flags2 |= ITEM_FLAG2_HOLDS_ARTIFACT;
  int16_t x = -30000, y = -30000, z = -30000;
  unitst *carrier = nullptr;
  if (!(container.flags & ITEM_FLAG_IN_CONTAINER)) {
    x = container.pos.x;
    y = container.pos.y;
    z = container.pos.z;
  } else {
    bool found = false;
    for (general_refst *ref : container.general_refs) {
      const int32_t kind = ref->get_type();
      if (kind == GENERAL_REF_CONTAINED_IN_ITEM) {
        if (itemst *outer = ref->get_item()) {
          outer->get_location_for_artifacts(x, y, z, carrier);
          found = true;
          break;
        }
      } else if (kind == GENERAL_REF_UNIT_HOLDER) {
        if ((carrier = ref->get_unit())) {
          carrier->flags4 |= UNIT_FLAGS4_CARRIES_ARTIFACT;
          found = true;
          break;
        }
      }
    }
    if (!found) {
      const verminst *population = container.get_population();
      if (!population) return;
      x = population->x;
      y = population->y;
      z = population->z;
    }
  }
  if (carrier) {
    if (item.flags & ITEM_FLAG_ARTIFACT) carrier->note_artifact_taken(&item);
    if (item.flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) carrier->note_artifacts_in_container_taken(&item);
    return;
  }
  if (x == -30000) return;
  if (item.flags & ITEM_FLAG_ARTIFACT)
    if (artifact_recordst *record = artifact_record_of(item)) place_artifact_at(*record, x, y, z);
  if (item.flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) item.move_artifacts_with(x, y, z);
}

}  // namespace

void move_item_into_container(itemst &item, itemst &container)
{
  if (&item == &container) return;
  if ((container.flags & ITEM_FLAG_IN_CONTAINER) && !(container.flags & ITEM_FLAG_REMOVED))
    undo_nesting(item, container);
  if (container.get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM) == &item)
    if (auto *actual = dynamic_cast<item_actualst *>(&container)) actual->place_like(item);
  item.remove_all_refs(2);
  if (item.flags2 & ITEM_FLAG2_HAS_RIDERS) drop_riders(item);
  item.pos = container.pos;
  container.add_general_ref(GENERAL_REF_CONTAINS_ITEM, item.id);
  container.flags |= ITEM_FLAG_HAS_CONTENTS;
  container.flags &= ~ITEM_FLAG_WEIGHT_VALID;
  item.add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, container.id);
  item.flags |= ITEM_FLAG_IN_CONTAINER;
  if ((item.flags & ITEM_FLAG_ARTIFACT) || (item.flags2 & ITEM_FLAG2_HOLDS_ARTIFACT)) follow_artifacts(item, container);
}
