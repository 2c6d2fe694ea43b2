// The starting kit of a party member: pickers that choose one item kind among
// the member's options (the cheapest, or for weapons and clothing the one
// nearest a fair price once the points allow), pay for it and file the made
// item in the member's kit.
#include <cstdlib>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "screens/new_game_helpers.h"
#include "defs/item/itemdef_instrument.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// KIT_CHEAPEST ranks by price alone. KIT_BY_POINTS also applies the material test, and ranks by
// distance from the fair price when the member has enough points.
enum kit_choice_rule { KIT_CHEAPEST, KIT_BY_POINTS };

// These numbers index both the options on offer and the member's kit, so a purchase lands in the
// category it came from.
constexpr int32_t CATEGORY_KIT_WEAPONS = 11, CATEGORY_KIT_AMMO = 13, CATEGORY_KIT_SHIELDS = 21;
constexpr int32_t CATEGORY_KIT_MEAT = 29, CATEGORY_KIT_FISH = 30, CATEGORY_KIT_FLASKS = 46;
constexpr int32_t CATEGORY_KIT_QUIVERS = 47, CATEGORY_KIT_BACKPACKS = 48, CATEGORY_KIT_TOOLS = 60;
// Below this many points the weapon and clothing pickers take the cheapest.
constexpr int32_t KIT_FAIR_PRICE_POINTS = 300;
constexpr int32_t KIT_FAIR_PRICE = 100;
constexpr int32_t KIT_STURDY_IMPACT_YIELD = 350000;

// Price of a single unit; stack size is multiplied in by the buyer.
int32_t option_value(const kit_optionst &option)
{
  return get_embark_item_cost(option.item_type, option.item_subtype, option.mat_type, option.mat_index);
}

// Fit for a weapon or a garment: an unknown material, a sturdy one, or a
// cheap item.
bool passes_material_test(const kit_optionst &option)
{
  const materialst *material = decode_material(world, option.mat_type, option.mat_index);
  // The null check must come first, as the yield is read through the pointer. Both limits are
  // strict: a material at or below the sturdy yield passes at a price of 99 but not at 100.
  return !material || material->yield[STRAIN_TYPE_IMPACT] > KIT_STURDY_IMPACT_YIELD ||
         option_value(option) < KIT_FAIR_PRICE;
}

// Gives null for a subtype outside the list, including -1, and for a definition of another class,
// so the filters test the result before reading it.
template <typename T>
const T *definition_of(const std::vector<itemdefst *> &list, int16_t subtype)
{
  if (subtype < 0 || subtype >= int16_t(list.size())) return nullptr;
  return dynamic_cast<const T *>(list[size_t(subtype)]);
}

// The option is borrowed from the member's lists; the category travels with it because a search
// may span several.
struct kit_candidatest {
  int32_t category;
  const kit_optionst *option;
};

// Walks the categories' options and picks one by the rule, then pays for and
// makes a stack of it, filed under the category it was found in.
template <typename Filter>
itemst *buy_kit_pick(character_setupst &member, std::initializer_list<int32_t> categories, kit_choice_rule rule,
                     int32_t stack, Filter &&filter)
{
  // Clears the first slot so that a search without a match leaves -1 there. The other three slots
  // keep their former values.
  member.pending_item[0] = -1;
  std::vector<kit_candidatest> chosen;
  int64_t best = 0;
  // With 299 points the weapon and clothing pickers still go for the lowest price; from 300 on
  // they go for the price nearest 100.
  const bool by_price = rule == KIT_CHEAPEST || member.equipment_points < KIT_FAIR_PRICE_POINTS;
  for (int32_t category : categories) {
    for (const kit_optionst *option : member.available_items.categories[category]) {
      if (!option || !filter(*option)) continue;
      // Applied under this rule whatever the points are, so a poor member's cheapest weapon has to
      // pass it too.
      if (rule == KIT_BY_POINTS && !passes_material_test(*option)) continue;
      const int64_t value = option_value(*option);
      // Distance counts equally in both directions: prices of 80 and 120 both score 20 and tie.
      const int64_t score = by_price ? value : std::llabs(value - KIT_FAIR_PRICE);
      // A better score restarts the list and an equal one joins it. The empty test is needed
      // because best starts at 0, which no ordinary price would beat.
      if (chosen.empty() || score < best) {
        chosen.assign(1, {category, option});
        best = score;
      } else if (score == best) {
        chosen.push_back({category, option});
      }
    }
  }
  if (chosen.empty()) return nullptr;
  // Ties are settled at random; a lone candidate draws no random number.
  const kit_candidatest pick = chosen.size() == 1 ? chosen[0] : chosen[random_below(uint32_t(chosen.size()))];
  // Recorded before payment and creation, so if either fails the slots still name the kind that
  // was picked.
  member.pending_item[0] = pick.option->item_type;
  member.pending_item[1] = pick.option->item_subtype;
  member.pending_item[2] = pick.option->mat_type;
  member.pending_item[3] = pick.option->mat_index;
  // The whole stack is paid for, computed in 64 bits: 25 pieces at 3 points cost 75. If that is
  // too much the search ends with null, without trying another option.
  const int64_t price = int64_t(option_value(*pick.option)) * stack;
  if (member.equipment_points < price) return nullptr;
  itemst *item = item_handlerst_create_item(int16_t(member.pending_item[0]), int16_t(member.pending_item[1]),
                                            int16_t(member.pending_item[2]), member.pending_item[3], member.civ, true);
  if (!item) return nullptr;
  // Points are taken after the item exists, so a failed creation costs nothing.
  member.equipment_points -= int32_t(price);
  item->flags |= ITEM_FLAG_SITE_FURNISHING;
  if (auto *crafted = dynamic_cast<item_craftedst *>(item)) crafted->maker_race = member.race;
  if (stack > 1) item->set_stack_size(stack);
  // The kit keeps the same pointer that is returned, so a caller must not delete the item while it
  // is filed here.
  member.kit_items[pick.category].push_back(item);
  return item;
}

}  // namespace

