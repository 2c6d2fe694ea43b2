// The items in or of a physical building: how one enters the list and how the
// list lets go of it; what storage furniture takes and how much room it has;
// the checks a stockpile makes on what a container holds.

#include <vector>

#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/tool_instrument_vocab.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_job_types.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/stockpile_settings.h"
#include "world/world.h"

building_itemst *building_actualst::add_contained_item(itemst *item)
{
  if (!item) return nullptr;
  item->add_general_ref(GENERAL_REF_BUILDING_HOLDER, id);
  auto *entry = new building_itemst{item, 0};
  contained_items.push_back(entry);
  if (item->flags & ITEM_FLAG_ON_GROUND) item->leave_ground(false, true);
  item->pos.x = (int16_t)centerx;
  item->pos.y = (int16_t)centery;
  item->pos.z = (int16_t)z;
  // Artifacts taken in, and those inside what is taken in, are now kept here.
  if (item->flags & ITEM_FLAG_ARTIFACT)
    if (artifact_recordst *record = artifact_record_of(*item)) place_artifact_at(*record, item->pos.x, item->pos.y, item->pos.z);
  if (item->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) item->move_artifacts_with(item->pos.x, item->pos.y, item->pos.z);
  return entry;
}

void building_actualst::release_item_record(const itemst *item)
{
  bool structural = false;
  for (size_t i = contained_items.size(); i-- > 0;) {
    building_itemst *entry = contained_items[i];
    if (entry->item != item) continue;
    structural |= entry->use_mode == 2;
    delete entry;
    contained_items.erase(contained_items.begin() + (std::ptrdiff_t)i);
  }
  if (structural && removed_with_structure()) remove_from_world(false, false, false);
}

// ---- storage furniture ----

namespace {

// The first reference of the type on the job, or null.
const general_refst *first_job_ref(const jobst &job, int32_t type)
{
  for (const general_refst *ref : job.general_refs)
    if (ref->get_type() == type) return ref;
  return nullptr;
}

// The volume the open store jobs bound for the building are bringing.
int32_t pending_volume(const building_actualst &b, bool count_pending)
{
  if (!count_pending) return 0;
  int32_t volume = 0;
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    const jobst *job = link->item;
    if (!job || (job->job_type != JOB_TYPE_STORE_ITEM_IN_LOCATION && job->job_type != JOB_TYPE_STORE_SQUAD_EQUIPMENT))
      continue;
    const general_refst *dest = first_job_ref(*job, GENERAL_REF_BUILDING_DESTINATION);
    if (!dest || dest->get_id() != b.id) continue;
    for (const job_item_linkst *attached : job->items)
      if (attached->item) volume += get_item_stack_volume(*attached->item);
  }
  return volume;
}

bool storable_base(const building_actualst &b, const itemst &item)
{
  if (b.first_item_has_flag19() || !b.is_complete()) return false;
  // An owned room takes the things only of those who may use it.
  if (!b.is_owned()) return true;
  int32_t zone_kind = -1;
  return const_cast<building_actualst &>(b).get_unit_access(item.get_ref_unit(GENERAL_REF_UNIT_ITEMOWNER), zone_kind) != 0;
}

bool box_refuses(int16_t type)
{
  if (type == ITEM_TYPE_BAG) return false;
  switch (type) {
    case 4: case 5: case 6: case 7: case 8: case 9: case 15: case 16: case 17: case 20: case 21: case 22:
    case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 32: case 33: case 34: case 35:
    case 51: case 52: case 60: case 65: case 68: case 69: case 70: case 73: case 75: case 78: case 79:
    case 80: case 81: case 84: case 87: case 91:
      return true;
    default:
      return false;
  }
}

bool is_cabinet_clothing(int16_t type)
{
  return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM || type == ITEM_TYPE_GLOVES ||
         type == ITEM_TYPE_PANTS;
}

bool fits_weapon_rack(int16_t type)
{
  return type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_TRAPCOMP || type == ITEM_TYPE_SIEGEAMMO;
}

int32_t rack_units(const itemst &item) { return item.get_type() == ITEM_TYPE_SIEGEAMMO ? 5 : 1; }

int32_t container_free_volume(const building_actualst &b, bool count_pending)
{
  if (b.first_item_has_flag19() || !b.is_complete()) return 0;
  int32_t free = 0;
  for (const building_itemst *entry : b.contained_items)
    if (entry->use_mode == 2 && entry->item) {
      free = entry->item->get_capacity();
      break;
    }
  free -= pending_volume(b, count_pending);
  for (const building_itemst *entry : b.contained_items)
    if (entry->use_mode != 2 && entry->item) free -= get_item_stack_volume(*entry->item);
  return free < 0 ? 0 : free;
}

bool fits_volume(const building_actualst &b, const itemst &item, bool count_pending)
{
  return get_item_stack_volume(item) <= b.get_free_volume(count_pending);
}

}  // namespace

