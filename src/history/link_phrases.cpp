/*
 * Turns ids of world records into words for the middle of a sentence. The phrase functions look
 * their record up in the global world, append a fixed fallback and return when there is none, and
 * otherwise append the translated name or a description by kind, between link tags where the
 * caller asks for them. They build on one another: a person phrase passes to the figure phrase,
 * which passes to the known-figure phrase when the context carries a list of what the viewer
 * knows, while a site property passes to the structure phrase and a population to the underground
 * region phrase. Nothing here changes the world.
 */
#include "history/link_phrases.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/world_raws.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/item_types.h"
#include "defs/tool_instrument_vocab.h"
#include "history/abstract_building.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/identity.h"
#include "history/known_figure.h"
#include "history/person_reference.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "world/world.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Tests the one bit, so other bits set in the same flags value do no harm.
bool linking(int32_t flags) { return (flags & HISTORY_TEXT_LINK_MARKUP) != 0; }

// Writes the opening tag only, such as [LPAGE:HF:12] for kind HF and id 12. The caller must append
// [/LPAGE] itself on each path that follows, which is why the fallbacks return before this is
// called.
void open_link(std::string &out, const char *kind, int32_t id)
{
  out += "[LPAGE:";
  out += kind;
  out += ':';
  out += std::to_string(id);
  out += ']';
}

// The shared ending for records that have a name of their own. The name is built in a local
// string, so the text already in out does not depend on how get_translated_name treats its
// argument.
void append_named(std::string &out, const char *kind, int32_t id, const namest &name, int32_t flags)
{
  bool link = linking(flags);
  if (link) open_link(out, kind, id);
  std::string text;
  name.get_translated_name(text, true, false);
  out += text;
  if (link) out += "[/LPAGE]";
}

// The record with that id in an unsorted list, or null (also for a negative id).
template <class T>
const T *record_with_id(const std::vector<T *> &list, int32_t id)
{
  // Ids of -1 mean "none" here. Without this test such an id would match a record whose own id is
  // still -1.
  if (id < 0) return nullptr;
  for (const T *candidate : list)
    if (candidate && candidate->id == id) return candidate;
  return nullptr;
}

// Indexed by the FIGURE_CASE values 0 to 3, so the order must stay subject, object, possessive,
// reflexive.
const char *const FIRST_PERSON[4] = {"I", "me", "my", "myself"};

// The singular race name for the figure's own caste, used beside a personal name.
std::string race_word(const history_figurest &figure)
{
  std::string word;
  get_creature_name(figure.race, word, false, figure.caste);
  return word;
}

// The viewer knows the figure only as far as the list says.
void append_known_figure(std::string &out, const history_figurest &figure, const history_text_contextst &context,
                         int16_t grammar_case)
{
  // The context's list is dereferenced without a test, so the caller must have checked that it is
  // not null, as append_figure_name does.
  const known_figurest *known = nullptr;
  for (const known_figurest *entry : *context.known_figures)
    if (entry && entry->id == figure.global_id) {
      known = entry;
      break;
    }
  // The true name wins over any identity. A figure that is listed with neither the true-name bit
  // nor an identity reads the same as one not listed at all.
  if (!known) {
    out += "an unidentified creature";
  } else if (known->knowledge & KNOWN_FIGURE_TRUE_NAME) {
    std::string name;
    figure.name.get_translated_name(name, true, false);
    out += figure.name.has_name ? name : "Nameless";
  } else if (known->identity_ids.empty()) {
    out += "an unidentified creature";
  } else {
    // Only the first listed identity is used. One that no longer resolves, or has no name, reads
    // as "Nameless".
    const identityst *identity = find_identity(known->identity_ids[0]);
    std::string name;
    if (identity && identity->name.has_name) identity->name.get_translated_name(name, true, false);
    out += identity && identity->name.has_name ? name : "Nameless";
  }
  if (grammar_case == FIGURE_CASE_POSSESSIVE) out += "'s";
}

}  // namespace

