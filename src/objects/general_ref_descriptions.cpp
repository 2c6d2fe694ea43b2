// The phrases references give for their targets in the texts of written
// works: artifacts, kinds of item, spheres, regions and underground layers,
// figures, groups, creatures and populations with their undead state,
// languages, written works and art forms.

#include <string>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/language.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Bits of `undead_flags`.
constexpr int32_t UNDEAD_ANIMATED = 0x1, UNDEAD_GHOSTLY = 0x2;
// Bit of the description flags that asks for link markup.
constexpr int32_t DESCRIBE_LINKS = 0x2;

// The flags of a figure: a deity, a force, a ghost.
constexpr int32_t FIGURE_FLAG_DEITY = 2, FIGURE_FLAG_FORCE = 3, FIGURE_FLAG_GHOST = 7;

// The name with its words capitalised, wrapped in the link markup of the page
// when links are asked for.
void append_linked_name(std::string &out, const namest &name, int32_t flags, const std::string &page)
{
  // The text is appended, never assigned, so callers write the article and kind word first and the
  // name lands after them.
  const bool linked = flags & DESCRIBE_LINKS;
  if (linked) out += "[LPAGE:" + page + "]";
  std::string text;
  if (name.has_name) name.get_translated_name(text, true, false);
  out += text;
  if (linked) out += "[/LPAGE]";
}

void describe_form(std::string &out, const namest *name, const char *kind)
{
  // A null name returns before the clear, so out keeps whatever the caller passed in; clearing
  // happens only once there is a form to describe.
  if (!name) return;
  out.clear();
  std::string text;
  if (name->has_name) name->get_translated_name(text, true, false);
  out = text + kind;
}

void append_undead_words(std::string &out, int32_t undead_flags)
{
  // Each word carries its own trailing space, so the creature name can follow directly, and with
  // neither bit set nothing is added. Both bits together give "ghostly animated ", in that order.
  if (undead_flags & UNDEAD_GHOSTLY) out += "ghostly ";
  if (undead_flags & UNDEAD_ANIMATED) out += "animated ";
}

}  // namespace

void general_ref_creaturest::get_description(std::string &out, int32_t)
{
  // With undead_flags 0x3 the parts join as "a ghostly animated ", the creature's name, then "
  // corpse". The ghostly bit alone adds no "corpse", since a separate test of the animated bit
  // appends that word.
  out = "a ";
  append_undead_words(out, undead_flags);
  append_creature_name(out, race, false, (int16_t)caste, false);
  if (undead_flags & UNDEAD_ANIMATED) out += " corpse";
}

void general_ref_entity_popst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  // A population_id of -1 has no page to point at, so the phrase is then written without markup
  // even if links were asked for. Otherwise the link wraps the whole phrase, not just a name:
  // population 12 is linked as EPOP:12 around "a population of" and all that follows.
  const bool linked = (flags & DESCRIBE_LINKS) && population_id != -1;
  if (linked) out += "[LPAGE:EPOP:" + std::to_string(population_id) + "]";
  out += "a population of ";
  append_undead_words(out, undead_flags);
  // A population has no single caste, so -1 is passed where the reference to one creature passes
  // its own.
  append_creature_name(out, race, false, -1, false);
  if (undead_flags & UNDEAD_ANIMATED) out += " corpses";
  if (linked) out += "[/LPAGE]";
}

void general_ref_artifactst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const artifact_recordst *artifact = get_artifact();
  // Only a failed lookup gives this fixed phrase. An artifact that exists but has no name is
  // described by its item's full name alone, without a link.
  if (!artifact) {
    out = "an unknown artifact";
    return;
  }
  if (artifact->item) artifact->item->get_full_name(out, 1, 1);
  if (!artifact->name.has_name) return;
  out += " ";
  append_linked_name(out, artifact->name, flags, "ARTIFACT:" + std::to_string(artifact_id));
}

void general_ref_item_typest::get_description(std::string &out, int32_t)
{
  std::string noun;
  // The noun is built in a local string and joined to the article afterwards, so anything the
  // caller left in out is replaced.
  get_item_type_name(noun, (int16_t)item_type, (int16_t)item_subtype, mat_type, mat_index, 1);
  out = "a " + noun;
}

void general_ref_spherest::get_description(std::string &out, int32_t)
{
  out.clear();
  get_sphere_name(sphere, out);
}

void general_ref_subregionst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const world_regionst *region = find_world_region_by_id(world.world_data, region_id);
  // A region that isn't found leaves out empty. No kind word is put before the name, so the linked
  // name is the entire phrase.
  if (region) append_linked_name(out, region->name, flags, "SR:" + std::to_string(region_id));
}