int32_t item_armor_slot(const itemst &item)
{
  switch (item.get_type()) {
    case ITEM_TYPE_ARMOR: return 0;
    case ITEM_TYPE_HELM: return 1;
    case ITEM_TYPE_SHOES: return 2;
    case ITEM_TYPE_GLOVES: return 3;
    case ITEM_TYPE_PANTS: return 4;
    case ITEM_TYPE_SHIELD: return 5;
    default: return -1;
  }
}

bool building_actualst::first_item_has_flag19() const
{
  return !contained_items.empty() && contained_items.front()->item &&
         (contained_items.front()->item->flags & ITEM_FLAG_FORBID);
}

void building_actualst::release_contained_item(int32_t index)
{
  if (index < 0 || index >= (int32_t)contained_items.size()) return;
  if (itemst *item = contained_items[(size_t)index]->item) item->remove_all_refs(2);
}

int32_t weapon_rack_free_units(const building_actualst &rack, int32_t needed, bool count_pending)
{
  if (rack.first_item_has_flag19() || !rack.is_complete()) return 0;
  int32_t free = 5;
  if (count_pending)
    for (const jobst *job : rack.jobs)
      if (job->job_type == JOB_TYPE_STORE_WEAPON)
        for (const job_item_linkst *attached : job->items)
          if (attached->item) free -= rack_units(*attached->item);
  for (const building_itemst *entry : rack.contained_items)
    if (entry->use_mode != 2 && entry->item) free -= rack_units(*entry->item);
  free = (int8_t)free;
  if (free < 0) free = 0;
  return needed == 0 ? free : (free >= needed ? 1 : 0);
}

bool armor_stand_slot_free(const building_actualst &stand, int32_t slot, bool count_pending)
{
  if ((uint16_t)slot > 5 || stand.first_item_has_flag19() || !stand.is_complete()) return false;
  if (count_pending)
    for (const jobst *job : stand.jobs)
      if (job->job_type == JOB_TYPE_STORE_ARMOR)
        for (const job_item_linkst *attached : job->items)
          if (attached->item && item_armor_slot(*attached->item) == slot) return false;
  for (const building_itemst *entry : stand.contained_items)
    if (entry->use_mode != 2 && entry->item && item_armor_slot(*entry->item) == slot) return false;
  return true;
}

int32_t building_boxst::get_free_volume(bool count_pending) const { return container_free_volume(*this, count_pending); }
int32_t building_cabinetst::get_free_volume(bool count_pending) const
{
  return container_free_volume(*this, count_pending);
}
int32_t building_bookcasest::get_free_volume(bool count_pending) const
{
  return container_free_volume(*this, count_pending);
}

bool building_boxst::can_store_item(const itemst &item, bool count_pending) const
{
  return storable_base(*this, item) && !box_refuses(item.get_type()) && fits_volume(*this, item, count_pending);
}

bool building_cabinetst::can_store_item(const itemst &item, bool count_pending) const
{
  return storable_base(*this, item) && is_cabinet_clothing(item.get_type()) && fits_volume(*this, item, count_pending);
}

bool building_bookcasest::can_store_item(const itemst &item, bool count_pending) const
{
  if (!storable_base(*this, item)) return false;
  const auto *tool = item.get_type() == ITEM_TYPE_TOOL ? dynamic_cast<const item_toolst *>(&item) : nullptr;
  const bool writing = item.get_type() == ITEM_TYPE_BOOK || (tool && tool->has_tool_use(TOOL_USE_CONTAIN_WRITING));
  return writing && fits_volume(*this, item, count_pending);
}

bool building_weaponrackst::can_store_item(const itemst &item, bool count_pending) const
{
  return storable_base(*this, item) && fits_weapon_rack(item.get_type()) &&
         weapon_rack_free_units(*this, rack_units(item), count_pending) != 0;
}

bool building_armorstandst::can_store_item(const itemst &item, bool count_pending) const
{
  return storable_base(*this, item) && item_armor_slot(item) >= 0 &&
         armor_stand_slot_free(*this, item_armor_slot(item), count_pending);
}

bool stockpile_refuses_contained_liquid(const stockpile_settingsst &settings, const itemst &container)
{
  if (!(container.flags & ITEM_FLAG_HAS_CONTENTS)) return false;
  for (size_t i = container.general_refs.size(); i-- > 0;) {
    general_refst *ref = container.general_refs[i];
    if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    const itemst *content = ref->get_item();
    if (!content || (content->get_type() != ITEM_TYPE_DRINK && content->get_type() != ITEM_TYPE_LIQUID_MISC)) continue;
    int32_t reason = 0;
    if (!settings.accepts_item(*content, reason, false)) return true;
  }
  return false;
}

bool stockpile_accepts_all_contents(const stockpile_settingsst &settings, const itemst &container)
{
  if (!(container.flags & ITEM_FLAG_HAS_CONTENTS)) return true;
  for (size_t i = container.general_refs.size(); i-- > 0;) {
    general_refst *ref = container.general_refs[i];
    if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    const itemst *content = ref->get_item();
    int32_t reason = 0;
    if (content && !settings.accepts_item(*content, reason, false)) return false;
  }
  return true;
}
