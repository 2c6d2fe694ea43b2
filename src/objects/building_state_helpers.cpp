// The small building queries the simulation shares: who sets a trap off,
// which creatures a cage may hold, which workshop suits a strange mood, the
// kind tests, the covered-tile test, timed unit entries, restraints of a
// dungeon, furniture in use and the late-planting rule of farm plots.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/farm_seasons.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// The third flag word's bit of creatures that fill a 3 x 3 footprint.
constexpr uint32_t LARGE_FOOTPRINT_FLAG3 = 1u << 10;
// When set on the trap, members of the player's civilisation do not avoid it in keepstead mode.
constexpr uint32_t PLATE_CITIZENS_TRIGGER = 1u << 3;
constexpr uint16_t CAGE_FLAG_WATER_FILLED = 0x2;
constexpr int32_t DUNGEON_ZONE_KIND = 96;
constexpr int16_t PROFESSION_CHILD = 103, PROFESSION_BABY = 104;
// Growth that would end past this step of the season is too late.
constexpr int32_t LATE_PLANTING_STEP = 9580;

// Not unconscious, not stuck in webs, not fully paralysed.
bool is_able(const unitst &unit)
{
  // The limits themselves already disable: webbed 9 and paralysis 99 still count as able, 10 or
  // 100 do not.
  return unit.unconscious <= 0 && unit.webbed < 10 && unit.paralysis < 100;
}

// The trap test without the walk up the leaders: whether the unit avoids
// the trap by itself, and whether its leaders are to be asked.
bool avoids_by_itself(const building_trapst &trap, unitst &unit, bool &ask_leader)
{
  ask_leader = false;
  // For the player's own people in keepstead mode only the trap setting and their condition
  // matter; flags, known traps and leaders are not consulted.
  if (gamemode == GAMEMODE_KEEPSTEAD && unit.is_player_civ_member()) {
    if (trap.trap_setting_flags & PLATE_CITIZENS_TRIGGER) return false;
    return is_able(unit);
  }
  // In adventure mode an able resident avoids the trap outright when all three of these population
  // key fields are -1.
  if (gamemode == GAMEMODE_ADVENTURE && (unit.flags2 & UNIT_FLAGS2_RESIDENT) && unit.population_key.feature_index == -1 &&
      unit.population_key.underground_region == -1 && unit.population_key.layer_id == -1 && is_able(unit))
    return true;
  // From here on a disabled unit avoids nothing by itself, and its leader is not asked either.
  if (!is_able(unit)) return false;
  bool avoid = (unit.flags3 & LARGE_FOOTPRINT_FLAG3) || unit.caste_flags.is_set(CASTE_RAW_FLAG_TRAPAVOID);
  // Units of a civilisation listed in the trap's trap_ids avoid it.
  if (unit.civ_id != -1 && std::find(trap.trap_ids.begin(), trap.trap_ids.end(), unit.civ_id) != trap.trap_ids.end())
    avoid = true;
  // The binary search needs known_building_ids in ascending order, which learn_trap keeps.
  if (std::binary_search(unit.known_building_ids.begin(), unit.known_building_ids.end(), trap.id)) return true;
  // A leader matters only if the unit found no reason of its own, since his answer can turn a no
  // into a yes but not the reverse.
  ask_leader = !avoid && unit.group_leader_id != -1;
  return avoid;
}

// The learning step: a friendly, able unit remembers the trap.
void learn_trap(const building_trapst &trap, unitst &unit)
{
  std::vector<int32_t> &known = unit.known_building_ids;
  // Inserting at the lower bound keeps the list sorted and free of duplicates: trap 5 added to 3,
  // 9 gives 3, 5, 9, and adding it again changes nothing.
  const auto at = std::lower_bound(known.begin(), known.end(), trap.id);
  if (at == known.end() || *at != trap.id) known.insert(at, trap.id);
}