void general_ref_feature_layerst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  // The underground regions are read through world_data, so this test must come before the lookup.
  if (!world.world_data) return;
  const world_underground_regionst *layer = get_from_global_id_vector(layer_id, world.world_data->underground_regions);
  if (!layer) return;
  const bool linked = flags & DESCRIBE_LINKS;
  // The link is opened here rather than through append_linked_name because the fixed phrases for
  // unnamed layers belong inside it as well. The closing tag below depends on the same linked
  // value, which keeps the pair matched.
  if (linked) out += "[LPAGE:FL:" + std::to_string(layer_id) + "]";
  // A name wins over the type. The type is consulted only for unnamed layers, and a type other
  // than 0, 1 or 2 contributes no words.
  if (layer->name.has_name) {
    std::string text;
    layer->name.get_translated_name(text, true, false);
    out += text;
  } else if (layer->type == 0) {
    out += "the depths of the world";
  } else if (layer->type == 1) {
    out += "the fiery bowels of the earth";
  } else if (layer->type == 2) {
    out += "the Underworld";
  }
  if (linked) out += "[/LPAGE]";
}

void general_ref_historical_figurest::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const history_figurest *figure = world.history.find_figure(hist_figure_id);
  if (!figure) return;
  // The article depends on whether a name will follow: "the deity" plus the name for a named
  // figure, but plain "a deity" for an unnamed one.
  const char *article = figure->name.has_name ? "the " : "a ";
  const histfig_curse_infost *curse = figure->info ? figure->info->curse : nullptr;
  // Only the first interaction id is looked at. A curse record with an empty list, or with -1 in
  // front, doesn't count as a curse, and the figure is then described by its race.
  const bool cursed = curse && !curse->interaction_ids.empty() && curse->interaction_ids.front() != -1;
  // The order of these tests is the order of precedence: deity, force, curse, race. A cursed deity
  // is still called a deity, and the ghost flag is read only in the last branch, so a ghost under
  // a curse is named by the curse alone.
  if (figure->flags.is_set(FIGURE_FLAG_DEITY)) {
    out = std::string(article) + "deity";
  } else if (figure->flags.is_set(FIGURE_FLAG_FORCE)) {
    out = std::string(article) + "force";
  } else if (cursed) {
    // Tied to another figure that still exists, the curse's name stands alone.
    const bool tied = curse->secondary_figure_id != -1 && world.history.find_figure(curse->secondary_figure_id);
    // The tie needs both a secondary id other than -1 and a successful lookup. If that figure
    // can't be found, the article returns, as in "the " or "a " before the curse's name.
    out = tied ? curse->name : article + curse->name;
  } else {
    out = article;
    if (figure->flags.is_set(FIGURE_FLAG_GHOST)) out += "ghostly ";
    append_creature_name(out, figure->race, false, figure->caste, false);
  }
  // Unnamed figures end here with the kind phrase and no link, so only the name itself is ever
  // wrapped. For figure 42 the link target is HF:42.
  if (!figure->name.has_name) return;
  out += " ";
  append_linked_name(out, figure->name, flags, "HF:" + std::to_string(hist_figure_id));
}

void general_ref_entityst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const historical_entityst *entity = entity_id == -1 ? nullptr : get_entity();
  if (!entity) return;
  // A group without a name still gets a phrase, unlike one that can't be found, which leaves out
  // empty.
  if (!entity->name.has_name) {
    out = "an unnamed group";
    return;
  }
  append_linked_name(out, entity->name, flags, "ENT:" + std::to_string(entity_id));
}

void general_ref_languagest::get_description(std::string &out, int32_t)
{
  const std::vector<language_translationst *> &languages = world.language.translations;
  // The id is a position in the translations vector, not a key to search for, so the range and a
  // null slot are checked before use. On failure out is left as the caller passed it, because
  // nothing has cleared it.
  if (language_id < 0 || language_id >= (int32_t)languages.size() || !languages[(size_t)language_id]) return;
  std::string name = languages[(size_t)language_id]->token;
  // Lower-casing has to come before capitalising; in the reverse order it would undo the capitals.
  string_to_lower_keep_accents(name);
  capitalize_string_words(name);
  out = "the " + name + " language";
}

void general_ref_written_contentst::get_description(std::string &out, int32_t)
{
  const written_contentst *work = get_from_global_id_vector(written_content_id, world.written_contents);
  // A missing work leaves out untouched rather than emptied.
  if (!work) return;
  out = work->title;
  // The phrase is meant to sit inside a sentence, so a leading article loses its capital: "The
  // Long Night" becomes "the Long Night". The space in the comparison keeps a title such as
  // "Theory" unchanged.
  if (out.size() >= 4 && out.compare(0, 4, "The ") == 0) out[0] = 't';
}

