/*
 * Supports the setup of a new game: filtering and pricing goods and animals, finishing bought
 * items, choosing a digging metal, passing knowledge to a new entity, and sizing price tables. The
 * functions are mostly independent and work on the objects passed in, reading raws and entities
 * from the global world. Those raws must therefore be loaded first, because prices, metal choice
 * and table sizes are all taken from them.
 */
#include "screens/new_game_helpers.h"

#include <algorithm>
#include <iterator>

#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/entity_vocab.h"
#include "keepstead/game.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_material_choice.h"
#include "history/entity_outfit_makers.h"
#include "keepstead/plotinfo.h"
#include "objects/item_keepstead_value.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "units/unit_knowledge.h"
#include "world/calendar.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int16_t LAST_ITEM_TYPE = 92;

// Current: not superseded and not dated after now.
bool is_current(const dated_referencest &record)
{
  if (record.flags & DATED_REF_FLAG_SUPERSEDED) return false;
  return record.year < year || (record.year == year && record.tick <= season_count);
}

}  // namespace

// Options with a negative offered value are never touched. The others are first set back to 1, so
// each call filters the full list instead of narrowing the previous result, and empty text shows
// them all. Names are upper-cased before the search but the text is not, so it must arrive in
// upper case.
void filter_item_choices(const std::string &text, kit_option_list &list)
{
  for (kit_optionst *option : list)
    if (option && option->offered >= 0) option->offered = 1;
  if (text.empty()) return;
  std::string name;
  for (kit_optionst *option : list) {
    if (!option || option->offered != 1) continue;
    name.clear();
    get_item_type_name(name, option->item_type, option->item_subtype, option->mat_type, option->mat_index, 1);
    string_to_upper_keep_accents(name);
    option->offered = name.find(text) != std::string::npos ? 1 : 0;
  }
}

int32_t get_embark_item_cost(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
  if (type > LAST_ITEM_TYPE) return 0;
  return get_item_base_value(type, subtype, mat_type, mat_index);
}

// A war-trained animal with petvalue 100 doubles to 200, giving 200 / 2 + 1 = 101, and a divisor
// of 10 brings that to 10; untrained it is 51, then 5. An unknown race or a caste past the end
// costs 1. Integer division can bring a cheap animal down to 0.
int32_t get_embark_animal_cost(int16_t profession, int32_t race, int16_t caste)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return 1;
  const creature_rawst &creature = *creatures[size_t(race)];
  if (caste >= 0 && size_t(caste) >= creature.caste.size()) return 1;
  int32_t price = 1;
  if (caste >= 0) {
    int32_t value = creature.caste[size_t(caste)]->petvalue;
    if (profession == PROFESSION_TRAINED_HUNTER || profession == PROFESSION_TRAINED_WAR) value *= 2;
    price = value / 2 + 1;
  }
  // A negative caste is priced 1 but divided as the first caste.
  const size_t divided_by = caste >= 0 ? size_t(caste) : 0;
  if (divided_by < creature.caste.size()) {
    const int32_t divisor = creature.caste[divided_by]->petvalue_divisor;
    if (divisor > 1) price /= divisor;
  }
  return price;
}

bool civ_spares_plants(const historical_entityst &civ)
{
  const int16_t response = civ.ethics[ETHIC_KILL_PLANT];
  return response >= 8 && response <= 15;
}

void dress_bought_good(historical_entityst &civ, itemst &item)
{
  style_item(civ, &item, 0);
  // The material check comes after styling, so it sees the item as style_item leaves it.
  if (civ_spares_plants(civ) && item.uses_plant_kill_material()) item.flags2 |= ITEM_FLAG2_GROWN;
}

