// Which races the player may play in adventurer creation, as members of which
// civilisations or as outsiders, and the modes each pairing allows; the
// civilisations the world map marks for the entry under the cursor; and
// whether a site can host a Chosen start.
#include <algorithm>
#include <cctype>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/word_wrap.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/squad.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Site types as the options sort them.
constexpr int16_t SITE_TYPE_HALLS = 0;
// The numbers are compared directly with the type field of a site, and bias_by_site and
// site_offers_chosen_start both branch on them.
constexpr int16_t SITE_TYPE_HILLOCKS = 3;
constexpr int16_t SITE_TYPE_FOREST_RETREAT = 4;
constexpr int16_t SITE_TYPE_TOWN = 5;
constexpr int16_t SITE_TYPE_MYSTERIOUS = 10;
constexpr uint32_t ENTITY_FLAG_DEAD_CIV = 1u << 4;
// Either bit is enough, since the mask is tested with a plain AND: flag values 1, 8 and 9 all
// count as ruined.
constexpr uint32_t STRUCTURE_RUINED = (1u << 0) | (1u << 3);

// Picks the sort bias for a site's options; halls and hillocks share one. The biases lie at least
// 100000 apart within a civilisation's groups, so adding a race index below that keeps them from
// mixing: race 572 gives 1000572 in a town and 2000572 in halls.
int32_t bias_by_site(int16_t type, int32_t town, int32_t halls, int32_t retreat, int32_t other)
{
  if (type == SITE_TYPE_TOWN) return town;
  if (type == SITE_TYPE_HALLS || type == SITE_TYPE_HILLOCKS) return halls;
  if (type == SITE_TYPE_FOREST_RETREAT) return retreat;
  return other;
}

bool creature_breathes_air(int32_t race)
{
  return !world.raws.creatures.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR);
}

// Rejects -1, indexes past the end and empty slots. The range tests must come first, because the
// last operand indexes the vector.
bool valid_race(int32_t race)
{
  return race >= 0 && race < int32_t(world.raws.creatures.creatures.size()) &&
         world.raws.creatures.creatures[size_t(race)];
}

// An option is identified by race, entity and the wilderness bit, so one race can have both a
// settled and a wilderness option under the same civilisation. The list is ordered by sort key,
// not by these fields, hence the linear scan.
setup_race_optionst *find_option(std::vector<setup_race_optionst *> &options, int32_t race, int32_t entity,
                                 bool wilderness)
{
  for (setup_race_optionst *option : options)
    if (option->race == race && option->entity == entity &&
        bool(option->flags & RACE_OPTION_WILDERNESS) == wilderness)
      return option;
  return nullptr;
}

// Into the list after every option of the same or a smaller key.
setup_race_optionst *insert_option(std::vector<setup_race_optionst *> &options, int32_t race, int32_t entity,
                                   int32_t sort_key, int32_t flags)
{
  auto *option = new setup_race_optionst{race, entity, sort_key, flags};
  // The binary search needs the list to be ascending by sort_key already. With keys 1000005 and
  // 1000009, another 1000005 goes to index 1, after its equal.
  auto at = std::upper_bound(options.begin(), options.end(), sort_key,
                             [](int32_t key, const setup_race_optionst *o) { return key < o->sort_key; });
  options.insert(at, option);
  return option;
}

// An entity of type 0 is its own civilisation; others are looked up through their parent. Null
// goes in and comes out again, so the caller tests the result.
const historical_entityst *civilization_of_entity(const historical_entityst *entity)
{
  if (!entity) return nullptr;
  return entity->type == 0 ? entity : entity->get_parent_civilization();
}

// Adds one wilderness option per race and entity. A race met again through another region or site
// is skipped, so the first bias wins: race 40 entered with bias 1100000 keeps key 1100040 even if
// a later site of the same civilisation would give 2100000.
template <typename PopulationList>
void add_wilderness_options(std::vector<setup_race_optionst *> &options, const PopulationList &populations,
                            int32_t entity, int32_t bias)
{
  for (const auto &population : populations) {
    if (!population || population->kind == 5) continue;  // plants
    const int32_t race = population->race;
    if (!valid_race(race) || !creature_breathes_air(race)) continue;
    if (!world.raws.creatures.creature_has_flag(race, CREATURE_RAW_FLAG_HAS_ANY_LOCAL_POPS_CONTROLLABLE)) continue;
    if (find_option(options, race, entity, true)) continue;
    insert_option(options, race, entity, race + bias, RACE_OPTION_WILDERNESS);
  }
}

