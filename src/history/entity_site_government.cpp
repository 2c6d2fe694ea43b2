// A civilisation's new site government.
#include "history/entity_site_government.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "history/entity_keepstead_uniforms.h"
#include "history/entity_outfit_candidates.h"
#include "history/world_site.h"
#include "defs/creature_raw.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/known_materials.h"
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
  // These two calls are given the child alone, so they must stay below the copying: anything they
  // look up in its item lists is there only once the parent's types have been assigned.
  associate_uniform_items(child);
  update_weapon_skills(child);
}

}  // namespace

// One link object stands in both lists, so a flag set through the returned reference shows from
// the entity's side and the site's side alike. An existing link is returned untouched, with its
// flags and position as they were.
entity_site_linkst &site_link_for(historical_entityst &entity, world_sitest &site)
{
  for (entity_site_linkst *link : entity.site_links)
    if (link && link->site_id == site.id) return *link;
  auto *link = new entity_site_linkst();
  link->site_id = site.id;
  link->entity_id = entity.id;
  link->x = site.pos_x;
  link->y = site.pos_y;
  // The entity's links are kept in ascending site id, while the site's own list simply grows at
  // the end. With links to sites 3 and 9, a link to site 5 lands before 9, between the two.
  const auto at = std::lower_bound(entity.site_links.begin(), entity.site_links.end(), site.id,
                                   [](const entity_site_linkst *l, int32_t v) { return l->site_id < v; });
  entity.site_links.insert(at, link);
  site.entity_links.push_back(link);
  return *link;
}

// The type and culture are set before the name is made, because make_name runs on the child and
// would otherwise find none of the parent's entity_raw. The caller gets a pointer to an entity
// that is already linked to the parent in both directions.
historical_entityst *create_child_entity(historical_entityst &parent, int16_t type)
{
  historical_entityst *child = create_entity();
  child->type = type;
  take_culture_from(*child, parent);
  child->make_name(child->name, NAME_KIND_SITE_GOVERNMENT);
  // The child belongs to its own family list as well as to the parent's, and both lists take an id
  // only once.
  add_unique_to_binary_vector(child->id, child->family_ids);
  child->add_entity_link(ENTITY_LINK_PARENT, parent.id);
  parent.add_entity_link(ENTITY_LINK_CHILD, child->id);
  add_unique_to_binary_vector(child->id, parent.family_ids);
  // The mask keeps two bits and the OR leaves flags the child already has alone. A parent with
  // 0x4000013 hands down 0x4000010; its bits 0x1 and 0x2 stay behind.
  child->flags |= parent.flags & ENTITY_FLAGS_HANDED_DOWN;
  return child;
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
  historical_entityst *child = create_child_entity(parent, ENTITY_TYPE_SITE_GOVERNMENT);
  // The child has just been created, so this normally makes the link; going through site_link_for
  // also files it with the site and keeps the entity's list sorted.
  entity_site_linkst &link = site_link_for(*child, site);
  link.flags |= SITE_LINK_RESIDENCE;
  link.second_value = 0;
  // The civilisation is looked up from the child, which needs the parent link made above. When
  // there is none the government still stands, but no settled site is recorded.
  if (historical_entityst *civ = child->get_civilization()) add_unique_to_binary_vector(site.id, civ->settled_site_ids);
  if (make_uniforms) make_standard_uniforms(*child);
  return child;
}

namespace {

// Indices below zero or past the end are ignored, so list entries that name no definition do no
// harm. With three flags, index 2 is marked while -1 and 3 change nothing.
void mark_index(std::vector<uint8_t> &flags, int32_t index)
{
  if (index >= 0 && size_t(index) < flags.size()) flags[size_t(index)] = 1;
}

// Type and index are parallel lists that together name one material; the shorter one sets the
// count, so no half pair is read.
void mark_materials(known_materialsst &record, const entity_material_listst &list, bool food)
{
  const size_t n = std::min(list.mat_type.size(), list.mat_index.size());
  for (size_t i = 0; i < n; ++i) mark_material_known(record, list.mat_type[i], list.mat_index[i], food);
}

// Arrays only grow here and new entries start at 0, which keeps earlier marks and leaves a longer
// array at its length.
void grow_to(std::vector<uint8_t> &flags, size_t count)
{
  if (flags.size() < count) flags.resize(count, 0);
}

}  // namespace

