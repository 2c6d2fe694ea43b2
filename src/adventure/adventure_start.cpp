// The start of an adventure: one adventurer per set-up record, with its
// figure and its kit and animals, the party placed at its start site, and
// the adventure main screen opened.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "adventure/adventure_coins.h"
#include "adventure/adventure_start_party.h"
#include "adventure/adventure_state.h"
#include "adventure/viewscreen_dungeonmode.h"
#include "core/flagarray.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/agreement.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/entity.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/arrival_places.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "screens/character_setup.h"
#include "units/pet_owner_index.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_naming.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/worn_item_planning.h"
#include "world/loaded_area.h"
#include "world/map_floods.h"
#include "world/calendar.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Nemesis flags of a figure taken along on the adventure.
constexpr int32_t NEMESIS_FLAG_TAKEN_ALONG = 7;
constexpr int32_t NEMESIS_FLAG_KEPT_LOADED = 8;
constexpr int32_t NEMESIS_FLAG_HERO = 9;
constexpr int32_t NEMESIS_FLAG_CHOSEN = 10;
// Categories whose items are taken in hand.
constexpr int32_t CATEGORY_WEAPONS = 11;
constexpr int32_t CATEGORY_SHIELDS = 21;
// Relationship slots of a unit: its pet owner and the leader of its party.
constexpr int32_t RELATED_PET_OWNER_SLOT = 0;
constexpr int32_t RELATED_PARTY_LEADER_SLOT = 5;

history_figurest *figure_of(const unitst &unit)
{
  return unit.hist_figure_id != -1 ? world.history.find_figure(unit.hist_figure_id) : nullptr;
}

// The record joins its leader's group and is listed among those travelling
// with the leader.
void follow_leader_record(nemesis_recordst &record, nemesis_recordst &leader)
{
  record.group_leader_id = leader.id;
  if (std::find(leader.companions.begin(), leader.companions.end(), record.id) == leader.companions.end())
    leader.companions.push_back(record.id);
}

// A member after the first follows the adventurer under an adventuring
// agreement dated today: the member's party joined the adventurer's, and
// each figure's companion link names the agreement and its own party, which
// is what the party code reads when the member later leaves.
void join_adventurer(unitst &member, unitst &adventurer)
{
  member.group_leader_id = adventurer.id;
  member.relationship_ids[RELATED_PARTY_LEADER_SLOT] = adventurer.id;
  nemesis_recordst *own = member.get_nemesis_record(), *leader = adventurer.get_nemesis_record();
  if (own && leader) follow_leader_record(*own, *leader);
  history_figurest *figure = figure_of(member), *leader_figure = figure_of(adventurer);
  if (!own || !figure || !leader_figure) return;
  agreementst *agreement = new_agreement();
  agreement_partyst *joiner = agreement_add_party(*agreement);
  joiner->figure_ids.push_back(figure->global_id);
  agreement_partyst *joined = agreement_add_party(*agreement);
  joined->figure_ids.push_back(leader_figure->global_id);
  agreement_detailst *joining = agreement_add_detail(*agreement, year, season_count);
  agreement_detail_set_type(*joining, 0);
  joining->payload->values[JOURNEY_SUB_KIND] = JOIN_REASON_ADVENTURE;
  joining->payload->values[JOINING_JOINER_PARTY] = joiner->id;
  joining->payload->values[JOINING_JOINED_PARTY] = joined->id;
  auto link = [&](history_figurest &from, const history_figurest &to, const agreement_partyst &party) {
    if (histfig_hf_linkst *companion = from.add_hf_link(HISTFIG_HF_LINK_COMPANION, to.global_id, 100)) {
      companion->companion_values[0] = agreement->id;
      companion->companion_values[1] = party.id;
    }
  };
  link(*figure, *leader_figure, *joiner);
  link(*leader_figure, *figure, *joined);
}

