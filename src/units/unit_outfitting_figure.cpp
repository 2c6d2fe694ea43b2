// What a figure's unit carries because of the figure's own life: its kills,
// its art, its renown.
#include "units/unit_outfitting.h"

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_equipment.h"
#include "history/entity_material_choice.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_event_figure_died.h"
#include "history/world_history.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// The tool uses a butcher works with: MEAT_CARVING to HOLD_MEAT_FOR_CARVING.
constexpr int16_t TOOL_USE_FIRST_BUTCHERING = 4;
// Counted from use 4, so the draw in outfit_night_creature_hunter covers uses 4 to 8.
constexpr uint32_t BUTCHERING_USES = 5;
// The habits that make a night creature a hunter of people.
constexpr int16_t HUNTER_MARKS[] = {HABIT_COOK_VERMIN, HABIT_COOK_PEOPLE};
constexpr int16_t INORGANIC_MATERIAL = 0;
constexpr uint16_t MELTS_AS_LIQUID_AT_MOST = 9999;
constexpr int32_t MYTHICAL_AMOUNT = 150;
constexpr int16_t INSTRUMENT_KNOWLEDGE_LIST = 0;

// Gives 0 to 2147483646, the range against which the one-third threshold in
// outfit_night_creature_hunter is set.
uint32_t outfit_draw() { return random_draw() % 2147483647u; }

// Null for a race or caste out of range, which lets callers pass ids from kill records unchecked.
// trophy_of then treats the victim as an animal, and give_trophy gives up.
const caste_rawst *victim_caste(int32_t race, int32_t caste)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return nullptr;
  const auto &castes = creatures[size_t(race)]->caste;
  if (caste < 0 || size_t(caste) >= castes.size()) return nullptr;
  return castes[size_t(caste)];
}

// A missing skill and a skill rated 0 both give 0, and the callers treat the two alike: the unit
// does not play.
int32_t soul_skill_rating(const unit_soulst &soul, int16_t skill)
{
  for (const unit_skill *s : soul.skills)
    if (s && s->skill == skill) return s->rating;
  return 0;
}

// The entity material kind a tool definition's material class asks for.
int16_t tool_material_kind(const itemdef_toolst &def)
{
  // The first match wins, so the order ranks the flags: a tool marked both as edged and as wooden
  // gets weapon material. Wood is also the answer when no flag matches.
  if (def.flags.is_set(ITEMDEF_TOOL_FLAG_METAL_MAT) || def.flags.is_set(ITEMDEF_TOOL_FLAG_METAL_WEAPON_MAT) ||
      def.flags.is_set(ITEMDEF_TOOL_FLAG_HAS_EDGE))
    return ENTITY_MATERIAL_WEAPON;
  if (def.flags.is_set(ITEMDEF_TOOL_FLAG_WOOD_MAT)) return ENTITY_MATERIAL_WOOD;
  if (def.flags.is_set(ITEMDEF_TOOL_FLAG_STONE_MAT) || def.flags.is_set(ITEMDEF_TOOL_FLAG_HARD_MAT))
    return ENTITY_MATERIAL_STONE;
  if (def.flags.is_set(ITEMDEF_TOOL_FLAG_LEATHER_MAT) || def.flags.is_set(ITEMDEF_TOOL_FLAG_SOFT_MAT))
    return ENTITY_MATERIAL_LEATHER;
  return ENTITY_MATERIAL_WOOD;
}

int16_t instrument_material_kind(const itemdef_instrumentst &def)
{
  if (def.flags.is_set(ITEMDEF_INSTRUMENT_FLAG_METAL_MAT)) return ENTITY_MATERIAL_WEAPON;
  if (def.flags.is_set(ITEMDEF_INSTRUMENT_FLAG_STONE_MAT)) return ENTITY_MATERIAL_STONE;
  if (def.flags.is_set(ITEMDEF_INSTRUMENT_FLAG_GLASS_MAT)) return ENTITY_MATERIAL_GLASS_ITEM;
  return ENTITY_MATERIAL_WOOD;
}

