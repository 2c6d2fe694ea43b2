// Construction completion: a placed building becomes part of the local map.
// It takes its material from its parts, claims its tiles and clears their
// surface, a finished construction becomes tiles and construction records,
// a cage takes over the creatures of its cage item, floor work under it is
// cancelled, machines join their network, walk groups follow, and the
// design's quality is rolled once, with a masterpiece announced and recorded.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "history/histfig.h"
#include "history/history_event_masterpieces.h"
#include "history/identity.h"
#include "history/name.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/material_reference.h"
#include "world/wall_shapes.h"
#include "world/walk_groups.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Bit of `design_flags` that roll_quality sets after its one roll, so completing the same building
// again keeps the quality it already has.
constexpr int32_t DESIGN_QUALITY_ROLLED = 0x2;
constexpr int16_t ANNOUNCEMENT_MASTERPIECE_CONSTRUCTION = 99;
constexpr int32_t CIRCUMSTANCE_MASTERPIECE = 9;

// Tile types that count as empty space above a new wall or ramp. Whatever else is there, such as a
// floor already built, is left alone by build_construction_tiles.
bool open_tiletype(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

// Covers every type construction_tiletype can return, so a tile built on twice is recognised and
// its older record is looked up.
bool constructed_tiletype(uint16_t t)
{
  return (t >= 473 && t <= 479) || (t >= 489 && t <= 514) || (t >= 590 && t <= 604) || (t >= 680 && t <= 694);
}

// Tile types that leave a ramp top above them in place.
bool keeps_ramp_top_above(uint16_t t)
{
  // 514 and 680 to 694 are the types that construction subtypes 6 and 22 to 36 turn into, the same
  // subtypes build_construction_tiles treats as ramps.
  return t == 3 || t == 75 || t == 117 || t == 157 || (t >= 229 && t <= 237) || t == 241 || (t >= 465 && t <= 472) ||
         t == 514 || (t >= 605 && t <= 694);
}

// Maps a construction subtype to the tile type it becomes. Subtypes 1 and 37 give the same tile
// and differ only in the record's reinforcement. An unknown subtype gives 0, on which the caller
// stops before it touches the map.
uint16_t construction_tiletype(int32_t subtype)
{
  switch (subtype) {
    case 0: return 490;
    case 1: case 37: return 491;
    case 2: return 489;
    case 3: return 513;
    case 4: return 512;
    case 5: return 511;
    case 6: return 514;
    default: break;
  }
  // Two runs of fifteen consecutive types: subtype 7 gives 590 and 21 gives 604, while 22 gives
  // 680 and 36 gives 694.
  if (subtype >= 7 && subtype <= 21) return uint16_t(590 + subtype - 7);
  if (subtype >= 22 && subtype <= 36) return uint16_t(680 + subtype - 22);
  return 0;
}

bool grass_or_soil_surface(uint16_t t)
{
  return t == 34 || t == 389 || t == 227 || t == 388 || (t >= 344 && t <= 347) || (t >= 383 && t <= 386) ||
         (t >= 390 && t <= 397);
}

// Points into the live block, so callers change the map through it. It is null where no block
// exists, and each caller has to test for that.
uint32_t *designation_at(int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  return block ? &block->designation[x & 15][y & 15] : nullptr;
}

// Replaces whatever record the tile had, so a tile keeps a single one. Anything still needed from
// the old record must be read before this call. Without an item, the type and material fields stay
// as construction_new left them.
void add_record(int16_t x, int16_t y, int16_t z, const itemst *item, uint8_t flags, int16_t previous,
                int16_t second_type, int32_t second_index)
{
  remove_construction(world, x, y, z);
  constructionst *record = construction_new();
  record->x = x;
  record->y = y;
  record->z = z;
  if (item) {
    record->item_type = item->get_type();
    record->item_subtype = item->get_subtype();
    record->mat_type = uint16_t(item->get_mat_type());
    record->mat_index = item->get_mat_index();
  }
  record->flags = flags;
  record->previous_tiletype = previous;
  record->reinforcement_mat_type = uint16_t(second_type);
  record->reinforcement_mat_index = second_index;
  add_construction(world, record);
}

// The measure by which the reinforcing bar is chosen. A material that can't be decoded counts as
// 0, so it never beats another bar.
int32_t impact_yield(const itemst &item)
{
  const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
  return m ? m->yield[STRAIN_TYPE_IMPACT] : 0;
}

bool metal_bar(const itemst *item)
{
  if (!item || item->get_type() != ITEM_TYPE_BAR) return false;
  const materialst *m = decode_material(world, item->get_mat_type(), item->get_mat_index());
  return m && m->flags.is_set(MATERIAL_FLAG_ITEMS_METAL);
}

// A finished construction becomes its tiles and its construction record.
void build_construction_tiles(building_constructionst &c)
{
  // The loop runs from the last part to the first and overwrites `made_of` each time, so the first
  // part in the list ends up naming the material. `noted` fills from the other end and holds at
  // most the last three parts.
  const itemst *made_of = nullptr;
  std::vector<const itemst *> noted;
  for (size_t i = c.contained_items.size(); i-- > 0;) {
    building_itemst *entry = c.contained_items[i];
    itemst *item = entry ? entry->item : nullptr;
    if (!item) continue;
    // Undoes the mode 2 that complete_construction has just given the part: it now belongs to the
    // construction rather than to a standing building.
    entry->use_mode = 0;
    item->remove_all_refs(2);
    item->flags |= ITEM_FLAG_IN_CONSTRUCTION;
    made_of = item;
    if (noted.size() < 3) noted.push_back(item);
  }
  const int32_t subtype = c.construction_type;
  int16_t second_type = -1;
  int32_t second_index = -1;
  uint8_t flags = 0;
  // With exactly three parts noted, the metal bar of the highest impact yield becomes the second
  // material, and the first noted part that isn't that bar becomes the main one. For parts A, B, C
  // with only B a metal bar, `noted` is C, B, A: B reinforces and C names the wall. On equal
  // yields the bar noted first wins. Without a metal bar the wall is recorded as an ordinary one.
  if (subtype == 37 && noted.size() == 3) {
    const itemst *bar = nullptr;
    for (const itemst *item : noted)
      if (metal_bar(item) && (!bar || impact_yield(*item) > impact_yield(*bar))) bar = item;
    if (bar) {
      second_type = bar->get_mat_type();
      second_index = bar->get_mat_index();
      flags |= CONSTRUCTION_REINFORCED;
      for (const itemst *item : noted)
        if (item != bar) {
          made_of = item;
          break;
        }
    }
  }
  const int16_t x = int16_t(c.centerx), y = int16_t(c.centery), z = int16_t(c.z);
  // Read before the new type is written, and after complete_construction has cleared the surface,
  // so the record remembers the tile in its cleared state.
  const uint16_t before = world.get_tiletype(x, y, z);
  int16_t previous = int16_t(before);
  // Building over an older construction carries on the tile type that lay beneath that one.
  // Otherwise the record would name a constructed tile as the original ground. This must come
  // before add_record, which removes the old record.
  if (constructed_tiletype(before))
    if (const constructionst *old = get_construction(world, x, y, z)) previous = old->previous_tiletype;
  const uint16_t built = construction_tiletype(subtype);
  if (built == 0) return;
  map_set_tiletype(world, x, y, z, built);
  const bool wall = subtype == 1 || subtype == 37;
  const bool ramp = subtype == 6 || (subtype >= 22 && subtype <= 36);
  // A wall puts a floor on the level above, with a record of its own marked as the top of what is
  // below. A ramp puts type 1, the ramp top, there and needs no record.
  if ((wall || ramp) && ensure_map_block(world, x, y, int16_t(z + 1))) {
    const uint16_t above = world.get_tiletype(x, y, int16_t(z + 1));
    if (open_tiletype(above)) {
      if (wall) {
        add_record(x, y, int16_t(z + 1), made_of, CONSTRUCTION_TOP_OF_BELOW, int16_t(above), -1, -1);
        map_set_tiletype(world, x, y, int16_t(z + 1), TILETYPE_CONSTRUCTED_FLOOR_TOP);
      } else {
        map_set_tiletype(world, x, y, int16_t(z + 1), 1);
      }
    }
  }
  // A ramp top left over from an earlier ramp loses its support when something else is built in
  // the ramp's place, so it turns into type 32.
  if (!keeps_ramp_top_above(built) && world.tile_in_map(x, y, int16_t(z + 1)) &&
      world.get_tiletype(x, y, int16_t(z + 1)) == 1)
    map_set_tiletype(world, x, y, int16_t(z + 1), 32);
  // Reached by subtypes 7 to 36, whose types start at 590. The two-bit field at bits 24 and 25
  // becomes 1 if it was 0 or 2; a value of 1 or 3 already has bit 24 set and stays.
  if (built >= 515)
    if (uint32_t *d = designation_at(x, y, z); d && !(*d & (1u << 24))) *d = (*d & ~(3u << 24)) | (1u << 24);
  add_record(x, y, z, made_of, flags, previous, second_type, second_index);
}

// The creatures in the cage item become the cage building's.
void hand_over_caged(building_cagest &cage)
{
  // The cage item is the building's first part; an empty cage building has nothing to hand over.
  itemst *holder = cage.contained_items.empty() ? nullptr : cage.contained_items[0]->item;
  if (!holder) return;
  // A copy of the list, so that references added or removed during the loop can't upset the walk.
  const std::vector<general_refst *> refs = holder->general_refs;
  for (size_t i = refs.size(); i-- > 0;) {
    general_refst *ref = refs[i];
    if (!ref) continue;
    if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
      unitst *unit = ref->get_unit();
      if (!unit || (unit->flags1 & 0x2)) continue;
      // The unit is taken off every cage, this one included, and off every zone before it is
      // listed here, so it never stays assigned to two places.
      for (buildingst *b : world.building_handler.lists[BUILDING_LIST_CAGE])
        if (auto *other = dynamic_cast<building_cagest *>(b)) std::erase(other->assigned_units, unit->id);
      for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (auto *zone = dynamic_cast<building_civzonest *>(b)) zone->unassign_unit(unit);
      if (std::find(cage.assigned_units.begin(), cage.assigned_units.end(), unit->id) == cage.assigned_units.end())
        cage.assigned_units.push_back(unit->id);
    } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      itemst *item = ref->get_item();
      if (!item || (item->get_type() != ITEM_TYPE_VERMIN && item->get_type() != ITEM_TYPE_PET)) continue;
      // Here this cage is left out, unlike for units: its listing is paired with a reference on
      // the item, and both must stay if they already exist. Other cages lose the listing and the
      // reference together.
      for (buildingst *b : world.building_handler.lists[BUILDING_LIST_CAGE])
        if (auto *other = dynamic_cast<building_cagest *>(b); other && other != &cage) {
          if (std::erase(other->assigned_items, item->id) > 0)
            item->remove_general_ref(GENERAL_REF_BUILDING_CAGED, other->id);
        }
      for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (auto *zone = dynamic_cast<building_civzonest *>(b)) zone->unassign_item(item, false);
      // The reference is added only along with a new listing, so completing the cage again doesn't
      // give the item a second one.
      if (std::find(cage.assigned_items.begin(), cage.assigned_items.end(), item->id) == cage.assigned_items.end()) {
        cage.assigned_items.push_back(item->id);
        item->add_general_ref(GENERAL_REF_BUILDING_CAGED, cage.id);
      }
    }
  }
}

