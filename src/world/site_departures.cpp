/*
 * Decides where the adventurer may retire and builds the display of a dead unit's remains, both
 * starting from the entity that owns the site. The retirement check is a chain of refusals that
 * changes nothing. The display first settles the owner, the remains, a free tile and the weapon's
 * kind and material, so that a failure there creates nothing. Only then does it make the weapon,
 * the building around it and, for a unit with a historical figure, the history event.
 */
#include "world/site_departures.h"

#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_body_events.h"
#include "history/identity.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {

// Site bounds and the region origin count in units of 48 local tiles; this factor converts them to
// tiles and back.
constexpr int32_t TILES_PER_MID_TILE = 48;

// Only the owner's own list is read, so a war recorded solely on the other side is not seen.
// States 1 and 5 both count as war.
bool at_war_with(const historical_entityst &owner, int32_t entity_id)
{
  for (const entity_diplomacy_statest *state : owner.diplomacy_states)
    if (state && state->other_entity_id == entity_id && (state->state == 1 || state->state == 5)) return true;
  return false;
}

// Whether one of the figure's ties sets it against the owner: it belongs to,
// fights for or serves a people the owner is at war with, or the owner counts
// it an enemy or a criminal.
bool opposed_to_owner(const history_figurest &figure, const historical_entityst &owner)
{
  for (const histfig_entity_linkst *link : figure.entity_links) {
    if (!link) continue;
    // Membership, mercenary and slave ties count through a war with the linked entity, while enemy
    // and criminal ties count only when they name the owner itself. The first tie that matches
    // decides.
    switch (link->get_type()) {
    case HISTFIG_ENTITY_LINK_MEMBER:
    case HISTFIG_ENTITY_LINK_MERCENARY:
    case HISTFIG_ENTITY_LINK_SLAVE:
      if (at_war_with(owner, link->entity_id)) return true;
      break;
    case HISTFIG_ENTITY_LINK_ENEMY:
    case HISTFIG_ENTITY_LINK_CRIMINAL:
      if (link->entity_id == owner.id) return true;
      break;
    default:
      break;
    }
  }
  return false;
}

// Both corners belong to the rectangle, and height is not tested.
struct site_rectanglest {
  int32_t x1, y1, x2, y2;
  bool holds(int16_t x, int16_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The far corner takes in the whole of its last 48-tile square: offsets 2 to 3 from the region
// origin give tiles 96 to 191. A site reaching past the origin gives negative tiles.
site_rectanglest local_rectangle(const worldst &world, const world_sitest &site)
{
  return {(site.global_x1 - world.region_x) * TILES_PER_MID_TILE,
          (site.global_y1 - world.region_y) * TILES_PER_MID_TILE,
          (site.global_x2 - world.region_x) * TILES_PER_MID_TILE + TILES_PER_MID_TILE - 1,
          (site.global_y2 - world.region_y) * TILES_PER_MID_TILE + TILES_PER_MID_TILE - 1};
}

// Any one of these flags keeps an item out of the display.
constexpr uint32_t UNDISPLAYABLE = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                   ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_BURNING;

std::vector<itemst *> remains_in(const unitst &unit, const site_rectanglest &area)
{
  std::vector<itemst *> found;
  for (int32_t id : unit.corpse_item_ids) {
    // Ids that no longer lead to an item are passed over.
    itemst *item = find_item_by_id(world.items.all_items, id);
    if (!item || (item->flags & UNDISPLAYABLE) || item->has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER)) continue;
    // An x still at -30000 after the call means the item has no place on the map, so it is left
    // out.
    int16_t x = -30000, y = -30000, z = -30000;
    item->get_map_position(x, y, z);
    if (x != -30000 && area.holds(x, y)) found.push_back(item);
  }
  return found;
}

bool find_display_tile(worldst &world, const site_rectanglest &area, int16_t &out_x, int16_t &out_y, int16_t &out_z)
{
  const int32_t width = area.x2 - area.x1 + 1, height = area.y2 - area.y1 + 1;
  // An empty rectangle must stop here, since the draws below need a positive range.
  if (width <= 0 || height <= 0) return false;
  // Tiles are tried at random, not in order, so a crowded site may fail although a free tile
  // exists. The outputs are written only on success.
  for (int32_t attempt = 0; attempt < 10000; ++attempt) {
    const int16_t x = int16_t(area.x1 + random_below_int(width));
    const int16_t y = int16_t(area.y1 + random_below_int(height));
    const int16_t z = find_dry_top_level(world, x, y);
    if (z == -30000) continue;
    if (can_place_building_tile(x, y, z, false, 0, false, false) == 0) {
      out_x = x;
      out_y = y;
      out_z = z;
      return true;
    }
  }
  return false;
}

// Frees the item from whoever or whatever holds it, so that the building
// alone holds it.
void take_off_map(itemst &item)
{
  if (item.flags & ITEM_FLAG_IN_CONTAINER) {
    if (unitst *holder = item.get_ref_unit(GENERAL_REF_UNIT_HOLDER)) {
      // Walking backwards keeps a removal from shifting the entries still to be visited.
      for (size_t i = holder->inventory.size(); i-- > 0;)
        if (holder->inventory[i] && holder->inventory[i]->item == &item) holder->remove_inventory_item(int32_t(i));
    } else {
      item.remove_from_container();
    }
  }
}

}  // namespace

