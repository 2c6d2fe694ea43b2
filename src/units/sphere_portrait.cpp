// The portrait of a deity or force: its looks rolled once on a generator of
// its own seed, and the picture composed from them wearing a piece of armour
// of its civilisation.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/enabler.h"
#include "core/random.h"
#include "defs/attributes.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "render/creature_portraits.h"
#include "units/creature_body.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr int32_t PORTRAIT_PROFESSION_STANDARD = 102;

// The appearance source of the last population of the civilisation that
// holds the race.
const forced_appearancest *civilisation_appearance(int32_t civ, int32_t race)
{
  const entity_populationst *found = nullptr;
  size_t at = 0;
  for (const entity_populationst *population : world.entity_populations) {
    if (!population || population->civ_id != civ) continue;
    auto it = std::find(population->races.begin(), population->races.end(), int16_t(race));
    if (it == population->races.end()) continue;
    found = population;
    at = size_t(it - population->races.begin());
  }
  if (!found || at >= found->appearances.size()) return nullptr;
  return found->appearances[at];
}

}  // namespace

void history_figure_mppst::roll_portrait_body(int32_t race, int32_t caste)
{
  if (portrait_body) return;
  portrait_body.reset(new creature_bodyst());
  push_random_seed(uint32_t(portrait_seed));
  if (const caste_rawst *c = world.raws.creatures.get_caste(race, caste)) {
    creature_bodyst &body = *portrait_body;
    portrait_strength = c->phys_att_range[PHYSICAL_ATTRIBUTE_STRENGTH][random_below(7)];
    portrait_recuperation = c->phys_att_range[PHYSICAL_ATTRIBUTE_RECUPERATION][random_below(7)];
    body.body_reserve = creature_bodyst::reserve_for_recuperation(portrait_recuperation);
    const int32_t first = c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_CHILDSTATE) ? c->childleaveage : 1;
    const int32_t span = c->maxage_min - first;
    const int32_t years = first + (span >= 1 ? int32_t(random_below(uint32_t(span + 1))) : 0);
    portrait_age_days = int32_t(random_below(uint32_t(std::max(336 + years * 336, 1))));
    body.caste_key = c->combined_id;
    body.roll_appearance(race, caste, portrait_age_days, civilisation_appearance(portrait_civ, race));
    body.choose_weapon_grasp_part(*c);
    body.roll_tissue_styles(*c, portrait_civ);
  }
  pop_random_generator();
}

int32_t history_figure_mppst::portrait_armour_material(int32_t civ)
{
  const historical_entityst *entity = civ != -1 ? get_entity_by_id(world.entities, civ) : nullptr;
  if (!entity || entity->resources.metals.empty()) return -1;
  return entity->resources.metals.front();
}

void history_figure_mppst::update_portrait(int32_t race, int32_t caste, const std::vector<int16_t> *spheres)
{
  if (!portrait_dirty) return;
  portrait_dirty = 0;
  roll_portrait_body(race, caste);
  if (!portrait_body || !world.raws.creatures.get_caste(race, caste)) return;
  const layer_setst *set = find_portrait_layer_set(race, caste);
  if (!set) return;
  drop_uploaded_texture(portrait_texture);

  std::vector<itemst *> worn;
  const historical_entityst *civ = portrait_civ != -1 ? get_entity_by_id(world.entities, portrait_civ) : nullptr;
  if (civ && !civ->armor_types.empty()) {
    const int16_t subtype = civ->armor_types[random_below(uint32_t(civ->armor_types.size()))];
    // The piece is only shown, never kept, so any defined metal of its
    // people will do; an unset index would colour it from nothing.
    if (itemst *armour = item_handlerst_create_item(ITEM_TYPE_ARMOR, subtype, 0,
                                                    portrait_armour_material(portrait_civ), -1, false))
      worn.push_back(armour);
  }
  // The portrait's strength and reserve offsets are the picture's to read.
  compose_creature_texture(race, PORTRAIT_PROFESSION_STANDARD, caste, *set, portrait_texture, portrait_body.get(),
                           worn, PORTRAIT_BACKGROUND_PLAIN, 0, spheres);
  for (itemst *item : worn) {
    item->flags |= ITEM_FLAG_UNLISTED;
    item_list_remove_and_destroy(item, false);
  }
}