// The maker's masterpiece: the announcement, the pride of the maker's unit
// when it is about, and the event that ties the building to the figure.
void announce_masterpiece(building_actualst &b, history_figurest &maker)
{
  std::string name;
  figure_shown_name(maker).get_native_name(name);
  announcement_requestst request;
  request.type = ANNOUNCEMENT_MASTERPIECE_CONSTRUCTION;
  request.color = 3;
  request.bright = 1;
  request.pos.x = int16_t(b.centerx);
  request.pos.y = int16_t(b.centery);
  request.pos.z = int16_t(b.z);
  add_announcement(world.reports, name + " has constructed a masterpiece!", request);

  // The unit skips the thought itself when it is dead, a ghost or feels nothing.
  if (unitst *unit = find_unit_by_id(world.units_all, maker.unit_id)) {
    thought_circumstancest pride;
    pride.kind = CIRCUMSTANCE_MASTERPIECE;
    pride.strength = 100;
    unit->add_emotion(pride);
  }

  // The caller has already checked that the building has a design.
  building_designst &d = *b.design;
  history_event_masterpiece_created_arch_constructst *event = make_masterpiece_building_event();
  event->hfid = maker.global_id;
  event->entity_id = plotinfo.group_id;
  event->site_id = plotinfo.site_id;
  event->skill_at_time = d.design_value_a;
  event->building_type = b.get_type();
  event->building_subtype = b.get_subtype();
  event->building_custom = b.get_custom_type();
  event->building_id = b.id;
  // The design and the maker both keep the event's id, so the event can be found from either side.
  d.id4 = event->id;
  maker.note_masterpiece(event->id);
}