// The entity may be null, since give_mythical_substance passes on a null one. Type and index start
// at -1, and whatever the pick leaves in them is written to the item.
void set_entity_material(const historical_entityst *entity, itemst &item, int16_t kind)
{
  int16_t type = -1;
  int32_t index = -1;
  pick_entity_material(entity, type, index, kind, false);
  item.set_mat_type(type);
  item.set_mat_index(index);
}

// An item that already has an owner keeps it. One that is not an item_actualst, or that the
// current civilization cannot use, is left unowned although the unit carries it.
void own_when_usable(itemst &item, unitst &unit)
{
  if (item.flags & ITEM_FLAG_OWNED) return;
  if (const auto *actual = dynamic_cast<const item_actualst *>(&item); actual && actual->is_usable_by_current_civ())
    item.set_owner(unit);
}

bool trophy_ethic_allows(int16_t response)
{
  return response == ETHIC_RESPONSE_ACCEPTABLE || response == ETHIC_RESPONSE_PERSONAL_MATTER ||
         response == ETHIC_RESPONSE_REQUIRED;
}

void trophy_of(unitst &unit, const historical_entityst &entity, int32_t race, int32_t caste)
{
  const caste_rawst *victim = victim_caste(race, caste);
  // Same race is tested before intelligence, so a sapient victim of the entity's own race falls
  // under the same-race ethic. A victim whose caste cannot be found counts as an animal.
  int32_t ethic = ETHIC_MAKE_TROPHY_ANIMAL;
  if (race == entity.race) ethic = ETHIC_MAKE_TROPHY_SAME_RACE;
  else if (victim && victim->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) ethic = ETHIC_MAKE_TROPHY_SAPIENT;
  if (trophy_ethic_allows(entity.ethics[ethic])) give_trophy(unit, race, caste);
}

}  // namespace

// The result tells equip_from_figure whether to stop. False means the unit is no such hunter and
// is outfitted normally; once the hunter test has passed, the answer is true even if no tool could
// be made.
bool outfit_night_creature_hunter(unitst &unit, const history_figurest &figure)
{
  if (!unit.has_caste_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER) || !unit.has_caste_flag(CASTE_RAW_FLAG_EQUIPS) ||
      !unit.current_soul)
    return false;
  const std::vector<int16_t> &marks = unit.current_soul->personality.habit;
  const bool hunter = std::any_of(std::begin(HUNTER_MARKS), std::end(HUNTER_MARKS), [&](int16_t mark) {
    // A binary search needs the habit list in ascending order; in an unsorted list a mark could be
    // missed and the unit outfitted like anyone else.
    return std::binary_search(marks.begin(), marks.end(), mark);
  });
  if (!hunter) return false;
  const history_figure_kill_profilest *kills = figure.info ? figure.info->kills.get() : nullptr;
  // Kills of named figures are what count here: a hunter with nothing but tallied kills goes
  // without a tool.
  if (!kills || kills->killed_figures.empty()) return true;
  const int16_t use = int16_t(TOOL_USE_FIRST_BUTCHERING + int32_t(random_below(BUTCHERING_USES)));
  const std::vector<itemdefst *> &defs = world.raws.itemdefs.tools_by_use[use];
  // Draws from 0 to 715827882 are a third of the range and end without a tool. With no definitions
  // for the use, the test stops before the draw is made.
  if (defs.empty() || outfit_draw() <= 715827882u) return true;
  const auto *def = dynamic_cast<const itemdef_toolst *>(defs[defs.size() == 1 ? 0 : random_below(uint32_t(defs.size()))]);
  if (!def) return true;
  // The factory gives a cart tool its vehicle.
  itemst *tool = item_handlerst_create_item(ITEM_TYPE_TOOL, int16_t(def->id), -1, -1, -1, false);
  if (!tool) return true;
  // The tool was created with material -1, so it gets its real one here, from the unit's
  // civilization and the class its definition asks for.
  set_entity_material(find_entity_by_id(world.entities, unit.civ_id), *tool, tool_material_kind(*def));
  tool->add_default_improvements(nullptr);
  tool->flags |= ITEM_FLAG_SITE_FURNISHING;
  tool->add_to_world_lists(true);
  unit.add_inventory_item(tool, INVENTORY_WEAPON, -1, -1, true);
  return true;
}