// Every refusal returns null, and the checks run from the adventurer's own state through the site
// and its owner to the law.
world_sitest *get_adventurer_retire_site(worldst &world)
{
  unitst *adventurer = world.adventurer;
  if (world.units_active.empty() || !adventurer || (adventurer->flags1 & UNIT_FLAGS1_INACTIVE)) return nullptr;
  const nemesis_recordst *record = adventurer->get_nemesis_record();
  if (!record || !record->flags.is_set(0)) return nullptr;
  world_sitest *site = adventurer->get_current_site();
  const history_figurest *figure = adventurer->get_historical_figure();
  if (!site || !figure) return nullptr;
  const historical_entityst *owner = get_site_owner(*site);
  // An owner with flag bit 4 set offers no retirement, whatever its view of the adventurer.
  if (!owner || (owner->flags & (1u << 4))) return nullptr;
  const int16_t category = adventurer->get_list_category();
  if (category != 2 && category != 7 && category != 10) return nullptr;
  // The law is asked about either the figure or the identity, with -1 for the other. Under an
  // assumed identity numbered 12 it gets -1 and 12, and the figure's own ties are not examined at
  // all.
  int32_t figure_id = figure->global_id, identity_id = -1;
  if (const identityst *identity = adventurer->get_current_identity()) {
    // A name made up on the spot carries no record for the law to hold.
    if (identity->id == -1) return site;
    figure_id = -1;
    identity_id = identity->id;
  } else if (opposed_to_owner(*figure, *owner)) {
    return nullptr;
  }
  return owner->figure_is_wanted(figure_id, identity_id) ? nullptr : site;
}

void display_body_at_site(worldst &world, unitst *unit, world_sitest *site)
{
  if (!unit || !site) return;
  historical_entityst *owner = get_site_owner(*site);
  if (!owner) return;
  const site_rectanglest area = local_rectangle(world, *site);
  // The remains are collected before anything is placed, so a unit with none inside the site ends
  // the work here.
  const std::vector<itemst *> remains = remains_in(*unit, area);
  if (remains.empty()) return;
  int16_t x = 0, y = 0, z = 0;
  if (!find_display_tile(world, area, x, y, z)) return;
  std::vector<int16_t> kinds;
  entity_material_listst materials;
  owner->get_weapon_choices(kinds, materials);
  const auto &weapons = world.raws.itemdefs.weapons;
  // Kinds the definitions no longer hold cannot be made.
  std::erase_if(kinds, [&](int16_t kind) { return kind < 0 || size_t(kind) >= weapons.size(); });
  if (kinds.empty() || materials.mat_type.empty()) return;
  const int16_t kind = kinds[size_t(random_below_int(int32_t(kinds.size())))];
  // One index serves both material lists, because type and index form a pair. The weapon kind is
  // drawn separately, so any kind may meet any material.
  const size_t pick = size_t(random_below_int(int32_t(materials.mat_type.size())));
  itemst *weapon = item_handlerst_create_item(ITEM_TYPE_WEAPON, kind, materials.mat_type[pick],
                                              materials.mat_index[pick], owner->id, false);
  if (!weapon) return;
  weapon->add_default_improvements(owner);
  weapon->flags |= ITEM_FLAG_SITE_FURNISHING;
  weapon->add_to_world_lists(true);
  buildingst *display = building_handlerst_create_building(BUILDING_TYPE_WEAPON);
  if (!display) return;
  display->mat_type = weapon->get_mat_type();
  display->mat_index = weapon->get_mat_index();
  // The building covers a single tile, so both corners and the centre coincide.
  display->x1 = display->x2 = display->centerx = x;
  display->y1 = display->y2 = display->centery = y;
  display->z = z;
  attach_building_to_zones(*display);
  display->add_contained_item(weapon);
  // The stage jumps straight to the count the building reports, and construction is completed at
  // once instead of being left to work through.
  display->set_stage(display->get_stage_count());
  display->complete_construction(false);
  display->add_to_kind_lists(true);
  for (itemst *item : remains) {
    take_off_map(*item);
    display->add_contained_item(item);
  }
  // Without a historical figure there is nobody for the event to name; the display stays all the
  // same.
  if (unit->hist_figure_id == -1) return;
  history_event_body_abusedst *event = history_event_body_abusedst::create(world.history);
  event->abuser_entity_id = owner->id;
  event->site_id = site->id;
  // Tiles become 48-tile squares, then world squares of 16 of those: with region_x 160 and x 100,
  // (160 + 2) / 16 gives 10.
  event->coords_x = int16_t((world.region_x + x / TILES_PER_MID_TILE) / 16);
  event->coords_y = int16_t((world.region_y + y / TILES_PER_MID_TILE) / 16);
  event->abuse_type = BODY_ABUSE_IMPALED;
  event->abuse_detail[0] = ITEM_TYPE_WEAPON;
  event->abuse_detail[1] = kind;
  // The material is read from the finished weapon, as it was for the building.
  event->abuse_detail[2] = weapon->get_mat_type();
  event->abuse_detail[3] = weapon->get_mat_index();
  add_unique_to_binary_vector(unit->hist_figure_id, event->bodies);
}