// Each of five chances passed adds one to the quality, so it runs from 0 to 5. With skill 10 the
// rolls below 5 and 10 are certain, those below 15 and 20 pass in 10 of 15 and 10 of 20 cases, and
// the last in 10 of 25, then one in three. Even at skill 25 or more, a 5 comes only one time in
// three.
void roll_quality(building_actualst &b, bool in_play)
{
  building_designst &d = *b.design;
  if (!(d.design_flags & DESIGN_QUALITY_ROLLED)) {
    const int32_t skill = d.design_value_a;
    int16_t count = 0;
    for (int32_t n : {5, 10, 15, 20})
      if (random_below_int(n) < skill) ++count;
    if (random_below_int(25) < skill && random_below(3) == 0) ++count;
    d.quality = count;
    // A masterpiece needs all five chances, play in progress and a designer who is a known figure;
    // otherwise the quality is stored silently.
    if (in_play && count == 5 && d.id1 != -1)
      if (history_figurest *maker = world.history.find_figure(d.id1)) announce_masterpiece(b, *maker);
    d.design_flags |= DESIGN_QUALITY_ROLLED;
  }
  // Outside the check, so integrity is derived again on every completion, also when the quality
  // was rolled earlier.
  b.derive_design_integrity();
}

}  // namespace