// Chooses in two rounds: first by how well the soul knows each instrument, then, if that finds
// none, by skill at playing its kind. Ties are settled by a random pick.
void give_bard_instrument(unitst &unit, const history_figurest &figure, historical_entityst &entity)
{
  const history_figure_skill_profilest *skills = figure.info ? figure.info->skills.get() : nullptr;
  if (!skills || skills->current_job != PROFESSION_BARD || !unit.current_soul) return;
  const unit_soulst &soul = *unit.current_soul;
  const auto &defs = world.raws.itemdefs.instruments;
  std::vector<const itemdef_instrumentst *> playable;
  for (int16_t subtype : entity.instrument_types) {
    // Subtypes outside the definition list are skipped before they are used as an index.
    if (subtype < 0 || size_t(subtype) >= defs.size()) continue;
    const auto *def = dynamic_cast<const itemdef_instrumentst *>(defs[size_t(subtype)]);
    if (def && !def->flags.is_set(ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING)) playable.push_back(def);
  }
  // Every instrument that scores best, ties kept; a score of 0 never counts.
  auto best_of = [&](auto score) {
    // Scores of 2, 0, 5, 5 and 3 go like this: 2 is kept, 0 skipped, the first 5 clears the list
    // and enters, the second joins it, and 3 is below the top. Both fives are returned.
    std::vector<const itemdef_instrumentst *> best;
    int32_t top = 0;
    for (const itemdef_instrumentst *def : playable) {
      const int32_t s = score(*def);
      if (s <= 0 || s < top) continue;
      if (s > top) best.clear();
      top = s;
      best.push_back(def);
    }
    return best;
  };
  std::vector<const itemdef_instrumentst *> choice;
  // A baby skips the knowledge round, leaving its choice empty, and so goes straight on to the
  // skill round.
  if (unit.mood != MOOD_BABY)
    choice = best_of([&](const itemdef_instrumentst &def) {
      const soul_knowledge_entryst *known = soul.find_knowledge(INSTRUMENT_KNOWLEDGE_LIST, def.id);
      return known ? known->level : 0;
    });
  if (choice.empty()) {
    bool plays_any = false;
    // Relies on the playing skills being numbered in one run from keyboard to percussion. If none
    // is above 0, the second round is skipped.
    for (int16_t skill = SKILL_PLAY_KEYBOARD_INSTRUMENT; skill <= SKILL_PLAY_PERCUSSION_INSTRUMENT; ++skill)
      plays_any |= soul_skill_rating(soul, skill) > 0;
    if (plays_any)
      choice = best_of([&](const itemdef_instrumentst &def) {
        // A negative music skill means there is none to look up; scoring it 0 keeps the instrument
        // out of the choice.
        return def.music_skill < 0 ? 0 : soul_skill_rating(soul, def.music_skill);
      });
  }
  if (choice.empty()) return;
  const itemdef_instrumentst *def = choice[choice.size() == 1 ? 0 : random_below(uint32_t(choice.size()))];
  itemst *instrument = item_handlerst_create_item(ITEM_TYPE_INSTRUMENT, int16_t(def->id), -1, -1, entity.id, false);
  if (!instrument) return;
  instrument->set_stack_size(1);
  set_entity_material(&entity, *instrument, instrument_material_kind(*def));
  instrument->add_default_improvements(&entity);
  // The instrument counts as made by the entity's race, whatever the race of the unit holding it.
  if (auto *made = dynamic_cast<item_craftedst *>(instrument)) made->maker_race = entity.race;
  unit.add_inventory_item(instrument, INVENTORY_WEAPON, -1, -1, true);
  own_when_usable(*instrument, unit);
  instrument->add_to_world_lists(true);
}

