// A civilisation's new site government.
#include "history/entity_site_government.h"

#include <algorithm>
#include <iterator>

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/entity_keepstead_uniforms.h"
#include "history/entity_outfit_candidates.h"
#include "history/world_site.h"
#include "world/world.h"

namespace {

constexpr int16_t ENTITY_TYPE_SITE_GOVERNMENT = 1;
constexpr int16_t NAME_KIND_SITE_GOVERNMENT = 12;
constexpr int32_t ENTITY_LINK_PARENT = 0;
constexpr int32_t ENTITY_LINK_CHILD = 1;
constexpr int32_t SITE_LINK_RESIDENCE = 0x1;
// What a child group keeps of its parent's flags.
constexpr uint32_t ENTITY_FLAGS_HANDED_DOWN = 0x10u | 0x4000000u;

// The people and culture a child group shares with its parent.
void take_culture_from(historical_entityst &child, const historical_entityst &parent)
{
  child.race = parent.race;
  child.entity_raw = parent.entity_raw;
  std::copy(std::begin(parent.ethics), std::end(parent.ethics), std::begin(child.ethics));
  std::copy(std::begin(parent.values), std::end(parent.values), std::begin(child.values));
  std::copy(std::begin(parent.skill_permitted), std::end(parent.skill_permitted), std::begin(child.skill_permitted));
  child.digger_types = parent.digger_types;
  child.weapon_types = parent.weapon_types;
  child.training_weapon_types = parent.training_weapon_types;
  child.armor_types = parent.armor_types;
  child.ammo_types = parent.ammo_types;
  child.helm_types = parent.helm_types;
  child.gloves_types = parent.gloves_types;
  child.shoes_types = parent.shoes_types;
  child.pants_types = parent.pants_types;
  child.shield_types = parent.shield_types;
  child.trapcomp_types = parent.trapcomp_types;
  child.toy_types = parent.toy_types;
  child.instrument_types = parent.instrument_types;
  child.siege_ammo_types = parent.siege_ammo_types;
  child.tool_types = parent.tool_types;
  associate_uniform_items(child);
  update_weapon_skills(child);
}

}  // namespace

entity_site_linkst &site_link_for(historical_entityst &entity, world_sitest &site)
{
  for (entity_site_linkst *link : entity.site_links)
    if (link && link->site_id == site.id) return *link;
  auto *link = new entity_site_linkst();
  link->site_id = site.id;
  link->entity_id = entity.id;
  link->x = site.pos_x;
  link->y = site.pos_y;
  const auto at = std::lower_bound(entity.site_links.begin(), entity.site_links.end(), site.id,
                                   [](const entity_site_linkst *l, int32_t v) { return l->site_id < v; });
  entity.site_links.insert(at, link);
  site.entity_links.push_back(link);
  return *link;
}

historical_entityst *create_site_government(historical_entityst &parent, world_sitest &site, bool history_founding,
                                            bool use_conquered_positions, bool make_uniforms, bool attach_allotment)
{
  // Positions, resources, symbols and allotments come from the entity
  // services that make them; this founding gives the group what the
  // keepstead start relies on.
  (void)history_founding;
  (void)use_conquered_positions;
  (void)attach_allotment;
  auto *child = new historical_entityst();
  child->type = ENTITY_TYPE_SITE_GOVERNMENT;
  child->id = world.entities.empty() ? 0 : world.entities.back()->id + 1;
  for (const historical_entityst *entity : world.entities)
    if (entity && entity->id >= child->id) child->id = entity->id + 1;
  world.entities.push_back(child);
  take_culture_from(*child, parent);
  child->make_name(child->name, NAME_KIND_SITE_GOVERNMENT);
  add_unique_to_binary_vector(child->id, child->family_ids);
  entity_site_linkst &link = site_link_for(*child, site);
  link.flags |= SITE_LINK_RESIDENCE;
  link.second_value = 0;
  child->add_entity_link(ENTITY_LINK_PARENT, parent.id);
  parent.add_entity_link(ENTITY_LINK_CHILD, child->id);
  add_unique_to_binary_vector(child->id, parent.family_ids);
  child->flags |= parent.flags & ENTITY_FLAGS_HANDED_DOWN;
  if (historical_entityst *civ = child->get_civilization()) add_unique_to_binary_vector(site.id, civ->settled_site_ids);
  if (make_uniforms) make_standard_uniforms(*child);
  return child;
}