// A tick of -1 means that only the year is known. Otherwise a season is 100800 ticks, cut into
// thirds of 33600. For tick 150000 of year 205 the remainder is 49200, which gives "mid", and the
// quotient is 1, which gives "summer", so the phrase is "the midsummer of 205".
void append_date_phrase(std::string &out, int32_t year, int32_t tick)
{
  if (year <= 0) {
    out += "a time before time";
    return;
  }
  if (tick == -1) {
    out += std::to_string(year);
    return;
  }
  out += "the ";
  int32_t r = tick % 100800;
  // "early " and "late " end in a space and "mid" does not, because "mid" joins the season into
  // one word. A remainder of exactly 33600 still counts as early.
  if (r <= 33600) out += "early ";
  else if (r <= 67200) out += "mid";
  else out += "late ";
  static const char *const SEASONS[4] = {"spring", "summer", "autumn", "winter"};
  int32_t season = tick / 100800;
  // Keeps the index inside the table; a tick of 403200 or more, past the fourth season, adds no
  // season word.
  if (season >= 0 && season < 4) out += SEASONS[season];
  out += " of ";
  out += std::to_string(year);
}

void append_entity_name(std::string &out, int32_t entity_id, int32_t flags)
{
  const historical_entityst *entity = entity_id == -1 ? nullptr : find_entity_by_id(world.entities, entity_id);
  if (!entity) {
    out += "an unknown civilization";
    return;
  }
  append_named(out, "ENT", entity->id, entity->name, flags);
}

void append_site_name(std::string &out, int32_t site_id, int32_t flags)
{
  // The world data can be absent, and then any site id reads as unknown instead of being looked up
  // through a null pointer.
  const world_sitest *site = site_id == -1 || !world.world_data ? nullptr : world.world_data->find_site(site_id);
  if (!site) {
    out += "an unknown site";
    return;
  }
  append_named(out, "SITE", site->id, site->name, flags);
}

void append_region_name(std::string &out, int32_t region_id, int32_t flags)
{
  const world_regionst *region = world.world_data ? record_with_id(world.world_data->regions, region_id) : nullptr;
  if (!region) {
    out += "an unknown region";
    return;
  }
  append_named(out, "SR", region->id, region->name, flags);
}

// A name of its own wins over the layer's type, and the fixed words by type serve only layers
// without one. The link is opened before that choice, so both ways end at the same closing tag.
void append_underground_region_name(std::string &out, int32_t region_id, int32_t flags)
{
  const world_underground_regionst *layer =
      world.world_data ? record_with_id(world.world_data->underground_regions, region_id) : nullptr;
  if (!layer) {
    out += "an unknown underground region";
    return;
  }
  bool link = linking(flags);
  if (link) open_link(out, "FL", layer->id);
  if (layer->name.has_name) {
    std::string name;
    layer->name.get_translated_name(name, true, false);
    out += name;
  } else if (layer->type == UNDERGROUND_CAVERN) {
    out += "the depths of the world";
  } else if (layer->type == UNDERGROUND_MAGMA_SEA) {
    out += "the magma sea";
  } else if (layer->type == UNDERGROUND_UNDERWORLD) {
    out += "the Underworld";
  }
  if (link) out += "[/LPAGE]";
}

