// Where an item lies and how it moves: laying it on the ground, taking it off
// the ground or out of its container, taking it out of play, filing it in the
// world's lists; and what it weighs and how it wears, which decide whether a
// current carries it and when it is worn out.

#include <algorithm>

#include "core/id_vector.h"
#include "defs/material.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/job_item.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

void insert_sorted(std::vector<itemst *> *list, itemst *item)
{
  if (list && id_vector_search(*list, item->id) < 0) id_vector_insert(item, *list);
}

// The block that holds the tile, or null outside the map.
map_blockst *block_of(int16_t x, int16_t y, int16_t z) { return world.get_map_block(x, y, z); }

void insert_id_sorted(std::vector<int32_t> &ids, int32_t id)
{
  auto at = std::lower_bound(ids.begin(), ids.end(), id);
  if (at == ids.end() || *at != id) ids.insert(at, id);
}

}  // namespace

bool itemst::move_to_ground(int16_t x, int16_t y, int16_t z)
{
  flags |= ITEM_FLAG_ON_GROUND;
  pos.x = x;
  pos.y = y;
  pos.z = z;
  map_blockst *b = block_of(x, y, z);
  if (b) b->occupancy[x & 15][y & 15] |= OCC_ITEMS;
  insert_sorted(world.items.list(WORLD_ITEM_LIST_NEW_GROUND), this);
  if (b) {
    insert_id_sorted(b->items, id);
    b->mark_temperatures_pending();
  }
  return false;
}

void itemst::leave_ground(bool leave_record, bool drop_climbers)
{
  flags &= ~ITEM_FLAG_ON_GROUND;
  map_blockst *b = block_of(pos.x, pos.y, pos.z);
  if (b) {
    auto at = std::lower_bound(b->items.begin(), b->items.end(), id);
    if (at != b->items.end() && *at == id) b->items.erase(at);
    bool others = false;
    for (size_t i = b->items.size(); i-- > 0 && !others;) {
      const int32_t at_index = id_vector_search(world.items.all_items, b->items[i]);
      if (at_index < 0) continue;
      const itemst *other = world.items.all_items[(size_t)at_index];
      others = (other->flags & ITEM_FLAG_ON_GROUND) && other->pos.x == pos.x && other->pos.y == pos.y &&
               other->pos.z == pos.z;
    }
    if (!others) b->occupancy[pos.x & 15][pos.y & 15] &= ~OCC_ITEMS;
  }
  // Climbers join with the units that climb.
  (void)drop_climbers;
  if (leave_record) {
    remove_item_from_tile_record(this);
    flags &= ~ITEM_FLAG_IN_TILE_RECORD;
  }
}

void itemst::remove_from_container()
{
  for (size_t i = general_refs.size(); i-- > 0;) {
    general_refst *ref = general_refs[i];
    if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
    itemst *container = ref->get_item();
    delete ref;
    general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
    flags &= ~ITEM_FLAG_IN_CONTAINER;
    if (container) {
      container->remove_general_ref(GENERAL_REF_CONTAINS_ITEM, id);
      bool still_holds = false;
      for (general_refst *left : container->general_refs)
        still_holds |= left->get_type() == GENERAL_REF_CONTAINS_ITEM;
      if (!still_holds) container->flags &= ~ITEM_FLAG_HAS_CONTENTS;
    }
    break;
  }
  flags &= ~ITEM_FLAG_IN_TILE_RECORD;
}

void item_actualst::remove_from_play(bool contents_too, int16_t x, int16_t y, int16_t z, bool announce)
{
  // Contents first, so that a container chain that loops back is cut before
  // it is walked again.
  for (size_t i = general_refs.size(); i-- > 0;) {
    if (i >= general_refs.size()) continue;
    general_refst *ref = general_refs[i];
    const int32_t type = ref->get_type();
    if (type == GENERAL_REF_CONTAINED_IN_ITEM) {
      remove_from_container();
    } else if (type == GENERAL_REF_CONTAINS_ITEM) {
      itemst *content = ref->get_item();
      delete ref;
      general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
      if (!content) continue;
      content->remove_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, id);
      content->flags &= ~ITEM_FLAG_IN_CONTAINER;
      // Contents have nowhere to lie when the container leaves the map.
      if (contents_too || x == -30000) content->remove_from_play(true, x, y, z, announce);
      else content->move_to_ground(x, y, z);
    }
  }
  flags &= ~ITEM_FLAG_HAS_CONTENTS;
  if (flags & ITEM_FLAG_ON_GROUND) leave_ground(false, true);
  remove_item_from_tile_record(this);
  flags &= ~ITEM_FLAG_IN_TILE_RECORD;
  // The notice of a lost masterwork and the survival of artifacts come with
  // the made kinds and the artifact records.
  remove_all_refs(1);
  remove_from_world_lists();
  flags |= ITEM_FLAG_REMOVED | ITEM_FLAG_PENDING_DELETION;
}