// The underground regions under the nine squares around the site, on the
// site's own layers 1 to 5, ascending and each once.
std::vector<int32_t> underground_regions_around(world_datast &data, const world_sitest &site)
{
  std::vector<int32_t> ids;
  // With an empty index the bounds test below would skip all nine squares, so it is built on first
  // need.
  if (data.chunk_index.empty()) data.rebuild_square_index(false);
  for (int32_t x = site.pos_x - 1; x <= site.pos_x + 1; ++x)
    for (int32_t y = site.pos_y - 1; y <= site.pos_y + 1; ++y) {
      if (!data.in_map(x, y)) continue;
      // A chunk covers 16 by 16 squares: x = 37 lies in chunk 2 at offset 5.
      const size_t cx = size_t(x >> 4), cy = size_t(y >> 4);
      if (cx >= data.chunk_index.size() || cy >= data.chunk_index[cx].size()) continue;
      chunk_index_entryst *entry = data.chunk_index[cx][cy];
      if (!entry) continue;
      // The cells are read only after this call, so the null test below speaks of the chunk as it
      // stands once its features were loaded.
      load_feature_file(data, *entry);
      if (!entry->underground_cells) continue;
      for (int32_t layer = std::max<int32_t>(site.top_layer, 1); layer <= std::min<int32_t>(site.bottom_layer, 5);
           ++layer) {
        // A chunk holds 16 * 16 * 5 cells, with x outermost and the layer innermost. Offsets 5 and
        // 3 on layer 2 give 400 + 15 + 1 = 416; the highest index is 1279.
        const int32_t id = entry->underground_cells[size_t(80 * (x & 15) + 5 * (y & 15) + layer - 1)].region;
        if (id == -1) continue;
        // Inserting at the lower bound keeps the list sorted and free of repeats, though
        // neighbouring squares often share a region.
        auto at = std::lower_bound(ids.begin(), ids.end(), id);
        if (at == ids.end() || *at != id) ids.insert(at, id);
      }
    }
  return ids;
}

// Both the site type and the monument kind in its details must match, and the details may be null.
// One such site on the landmass is enough.
bool site_has_mysterious_place_on(const world_datast &data, int32_t landmass)
{
  for (const world_sitest *site : data.sites) {
    if (!site || site->type != SITE_TYPE_MYSTERIOUS || !site->type_details ||
        site->type_details->monument_kind != SITE_MONUMENT_MYSTERIOUS)
      continue;
    if (!data.in_map(site->pos_x, site->pos_y)) continue;
    if (data.square(site->pos_x, site->pos_y).landmass_index == landmass) return true;
  }
  return false;
}

// A holder of the religion's seats who lives at the site.
bool religion_has_resident_holder(const historical_entityst &religion, const world_sitest &site)
{
  for (const entity_position_assignmentst *assignment : religion.positions.assignments) {
    if (!assignment || assignment->histfig == -1) continue;
    const history_figurest *holder = world.history.find_figure(assignment->histfig);
    if (!holder || holder->died_year != -1) continue;
    // The binary search relies on the resident ids being in ascending order.
    if (std::binary_search(site.resident_nemesis_ids.begin(), site.resident_nemesis_ids.end(), holder->nemesis_id))
      return true;
  }
  return false;
}

// Looks for a living, unlinked group of the race at the site whose entity population has a link of
// kind 1 to the religion. Entries with a zero count, no population id or one that matches no
// population do not count.
bool site_people_worship(const world_sitest &site, int32_t race, int32_t religion_id)
{
  for (const site_population_entryst &entry : site.population_entries) {
    if (entry.race != race || entry.count <= 0 || entry.entity_population_id == -1) continue;
    if (entry.link_id != -1 || entry.second_link_id != -1) continue;
    const entity_populationst *population = nullptr;
    for (const entity_populationst *p : world.entity_populations)
      if (p && p->id == entry.entity_population_id) population = p;
    if (!population) continue;
    // Kinds and ids are parallel arrays, read together up to the end of the shorter one.
    for (size_t i = 0; i < population->link_kinds.size() && i < population->link_entity_ids.size(); ++i)
      if (population->link_kinds[i] == 1 && population->link_entity_ids[i] == religion_id) return true;
  }
  return false;
}

}  // namespace