void fill_civ_knowledge(const historical_entityst &civ, known_materialsst &record)
{
  // Growing must come before marking, since mark_index silently drops an index beyond the array's
  // end and a civilisation's knowledge would be lost.
  const size_t creatures = world.raws.creatures.creatures.size(), plants = world.raws.plants.plants.size();
  grow_to(record.creature_food_known, creatures);
  grow_to(record.creatures_seen, creatures);
  grow_to(record.plant_food_known, plants);
  grow_to(record.plants_discovered, plants);

  const entity_resourcesst &r = civ.resources;
  for (const entity_creature_listst &list : r.animals)
    for (int32_t race : list.race) mark_index(record.creatures_seen, race);
  for (const entity_creature_listst *list : {&r.fish_castes, &r.egg_layer_castes})
    for (int32_t race : list->race) {
      mark_index(record.creatures_seen, race);
      mark_index(record.creature_food_known, race);
    }
  // The fruit lists reuse the creature list type, so their `race` field holds plant indices here
  // and must be marked in the plant arrays.
  for (const entity_creature_listst *list : {&r.tree_fruits, &r.shrub_fruits})
    for (int32_t plant : list->race) {
      mark_index(record.plants_discovered, plant);
      mark_index(record.plant_food_known, plant);
    }
  for (const entity_material_listst &list : r.equipment_materials) mark_materials(record, list, false);
  for (const entity_material_listst &list : r.organic_materials) mark_materials(record, list, false);
  mark_materials(record, r.edible_plant_materials, true);
  mark_materials(record, r.seed_materials, true);
}

// An existing table is never rebuilt, so training progress survives repeated calls. The new one is
// filled in a local pointer and handed to the entity only when complete.
void ensure_creature_table(historical_entityst &entity)
{
  if (entity.animal_training) return;
  auto table = std::make_unique<entity_animal_trainingst>();
  const historical_entityst *parent = entity.get_parent_civilization();
  // The entity may turn out to be its own parent civilisation, in which case it takes the other
  // branch and starts from its own animals. A copied table is separate from the parent's
  // afterwards.
  if (parent && parent != &entity && parent->animal_training) {
    *table = *parent->animal_training;
  } else {
    constexpr int32_t KNOWN_LEVEL = 5;
    const size_t creatures = world.raws.creatures.creatures.size();
    table->levels.assign(creatures, 0);
    table->progress.assign(creatures, 0);
    // With four creatures and only race 2 in the animal lists, the levels become 0, 0, 5, 0. Races
    // outside the table are passed over.
    for (const entity_creature_listst &list : entity.resources.animals)
      for (int32_t race : list.race)
        if (race >= 0 && size_t(race) < creatures) table->levels[size_t(race)] = KNOWN_LEVEL;
  }
  entity.animal_training = std::move(table);
}

// Seats are only added: a population that falls later leaves the seats already opened in place.
void update_positions_by_population(historical_entityst &entity, int32_t population)
{
  entity.population_total = population;
  entity_positionsst &positions = entity.positions;
  for (const entity_positionst *position : positions.own) {
    // A requirement of 0 or less means the position does not depend on population and is not
    // handled here. A requirement of 50 is met by exactly 50 people, not by 49.
    if (!position || position->population_requirement <= 0 || position->population_requirement > population) continue;
    // An assignment counts even when nobody fills it, so calling this again with the same
    // population opens no second seat.
    const bool seated = std::any_of(positions.assignments.begin(), positions.assignments.end(),
                                    [&](const entity_position_assignmentst *a) {
                                      return a && a->position_id == position->id;
                                    });
    if (seated) continue;
    auto *seat = new entity_position_assignmentst();
    // The id is taken from the entity's own counter, which moves on at once so that the next seat
    // gets a different one.
    seat->id = positions.next_assignment_id++;
    seat->position_id = position->id;
    id_vector_insert(seat, positions.assignments);
    // The responsibility lists share the seat pointer with the assignments list, so removing a
    // seat means clearing it from both places.
    for (int32_t r = 0; r < ENTITY_RESPONSIBILITY_COUNT; ++r)
      if (position->responsibilities[r]) entity.assignments_by_responsibility[r].push_back(seat);
  }
}
