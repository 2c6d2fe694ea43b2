/*
 * Sorts the loaded inorganics and creatures into lists of candidates, then draws from those lists
 * to leave creature, item and gem records at map positions. The catalogues are built first,
 * without random draws, and the placing functions only read them. Since those functions draw from
 * a shared generator, the order of their calls affects the results. Creatures and items become new
 * placement records, while a gem vein is attached directly to its map block. An empty guardian
 * list has a fallback record, but gem and equipment placement need filled gem and divine weapon
 * lists.
 */
#include "worldgen/local_map/deep_feature_contents.h"

#include <algorithm>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "defs/histfig_vocab.h"
#include "history/world_history.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

constexpr int32_t GEM_MIN_VALUE = 40;
constexpr int32_t MINERAL_SINGLE_TILE = 16;

// A creature without castes scores 0 and so falls below the minimum of 5 in
// build_deep_feature_catalogues.
int32_t highest_difficulty(const creature_rawst &creature)
{
  int32_t best = 0;
  for (const caste_rawst *caste : creature.caste) best = std::max<int32_t>(best, caste->difficulty);
  return best;
}

// A creature made from a figure serves only while that figure is a deity;
// otherwise only a common demon kind does.
bool may_guard(const worldst &world, const creature_rawst &creature)
{
  if (creature.source_hfid != -1) {
    const history_figurest *figure = world.history.find_figure(creature.source_hfid);
    // A source figure that cannot be found also rules the creature out.
    return figure && figure->flags.is_set(HISTFIG_FLAG_DEITY);
  }
  return creature.flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_DEMON) &&
         !creature.flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON);
}

// The three lists run in parallel and must grow together. A creature with three castes gets three
// entries and is three times as likely to be drawn as one with a single caste. Castes are added
// whatever their own difficulty, since only the highest one was tested.
void add_castes(guardian_listst &list, const creature_rawst &creature, int32_t index)
{
  for (size_t c = 0; c < creature.caste.size(); ++c) {
    list.race.push_back(index);
    list.caste.push_back(int32_t(c));
    list.figure.push_back(creature.source_hfid);
  }
}

// The list must not be empty: there would be no valid index to draw.
int32_t pick(const std::vector<int32_t> &list) { return list[random_below(uint32_t(list.size()))]; }

// Null means the type is not one of the five armour kinds; place_divine_equipment tests for it
// before use.
const std::vector<itemdefst *> *armor_definitions(const worldst &world, int16_t item_type)
{
  const itemdef_handlerst &defs = world.raws.itemdefs;
  switch (item_type) {
  case ITEM_TYPE_ARMOR: return &defs.armor;
  case ITEM_TYPE_PANTS: return &defs.pants;
  case ITEM_TYPE_GLOVES: return &defs.gloves;
  case ITEM_TYPE_HELM: return &defs.helms;
  case ITEM_TYPE_SHOES: return &defs.shoes;
  default: return nullptr;
  }
}

}  // namespace

deep_feature_cataloguesst build_deep_feature_catalogues(const worldst &world, catalogue_kindt kind)
{
  deep_feature_cataloguesst c;
  const auto &inorganics = world.raws.inorganics.inorganics;
  for (size_t i = 0; i < inorganics.size(); ++i) {
    const inorganic_rawst &inorganic = *inorganics[i];
    const auto &mat = inorganic.material.flags;
    if (mat.is_set(MATERIAL_FLAG_IS_GEM) && inorganic.material.base_value >= GEM_MIN_VALUE &&
        !inorganic.flags.is_set(INORGANIC_SPECIAL))
      c.gems.push_back(int32_t(i));
    // Comes after the gem test, so an ordinary gem is still listed. The three tests below are
    // independent, and one divine material can enter several lists.
    if (!inorganic.flags.is_set(INORGANIC_DIVINE)) continue;
    if (mat.is_set(MATERIAL_FLAG_ITEMS_WEAPON)) c.divine_weapon.push_back(int32_t(i));
    if (mat.is_set(MATERIAL_FLAG_ITEMS_WEAPON_RANGED)) c.divine_ranged.push_back(int32_t(i));
    if (mat.is_set(MATERIAL_FLAG_ITEMS_ARMOR)) c.divine_armor.push_back(int32_t(i));
  }
  const auto &creatures = world.raws.creatures.creatures;
  for (size_t i = 0; i < creatures.size(); ++i) {
    const creature_rawst &creature = *creatures[i];
    const int32_t maxd = highest_difficulty(creature);
    if (maxd < 5 || !may_guard(world, creature)) continue;
    // A creature whose highest difficulty is 8 is left out for a pillar mound but goes to the
    // lesser list for a tube; one with 10 goes to the tube's greater list.
    if (kind == catalogue_kindt::pillar_mound) {
      if (maxd <= 7) add_castes(c.lesser, creature, int32_t(i));
    } else {
      add_castes(maxd < 10 ? c.lesser : c.greater, creature, int32_t(i));
    }
  }
  return c;
}