itemst *pick_kit_weapon(character_setupst &member, int16_t skill)
{
  const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
  return buy_kit_pick(member, {CATEGORY_KIT_WEAPONS}, KIT_BY_POINTS, 1, [&](const kit_optionst &option) {
    if (option.item_type != ITEM_TYPE_WEAPON) return false;
    // A skill of -1 accepts any weapon, without looking up its definition.
    if (skill == -1) return true;
    const auto *weapon = definition_of<itemdef_weaponst>(weapons, option.item_subtype);
    // The ranged skill takes precedence: a weapon that has one is matched by it alone, and its
    // melee skill is ignored.
    return weapon && (weapon->range_skill != -1 ? weapon->range_skill : weapon->melee_skill) == skill;
  });
}

itemst *pick_kit_quiver(character_setupst &member)
{
  return buy_kit_pick(member, {CATEGORY_KIT_QUIVERS}, KIT_CHEAPEST, 1,
                      [](const kit_optionst &option) { return option.item_type == ITEM_TYPE_QUIVER; });
}

itemst *pick_kit_ammo(character_setupst &member, const std::string &ammo_class)
{
  const std::vector<itemdefst *> &ammo = world.raws.itemdefs.ammo;
  // Options are ranked by unit price, yet the member must afford all 25, so a unit price of 4
  // needs 100 points.
  return buy_kit_pick(member, {CATEGORY_KIT_AMMO}, KIT_CHEAPEST, 25, [&](const kit_optionst &option) {
    if (option.item_type != ITEM_TYPE_AMMO) return false;
    const auto *def = definition_of<itemdef_ammost>(ammo, option.item_subtype);
    return def && def->iclass == ammo_class;
  });
}

itemst *pick_kit_shield(character_setupst &member)
{
  return buy_kit_pick(member, {CATEGORY_KIT_SHIELDS}, KIT_CHEAPEST, 1,
                      [](const kit_optionst &option) { return option.item_type == ITEM_TYPE_SHIELD; });
}

itemst *pick_kit_tool(character_setupst &member, int16_t tool_use)
{
  const std::vector<itemdefst *> &tools = world.raws.itemdefs.tools;
  return buy_kit_pick(member, {CATEGORY_KIT_TOOLS}, KIT_CHEAPEST, 1, [&](const kit_optionst &option) {
    if (option.item_type != ITEM_TYPE_TOOL) return false;
    const auto *def = definition_of<itemdef_toolst>(tools, option.item_subtype);
    // One matching entry is enough, so a tool with several uses can be picked for each of them.
    return def && std::find(def->tool_use.begin(), def->tool_use.end(), tool_use) != def->tool_use.end();
  });
}

itemst *pick_kit_backpack(character_setupst &member)
{
  return buy_kit_pick(member, {CATEGORY_KIT_BACKPACKS}, KIT_CHEAPEST, 1,
                      [](const kit_optionst &option) { return option.item_type == ITEM_TYPE_BACKPACK; });
}