void item_actualst::place_like(itemst &other)
{
  remove_all_refs(2);
  pos = other.pos;
  flags |= other.flags & (ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_IN_BUILDING);
  flags2 |= other.flags2 & ITEM_FLAG2_KEPT_IN_PLACE;
  if (other.flags & ITEM_FLAG_ON_GROUND) {
    flags |= ITEM_FLAG_ON_GROUND;
    if (map_blockst *b = block_of(pos.x, pos.y, pos.z)) insert_id_sorted(b->items, id);
  }
  if (other.flags & ITEM_FLAG_REMOVED) flags |= ITEM_FLAG_REMOVED;
  // Holder units and buildings take the item with their own inventories.
  if (itemst *container = other.get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM)) {
    container->add_general_ref(GENERAL_REF_CONTAINS_ITEM, id);
    container->flags |= ITEM_FLAG_HAS_CONTENTS;
    add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, container->id);
    flags |= ITEM_FLAG_IN_CONTAINER;
  }
}

void item_actualst::place_on_ground(bool recurse, int16_t x, int16_t y, int16_t z, bool announce)
{
  if (flags & ITEM_FLAG_PENDING_DELETION) return;
  if (x == -30000) {
    remove_from_play(recurse, x, y, z, announce);
    return;
  }
  remove_from_container();
  if (flags & ITEM_FLAG_ON_GROUND) leave_ground(true, true);
  // Unit inventories and building contents let go of the item with the
  // holders themselves.
  move_to_ground(x, y, z);
  if (!recurse) return;
  std::vector<itemst *> inside;
  for (general_refst *ref : general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *content = ref->get_item()) inside.push_back(content);
  for (itemst *content : inside) content->place_on_ground(true, x, y, z, announce);
}

void item_actualst::add_stack_size(int32_t n)
{
  stack_size = std::max(0, stack_size + n);
  flags &= ~ITEM_FLAG_WEIGHT_VALID;
}

void item_actualst::set_stack_size(int32_t n)
{
  stack_size = std::max(0, n);
  flags &= ~ITEM_FLAG_WEIGHT_VALID;
}

int32_t item_actualst::get_total_weight()
{
  if (!(flags & ITEM_FLAG_WEIGHT_VALID)) update_total_weight();
  return weight;
}

void item_actualst::calc_own_weight()
{
  weight = weight_fraction = 0;
  const materialst *m = decode_material(world, get_actual_mat_type(), get_actual_mat_index());
  const int64_t density = m ? m->solid_density : MATERIAL_VALUE_NONE;
  const int64_t volume = get_item_stack_volume(*this);
  if (volume <= 0 || density <= 0) return;
  const int64_t millionths = volume * 10 * density;
  weight = (int32_t)std::min<int64_t>(millionths / 1000000, INT32_MAX);
  weight_fraction = (int32_t)(millionths % 1000000);
}

void item_actualst::update_total_weight()
{
  calc_own_weight();
  // Contents add their own weight; the depth bound keeps a damaged chain that
  // loops back on itself from recursing without end.
  static thread_local int depth = 0;
  if (depth < 64) {
    ++depth;
    for (general_refst *ref : general_refs) {
      const int32_t kind = ref->get_type();
      if (kind == GENERAL_REF_CONTAINS_UNIT || kind == GENERAL_REF_UNIT_RIDER) {
        if (unitst *unit = ref->get_unit()) {
          if (!(unit->flags3 & UNIT_FLAGS3_WEIGHT_VALID)) unit->update_cached_weight();
          add_weight_amount(weight, weight_fraction, unit->weight, unit->weight_fraction);
        }
        continue;
      }
      if (kind != GENERAL_REF_CONTAINS_ITEM) continue;
      auto *content = dynamic_cast<item_actualst *>(ref->get_item());
      if (!content) continue;
      if (!(content->flags & ITEM_FLAG_WEIGHT_VALID)) content->update_total_weight();
      add_weight_amount(weight, weight_fraction, content->weight, content->weight_fraction);
    }
    --depth;
  }
  flags |= ITEM_FLAG_WEIGHT_VALID;
}

bool item_actualst::add_wear_ticks(int32_t ticks)
{
  if (flags & ITEM_FLAG_ARTIFACT) return false;
  wear_timer += ticks;
  return wear_timer >= ITEM_WEAR_LEVEL_TICKS;
}

bool item_actualst::apply_wear(bool announce, bool quiet)
{
  while (wear_timer >= ITEM_WEAR_LEVEL_TICKS) {
    if (wear >= 3) {
      // Quiet disposal lets a worn-out organic item rot away: a fresh one is
      // made rotten first, then goes.
      if (quiet && (rot_step() || rot_step())) {
        remove_all_refs(1);
        remove_from_world_lists();
        flags |= ITEM_FLAG_REMOVED | ITEM_FLAG_PENDING_DELETION;
        world.items.pending_deletion.insert(this);
        return true;
      }
      int16_t x, y, z;
      get_map_position(x, y, z);
      remove_from_play(x == -30000, x, y, z, announce);
      return true;
    }
    remove_from_world_lists();
    wear_timer -= ITEM_WEAR_LEVEL_TICKS;
    ++wear;
    add_to_world_lists(true);
  }
  return false;
}

bool item_actualst::add_wear_and_check(int32_t ticks, bool announce, bool quiet)
{
  if (!add_wear_ticks(ticks)) return false;
  return apply_wear(announce, quiet);
}