// Tells whether the seat's holder has room for one more squad member. It is not a pure query: a
// squad id that no longer resolves is reset to -1 in the assignment.
bool assignment_can_take_squad_member(const historical_entityst &entity, entity_position_assignmentst &assignment)
{
  if (assignment.histfig == -1) return false;
  const entity_positionst *position = find_entity_by_id(entity.positions.own, assignment.position_id);
  if (!position || !position->has_squad || position->squad_size <= 0) return false;
  // A reference, so that the reset below is written into the assignment itself.
  int32_t &squad_id = assignment.values[0];
  // A seat that may have a squad but has none yet counts as having room, as squad_size was found
  // to be positive above.
  if (squad_id == -1) return true;
  const squadst *squad = find_entity_by_id(world.squads, squad_id);
  if (!squad) {
    squad_id = -1;
    return true;
  }
  // An existing squad needs a position with occupant -1; a full one, or one without positions,
  // answers false.
  return std::any_of(squad->positions.begin(), squad->positions.end(),
                     [](const squad_positionst *p) { return p && p->occupant == -1; });
}

// Three conditions must hold: a permitted site type, a standing temple with a resident office
// holder and worshippers of the race, and a mysterious place on the same landmass. A religion of
// -1 accepts any temple's religion.
bool site_offers_chosen_start(const world_datast &data, const world_sitest &site, int32_t race, int32_t religion)
{
  switch (site.type) {
  case SITE_TYPE_HILLOCKS:
    // Hillocks that reach down to layer 1 or deeper are refused.
    if (site.bottom_layer >= 1) return false;
    break;
  case SITE_TYPE_FOREST_RETREAT:
  case SITE_TYPE_TOWN: break;
  default:
    // Of types up to 10, only the three named above pass; a type of 11 or more goes on to the
    // temple test.
    if (site.type <= SITE_TYPE_MYSTERIOUS) return false;
    break;
  }
  bool found = false;
  for (const abstract_buildingst *structure : site.buildings) {
    if (!structure || structure->get_type() != ABSTRACT_BUILDING_TEMPLE) continue;
    if (structure->flags & STRUCTURE_RUINED) continue;
    const int32_t religion_id = structure->religion_id;
    if (religion_id == -1 || (religion != -1 && religion_id != religion)) continue;
    const historical_entityst *entity = find_entity_by_id(world.entities, religion_id);
    if (!entity || !religion_has_resident_holder(*entity, site)) continue;
    if (site_people_worship(site, race, religion_id)) found = true;
  }
  if (!found || !data.in_map(site.pos_x, site.pos_y)) return false;
  const int32_t landmass = data.square(site.pos_x, site.pos_y).landmass_index;
  if (landmass < 0 || landmass >= int32_t(data.landmasses.size()) || !data.landmasses[size_t(landmass)])
    return false;
  return site_has_mysterious_place_on(data, landmass);
}