// Decides in a fixed order: a missing record, then the viewer's limited knowledge, then the first
// person, then a named and last an unnamed figure. Apart from the speaker, the grammatical case
// only decides whether "'s" is added.
void append_figure_name(std::string &out, int32_t figure_id, const history_text_contextst &context, int16_t grammar_case,
                        int16_t form)
{
  const history_figurest *figure = figure_id == -1 ? nullptr : world.history.find_figure(figure_id);
  if (!figure) {
    out += "an unknown creature";
    if (grammar_case == FIGURE_CASE_POSSESSIVE) out += "'s";
    return;
  }
  // This return comes before links, race words and the first person are dealt with, so none of
  // them appear in a phrase for a viewer with a list.
  if (context.known_figures) {
    append_known_figure(out, *figure, context, grammar_case);
    return;
  }
  bool link = linking(context.flags);
  if (link) open_link(out, "HF", figure->global_id);
  const history_figurest *self =
      context.speaker_figure_id == -1 ? nullptr : world.history.find_figure(context.speaker_figure_id);
  const history_figurest *subject =
      context.figure_id == -1 ? nullptr : world.history.find_figure(context.figure_id);
  // A figure of the viewer's own race needs no race word.
  bool show_race = !figure->flags.is_set(HISTFIG_FLAG_DEITY) && !figure->flags.is_set(HISTFIG_FLAG_FORCE);
  // The speaker is the one compared with, and the context's subject only when there is no speaker
  // record. With neither, the race word stays, except for deities and forces.
  if (const history_figurest *against = self ? self : subject)
    if (against->race == figure->race) show_race = false;
  const std::string undead = figure->flags.is_set(HISTFIG_FLAG_GHOST) ? "ghostly " : "";
  // A race of -1 has no word to show. For a named figure "ghostly" is written only together with
  // the race word, so dropping that drops both.
  if (figure->race == -1 || form == FIGURE_FORM_NO_RACE) show_race = false;
  const bool is_subject = figure->global_id == context.figure_id;
  // Kept apart from the case because the speaker's "my" is already possessive and must not get
  // "'s" as well.
  bool possessive_ending = grammar_case == FIGURE_CASE_POSSESSIVE;

  if (self && figure == self) {
    if (grammar_case >= 0 && grammar_case < 4) out += FIRST_PERSON[grammar_case];
    possessive_ending = false;
  } else if (figure->name.has_name) {
    // With a race word of goblin, the form RACE_BEFORE gives "the goblin" and then the name, and
    // RACE_AFTER gives the name and then "the goblin". The figure the text is about gets neither.
    if (show_race && form == FIGURE_FORM_RACE_BEFORE && !is_subject) out += "the " + undead + race_word(*figure) + " ";
    std::string name;
    figure->name.get_translated_name(name, true, is_subject);
    out += name;
    if (show_race && form == FIGURE_FORM_RACE_AFTER && !is_subject) out += " the " + undead + race_word(*figure);
  } else {
    // An unnamed figure is described by its race even when show_race is false, since there is
    // nothing else to call it. "the" marks the subject of the text, "a" anyone else.
    out += is_subject ? "the " : "a ";
    out += undead;
    std::string creature;
    get_creature_name(figure->race, creature, false, figure->caste);
    out += creature;
  }
  // The ending goes in before the closing tag, so it is part of the linked text.
  if (possessive_ending) out += "'s";
  if (link) out += "[/LPAGE]";
}

void append_population_name(std::string &out, int32_t population_id, int32_t flags)
{
  const entity_populationst *population = record_with_id(world.entity_populations, population_id);
  if (!population) {
    out += "an unknown population";
    return;
  }
  if (population->name.has_name) {
    append_named(out, "EPOP", population->id, population->name, flags);
    return;
  }
  // The phrase below is built from the first race, so a population without races has to leave
  // here, before that element is read.
  if (population->races.empty()) {
    out += "an empty population";
    return;
  }
  bool link = linking(flags);
  if (link) open_link(out, "EPOP", population->id);
  std::string plural;
  // The first race speaks for the whole population, in the plural and with -1 in place of a caste.
  get_creature_name(population->races[0], plural, true, -1);
  out += "the " + plural;
  // Populations keep the underground layer they live in, not a surface region.
  if (population->layer_id != -1) {
    out += " of ";
    // Flags of 0 keep the layer's name plain: it may stand inside this population's own link, and
    // a second pair of tags would nest.
    append_underground_region_name(out, population->layer_id, 0);
  }
  if (link) out += "[/LPAGE]";
}

void append_creature_name(std::string &out, int32_t race, bool adjective, int16_t caste, bool plural)
{
  // Race is a position in the creature list. Outside it, which includes -1, the general noun is
  // used, even when the adjective was asked for. For a valid race the adjective ignores plural.
  if (race < 0 || race >= int32_t(world.raws.creatures.creatures.size())) {
    out += plural ? "creatures" : "creature";
    return;
  }
  std::string text;
  if (adjective)
    get_creature_adjective(race, text, caste);
  else
    get_creature_name(race, text, plural, caste);
  out += text;
}