void improve_carried_equipment(unitst &unit, historical_entityst &entity)
{
  if (!entity.entity_raw || !entity.entity_raw->flags.is_set(ENTITY_RAW_FLAG_EQUIPMENT_IMPROVEMENTS)) return;
  // Read once before the loop, so that items raised early do not change the odds for the later
  // ones.
  const int32_t strength = unit.get_combat_value();
  for (size_t i = unit.inventory.size(); i-- > 0;) {
    const unit_inventory_itemst *e = unit.inventory[i];
    if (!e || !e->item) continue;
    itemst &item = *e->item;
    const int32_t was = item.get_quality();
    int32_t quality = was;
    // Five separate rolls, each harder than the last. At strength 350 a roll gives 0 to 349, so
    // steps 1 to 3 can pass their limits of 100, 200 and 300 while steps 4 and 5 cannot: at most
    // three levels. At 101 or below nothing rises. The guard also keeps a negative strength from
    // turning into a huge unsigned bound.
    if (strength > 1)
      for (int32_t step = 1; step <= 5; ++step)
        if (int32_t(random_below(uint32_t(strength))) > step * 100) ++quality;
    // Quality stops at 5. An item already there fails the next test, so it is neither lowered nor
    // decorated.
    quality = std::min(quality, 5);
    if (quality <= was) continue;
    item.set_quality(int16_t(quality));
    // The jump past one level takes a draw of its own, kept so that the
    // random source stays in step.
    if (quality - was > 1) (void)random_draw();
    decorate_with_entity_material(entity, item);
  }
}

void raise_renowned_quality(unitst &unit, const history_figurest &figure, historical_entityst &entity)
{
  const history_figure_outfit_profilest *outfit = figure.info ? figure.info->outfit.get() : nullptr;
  if (!outfit || !(outfit->flags & FIGURE_OUTFIT_RAISE_QUALITY)) return;
  for (size_t i = unit.inventory.size(); i-- > 0;) {
    const unit_inventory_itemst *e = unit.inventory[i];
    if (!e || !e->item) continue;
    // The draw lands within one level of the base: base 4 gives 3, 4 or 5, base 5 gives 4, 5 or 5
    // after the clamp, and base 0 gives 0, 0 or 1. An item is changed when this beats the quality
    // it has, including a rise from improve_carried_equipment.
    const int32_t quality = std::clamp(int32_t(random_below(3)) + outfit->quality_base - 1, 0, 5);
    if (quality <= e->item->get_quality()) continue;
    e->item->set_quality(int16_t(quality));
    decorate_with_entity_material(entity, *e->item);
  }
}

void give_mythical_substance(unitst &unit, historical_entityst *entity)
{
  const auto &inorganics = world.raws.inorganics.inorganics;
  std::vector<int32_t> mythical;
  for (size_t i = 0; i < inorganics.size(); ++i)
    if (inorganics[i] && inorganics[i]->flags.is_set(INORGANIC_MYTHICAL_SUBSTANCE)) mythical.push_back(int32_t(i));
  if (mythical.empty()) return;
  const int32_t index = mythical[mythical.size() == 1 ? 0 : random_below(uint32_t(mythical.size()))];
  const uint16_t melts = inorganics[size_t(index)]->material.temp_melting_point;
  // A substance without a melting point is ruled out by name, so it becomes a glob in a backpack
  // whatever number marks the absence.
  const bool liquid = melts != TEMPERATURE_NONE && melts <= MELTS_AS_LIQUID_AT_MOST;
  itemst *container = item_handlerst_create_item(liquid ? ITEM_TYPE_FLASK : ITEM_TYPE_BACKPACK, -1, -1, -1,
                                                 entity ? entity->id : -1, false);
  if (!container) return;
  set_entity_material(entity, *container, liquid ? ENTITY_MATERIAL_LEATHER : ENTITY_MATERIAL_CLOTH_OR_LEATHER);
  container->add_default_improvements(entity);
  container->flags |= ITEM_FLAG_SITE_FURNISHING;
  container->add_to_world_lists(true);
  // The container is handed over before its filling exists, so if the filling cannot be created
  // the unit keeps it empty.
  unit.add_inventory_item(container, INVENTORY_WORN, -1, 1, true);
  itemst *filling = item_handlerst_create_item(liquid ? ITEM_TYPE_LIQUID_MISC : ITEM_TYPE_GLOB, -1, INORGANIC_MATERIAL,
                                               index, -1, false);
  if (!filling) return;
  filling->set_dimension(MYTHICAL_AMOUNT);
  // The size of 150 is fixed, while the stack size varies from 1 to 3.
  filling->set_stack_size(1 + int32_t(random_below(3)));
  filling->add_to_world_lists(true);
  move_item_into_container(*filling, *container);
}