const caste_rawst *caste_of(int32_t race, int32_t caste)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || race >= int32_t(creatures.size()) || !creatures[size_t(race)]) return nullptr;
  const auto &castes = creatures[size_t(race)]->caste;
  if (caste < 0 || caste >= int32_t(castes.size())) return nullptr;
  return castes[size_t(caste)];
}

// The chosen attribute levels as values of the caste's seven-point ranges.
void apply_attribute_levels(unitst &unit, const character_setupst &setup)
{
  const caste_rawst *caste = caste_of(unit.race, unit.caste);
  if (!caste) return;
  // The ceiling is the caste's share of the value, and never less than the
  // value plus the range's middle point.
  auto set = [](unit_attribute &attribute, const int32_t (&range)[7], int32_t level, int32_t cap_percent) {
    const int32_t value = range[level];
    attribute.value = value;
    attribute.max_value = std::max(int32_t(int64_t(value) * cap_percent / 100), value + range[3]);
  };
  if (!unit.current_soul) return;
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t level = setup.attribute_levels[i];
    if (level >= 0 && level <= 6)
      set(unit.physical_attrs[i], caste->phys_att_range[i], level, caste->phys_att_cap_perc[i]);
  }
  for (int32_t i = 0; i < 13; ++i) {
    const int32_t level = setup.attribute_levels[6 + i];
    if (level >= 0 && level <= 6)
      set(unit.current_soul->mental_attrs[i], caste->ment_att_range[i], level, caste->ment_att_cap_perc[i]);
  }
}

// The rolled personality moves over to the unit; the record keeps the
// unit's former lists and frees them with itself.
void take_personality(unitst &unit, character_setupst &setup)
{
  if (!unit.current_soul || !setup.page_reached[6 + 2]) return;
  personalityst &to = unit.current_soul->personality;
  std::copy(std::begin(setup.personality.facets), std::end(setup.personality.facets), std::begin(to.facets));
  to.value.swap(setup.personality.value);
  to.need.swap(setup.personality.need);
}

// The rolled looks and dates, once the member's appearance was rolled.
void take_looks(unitst &unit, const character_setupst &setup)
{
  const creature_bodyst &body = setup.body;
  if (body.caste_key == -1) return;
  unit.birth_year = setup.birth_year;
  unit.birth_time = setup.birth_season_count;
  unit.old_year = setup.death_year;
  unit_set_up_appearance(unit, body);
}

// Gloves of each layer are handed out to the grasping parts in turn: right
// while right hands are as free as any, then left, and unhanded ones for
// grasping parts that are neither; a layer whose hands are all gloved starts
// over.
constexpr uint8_t GLOVE_RIGHT_HANDED = 1, GLOVE_LEFT_HANDED = 2;
struct glove_handsst {
  int32_t right = 0, left = 0, other = 0;
  int32_t gloved[4][3] = {};

  explicit glove_handsst(const unitst &unit)
  {
    if (!unit.body) return;
    for (const caste_body_partst *part : unit.body->body_parts) {
      if (!part || !part->flags.is_set(BODY_PART_FLAG_GRASP)) continue;
      if (part->flags.is_set(BODY_PART_FLAG_RIGHT)) ++right;
      else if (part->flags.is_set(BODY_PART_FLAG_LEFT)) ++left;
      else ++other;
    }
  }
  void hand(item_glovesst &gloves, int32_t layer)
  {
    if (layer < 0 || layer > 3) return;
    int32_t(&count)[3] = gloved[layer];
    if (count[0] == right && count[1] == left && count[2] == other) count[0] = count[1] = count[2] = 0;
    const int32_t free_right = right - count[0], free_left = left - count[1], free_other = other - count[2];
    if (free_right >= free_left && free_right >= free_other) {
      gloves.handedness = GLOVE_RIGHT_HANDED;
      ++count[0];
    } else if (free_left > free_right && free_left >= free_other) {
      gloves.handedness = GLOVE_LEFT_HANDED;
      ++count[1];
    }
  }
};