void general_ref_poetic_formst::get_description(std::string &out, int32_t)
{
  const poetic_formst *form = get_from_global_id_vector(form_id, world.poetic_forms);
  // The name's address is taken only when the form was found; otherwise null tells describe_form
  // to leave out alone. The suffix begins with a space because it is joined straight onto the
  // name.
  describe_form(out, form ? &form->name : nullptr, " as a poetic form");
}

void general_ref_musical_formst::get_description(std::string &out, int32_t)
{
  const musical_formst *form = get_from_global_id_vector(form_id, world.musical_forms);
  describe_form(out, form ? &form->name : nullptr, " as a musical form");
}

void general_ref_dance_formst::get_description(std::string &out, int32_t)
{
  const dance_formst *form = get_from_global_id_vector(form_id, world.dance_forms);
  describe_form(out, form ? &form->name : nullptr, " as a dance form");
}

void general_ref_interactionst::get_description(std::string &out, int32_t)
{
  out.clear();
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  // Both interaction_id and source_index are positions in vectors, and each is checked for range
  // and for a null entry before the next step reads through it.
  if (interaction_id < 0 || interaction_id >= (int32_t)list.size() || !list[(size_t)interaction_id]) return;
  const std::vector<interaction_sourcest *> &sources = list[(size_t)interaction_id]->sources;
  if (source_index < 0 || source_index >= (int32_t)sources.size() || !sources[(size_t)source_index]) return;
  const interaction_sourcest &source = *sources[(size_t)source_index];
  // Only a source of the secret type yields text, namely its own name; other types leave out
  // empty.
  if (source.get_type() == INTERACTION_SOURCE_SECRET) out = source.name;
}

void general_ref_historical_eventst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const history_eventst *event = world.history.find_event(event_id);
  if (!event) return;
  history_text_contextst context;
  init_history_text_context(context);
  // The caller's flags are stored after the context is initialised, so initialisation can't
  // overwrite them. This is how the request for links reaches the event's own phrase.
  context.flags = flags;
  event->get_noun_phrase(out, context, true, false);
}

void general_ref_sitest::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
  if (!site) return;
  // As with figures, "the " announces a name that follows, and an unnamed site stops after "a "
  // and its type noun.
  out = site->name.has_name ? "the " : "a ";
  out += get_site_type_noun(*site);
  if (!site->name.has_name) return;
  out += " ";
  append_linked_name(out, site->name, flags, "SITE:" + std::to_string(site_id));
}

void general_ref_abstract_buildingst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
  // Structures are searched for in their own site's list, so without the site there is nothing to
  // search and out stays empty.
  const abstract_buildingst *structure = site ? get_from_global_id_vector(abstract_building_id, site->buildings) : nullptr;
  if (!structure) return;
  // Indexed directly by get_type(), so the order matters, and the size must agree with the bound
  // of 14 tested below. Entry 6 is blank and adds no noun.
  static const char *const KIND_WORDS[14] = {"mead hall", "keep", "temple", "tower", "market", "tomb", "",
                                             "spire", "tavern", "library", "counting house", "guildhall",
                                             "tower", "hospital"};
  const namest *name = structure->get_name();
  // The structure may hand back no name at all, so the pointer is tested before has_name.
  const bool named = name && name->has_name;
  out = named ? "the " : "a ";
  const int32_t kind = structure->get_type();
  if (kind == ABSTRACT_BUILDING_DUNGEON) {
    static const char *const DUNGEONS[3] = {"dungeon", "sewers", "catacombs"};
    // The subtype lives in the derived class, hence the cast; its result and the range are both
    // checked before the three-entry table is read.
    const auto *dungeon = dynamic_cast<const abstract_building_dungeonst *>(structure);
    if (dungeon && dungeon->dungeon_type >= 0 && dungeon->dungeon_type < 3) out += DUNGEONS[dungeon->dungeon_type];
  } else if (kind >= 0 && kind < 14) {
    out += KIND_WORDS[kind];
  }
  if (named) {
    out += " ";
    // Two ids go into the target because a structure is found only through its site: structure 3
    // of site 7 is AB:7:3.
    append_linked_name(out, *name, flags, "AB:" + std::to_string(site_id) + ":" + std::to_string(abstract_building_id));
  } else if (site->name.has_name) {
    out += " in ";
    append_linked_name(out, site->name, flags, "SITE:" + std::to_string(site_id));
  }
}