// Several topics share their words: 5 with 6, and 15 with 16. Numbers without a case, such as 7,
// 8, 11 and 12, read as "a vague agreement".
void append_agreement_topic_phrase(std::string &out, int16_t topic)
{
  switch (topic) {
  case 1: out += "a peace agreement"; break;
  case 2: out += "a lumber agreement"; break;
  case 3: out += "the establishment of landed nobility"; break;
  case 4: out += "the elevation of the landed nobility"; break;
  case 5:
  case 6: out += "a trade agreement"; break;
  case 9: out += "a tribute agreement"; break;
  case 10: out += "a demand of unconditional surrender"; break;
  case 13: out += "a declaration of war"; break;
  case 14: out += "an alliance"; break;
  case 15:
  case 16: out += "a strengthening of trade ties"; break;
  default: out += "a vague agreement"; break;
  }
}

namespace {

// Returns null both for -1 and for a world without data, so callers need one test for an unknown
// site.
const world_sitest *find_site_record(int32_t site_id)
{
  return site_id == -1 || !world.world_data ? nullptr : world.world_data->find_site(site_id);
}

const char *structure_kind_words(const abstract_buildingst &building)
{
  switch (building.get_type()) {
  case ABSTRACT_BUILDING_MEAD_HALL: return "a mead hall";
  case ABSTRACT_BUILDING_KEEP: return "a keep";
  case ABSTRACT_BUILDING_TEMPLE: return "a temple";
  case ABSTRACT_BUILDING_DARK_TOWER: return "a dark tower";
  case ABSTRACT_BUILDING_MARKET: return "a market";
  case ABSTRACT_BUILDING_TOMB: return "a tomb";
  case ABSTRACT_BUILDING_DUNGEON:
    // The cast is sound only because get_type has just answered that this is a dungeon.
    switch (static_cast<const abstract_building_dungeonst &>(building).dungeon_type) {
    case DUNGEON_TYPE_SEWERS: return "the sewers";
    case DUNGEON_TYPE_CATACOMBS: return "the catacombs";
    default: return "a dungeon";
    }
  case ABSTRACT_BUILDING_UNDERWORLD_SPIRE: return "an underworld spire";
  case ABSTRACT_BUILDING_INN_TAVERN: return "a tavern";
  case ABSTRACT_BUILDING_LIBRARY: return "a library";
  case ABSTRACT_BUILDING_COUNTING_HOUSE: return "a counting house";
  case ABSTRACT_BUILDING_GUILDHALL: return "a guildhall";
  case ABSTRACT_BUILDING_TOWER: return "a tower";
  case ABSTRACT_BUILDING_HOSPITAL: return "a hospital";
  default: return "an unknown building";
  }
}

// The words of a realized site building by its type; null for the types
// that have none (15, 30 and above 34).
const char *const REALIZED_BUILDING_WORDS[35] = {
    "a cottage plot", "a castle wall", "a castle tower", "a castle courtyard", "a house", "a temple",
    "a tomb", "a shop", "a warehouse", "a market square", "a pasture", "a waste", "a yard", "a well",
    "a vault", nullptr, "a trenches", "a tree", "a hillock", "a mead hall", "a keepstead entrance",
    "a library", "a tavern", "a counting house", "a guildhall", "a tower", "a shrine", "a meadow",
    "a dormitory", "a dining hall", nullptr, "a barrow", "a mythical palace", "a mythical dungeon",
    "a mythical lair"};

// A binary search, so world.artifacts must be in rising order of id and hold no null entry, as the
// comparison reads the id of whatever it meets.
const artifact_recordst *artifact_by_id(int32_t id)
{
  const std::vector<artifact_recordst *> &list = world.artifacts;
  auto it = std::lower_bound(list.begin(), list.end(), id,
                             [](const artifact_recordst *a, int32_t want) { return a->id < want; });
  // lower_bound stops at the first id not below the wanted one, which may be a larger id; hence
  // the second comparison.
  return it != list.end() && (*it)->id == id ? *it : nullptr;
}

// Tools count only when one of their uses is to contain writing; the cast to a tool rests on the
// type test before it. No item means no writing.
bool is_written_work(const itemst *item)
{
  if (!item) return false;
  const int16_t type = item->get_type();
  if (type == ITEM_TYPE_BOOK || type == ITEM_TYPE_SLAB) return true;
  return type == ITEM_TYPE_TOOL && static_cast<const item_toolst *>(item)->has_tool_use(TOOL_USE_CONTAIN_WRITING);
}

}  // namespace

