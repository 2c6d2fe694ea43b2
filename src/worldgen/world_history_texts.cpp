/*
 * Turns a generated world into two text reports written to an output stream. The report writers
 * walk the global world record and the world data passed in, turn the ids they meet into figures,
 * entities and sites, and leave out what cannot be found. Inhabitants and animals are first
 * gathered per race in a race_countsst and printed afterwards, so the order of adding is the order
 * of the printed lines. The export function opens the two files in turn and hands each to its
 * report writer.
 */
#include "worldgen/world_history_texts.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/histfig_vocab.h"
#include "defs/site_world_vocab.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/name.h"
#include "history/nemesis.h"
#include "history/site_population.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

constexpr int32_t ENTITY_TYPE_CIVILIZATION = 0;
constexpr int32_t ENTITY_TYPE_NOMADIC_GROUP = 4;
constexpr int32_t ENTITY_TYPE_OUTCAST_GROUP = 7;
constexpr int16_t WHEREABOUTS_VISITING = 5;
// The sex that asks a position for its general title.
constexpr int32_t ANY_SEX = 254;

std::string translated(const namest &name)
{
  std::string out;
  name.get_translated_name(out, true, false);
  return out;
}

// Empty for a race outside the creature definitions.
std::string creature_name(int32_t race, bool plural, int32_t caste = -1)
{
  std::string out;
  if (race < 0 || size_t(race) >= world.raws.creatures.creatures.size()) return out;
  get_creature_name(race, out, plural, caste);
  return out;
}

std::string capitalized(std::string text)
{
  capitalize_string_first_word(text);
  return text;
}

// Totals per race in the order each race was first met. Sticky totals keep
// the unnumbered mark once it is reached.
struct race_countsst {
  std::vector<std::pair<int32_t, int64_t>> totals;

  void add(int32_t race, int64_t count, bool sticky)
  {
    // A plain search through the list keeps the first-met order that the reports print; a map
    // keyed by race would sort the lines by race number instead.
    auto it = std::find_if(totals.begin(), totals.end(), [race](const auto &t) { return t.first == race; });
    if (it == totals.end()) {
      totals.push_back({race, 0});
      // push_back may move the storage and leave the old iterator dangling, so it is taken again.
      it = totals.end() - 1;
    }
    // With sticky set, 5 followed by an unlimited count becomes unlimited, and a later 7 leaves it
    // so. Without it counts are simply summed, 5 and 7 giving 12.
    if (sticky && (it->second == POPULATION_UNLIMITED || count == POPULATION_UNLIMITED))
      it->second = POPULATION_UNLIMITED;
    else
      it->second += count;
  }
};

bool is_unnumbered(int64_t total) { return total == POPULATION_UNLIMITED; }

// The figure's civilisation: that of the first entity it is a member of
// that has one; -1 for none.
int32_t figure_civilization_id(const history_figurest &figure)
{
  for (const histfig_entity_linkst *link : figure.entity_links) {
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
    const historical_entityst *entity = find_in_id_vector_or_null(world.entities, link->entity_id);
    if (const historical_entityst *civ = entity ? entity->get_civilization() : nullptr) return civ->id;
  }
  return -1;
}

// Used by write_site to keep members of outcast and nomadic groups from passing as residents when
// they share the owner's civilisation. One such membership is enough, whatever other entities the
// figure belongs to.
bool member_of_wandering_group(const history_figurest &figure)
{
  for (const histfig_entity_linkst *link : figure.entity_links) {
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
    const historical_entityst *entity = find_in_id_vector_or_null(world.entities, link->entity_id);
    if (entity && (entity->type == ENTITY_TYPE_OUTCAST_GROUP || entity->type == ENTITY_TYPE_NOMADIC_GROUP))
      return true;
  }
  return false;
}

const entity_positionst *find_position(const historical_entityst &entity, int32_t id)
{
  for (const entity_positionst *position : entity.positions.own)
    if (position && position->id == id) return position;
  return nullptr;
}

void write_worship_list(const historical_entityst &entity, std::ostream &out)
{
  if (entity.deity_ids.empty()) return;
  out << " Worship List\n";
  for (size_t i = entity.deity_ids.size(); i-- > 0;) {
    const history_figurest *power = world.history.find_figure(entity.deity_ids[i]);
    if (!power) continue;
    out << "  " << translated(power->name) << ", ";
    // Deity is tested before force, so a figure with both flags is called a deity; one with
    // neither is described by its race and caste.
    if (power->flags.is_set(HISTFIG_FLAG_DEITY)) out << "deity";
    else if (power->flags.is_set(HISTFIG_FLAG_FORCE)) out << "force";
    else out << creature_name(power->race, false, power->caste);
    // A power with a profile lists its spheres, even none.
    if (power->info) {
      out << ": ";
      for (size_t s = 0; s < power->spheres.size(); ++s) {
        std::string sphere;
        out << (s ? ", " : "") << get_sphere_definite_name(power->spheres[s], sphere);
      }
    }
    out << '\n';
  }
}