bool is_worn_clothing(int16_t type)
{
  return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_PANTS || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM ||
         type == ITEM_TYPE_GLOVES;
}

bool is_jewellery(int16_t type)
{
  return type == ITEM_TYPE_AMULET || type == ITEM_TYPE_RING || type == ITEM_TYPE_EARRING || type == ITEM_TYPE_BRACELET;
}

// The kit goes where the body allows: clothing and armour worn in their
// layers, jewellery on its part, packs and quivers on the upper body, weapons
// and shields in free hands (the preferred hand first); what is left goes
// into the quiver (ammunition) or the pack, and is carried when there is
// neither; a purse is strapped over a worn item. The set-up's lists are
// emptied, so deleting it destroys nothing. Answers where the money goes:
// the purse, else the pack, else null.
constexpr int16_t TOOL_USE_SMALL_OBJECT_STORAGE = 14;
bool is_purse(const itemst *item)
{
  const auto *tool = dynamic_cast<const item_toolst *>(item);
  return tool && tool->has_tool_use(TOOL_USE_SMALL_OBJECT_STORAGE);
}

itemst *take_kit_items(unitst &unit, character_setupst &setup)
{
  std::vector<itemst *> kit;
  for (int32_t category = 0; category < EQUIPMENT_CATEGORY_COUNT; ++category) {
    for (itemst *item : setup.kit_items[category])
      if (item) kit.push_back(item);
    setup.kit_items[category].clear();
  }

  std::vector<int16_t> hands, upper, parts;
  // Gloves go on every grasping part, body armour on every upper-body part.
  get_wear_parts(unit, ITEM_TYPE_GLOVES, hands);
  get_wear_parts(unit, ITEM_TYPE_ARMOR, upper);
  auto preferred = std::find(hands.begin(), hands.end(), unit.preferred_grasp_part);
  if (preferred != hands.end()) std::rotate(hands.begin(), preferred, preferred + 1);
  size_t next_hand = 0;
  wear_planst plan;
  itemst *pack = nullptr, *quiver = nullptr;
  std::vector<itemst *> rest;
  glove_handsst glove_hands(unit);
  for (itemst *item : kit) {
    const int16_t type = item->get_type();
    if (auto *gloves = dynamic_cast<item_glovesst *>(item))
      glove_hands.hand(*gloves, get_item_wear_layer(type, item->get_subtype()));
    if (type == ITEM_TYPE_FLASK) {
      // A flask sets out filled with water, and travels in the pack.
      constexpr int16_t MATERIAL_WATER = 6;
      if (itemst *water = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, MATERIAL_WATER, -1, -1, false)) {
        water->set_stack_size(3);
        move_item_into_container(*water, *item);
      }
      rest.push_back(item);
      continue;
    }
    if (is_worn_clothing(type)) {
      get_wear_parts(unit, type, parts);
      if (plan_worn_item(item, parts, plan)) {
        unit.add_inventory_item(item, INVENTORY_WORN, plan.entries.back().body_part, -1, false);
        continue;
      }
    } else if (is_jewellery(type)) {
      get_wear_parts(unit, type, parts);
      if (!parts.empty()) {
        unit.add_inventory_item(item, INVENTORY_WORN, parts.front(), -1, false);
        continue;
      }
    } else if ((type == ITEM_TYPE_BACKPACK && !pack) || (type == ITEM_TYPE_QUIVER && !quiver)) {
      if (!upper.empty()) {
        (type == ITEM_TYPE_BACKPACK ? pack : quiver) = item;
        unit.add_inventory_item(item, INVENTORY_WORN, upper.front(), -1, false);
        continue;
      }
    } else if (type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_SHIELD) {
      if (next_hand < hands.size()) {
        unit.add_inventory_item(item, INVENTORY_WEAPON, hands[next_hand++], -1, false);
        continue;
      }
    }
    rest.push_back(item);
  }
  // The strap goes over one of the worn items, drawn among them.
  int16_t strap_part = -1;
  for (const unit_inventory_itemst *entry : unit.inventory)
    if (entry && (entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_WRAPPED) && entry->body_part_id >= 0)
      if (strap_part == -1 || random_below(2) == 0) strap_part = entry->body_part_id;
  itemst *purse = nullptr;
  for (itemst *item : rest) {
    if (item->get_type() == ITEM_TYPE_AMMO && quiver) {
      move_item_into_container(*item, *quiver);
    } else if (is_purse(item) && strap_part != -1) {
      if (!purse) purse = item;
      unit.add_inventory_item(item, INVENTORY_FLASK, strap_part, -1, false);
    } else if (pack && item != pack) {
      move_item_into_container(*item, *pack);
    } else {
      unit.add_inventory_item(item, INVENTORY_HAULED, -1, -1, false);
    }
  }
  return purse ? purse : pack;
}