void append_structure_name(std::string &out, int32_t site_id, int32_t structure_id, bool use_name, int32_t flags)
{
  const world_sitest *site = find_site_record(site_id);
  const abstract_buildingst *building = site ? find_site_building(*site, structure_id) : nullptr;
  if (!building) {
    out += "an unknown building";
    return;
  }
  const bool link = linking(flags);
  if (link) {
    // Written out by hand because the tag carries two ids, site and building: the building is
    // looked up within its site, and open_link takes one id.
    out += "[LPAGE:AB:" + std::to_string(site->id) + ":" + std::to_string(building->id) + "]";
  }
  const namest *name = building->get_name();
  if (use_name && name && name->has_name) {
    std::string text;
    name->get_translated_name(text, true, false);
    out += text;
  } else {
    out += structure_kind_words(*building);
  }
  if (link) out += "[/LPAGE]";
}

// The meaning of the property's index depends on its kind. For a structure it is the id of a
// building on the same site, and the phrase and any link come from append_structure_name. For a
// realized building it is a position in REALIZED_BUILDING_WORDS, and no link is written.
void append_site_property_name(std::string &out, int32_t site_id, int32_t property_id, int32_t flags)
{
  const world_sitest *site = property_id == -1 ? nullptr : find_site_record(site_id);
  const site_propertyst *property = site ? find_site_property(*site, property_id) : nullptr;
  if (property && property->kind == SITE_PROPERTY_STRUCTURE) {
    append_structure_name(out, site_id, property->index, true, flags);
    return;
  }
  // The bound must equal the length of the word table. Its null entries fail the last test and end
  // at the "unknown" phrase.
  if (property && property->kind == SITE_PROPERTY_REALIZED_BUILDING && property->index >= 0 &&
      property->index < 35 && REALIZED_BUILDING_WORDS[property->index]) {
    out += REALIZED_BUILDING_WORDS[property->index];
    return;
  }
  out += "an unknown building";
}

// Takes no flags and so writes no link. A construction without a name is described by its type.
void append_world_construction_name(std::string &out, int32_t construction_id)
{
  const world_constructionst *construction =
      construction_id == -1 || !world.world_data || !world.world_data->constructions
          ? nullptr
          : world.world_data->constructions->find_world_construction(construction_id);
  if (!construction) {
    out += "an unknown construction";
    return;
  }
  const namest *name = construction->get_name();
  if (name && name->has_name) {
    std::string text;
    name->get_translated_name(text, true, false);
    out += text;
    return;
  }
  switch (construction->get_type()) {
  case WORLD_CONSTRUCTION_ROAD: out += "a road"; break;
  case WORLD_CONSTRUCTION_TUNNEL: out += "a tunnel"; break;
  case WORLD_CONSTRUCTION_BRIDGE: out += "a bridge"; break;
  case WORLD_CONSTRUCTION_WALL: out += "a wall"; break;
  default: out += "an unknown construction"; break;
  }
}

artifact_recordst *find_artifact_by_item_id(int32_t item_id)
{
  // Counting down finds the last matching record first. The test runs before the decrement, so the
  // unsigned index ends the loop properly at 0 and for an empty list.
  for (size_t i = world.artifacts.size(); i-- > 0;) {
    artifact_recordst *artifact = world.artifacts[i];
    if (artifact && artifact->item && artifact->item->id == item_id) return artifact;
  }
  return nullptr;
}

bool artifact_is_written_work(const artifact_recordst &artifact) { return is_written_work(artifact.item); }

void append_artifact_title(std::string &out, const artifact_recordst &artifact, bool &used_item_name)
{
  // Reset first, so that a value left over from the caller's last call cannot be taken for this
  // one's answer.
  used_item_name = false;
  std::string text;
  artifact.name.get_translated_name(text, true, false);
  if (text.empty()) {
    if (is_written_work(artifact.item)) {
      text = "Untitled";
    } else if (artifact.item) {
      artifact.item->get_full_name(text, 0, 1);
      used_item_name = true;
    }
  }
  out += text;
}