namespace {
// A list gives a record that names race, caste and figure; a null list gives one of kind 1 that
// carries a code instead. The list must have entries if it is passed.
creature_placementst *new_guardian_record(worldst &world, const guardian_listst *list, int16_t x, int16_t y,
                                          int16_t z)
{
  creature_placementst *record = new_creature_placement(world);
  if (list) {
    // One index serves all three lists, which keeps race, caste and figure from the same entry.
    const size_t k = random_below(uint32_t(list->size()));
    record->kind = 0;
    record->race = list->race[k];
    record->caste = list->caste[k];
    record->figure = list->figure[k];
  } else {
    record->kind = 1;
    record->code = 7;
    record->spare_a = record->spare_b = -1;
  }
  record->x.push_back(x);
  record->y.push_back(y);
  record->z.push_back(z);
  return record;
}
}  // namespace

void place_tube_guardian(worldst &world, const deep_feature_cataloguesst &c, int16_t x, int16_t y, int16_t z,
                         bool upper_part)
{
  // Stays null when the coin fails or there are no lesser guardians, and the record then takes the
  // coded form. An empty greater list falls back to the lesser one.
  const guardian_listst *list = nullptr;
  // The greater guardians are only reached through a non-empty lesser list.
  if (random_below(2) != 0 && !c.lesser.empty())
    list = upper_part || c.greater.empty() ? &c.lesser : &c.greater;
  new_guardian_record(world, list, x, y, z);
}

void place_mound_creature(worldst &world, const deep_feature_cataloguesst &c, int16_t x, int16_t y, int16_t z)
{
  // The coin is drawn before the list is tested, so it uses up a draw even when the list is empty.
  const bool chosen = random_below(2) != 0 && !c.lesser.empty();
  new_guardian_record(world, chosen ? &c.lesser : nullptr, x, y, z);
}

void place_divine_equipment(worldst &world, const deep_feature_cataloguesst &c, int16_t x, int16_t y, int16_t z)
{
  item_placementst *record = new_item_placement(world);
  const itemdef_handlerst &defs = world.raws.itemdefs;
  record->item_type = record->item_subtype = record->mat_type = -1;
  record->mat_index = -1;
  auto set_material = [&](const std::vector<int32_t> &list) {
    record->mat_type = 0;
    record->mat_index = pick(list);
  };
  // A pass that lands on an armour kind with no definitions, or finds no divine armour material,
  // leaves the type at -1 and the loop tries again. The material-only exit at the end can stop it
  // even if no item kind is available.
  while (record->item_type == -1) {
    record->item_subtype = record->mat_type = -1;
    record->mat_index = -1;
    bool chosen = false;
    if (!defs.weapons.empty() && random_below(2) == 0) {
      record->item_type = ITEM_TYPE_WEAPON;
      record->item_subtype = int16_t(random_below(uint32_t(defs.weapons.size())));
      const auto *weapon = static_cast<const itemdef_weaponst *>(defs.weapons[size_t(record->item_subtype)]);
      // Weapons that take ammunition use the ranged materials if there are any; otherwise they
      // share the melee list.
      set_material(!weapon->ammo_token.empty() && !c.divine_ranged.empty() ? c.divine_ranged : c.divine_weapon);
      chosen = true;
    }
    // With weapons and shields both defined, a pass picks a weapon in 1/2 of cases, a shield in
    // 1/2 * 1/6 = 1/12 and tries armour in the remaining 5/12.
    if (!chosen && !defs.shields.empty() && random_below(6) == 0) {
      record->item_type = ITEM_TYPE_SHIELD;
      record->item_subtype = int16_t(random_below(uint32_t(defs.shields.size())));
      set_material(c.divine_weapon);
      chosen = true;
    }
    if (!chosen) {
      static const int16_t armour_types[5] = {ITEM_TYPE_ARMOR, ITEM_TYPE_PANTS, ITEM_TYPE_GLOVES, ITEM_TYPE_HELM,
                                              ITEM_TYPE_SHOES};
      const int16_t type = armour_types[random_below(5)];
      const std::vector<itemdefst *> *list = armor_definitions(world, type);
      if (!c.divine_armor.empty() && list && !list->empty()) {
        record->item_type = type;
        record->item_subtype = int16_t(random_below(uint32_t(list->size())));
        set_material(c.divine_armor);
      }
    }
    // Drawn on each pass, even after an item was chosen, and then replaces that choice. This is
    // why the divine weapon list must be filled whatever item comes up.
    if (random_below(10) == 0) {
      // One pass in ten names only the material.
      record->item_type = record->item_subtype = -1;
      set_material(c.divine_weapon);
      break;
    }
  }
  record->value = -1;
  record->x.push_back(x);
  record->y.push_back(y);
  record->z.push_back(z);
}

void add_gem_vein_event(worldst &world, const deep_feature_cataloguesst &c, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  // Leaves before the draw, so a missing block uses up no random number.
  if (!block) return;
  auto *event = new block_square_event_mineralst();
  event->inorganic = pick(c.gems);
  event->vein_flags = MINERAL_SINGLE_TILE;
  // Each row is a 16-bit mask along x: for x = 18 and y = 5, bit 2 of row 5 is set.
  event->rows[y & 15] |= uint16_t(1u << (x & 15));
  block->block_events.push_back(event);
}