// Answers for the unit and walks up its leaders by calling itself. It is not a pure query:
// friendly, able units on the way are made to remember the trap.
bool avoids(const building_trapst &trap, unitst *unit, std::vector<int32_t> &asked)
{
  // A missing unit and a ghost both count as avoiding, so neither sets the trap off.
  if (unit == nullptr || (unit->flags3 & UNIT_FLAGS3_GHOST)) return true;
  // This has to come before the friendly test at the end, which would otherwise answer true for an
  // able citizen and teach him the trap despite the setting.
  if (gamemode == GAMEMODE_KEEPSTEAD && unit->is_player_civ_member() &&
      (trap.trap_setting_flags & PLATE_CITIZENS_TRIGGER))
    return false;
  // The unit is noted before its leader is asked. If A follows B and B follows A, B finds A in the
  // list and the walk stops.
  asked.push_back(unit->id);
  bool ask_leader = false;
  bool avoid = avoids_by_itself(trap, *unit, ask_leader);
  // Each leader is asked once, so that leaders following one another in a
  // circle end the walk.
  if (ask_leader && std::find(asked.begin(), asked.end(), unit->group_leader_id) == asked.end()) {
    unitst *leader = find_unit_by_id(world.units_all, unit->group_leader_id);
    if (leader != nullptr && avoids(trap, leader, asked)) avoid = true;
  }
  // Being friendly and able is enough to avoid the trap, whatever was found above. A disabled
  // friendly unit falls through to the earlier result and learns nothing.
  if (unit->is_friendly_to_player() && is_able(*unit)) {
    learn_trap(trap, *unit);
    return true;
  }
  return avoid;
}

const caste_rawst *find_caste(int16_t race, int16_t caste)
{
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  // An out-of-range race, an empty creature slot or an out-of-range caste gives null, which
  // callers have to handle.
  if (race < 0 || race >= int16_t(creatures.size()) || creatures[size_t(race)] == nullptr) return nullptr;
  const std::vector<caste_rawst *> &castes = creatures[size_t(race)]->caste;
  if (caste < 0 || caste >= int16_t(castes.size())) return nullptr;
  return castes[size_t(caste)];
}

bool is_child(const unitst &unit) { return unit.profession == PROFESSION_CHILD || unit.profession == PROFESSION_BABY; }

// Relationship slots: 0 pet owner, 1 spouse, 2 mother, 3 father.
bool is_parent_of(const unitst &parent, const unitst &child)
{
  return child.relationship_ids[2] == parent.id || child.relationship_ids[3] == parent.id;
}

}  // namespace

bool building_trapst::unit_avoids(unitst *unit) const
{
  // The list starts empty for each question, so it guards one walk up the leaders and carries
  // nothing over to the next.
  std::vector<int32_t> asked;
  return avoids(*this, unit, asked);
}

bool building_cagest::can_hold_unit(const unitst *unit) const
{
  // Slot 0 is the pet owner, so an owned animal is refused before anything else is looked at.
  if (unit == nullptr || unit->relationship_ids[0] != -1) return false;
  // Members of the player's civilisation qualify only if they cannot learn; other units must
  // already be caged.
  if (unit->is_player_civ_member()) {
    if (unit->can_learn()) return false;
  } else if (!(unit->flags1 & UNIT_FLAGS1_CAGED)) {
    return false;
  }
  // The cage's filling decides which breathing flag matters: a water-filled cage asks for water
  // breathers, a dry one for creatures not barred from air.
  if (cage_flags & CAGE_FLAG_WATER_FILLED) {
    if (unit->has_caste_flag(CASTE_RAW_FLAG_CAN_BREATHE_WATER)) return true;
  } else if (!unit->has_caste_flag(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR)) {
    return true;
  }
  // Reached when the breathing test failed. Large-footprint units, ghosts, the undead and
  // creatures that do not breathe are accepted all the same.
  if ((unit->flags3 & (LARGE_FOOTPRINT_FLAG3 | UNIT_FLAGS3_GHOST)) || unit->undead_info != nullptr) return true;
  return unit->has_caste_flag(CASTE_RAW_FLAG_NOBREATHE);
}