// The link kind comes from the item, not from the name, so an untitled book still links as BOOK.
void append_artifact_name(std::string &out, int32_t artifact_id, int32_t flags)
{
  const artifact_recordst *artifact = artifact_id == -1 ? nullptr : artifact_by_id(artifact_id);
  if (!artifact) {
    out += "an unknown artifact";
    return;
  }
  const bool link = linking(flags);
  if (link) open_link(out, is_written_work(artifact->item) ? "BOOK" : "ARTIFACT", artifact->id);
  bool used_item_name = false;
  append_artifact_title(out, *artifact, used_item_name);
  if (link) out += "[/LPAGE]";
}

// Unlike append_artifact_title, this calls any artifact with an empty name "Untitled", written
// work or not, and never uses the item's own name.
void append_artifact_name_by_item(std::string &out, int32_t item_id)
{
  const artifact_recordst *artifact = find_artifact_by_item_id(item_id);
  if (!artifact) {
    out += "an unknown artifact";
    return;
  }
  std::string text;
  artifact->name.get_translated_name(text, true, false);
  out += text.empty() ? "Untitled" : text;
}

void append_secret_name(std::string &out, int32_t interaction_index)
{
  // The argument is a position in this list, not an id. Sources that are null or have an empty
  // name are passed over, and an interaction where that leaves none reads as an unknown secret.
  const std::vector<interactionst *> &all = world.raws.interactions.definitions;
  if (interaction_index >= 0 && size_t(interaction_index) < all.size() && all[size_t(interaction_index)])
    for (const interaction_sourcest *source : all[size_t(interaction_index)]->sources)
      if (source && !source->name.empty()) {
        out += source->name;
        return;
      }
  out += "an unknown secret";
}

void append_person_phrase(std::string &out, const person_referencest &person, const history_text_contextst &context,
                          int16_t grammar_case, bool first_person_allowed)
{
  const int32_t self = context.speaker_figure_id;
  // The speaker meeting themself under no assumed identity (identities in use
  // are not recorded with figures yet, so a self figure never has one).
  if (first_person_allowed && self != -1 && world.history.find_figure(self) && person.actual_figure_id == self) {
    // A case outside 0 to 3 falls back to "I", whereas append_figure_name writes no pronoun for
    // such a case.
    out += FIRST_PERSON[grammar_case >= 0 && grammar_case < 4 ? grammar_case : 0];
    return;
  }
  // A known figure settles the phrase: if its record is missing the result is "an unknown
  // creature", and the identities below are not tried.
  if (person.known_figure_id != -1) {
    append_figure_name(out, person.known_figure_id, context, grammar_case, FIGURE_FORM_NO_RACE);
    return;
  }
  if (!person.identity_ids.empty()) {
    identityst::describe(out, person.identity_ids[0], context, grammar_case, FIGURE_FORM_NO_RACE,
                         first_person_allowed);
    return;
  }
  if (const history_figurest *seen =
          person.seen_figure_id == -1 ? nullptr : world.history.find_figure(person.seen_figure_id)) {
    out += "a ";
    append_creature_name(out, seen->race, false, seen->caste, false);
  } else {
    out += "an unknown creature";
  }
  // Reached only by the two branches just above. The first person, the known figure and the
  // identity have returned, and the functions they call are given the case to deal with.
  if (grammar_case == FIGURE_CASE_POSSESSIVE) out += "'s";
}

// Follows the same priority as append_person_phrase: a known figure without a name gives null and
// does not fall back to an identity. The pointer leads into the figure or identity record, so it
// must not outlive that record.
const namest *get_person_reference_name(const person_referencest &person)
{
  if (person.known_figure_id == -1) {
    const identityst *identity = person.identity_ids.empty() ? nullptr : find_identity(person.identity_ids[0]);
    return identity && identity->name.has_name ? &identity->name : nullptr;
  }
  const history_figurest *figure = world.history.find_figure(person.known_figure_id);
  return figure && figure->name.has_name ? &figure->name : nullptr;
}