itemst *pick_kit_food(character_setupst &member)
{
  // Meat and fish compete in one search, so the cheapest across both wins and five units of it are
  // filed under its own category.
  return buy_kit_pick(member, {CATEGORY_KIT_MEAT, CATEGORY_KIT_FISH}, KIT_CHEAPEST, 5,
                      [](const kit_optionst &) { return true; });
}

itemst *pick_kit_flask(character_setupst &member)
{
  return buy_kit_pick(member, {CATEGORY_KIT_FLASKS}, KIT_CHEAPEST, 1,
                      [](const kit_optionst &option) { return option.item_type == ITEM_TYPE_FLASK; });
}

// Has its own loop because it ranks by the member's skill with the instrument first and by price
// second, which the shared picker's single score does not express.
itemst *pick_kit_instrument(character_setupst &member)
{
  constexpr int32_t CATEGORY_KIT_INSTRUMENTS = 23;
  constexpr int32_t INSTRUMENT_FLAG_SKIPPED = 1;
  member.pending_item[0] = -1;
  const std::vector<itemdefst *> &instruments = world.raws.itemdefs.instruments;
  std::vector<const kit_optionst *> chosen;
  int32_t best_rank = 0;
  int64_t best_cost = 0;
  for (const kit_optionst *option : member.available_items.categories[CATEGORY_KIT_INSTRUMENTS]) {
    if (!option || option->item_type != ITEM_TYPE_INSTRUMENT) continue;
    const auto *def = definition_of<itemdef_instrumentst>(instruments, option->item_subtype);
    if (!def || def->flags.is_set(INSTRUMENT_FLAG_SKIPPED)) continue;
    // An instrument whose skill is outside the member's table ranks as 0 instead of reading past
    // it.
    const int32_t rank =
        def->music_skill >= 0 && def->music_skill < SETUP_SKILL_COUNT ? member.skill_levels[def->music_skill] : 0;
    const int64_t cost = option_value(*option);
    // Skill outweighs price: an instrument at level 3 costing 50 beats one at level 2 costing 10.
    // Price decides between equal levels.
    if (chosen.empty() || rank > best_rank || (rank == best_rank && cost < best_cost)) {
      chosen.assign(1, option);
      best_rank = rank;
      best_cost = cost;
    } else if (rank == best_rank && cost == best_cost) {
      chosen.push_back(option);
    }
  }
  if (chosen.empty()) return nullptr;
  const kit_optionst &pick = *chosen[chosen.size() == 1 ? 0 : random_below(uint32_t(chosen.size()))];
  member.pending_item[0] = pick.item_type;
  member.pending_item[1] = pick.item_subtype;
  member.pending_item[2] = pick.mat_type;
  member.pending_item[3] = pick.mat_index;
  // All tied candidates share best_cost, so it is the price of whichever was drawn. If it is out
  // of reach the result is null, even when a lower-ranked instrument would be affordable.
  if (member.equipment_points < best_cost) return nullptr;
  itemst *item =
      item_handlerst_create_item(pick.item_type, pick.item_subtype, pick.mat_type, pick.mat_index, member.civ, true);
  if (!item) return nullptr;
  member.equipment_points -= int32_t(best_cost);
  item->flags |= ITEM_FLAG_SITE_FURNISHING;
  if (auto *crafted = dynamic_cast<item_craftedst *>(item)) crafted->maker_race = member.race;
  member.kit_items[CATEGORY_KIT_INSTRUMENTS].push_back(item);
  return item;
}

itemst *pick_kit_clothing(character_setupst &member, int16_t item_type, int16_t subtype)
{
  int32_t category = -1;
  // Turns the item type into its category. Other types return null before the pending slots are
  // touched.
  switch (item_type) {
  case ITEM_TYPE_ARMOR: category = 16; break;
  case ITEM_TYPE_HELM: category = 17; break;
  case ITEM_TYPE_GLOVES: category = 18; break;
  case ITEM_TYPE_SHOES: category = 19; break;
  case ITEM_TYPE_PANTS: category = 20; break;
  default: return nullptr;
  }
  // The filter compares just the subtype, relying on the category chosen above to settle the item
  // type.
  return buy_kit_pick(member, {category}, KIT_BY_POINTS, 1,
                      [&](const kit_optionst &option) { return option.item_subtype == subtype; });
}