bool building_cagest::can_hold_creature(int16_t race, int16_t caste) const
{
  const caste_rawst *c = find_caste(race, caste);
  // An unknown caste is refused by a water-filled cage but accepted by a dry one. Unlike
  // can_hold_unit, there is no exception here for creatures that do not breathe.
  if (cage_flags & CAGE_FLAG_WATER_FILLED) return c != nullptr && c->caste_flags.is_set(CASTE_RAW_FLAG_CAN_BREATHE_WATER);
  return c == nullptr || !c->caste_flags.is_set(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR);
}

bool buildingst::suits_mood_job(int16_t job_type) const
{
  // Furnaces answer for job 64 alone, which is why that number is absent from the workshop cases
  // below.
  if (get_type() == BUILDING_TYPE_FURNACE) return job_type == 64 && (get_subtype() == 2 || get_subtype() == 5);
  if (get_type() != BUILDING_TYPE_WORKSHOP) return false;
  const int16_t w = get_subtype();
  // Jobs 55 and 56 share the same two workshop subtypes, as do 57 and 58. A job type not listed
  // suits no workshop.
  switch (job_type) {
    case 53: return w == 3;
    case 54: return w == 4;
    case 55:
    case 56: return w == 5 || w == 6;
    case 57:
    case 58: return w == 10 || w == 12;
    case 59: return w == 0;
    case 60: return w == 2;
    case 61: return w == 7;
    case 62: return w == 11;
    case 63: return w == 13;
    case 65: return w == 8;
    default: return false;
  }
}

bool buildingst::covers_tile_or_neighbour(int32_t x, int32_t y, int32_t tz, bool with_neighbours) const
{
  // Zones are not listed buildings: they never cover a tile here.
  if (get_type() == BUILDING_TYPE_CIVZONE || tz != z) return false;
  const auto covered = [this](int32_t tx, int32_t ty) {
    if (uses_area_mask() && room.extents != nullptr) {
      // The bounds must be checked before indexing, because neighbours outside the room are asked
      // about too. In a room 4 wide, the tile 2 across and 1 down has index 1 * 4 + 2 = 6.
      if (tx < room.x || ty < room.y || tx >= room.x + room.width || ty >= room.y + room.height) return false;
      return room.extents[(ty - room.y) * room.width + (tx - room.x)] != 0;
    }
    return tx >= x1 && tx <= x2 && ty >= y1 && ty <= y2;
  };
  if (covered(x, y)) return true;
  if (!with_neighbours) return false;
  // Only the four straight neighbours count, so a tile touching the building just at a corner is
  // not covered.
  return covered(x - 1, y) || covered(x, y + 1) || covered(x, y - 1) || covered(x + 1, y);
}

// Raises BUILDING_FLAG_ITEMS_IN_WAY at the first covered tile that still holds items and stops
// there, leaving later tiles unexamined. The flag is not lowered here when the site is free.
void buildingst::check_items_in_site(bool destroy)
{
  const int16_t tz = int16_t(z);
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      if (uses_area_mask() && room.extents != nullptr && !covers_tile(x, y)) continue;
      const int16_t tx = int16_t(x), ty = int16_t(y);
      if (world.get_map_block(tx, ty, tz) == nullptr || !(world.get_occupancy(tx, ty, tz) & OCC_ITEMS)) continue;
      // Even with destroy set, items are removed only where nothing can stand; on other tiles they
      // stay and count as in the way.
      if (destroy && !can_stand_at(world, tx, ty, tz, false, 0)) {
        std::vector<itemst *> &items = world.items.play_items;
        for (size_t i = items.size(); i-- > 0;) {
          // The size is checked again at each step, in case removing an item shortens the list
          // during the walk.
          itemst *item = i < items.size() ? items[i] : nullptr;
          if (item != nullptr && (item->flags & ITEM_FLAG_ON_GROUND) && item->pos.x == tx && item->pos.y == ty &&
              item->pos.z == tz)
            item->remove_from_play(true, -30000, -30000, -30000, false);
        }
      }
      // Occupancy is read afresh because the removal above may have emptied the tile.
      if (world.get_occupancy(tx, ty, tz) & OCC_ITEMS) {
        flags |= BUILDING_FLAG_ITEMS_IN_WAY;
        return;
      }
    }
}