// A new adventurer knows its own kind and, coming from a home, what lives at
// and around it; it belongs to the home's owner and that owner's civilisation.
// A home named but gone teaches nothing.
void take_up_home(unitst &unit, history_figurest &figure, const character_setupst &setup)
{
  if (setup.civ == -1 || setup.start_site == -1) {
    figure.learn_local_creatures(nullptr);
    return;
  }
  const world_sitest *home = world.world_data ? world.world_data->find_site(setup.start_site) : nullptr;
  if (!home) return;
  figure.learn_local_creatures(home);
  historical_entityst *owner = get_site_owner(*home);
  if (!owner) return;
  unit.make_full_member(owner->id);
  if (const historical_entityst *civ = owner->get_parent_civilization()) unit.make_full_member(civ->id);
}

unitst *make_new_adventurer(character_setupst &setup)
{
  unitst *unit = unitst::create();
  if (!unit) return nullptr;
  unit->set_race_and_caste(setup.race, setup.caste, false);
  unit->create_soul();
  unit->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
  unit->civ_id = setup.civ;
  unit->population_id = setup.population_group;
  unit->cultural_identity = setup.cultural_identity;
  unit->name = setup.name;
  if (setup.profession >= 0) unit->profession = unit->profession2 = setup.profession;
  apply_attribute_levels(*unit, setup);
  take_looks(*unit, setup);
  take_personality(*unit, setup);
  for (int16_t skill = 0; skill < SETUP_SKILL_COUNT; ++skill) {
    const int32_t rating = setup.skill_levels[skill] + setup.background_skill_bonus[skill];
    if (rating > 0) unit->set_skill_rating(skill, rating, true, false);
  }
  nemesis_recordst *record = unit->get_or_make_nemesis(false, false, false);
  if (record) {
    if (setup.mode == 1) record->flags.set_flag(NEMESIS_FLAG_HERO);
    if (setup.mode == 0) record->flags.set_flag(NEMESIS_FLAG_CHOSEN);
  }
  if (record) mark_party_member(*record);
  if (setup.civ != -1) unit->add_figure_entity_link(0, setup.civ, 100);
  if (history_figurest *figure = unit->get_historical_figure()) {
    figure->entity_population_id = setup.population_group;
    figure->breed_id = setup.breed;
    figure->sexual_orientation_flag = 1;
    figure->appeared = year;
    if (setup.deity != -1)
      figure->add_hf_link(HISTFIG_HF_LINK_DEITY, setup.deity, int16_t(std::clamp(setup.worship_strength, 0, 100)));
    if (unit->current_soul) figure->add_worship_needs(unit->current_soul->personality);
    take_up_home(*unit, *figure, setup);
    mark_party_groups(*figure);
  }
  unit->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
  return unit;
}

// The unit an existing person left behind, from its record.
unitst *take_existing_person(const character_setupst &setup)
{
  const nemesis_recordst *record = take_up_party_figure(setup.specific_person);
  return record ? record->unit : nullptr;
}