// May run on a building that is already complete: only the farm plot's reset and the quality roll
// are guarded against repeats. With `built_in_play` false, the steps that affect caged creatures,
// floor jobs and announcements are left out.
void buildingst::complete_construction(bool built_in_play)
{
  // Null for buildings that hold no parts, such as zones; the steps on parts, surfaces and design
  // are then skipped.
  auto *actual = is_actual() ? static_cast<building_actualst *>(this) : nullptr;
  if (!(flags & BUILDING_FLAG_COMPLETE)) {
    flags |= BUILDING_FLAG_COMPLETE;
    if (auto *farm = dynamic_cast<building_farmplotst *>(this)) std::fill(std::begin(farm->plant_id), std::end(farm->plant_id), -1);
  }
  if (actual) {
    bool first = true;
    // Walks backwards, so the building's material comes from the last part that has an item.
    for (size_t i = actual->contained_items.size(); i-- > 0;) {
      building_itemst *entry = actual->contained_items[i];
      if (!entry || !entry->item) continue;
      if (first) {
        mat_type = entry->item->get_mat_type();
        mat_index = entry->item->get_mat_index();
        first = false;
      }
      entry->item->flags |= ITEM_FLAG_IN_BUILDING;
      entry->use_mode = 2;
    }
  }
  const int16_t cx = int16_t(centerx), cy = int16_t(centery), cz = int16_t(z);
  fix_wall_shapes_in_box(world, int16_t(cx - 1), int16_t(cx + 1), int16_t(cy - 1), int16_t(cy + 1), cz, cz);
  fix_wall_shapes_in_box(world, int16_t(cx - 2), int16_t(cx + 2), int16_t(cy - 2), int16_t(cy + 2), cz, cz);
  const int16_t type = get_type();
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      const int16_t sx = int16_t(x), sy = int16_t(y);
      // A building with an area mask claims only the tiles the mask covers; while it has no mask
      // data, its whole rectangle counts.
      if (!world.tile_in_map(sx, sy, cz) || (uses_area_mask() && room.extents && !covers_tile(x, y))) continue;
      if (occupies_tiles()) {
        set_occupancy_at(x, y);
        update_block_column_at(world, sx, sy);
        if (uint32_t *d = designation_at(sx, sy, cz)) *d &= ~(7u << 4);
      }
      // Buildings that don't occupy their tiles, such as zones, leave the ground and any liquid as
      // they are.
      if (!actual || !occupies_tiles()) continue;
      if (type == BUILDING_TYPE_ROAD_DIRT || type == BUILDING_TYPE_ROAD_PAVED || type == BUILDING_TYPE_CONSTRUCTION)
        clear_tile_surface(world, sx, sy, cz, true, 3);
      else if (type == BUILDING_TYPE_FARMPLOT)
        clear_tile_surface(world, sx, sy, cz, true, 1);
      else if (type == BUILDING_TYPE_WELL || type == BUILDING_TYPE_FLOODGATE)
        clear_tile_surface(world, sx, sy, cz, true, 2);
      // is_solid_tile takes offsets from the north-west corner: with x1 at 10, the tile at x 12 is
      // asked for as 2.
      if (is_solid_tile(x - x1, y - y1) && grass_or_soil_surface(world.get_tiletype(sx, sy, cz)))
        clear_tile_surface(world, sx, sy, cz, false, 3);
      if (map_blockst *block = world.get_map_block(sx, sy, cz)) {
        block->set_liquid(int16_t(sx & 15), int16_t(sy & 15), 0, 0);
        if (type != BUILDING_TYPE_FARMPLOT) block->clean_tile_spatter(int16_t(sx & 15), int16_t(sy & 15));
        block->occupancy[sx & 15][sy & 15] &= ~OCC_SURFACE_MARKS;
      }
      remove_vermin_colony_at(world, sx, sy, cz);
    }
  if (auto *cage = dynamic_cast<building_cagest *>(this); cage && built_in_play) hand_over_caged(*cage);
  bool tiles_written = false;
  if (auto *c = dynamic_cast<building_constructionst *>(this)) {
    // Comes after the tile loop, which works on the old ground; the walk groups and outside flags
    // below then see the new tiles.
    build_construction_tiles(*c);
    tiles_written = true;
  }
  if (built_in_play) {
    for (int32_t x = x1; x <= x2; ++x)
      for (int32_t y = y1; y <= y2; ++y) {
        const int16_t sx = int16_t(x), sy = int16_t(y);
        if (!covers_tile(x, y) || !world.tile_in_map(sx, sy, cz)) continue;
        if (gamemode == GAMEMODE_KEEPSTEAD) {
          // Clears the designation as well as the jobs below; with only the jobs gone, the tile
          // would still be marked for the work.
          if (uint32_t *d = designation_at(sx, sy, cz)) *d &= ~(3u << 7);
          if (map_blockst *block = world.get_map_block(sx, sy, cz)) block->occupancy[sx & 15][sy & 15] &= ~OCC_TRACKS;
        }
        delete_jobs_at(sx, sy, cz, {JOB_SMOOTH_FLOOR, JOB_DETAIL_FLOOR, JOB_CARVE_TRACK});
      }
    // A pass of its own, once every tile of the building has its final state.
    if (actual)
      for (int32_t x = x1; x <= x2; ++x)
        for (int32_t y = y1; y <= y2; ++y) update_column_outside_flags(world, int16_t(x), int16_t(y), false);
  }
  if (actual && actual->design) roll_quality(*actual, built_in_play);
  if (get_machine_info()) link_building(this);
  if (auto *bridge = dynamic_cast<building_bridgest *>(this)) bridge->update_anchored_flag();
  // The overview map shows the new building from the next frame.
  game.view_refresh_request = 1;
  // One tile wider on each side and one level up and down, since neighbours connect through these
  // tiles and a wall or ramp also changes the level above. It comes last because it depends on the
  // finished tiles and occupancy.
  if (tiles_written || (built_in_play && affects_walk_groups()))
    update_walk_groups_in_box(world, int16_t(x1 - 1), int16_t(x2 + 1), int16_t(y1 - 1), int16_t(y2 + 1),
                              int16_t(z - 1), int16_t(z + 1));
}