// Scores the civilization's metals by shear fracture and base value, and the lowest score wins.
// Shear 350000 with value 20 scores -9980, ahead of 250000 with value 10 at -4990 and 500000 with
// value 40 at -2460, so the band outweighs modest differences in value.
void pick_digging_metal(const historical_entityst &civ, int16_t &mat_type, int32_t &mat_index)
{
  std::vector<int32_t> kept;
  int32_t lowest = 0;
  for (int32_t metal : civ.resources.metals) {
    const materialst *material = decode_material(world, 0, metal);
    if (!material) continue;
    const int32_t s = material->fracture[STRAIN_TYPE_SHEAR], v = material->base_value;
    if (s < 210000 || s >= 600000) continue;
    const int32_t weight = s < 310000 ? v - 5000 : s < 400000 ? v - 10000 : v - 2500;
    // A strictly lower score discards the metals kept so far, while equal scores gather for the
    // random pick below.
    if (kept.empty() || weight < lowest) {
      kept.clear();
      lowest = weight;
    }
    if (weight == lowest) kept.push_back(metal);
  }
  if (!kept.empty()) {
    mat_type = 0;
    mat_index = kept.size() == 1 ? kept[0] : kept[random_below(uint32_t(kept.size()))];
    return;
  }
  // No metal fell within the shear range, so the general picker starts from cleared values, not
  // from whatever the caller passed in.
  mat_type = -1;
  mat_index = -1;
  pick_entity_material(&civ, mat_type, mat_index, ENTITY_MATERIAL_DIGGER, true);
}

void copy_entity_knowledge(historical_entityst &new_entity, const historical_entityst &civ)
{
  std::vector<const std::vector<dated_referencest *> *> sources{&civ.knowledge};
  if (!world.entities.empty()) {
    for (const entity_entity_linkst *link : civ.entity_links) {
      if (!link || link->target == -1) continue;
      const historical_entityst *linked = find_entity_by_id(world.entities, link->target);
      // The new entity's own list is left out because the loop below adds to that list while
      // reading the sources.
      if (linked && linked != &new_entity) sources.push_back(&linked->knowledge);
    }
  }
  for (const std::vector<dated_referencest *> *source : sources) {
    for (const dated_referencest *record : *source) {
      if (!record || !is_current(*record)) continue;
      bool known = false;
      // The list is searched again for each record, so one already copied from an earlier source
      // is not added twice.
      for (const dated_referencest *own : new_entity.knowledge)
        if (own && is_current(*own) && dated_ref_equal(*own, *record)) {
          known = true;
          break;
        }
      if (!known) knowledge_list_add_or_update(new_entity.knowledge, *record, year, season_count);
    }
  }
}

// Every factor list gets its size before the totals are made, since each total list copies the
// length of its factor list. Resizing keeps existing factors, while assign sets all totals to
// zero. The price reset runs last, when the tables have their final sizes.
void size_value_tables(plotinfost &p)
{
  const itemdef_handlerst &defs = world.raws.itemdefs;
  p.price_factors[0].resize(113);
  const std::vector<itemdefst *> *subtype_lists[] = {&defs.weapons, &defs.armor, &defs.gloves, &defs.shoes,
                                                    &defs.helms,   &defs.pants, &defs.food};
  // The offset of one follows list 0, so weapons fill list 1 and food list 7.
  for (size_t k = 0; k < std::size(subtype_lists); ++k) p.price_factors[k + 1].resize(subtype_lists[k]->size());
  p.price_factors[20].resize(world.raws.inorganics.inorganics.size());
  // The craft material and food lists follow the world's material lists.
  for (int32_t k = 8; k <= 30; ++k) {
    const int32_t list = price_material_list(k);
    if (list >= 0 && list < MATERIAL_USE_LIST_TOTAL)
      p.price_factors[k].resize((size_t)world.raws.material_registry.use_lists[list].size());
  }
  p.price_factors[31].resize(world.raws.creatures.creatures.size());
  for (int32_t k = 0; k < PRICE_LIST_COUNT; ++k) p.price_totals[k].assign(p.price_factors[k].size(), 0);
  reset_keepstead_prices(p);
}

void reset_play_view_flags(gamest &g)
{
  g.view_refresh_request = 1;
  g.view_level_changed = 1;
  std::fill(std::begin(g.light_sweep_wide), std::end(g.light_sweep_wide), 0);
  std::fill(std::begin(g.light_sweep_narrow), std::end(g.light_sweep_narrow), 0);
  std::fill(std::begin(g.light_sweep_button), std::end(g.light_sweep_button), 0);
}