// Collects outsiders first, then the peoples and wild neighbours of each start site's
// civilisation. Outsiders are appended without a search for duplicates, so race_options must be
// empty on entry.
void viewscreen_setupadventurest::build_race_options()
{
  const creature_handlerst &creatures = world.raws.creatures;
  // The limit keeps the race index within the 16 bits that a party member stores it in.
  for (size_t i = 0; i < creatures.creatures.size() && i <= 32767; ++i) {
    const creature_rawst *creature = creatures.creatures[i];
    if (!creature || !creatures.creature_has_flag(int32_t(i), CREATURE_RAW_FLAG_HAS_ANY_OUTSIDER_CONTROLLABLE))
      continue;
    if (!creature_breathes_air(int32_t(i))) {
      std::string token = creature->token;
      if (!token.empty() && token[0] >= 'a' && token[0] <= 'z') token[0] = char(token[0] - 'a' + 'A');
      errorlog_write_string("Creature has OUTSIDER_CONTROLLABLE but cannot breathe air: " + token);
      continue;
    }
    // All outsiders carry the same sort key, so appending them keeps the order that insert_option
    // depends on.
    race_options.push_back(new setup_race_optionst{int32_t(i), -1, RACE_OPTION_OUTSIDER_KEY, RACE_OPTION_HERO});
    hero_mode_available = 1;
  }

  world_datast *data = world.world_data;
  if (data) {
    std::vector<world_sitest *> start_sites, civ_sites;
    data->get_start_sites(start_sites, START_SITES_ANY_CIV, false);
    for (world_sitest *site : start_sites) {
      // The owner may be a group below the civilisation: options are filed under the civilisation,
      // but squad room is looked for among the owner's own positions.
      historical_entityst *owner = get_site_owner(*site);
      const historical_entityst *civ = civilization_of_entity(owner);
      if (!civ || (civ->flags & ENTITY_FLAG_DEAD_CIV) || civ->type != 0 || !civ->entity_raw ||
          !civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_ALL_MAIN_POPS_CONTROLLABLE))
        continue;
      data->get_start_sites(civ_sites, civ->id, false);
      if (civ_sites.empty()) continue;
      // A site missing from its civilisation's own list still contributes races, but it cannot
      // unlock hero or Chosen mode for them.
      const bool start_site = std::find(civ_sites.begin(), civ_sites.end(), site) != civ_sites.end();
      bool had_population = false;
      for (const site_population_entryst &entry : site->population_entries) {
        if (entry.link_id != -1 || entry.second_link_id != -1 || entry.race == -1) continue;
        if (!valid_race(entry.race) || !creature_breathes_air(entry.race)) continue;
        had_population = true;
        // All sites of a civilisation share one option per race. The first site sets its sort key,
        // and later ones can only add mode flags.
        setup_race_optionst *option = find_option(race_options, entry.race, civ->id, false);
        if (!option) {
          const int32_t bias = bias_by_site(site->type, 1000000, 2000000, 3000000, 4000000);
          option = insert_option(race_options, entry.race, civ->id, entry.race + bias, 0);
        }
        if (!start_site) continue;
        if (!(option->flags & RACE_OPTION_HERO) && owner) {
          for (entity_position_assignmentst *assignment : owner->positions.assignments) {
            if (!assignment || !assignment_can_take_squad_member(*owner, *assignment)) continue;
            option->flags |= RACE_OPTION_HERO;
            hero_mode_available = 1;
            break;
          }
        }
        // The flag is tested first because the site check walks temples, populations and sites;
        // one suitable site settles it for the race.
        if (!(option->flags & RACE_OPTION_CHOSEN) && site_offers_chosen_start(*data, *site, entry.race, -1)) {
          option->flags |= RACE_OPTION_CHOSEN;
          chosen_mode_available = 1;
        }
      }
      if (!had_population) continue;
      if (site->top_layer == 0) {
        // These lie 100000 above the settled biases, so wild races follow the settled ones of the
        // same kind of site: race 40 in a town has keys 1000040 and 1100040.
        const int32_t bias = bias_by_site(site->type, 1100000, 2100000, 3100000, 4100000);
        std::vector<int32_t> seen_regions;
        for (int32_t x = site->pos_x - 1; x <= site->pos_x + 1; ++x)
          for (int32_t y = site->pos_y - 1; y <= site->pos_y + 1; ++y) {
            if (!data->in_map(x, y)) continue;
            const int32_t region = data->square(x, y).region_index;
            if (region < 0 || region >= int32_t(data->regions.size()) || !data->regions[size_t(region)]) continue;
            if (std::find(seen_regions.begin(), seen_regions.end(), region) != seen_regions.end()) continue;
            seen_regions.push_back(region);
            add_wilderness_options(race_options, data->regions[size_t(region)]->populations, civ->id, bias);
          }
      }
      if (site->bottom_layer > 0) {
        // Deep-dwelling sites find their wild neighbours in the caverns; the
        // towns sort them last, the forest retreats first.
        const int32_t bias = bias_by_site(site->type, 3000000, 2000000, 1000000, 0);
        const std::vector<int32_t> regions = underground_regions_around(*data, *site);
        for (auto id = regions.rbegin(); id != regions.rend(); ++id) {
          const world_underground_regionst *region = underground_region_by_id(data, *id);
          const featurest *feature = region && region->feature_init ? region->feature_init->get_feature() : nullptr;
          if (feature) add_wilderness_options(race_options, feature->populations, civ->id, bias);
        }
      }
    }
  }

  // Without a single Chosen option the explanation replaces the mode's text and the preselected
  // mode falls back to hero, or to ordinary if that is closed too. Otherwise mode is left as it
  // was.
  if (!chosen_mode_available) {
    mode_text[0].clear();
    word_wrap_text(mode_text[0],
                   "Chosen mode is only available in worlds with developed religions.  There are no temples "
                   "available.  Try an older world.",
                   16);
    mode = hero_mode_available ? ADVENTURE_MODE_HERO : ADVENTURE_MODE_ORDINARY;
  }
}