// The role takes the plural here and the race name stays singular: for a race named elf and the
// role visitor, 3 gives "3 elf visitors" and 1 gives "1 elf visitor". Totals of zero or less leave
// no line.
void write_counts(const race_countsst &counts, std::ostream &out, const char *role)
{
  for (const auto &[race, total] : counts.totals) {
    if (total <= 0) continue;
    out << '\t';
    if (is_unnumbered(total)) out << "Unnumbered";
    else out << total;
    out << ' ' << creature_name(race, false) << ' ' << role << (total > 1 ? "s" : "") << '\n';
  }
}

// Here the race name itself takes the plural. The caller's words carry their own spaces, because
// nothing is added between the number and the name: 12 with a single space as after gives "12
// elves".
void write_named_counts(const race_countsst &counts, std::ostream &out, const char *unnumbered, const char *after)
{
  for (const auto &[race, total] : counts.totals) {
    if (total <= 0) continue;
    out << '\t';
    if (is_unnumbered(total)) out << unnumbered;
    else out << total << after;
    out << creature_name(race, total > 1) << '\n';
  }
}

// Writes one site as a block: the heading, then its owner and office holders, then the inhabitants
// sorted into lists and printed list by list. A site without an owner skips the middle part.
void write_site(const world_sitest &site, std::ostream &out)
{
  std::string native;
  site.name.get_native_name(native);
  const std::string adjective = get_site_type_adjective(site);
  out << site.id << ": " << native << ", \"" << translated(site.name) << "\", " << adjective
      << (adjective.empty() ? "" : " ") << get_site_type_noun(site) << '\n';
  const historical_entityst *owner = get_site_owner(site);
  const historical_entityst *owner_civ = owner ? owner->get_civilization() : nullptr;
  if (owner) {
    out << "\tOwner: " << translated(owner->name) << ", " << creature_name(owner->race, true) << '\n';
    if (owner_civ && owner_civ != owner)
      out << "\tParent Civ: " << translated(owner_civ->name) << ", " << creature_name(owner_civ->race, true) << '\n';
    for (const entity_position_assignmentst *assignment : owner->positions.assignments) {
      if (!assignment || assignment->histfig == -1) continue;
      const entity_positionst *position = find_position(*owner, assignment->position_id);
      if (!position || !position->flags.is_set(POSITION_FLAG_EXPORTED_IN_LEGENDS)) continue;
      const history_figurest *holder = world.history.find_figure(assignment->histfig);
      if (!holder) continue;
      out << '\t' << position->get_title(holder->gender, false, false) << ": " << translated(holder->name) << ", "
          << creature_name(holder->race, false) << '\n';
    }
  }
  race_countsst residents, visitors, outcasts, slaves, prisoners, animated;
  for (int32_t nemesis_id : site.resident_nemesis_ids) {
    const nemesis_recordst *nemesis = find_in_id_vector_or_null(world.nemesis.all, nemesis_id);
    const history_figurest *figure = nemesis ? nemesis->figure : nullptr;
    // A died_year of -1 marks a living figure; the dead are not counted.
    if (!figure || figure->died_year != -1) continue;
    const histfig_state_profilest *whereabouts = figure->get_whereabouts();
    race_countsst *list = &outcasts;
    // The first test that fits decides, so each figure is counted once: a prisoner who is also
    // visiting counts as a prisoner. Residents are members of the owner, or people of the owner's
    // civilisation who belong to no wandering group; with no owner everybody still undecided is a
    // resident. Whoever fits nothing stays an outcast.
    if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_PRISONER, -1) > 0) list = &prisoners;
    else if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_SLAVE, -1) > 0) list = &slaves;
    else if (whereabouts && whereabouts->state == WHEREABOUTS_VISITING) list = &visitors;
    else if (!owner || figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, owner->id) != 0 ||
             (owner_civ && figure_civilization_id(*figure) == owner_civ->id && !member_of_wandering_group(*figure)))
      list = &residents;
    list->add(figure->race, 1, false);
  }
  // A group linked elsewhere belongs to another people living there.
  for (size_t i = site.population_entries.size(); i-- > 0;) {
    const site_population_entryst &group = site.population_entries[i];
    if (group.count <= 0) continue;
    (group.link_id != -1 || group.second_link_id != -1 ? outcasts : residents).add(group.race, group.count, false);
  }
  // One pass per kind, so new races are listed in the order of these kinds. They join the same
  // list as the people: 3 resident figures and 4 wild creatures of one race make a single line of
  // 7, while an unlimited wild count turns that line into unnumbered.
  for (int16_t kind : {0, 1, 3, 4})
    for (const population_entryst *population : site.wild_populations)
      if (population && population->kind == kind) residents.add(population->race, population->count, true);
  write_named_counts(residents, out, "Unnumbered ", " ");
  write_counts(visitors, out, "visitor");
  write_counts(outcasts, out, "outcast");
  write_counts(slaves, out, "slave");
  write_counts(prisoners, out, "prisoner");
  write_named_counts(animated, out, "Unnumbered animated ", " animated ");
}