building_id_pairst *buildingst::find_timed_unit_entry(int32_t unit_id)
{
  // Searching from the end finds the latest entry of a unit listed twice. The pointer leads into
  // id_pairs itself, so it must not be kept across a change to that list.
  for (size_t i = id_pairs.size(); i-- > 0;)
    if (id_pairs[i].first == unit_id) return &id_pairs[i];
  return nullptr;
}

void buildingst::remove_timed_unit_entry(int32_t unit_id)
{
  // Erases a single entry, the same one find_timed_unit_entry would return; an older duplicate
  // stays.
  for (size_t i = id_pairs.size(); i-- > 0;)
    if (id_pairs[i].first == unit_id) {
      id_pairs.erase(id_pairs.begin() + std::ptrdiff_t(i));
      return;
    }
}

bool buildingst::affects_walk_groups() const
{
  switch (get_type()) {
    case BUILDING_TYPE_FURNACE:
    case BUILDING_TYPE_DOOR:
    case BUILDING_TYPE_FLOODGATE:
    case BUILDING_TYPE_WORKSHOP:
    case BUILDING_TYPE_STATUE:
    case BUILDING_TYPE_WINDOW_GLASS:
    case BUILDING_TYPE_WINDOW_GEM:
    case BUILDING_TYPE_WELL:
    case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_ANIMALTRAP:
    case BUILDING_TYPE_SCREW_PUMP:
    case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR: return true;
    // Siege engines are the one kind here whose answer depends on the subtype.
    case BUILDING_TYPE_SIEGEENGINE: return get_subtype() == 2;
    default: return false;
  }
}

bool building_actualst::breaks_part_by_part() const
{
  switch (get_type()) {
    case BUILDING_TYPE_CHAIR:
    case BUILDING_TYPE_BED:
    case BUILDING_TYPE_TABLE:
    case BUILDING_TYPE_COFFIN:
    case BUILDING_TYPE_DOOR:
    case BUILDING_TYPE_FLOODGATE:
    case BUILDING_TYPE_BOX:
    case BUILDING_TYPE_WEAPONRACK:
    case BUILDING_TYPE_ARMORSTAND:
    case BUILDING_TYPE_CABINET:
    case BUILDING_TYPE_WINDOW_GLASS:
    case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_SIEGEENGINE:
    case BUILDING_TYPE_CHAIN:
    case BUILDING_TYPE_CAGE:
    case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR:
    case BUILDING_TYPE_TRACTION_BENCH: return true;
    default: return false;
  }
}

building_itemst *building_actualst::find_contained_item(const itemst *item) const
{
  // Matches by item address, not by likeness. The entries are dereferenced unchecked, so
  // contained_items must hold no null pointers.
  for (size_t i = contained_items.size(); i-- > 0;)
    if (contained_items[i]->item == item) return contained_items[i];
  return nullptr;
}

bool buildingst::is_dungeon_restraint() const
{
  const int16_t type = get_type();
  if (type == BUILDING_TYPE_CAGE) {
    // A cage counts only if its material can be decoded and is metal; a chain passes whatever it
    // is made of.
    const materialst *m = decode_material(world, mat_type, mat_index);
    if (m == nullptr || !m->flags.is_set(MATERIAL_FLAG_IS_METAL)) return false;
  } else if (type != BUILDING_TYPE_CHAIN) {
    return false;
  }
  // One related zone of the dungeon kind is enough, and null relations are skipped.
  for (size_t i = relations.size(); i-- > 0;)
    if (relations[i] != nullptr && relations[i]->type == DUNGEON_ZONE_KIND) return true;
  return false;
}