// Order affects the result, because give_trophy refuses an item type the unit already carries:
// named victims go before tallied ones, and both lists run from the end, so the last entries get
// the first chance.
void give_kill_trophies(unitst &unit, const history_figurest &figure, const historical_entityst &entity)
{
  const history_figure_kill_profilest *kills = figure.info ? figure.info->kills.get() : nullptr;
  if (!kills || !unit.has_caste_flag(CASTE_RAW_FLAG_EQUIPS)) return;
  for (size_t i = kills->killed_figures.size(); i-- > 0;) {
    // The kill list holds event ids, so the victim is reached through its death event. An id that
    // leads to no such event, or to no known figure, is passed over.
    const auto *death = dynamic_cast<const history_event_hist_figure_diedst *>(
        world.history.find_event(kills->killed_figures[i]));
    const history_figurest *victim = death ? world.history.find_figure(death->hfid) : nullptr;
    if (victim) trophy_of(unit, entity, victim->race, victim->caste);
  }
  // The three tally lists are read in parallel up to the shortest: lengths 3, 3 and 2 give two
  // entries.
  const size_t tallies = std::min({kills->tally_races.size(), kills->tally_castes.size(), kills->tally_counts.size()});
  // A tally of 4 makes four separate attempts, each with its own draws of tissue and item kind.
  for (size_t i = tallies; i-- > 0;)
    for (int32_t n = 0; n < kills->tally_counts[i]; ++n)
      trophy_of(unit, entity, kills->tally_races[i], kills->tally_castes[i]);
}

void give_trophy(unitst &unit, int32_t race, int32_t caste)
{
  const caste_rawst *victim = victim_caste(race, caste);
  if (!victim || victim->caste_flags.is_set(CASTE_RAW_FLAG_NOT_BUTCHERABLE)) return;
  std::vector<int16_t> types;
  std::vector<int32_t> indexes;
  world.raws.creatures.get_craftable_tissue_materials(race, caste, types, indexes);
  // Types and indexes describe one material per position, so lists of different lengths cannot be
  // paired and no trophy is made.
  if (types.empty() || indexes.size() != types.size()) return;
  const size_t pick = types.size() == 1 ? 0 : random_below(uint32_t(types.size()));
  int16_t item_type = -1, item_subtype = -1;
  // The item type stays at -1 if no kind is found for the material, which the next line takes as
  // no trophy.
  choose_random_item_kind_for_material(world, item_type, item_subtype, types[pick], indexes[pick], true);
  if (item_type < 0) return;
  // The item type alone is compared, not subtype or material, so a unit already wearing gloves
  // gets no trophy gloves of any tissue. The attempt then ends without trying another kind.
  for (const unit_inventory_itemst *e : unit.inventory)
    if (e && e->item && e->item->get_type() == item_type) return;
  itemst *trophy = item_handlerst_create_item(item_type, item_subtype, types[pick], indexes[pick], unit.civ_id, false);
  if (!trophy) return;
  int16_t quality = 0;
  // Each roll that hits adds a level on its own, so quality runs from 0 to 4. All four miss about
  // 49 times in 100 (2/3 x 6/7 x 9/10 x 19/20), and all four hit once in 4200.
  for (uint32_t odds : {3u, 7u, 10u, 20u})
    if (random_below(odds) == 0) ++quality;
  trophy->set_quality(quality);
  own_when_usable(*trophy, unit);
  trophy->create_art_image(&unit, find_entity_by_id(world.entities, unit.civ_id), nullptr, false, false, nullptr);
  unit.equip_item(trophy, false, true);
  trophy->add_to_world_lists(true);
  trophy->flags |= ITEM_FLAG_SITE_FURNISHING;
}