// Adds the entries of one kind, last entry first. The sticky add means that one unlimited
// population in a single region makes the race unnumbered in the whole total.
template <class Populations>
void add_wild(race_countsst &counts, const Populations &populations, int16_t kind)
{
  for (size_t i = populations.size(); i-- > 0;) {
    const population_entryst *population = &*populations[i];
    if (population && population->kind == kind) counts.add(population->race, population->count, true);
  }
}

void write_animals(const race_countsst &counts, std::ostream &out)
{
  for (const auto &[race, total] : counts.totals) {
    if (total <= 0) continue;
    out << '\t';
    if (is_unnumbered(total)) out << "Unnumbered";
    else out << total;
    out << ' ' << creature_name(race, total != 1) << '\n';
  }
}

}  // namespace

void write_world_history_text(const world_datast &data, std::ostream &out)
{
  std::string native;
  data.name.get_native_name(native);
  out << native << '\n' << translated(data.name) << "\n\n";
  for (const historical_entityst *entity : world.entities) {
    if (!entity || entity->type != ENTITY_TYPE_CIVILIZATION) continue;
    if (entity->name.has_name) out << translated(entity->name) << ", ";
    out << capitalized(creature_name(entity->race, true)) << '\n';
    write_worship_list(*entity, out);
    // The holders of an office are read from the events that gave it; the
    // events keep no entity, figure or office yet, so only the headings show.
    for (const entity_positionst *position : entity->positions.own)
      if (position && position->flags.is_set(POSITION_FLAG_EXPORTED_IN_LEGENDS))
        out << ' ' << position->get_title(ANY_SEX, false, false) << " List\n";
  }
}

// People are first counted per race in two tables with one slot per creature definition: people
// holds everybody, civilised receives the races that have a civilisation. Then come the sites and
// the two animal lists. Races outside the definitions are left out of the count, which also keeps
// the indexing in range.
void write_sites_and_populations_text(const world_datast &data, std::ostream &out)
{
  const size_t races = world.raws.creatures.creatures.size();
  std::vector<int64_t> people(races, 0), civilised(races, 0);
  for (const history_figurest *figure : world.history.figures) {
    if (!figure || figure->died_year != -1) continue;
    if (figure->flags.is_set(HISTFIG_FLAG_DEITY) || figure->flags.is_set(HISTFIG_FLAG_FORCE)) continue;
    if (figure->race >= 0 && size_t(figure->race) < races) ++people[size_t(figure->race)];
  }
  for (const world_sitest *site : data.sites) {
    if (!site) continue;
    for (const site_population_entryst &group : site->population_entries)
      if (group.count > 0 && group.race >= 0 && size_t(group.race) < races) people[size_t(group.race)] += group.count;
  }
  for (const historical_entityst *entity : world.entities) {
    if (!entity || entity->type != ENTITY_TYPE_CIVILIZATION) continue;
    // A civilisation with this flag does not make its race civilised, but another civilisation of
    // the same race still can.
    if (entity->entity_raw && entity->entity_raw->flags.is_set(ENTITY_RAW_FLAG_LAYER_LINKED)) continue;
    // Assigned, not added: people already holds the whole race, so two civilisations of a race
    // with 120 people still give 120.
    if (entity->race >= 0 && size_t(entity->race) < races) civilised[size_t(entity->race)] = people[size_t(entity->race)];
  }
  int64_t sum = 0;
  for (size_t race = 0; race < races; ++race) {
    if (civilised[race] <= 0) continue;
    // Each amount added to sum is above zero, so sum is zero just until the first line; a world
    // without civilised people gets neither heading nor total.
    if (sum == 0) out << "Civilized World Population\n\n";
    out << '\t' << civilised[race] << ' ' << capitalized(creature_name(int32_t(race), civilised[race] > 1)) << '\n';
    sum += civilised[race];
  }
  if (sum > 0) out << "\n\tTotal: " << sum << "\n\n";
  out << "Sites\n\n";
  for (const world_sitest *site : data.sites)
    if (site) write_site(*site, out);
  out << "\nOutdoor Animal Populations (Including Undead)\n";
  race_countsst animals;
  for (int16_t kind : {0, 1, 3, 4})
    for (const world_regionst *region : data.regions)
      if (region) add_wild(animals, region->populations, kind);
  write_animals(animals, out);
  out << "\nUnderground Animal Populations (Including Undead)\n";
  // The list is used again, so the surface totals must go before the underground ones are added.
  animals.totals.clear();
  for (int16_t kind : {0, 1, 3, 4})
    for (const world_underground_regionst *layer : data.underground_regions)
      if (const featurest *feature = layer && layer->feature_init ? layer->feature_init->get_feature() : nullptr)
        add_wild(animals, feature->populations, kind);
  write_animals(animals, out);
}

void export_history_texts(const world_datast &data, const std::string &stem)
{
  std::ofstream out(stem + "-world_history.txt", std::ios::trunc);
  if (out) write_world_history_text(data, out);
  out.close();
  // Closing a stream that never opened sets its fail bit, and clearing it lets the second file
  // start from a good state whatever became of the first.
  out.clear();
  out.open(stem + "-world_sites_and_pops.txt", std::ios::trunc);
  if (out) write_sites_and_populations_text(data, out);
}