bool buildingst::is_taken_for(const unitst &unit)
{
  building_use_listsst *uses = get_use_lists();
  const uint32_t occupancy = world.get_occupancy(int16_t(centerx), int16_t(centery), int16_t(z));
  // Quick way out: with no listed users and no unit on the centre tile, the building is free and
  // the active units need not be searched.
  if ((uses == nullptr || uses->ids.empty()) && !(occupancy & (OCC_UNIT | OCC_UNIT_PRONE))) return false;
  for (size_t i = world.units_active.size(); i-- > 0;) {
    const unitst *other = world.units_active[i];
    if (other == nullptr || other == &unit || (other->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED))) continue;
    const bool lies_here = (other->flags1 & UNIT_FLAGS1_PRONE) && other->pos.x == centerx && other->pos.y == centery &&
                           other->pos.z == z;
    const jobst *job = other->current_job;
    const bool rests_here = job != nullptr && (job->job_type == JOB_SLEEP || job->job_type == JOB_REST) &&
                            job->pos.x == centerx && job->pos.y == centery && job->pos.z == z;
    // Either lying prone on the centre tile or having a sleep or rest job there makes a unit a
    // claimant.
    if (!lies_here && !rests_here) continue;
    // A spouse, or a parent and child pair in either direction, may share. The first such relative
    // found settles the answer, even if a stranger also claims the place.
    if (unit.relationship_ids[1] == other->id) return false;
    if (is_child(unit) && is_parent_of(*other, unit)) return false;
    if (is_child(*other) && is_parent_of(unit, *other)) return false;
  }
  // Also reached when no claimant was found at all: a listed user or an occupied centre tile is
  // then enough to call the building taken.
  return true;
}

bool buildingst::is_in_use_by_other(const unitst &unit) const
{
  for (const unitst *other : world.units_active) {
    if (other == nullptr || other == &unit || (other->flags1 & UNIT_FLAGS1_INACTIVE)) continue;
    const bool lies_here = (other->flags1 & UNIT_FLAGS1_PRONE) && other->pos.x == centerx && other->pos.y == centery &&
                           other->pos.z == z;
    const jobst *job = other->current_job;
    // A unit without a sleep or rest job is passed over even if it lies prone here. In contrast to
    // is_taken_for, relatives get no exception and caged units are not skipped.
    if (job == nullptr || (job->job_type != JOB_SLEEP && job->job_type != JOB_REST)) continue;
    // A sleeper or resting patient claims the building by its use reference
    // or by lying down at its job's place on it.
    const bool job_names_it = job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1) == this ||
                              (job->pos.x == centerx && job->pos.y == centery && job->pos.z == z);
    if (lies_here || job_names_it) return true;
  }
  return false;
}

bool is_too_late_to_plant(int16_t plant_id)
{
  bool grows[4];
  plant_season_test(plant_id, grows);
  // The season range is tested before it is used as an index. A plant that does not grow in the
  // current season is not called late; that is a different refusal.
  if (season < 0 || season > 3 || !grows[season]) return false;
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  const int32_t duration =
      plant_id >= 0 && plant_id < int32_t(plants.size()) && plants[size_t(plant_id)] ? plants[size_t(plant_id)]->growdur : 0;
  // With a growdur of 500 the growth takes 5000 steps: at season_timer 4579 it ends at 9579 and is
  // in time, at 4580 it reaches 9580 and is late. An unknown plant counts as 0, and the 64-bit sum
  // cannot overflow.
  if (int64_t(season_timer) + 10 * int64_t(duration) < LATE_PLANTING_STEP) return false;
  const std::vector<uint16_t> &crops = plotinfo.planted_crop_plants;
  const std::vector<uint8_t> &seasons = plotinfo.planted_crop_seasons;
  // The two lists are parallel, so the shorter one sets the range. Lateness matters only for a
  // plant recorded for this season, and it is excused if the plant also grows in the next; after
  // season 3 comes (3 + 1) % 4 = 0.
  for (size_t i = std::min(crops.size(), seasons.size()); i-- > 0;)
    if (crops[i] == uint16_t(plant_id) && seasons[i] == uint8_t(season)) return !grows[(season + 1) % 4];
  return false;
}