// A small pet is carried, not led: in the pack when its owner wears one,
// else in hand.
void carry_pet(unitst &owner, const kit_animalst &animal)
{
  auto *pet = dynamic_cast<item_petst *>(
      item_handlerst_create_item(ITEM_TYPE_PET, -1, int16_t(animal.race), animal.caste, -1, false));
  if (!pet) return;
  pet->race = int16_t(animal.race);
  pet->caste = animal.caste;
  pet->name = animal.name;
  pet->pet_owner = owner.id;
  if (pet->is_usable_by_current_civ()) pet->set_owner(owner);
  for (const unit_inventory_itemst *entry : owner.inventory)
    if (entry && entry->item && entry->item->get_type() == ITEM_TYPE_BACKPACK) {
      move_item_into_container(*pet, *entry->item);
      return;
    }
  owner.add_inventory_item(pet, INVENTORY_HAULED, -1, -1, false);
}

bool is_carried_pet(int32_t race)
{
  const auto &creatures = world.raws.creatures.creatures;
  return race >= 0 && race < int32_t(creatures.size()) && creatures[size_t(race)] &&
         creatures[size_t(race)]->flags.is_set(CREATURE_RAW_FLAG_SMALL_RACE);
}

void make_animals(unitst &owner, character_setupst &setup, std::vector<unitst *> &party,
                  adventure_party_recordsst &records)
{
  for (kit_animalst *animal : setup.animals) {
    if (!animal) continue;
    if (is_carried_pet(animal->race)) {
      carry_pet(owner, *animal);
      continue;
    }
    unitst *unit = unitst::create();
    if (!unit) continue;
    unit->set_race_and_caste(animal->race, animal->caste, false);
    unit->create_soul();
    unit->civ_id = owner.civ_id;
    unit->profession = unit->profession2 = animal->profession;
    unit->name = animal->name;
    unit->flags1 |= UNIT_FLAGS1_TAME;
    unit->training_level = 7;
    unit->follow_unit = owner.id;
    unit->relationship_ids[RELATED_PET_OWNER_SLOT] = owner.id;
    unit->group_leader_id = owner.id;
    note_pet_owners_changed();
    // The pet travels as one of the party's figures, in its owner's group,
    // and is kept in the world while the adventure lasts.
    nemesis_recordst *record = unit->get_or_make_nemesis(false, false, false);
    if (owner.hist_figure_id != -1) unit->add_figure_hf_link(HISTFIG_HF_LINK_PET_OWNER, owner.hist_figure_id, 100);
    adventurest::add_party_figure(adventure.party_animal_figure_ids, unit->hist_figure_id);
    if (record) {
      // A record whose flag bytes are too few takes neither.
      record->flags.set_flag(NEMESIS_FLAG_TAKEN_ALONG);
      record->flags.set_flag(NEMESIS_FLAG_KEPT_LOADED);
      if (history_figurest *figure = figure_of(*unit)) {
        figure->flags.set_flag_growing(HISTFIG_FLAG_FLASHES);
        figure->flags.set_flag_growing(HISTFIG_FLAG_DO_NOT_CULL);
      }
      if (nemesis_recordst *owner_record = owner.get_nemesis_record()) follow_leader_record(*record, *owner_record);
      records.animals.push_back(record);
    }
    party.push_back(unit);
  }
}

// Where the party stands: the start site, or a random land square when the
// site does not exist. False when the world has no square to start on.
bool place_party(int32_t start_site, std::vector<unitst *> &party)
{
  world_datast *data = world.world_data;
  if (!data) return false;
  int32_t window[4] = {0, 0, 0, 0};
  if (world_sitest *site = data->find_site(start_site)) {
    window[0] = site->global_x1;
    window[1] = site->global_x2;
    window[2] = site->global_y1;
    window[3] = site->global_y2;
  } else {
    int32_t x = -1, y = -1;
    data->pick_random_land_square(x, y);
    if (x < 0 || y < 0) return false;
    window[0] = window[1] = x * 16 + 8;
    window[2] = window[3] = y * 16 + 8;
  }
  data->loaded_region_x = window[0] / 16;
  data->loaded_region_y = window[2] / 16;
  data->loaded_region_mid_x = window[0] % 16;
  data->loaded_region_mid_y = window[2] % 16;
  update_loaded_area(world, window, false);
  const int16_t cx = int16_t(world.map_size_x / 2), cy = int16_t(world.map_size_y / 2);
  const int16_t cz = lowest_open_air_level(cx, cy);
  for (unitst *unit : party) {
    int16_t x = cx, y = cy, z = cz;
    if (cz != -30000) find_clear_spot_near(world, x, y, z, cx, cy, cz, 5, 0);
    if (x == -30000) {
      x = cx;
      y = cy;
      z = cz;
    }
    unit->pos.x = unit->target_pos.x = x;
    unit->pos.y = unit->target_pos.y = y;
    unit->pos.z = unit->target_pos.z = z;
    unit->target_kind = 0;
    unit->target_param = -1;
    unit->refresh_squad_equipment(false);
    unit->mark_item_claims_done();
    unit->flags1 |= UNIT_FLAGS1_PLACED;
    unit->add_to_active_list();
  }
  return true;
}

}  // namespace

viewscreen_dungeonmodest *start_adventure_mode(departing_partyst &departing, int32_t placement)
{
  world_datast *data = world.world_data;
  if (!data) return nullptr;
  // The start square is settled before anything is made, so that a failed
  // start leaves the world as it was.
  if (!data->find_site(departing.start_site)) {
    int32_t x = -1, y = -1;
    data->pick_random_land_square(x, y);
    if (x < 0 || y < 0) return nullptr;
  }
  gamemode = GAMEMODE_ADVENTURE;
  auto *screen = new viewscreen_dungeonmodest();
  std::vector<unitst *> party;
  world.adventurer = nullptr;
  adventure.player_id = -1;
  adventure.clear_party_lists();
  adventure_party_recordsst records;
  for (character_setupst *setup : departing.members) {
    if (!setup) continue;
    unitst *unit = setup->specific_person == -1 ? make_new_adventurer(*setup) : take_existing_person(*setup);
    if (!unit) continue;
    itemst *money_holder = take_kit_items(*unit, *setup);
    if (setup->specific_person == -1)
      give_adventurer_coins(*unit, setup->civ, setup->equipment_points, money_holder);
    party.push_back(unit);
    // The party's core members, the adventurer first.
    adventurest::add_party_figure(adventure.party_figure_ids, unit->hist_figure_id);
    if (world.adventurer) {
      join_adventurer(*unit, *world.adventurer);
    } else {
      world.adventurer = unit;
      const auto &records = world.nemesis.all;
      for (size_t i = 0; i < records.size(); ++i)
        if (records[i] && records[i]->unit == unit) {
          adventure.player_id = int32_t(i);
          records[i]->flags.set_flag(NEMESIS_FLAG_ACTIVE_ADVENTURER);
        }
    }
    if (nemesis_recordst *record = unit->get_nemesis_record()) {
      settle_party_member(*record, *setup, departing.start_site);
      records.members.push_back(record);
      take_along_owned_animals(*record, departing, departing.start_site, records);
      for (nemesis_recordst *animal : records.animals)
        if (animal->unit && animal->group_leader_id == record->id && animal->unit->id != unit->id &&
            std::find(party.begin(), party.end(), animal->unit) == party.end())
          party.push_back(animal->unit);
    }
    make_animals(*unit, *setup, party, records);
  }
  bond_party(records);
  place_party(departing.start_site, party);
  // The creation screens kept announcements off; play takes them again.
  world.announcements_allowed = 1;
  world.unit_pair_cache.reset();
  add_viewscreen(screen, placement, nullptr);
  return screen;
}
