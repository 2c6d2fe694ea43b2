/*
 * Rebuilds the definitions of a saved world in numbered stages, and builds the lists a save needs
 * for that. A load reads the content sets' files, sorts each kind into the save's order, runs the
 * second passes and finalisers, reads the generated definitions back from their stored texts, sets
 * up the scripts, finishes the generated definitions batch by batch and loads the graphics.
 * load_saved_definitions_step does one piece of this per call and keeps its place in
 * world.object_load. Sorting has to come before the generated texts are read, because these are
 * appended behind the definitions of the files.
 */
#include "defs/loading/saved_definitions.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "defs/creature/body_detail_plan.h"
#include "defs/creature/body_raw.h"
#include "defs/creature/creature_finalize.h"
#include "defs/creature/creature_first_pass.h"
#include "defs/creature/creature_parse_state.h"
#include "defs/creature/creature_second_pass.h"
#include "defs/creature/creature_variation.h"
#include "defs/creature/tissue_template.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity/entity_reader.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction/interaction_reader.h"
#include "defs/interaction_raw.h"
#include "defs/item/itemdef_reader.h"
#include "defs/itemdef.h"
#include "defs/loading/content_audio.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/saved_order.h"
#include "defs/material/inorganic_reader.h"
#include "defs/material/material_registry.h"
#include "defs/material/material_template.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/misc/music_definition.h"
#include "defs/misc/sound_raw.h"
#include "defs/misc/text_set.h"
#include "defs/plant/plant_reader.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/scripting/generation_records.h"
#include "defs/scripting/script_state.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "history/language_files.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

// Stages 21 to 30 are the second passes and 31 to 46 the finalisers; both come from tables of the
// definition driver, so SAVED_STAGES has no rows for them. There is room for ten passes and
// sixteen finalisers, and an eleventh pass would not be reached without moving these numbers.
constexpr int32_t SECOND_PASS_FIRST_STAGE = 21;
constexpr int32_t FINALIZER_FIRST_STAGE = 31;
constexpr int32_t GRAPHICS_STAGE = 57;

// The identifier a save keeps a definition by.
template <class T>
const std::string &id_of(const T &d)
{
  return d.token;
}
// Plants are saved by id and reactions by code. Saving and sorting both go through id_of, so the
// identifier written is the one looked up on load.
template <>
const std::string &id_of(const plant_rawst &d)
{
  return d.id;
}
template <>
const std::string &id_of(const reactionst &d)
{
  return d.code;
}

// Collects identifiers in list order, leaving out null entries and those the predicate calls
// generated. Generated definitions travel as texts instead; listed here, they would be missing on
// load, when the lists are sorted before those texts are read. Callers that pass a lambda must
// name T, since it cannot be deduced from a lambda.
template <class T>
std::vector<std::string> tokens_of(const std::vector<T *> &list, bool (*generated)(const T &) = nullptr)
{
  std::vector<std::string> tokens;
  for (const T *d : list)
    if (d && !(generated && generated(*d))) tokens.push_back(id_of(*d));
  return tokens;
}

// The kind's list in the save's order; see remap_to_saved_order. A save that
// kept no list for the kind leaves the order of the files.
template <class T>
bool remap(std::vector<T *> &list, const std::vector<std::string> &saved, const std::string &missing,
           bool skip_missing = false)
{
  if (saved.empty()) return true;
  // The written return type makes the lambda hand back a reference; without it each call would
  // copy the identifier.
  return remap_to_saved_order(list, saved, [](const T &d) -> const std::string & { return id_of(d); }, missing,
                              skip_missing);
}

const std::vector<std::string> &saved_tokens(const raw_characterisationst &saved, raw_token_kind kind)
{
  return saved.tokens[kind];
}

bool remap_text_sets(const raw_characterisationst &s)
{
  return remap(world.raws.text_sets.text_sets, saved_tokens(s, RAW_TOKEN_TEXT_SET), "Missing Text Set Definition: ");
}
bool remap_material_templates(const raw_characterisationst &s)
{
  return remap(world.raws.material_templates.templates, saved_tokens(s, RAW_TOKEN_MATERIAL_TEMPLATE),
               "Missing Material Template: ");
}
// The positions in cheap_inorganics go stale only when the list is sorted. Without a saved list
// nothing has moved, so they are kept.
bool remap_inorganics(const raw_characterisationst &s)
{
  inorganic_listst &list = world.raws.inorganics;
  if (!remap(list.inorganics, saved_tokens(s, RAW_TOKEN_INORGANIC), "Missing Inorganic Gloss: ")) return false;
  // It holds positions in the list, which the finaliser fills again.
  if (!saved_tokens(s, RAW_TOKEN_INORGANIC).empty()) list.cheap_inorganics.clear();
  return true;
}
// The three pointer lists and the three index lists describe the order before the sorting.
// Afterwards an index such as 4 may stand for another plant, so all six are emptied together, and
// again only when there was a saved order to apply.
bool remap_plants(const raw_characterisationst &s)
{
  plant_listst &list = world.raws.plants;
  if (!remap(list.plants, saved_tokens(s, RAW_TOKEN_PLANT), "Missing Plant Gloss: ")) return false;
  if (!saved_tokens(s, RAW_TOKEN_PLANT).empty()) {
    for (std::vector<plant_rawst *> *category : {&list.shrubs, &list.trees, &list.grasses}) category->clear();
    for (std::vector<int32_t> *indexes : {&list.shrub_indexes, &list.tree_indexes, &list.grass_indexes})
      indexes->clear();
  }
  return true;
}
bool remap_tissue_templates(const raw_characterisationst &s)
{
  return remap(world.raws.tissue_templates.definitions, saved_tokens(s, RAW_TOKEN_TISSUE_TEMPLATE),
               "Missing Tissue Template: ");
}
bool remap_items(const raw_characterisationst &s)
{
  // A repeated token would take a second definition's place; its first
  // occurrence is the one that counts.
  std::vector<std::string> tokens = saved_tokens(s, RAW_TOKEN_ITEM);
  if (tokens.empty()) return true;
  remove_duplicate_tokens(tokens, "item");
  return apply_saved_item_order(tokens);
}
// Besides sorting the list, this renews what depends on positions: a building's id is its index,
// and the workshop and furnace lists are filled again in the new order. With three buildings the
// ids become 0, 1 and 2, and the next free id is 3.
bool remap_buildings(const raw_characterisationst &s)
{
  building_def_listst &list = world.raws.building_defs;
  if (!remap(list.building_defs, saved_tokens(s, RAW_TOKEN_BUILDING), "Missing Building Definition: ")) return false;
  // With no saved order the ids and the two partial lists from reading the files still fit.
  if (saved_tokens(s, RAW_TOKEN_BUILDING).empty()) return true;
  list.workshop_defs.clear();
  list.furnace_defs.clear();
  for (size_t i = 0; i < list.building_defs.size(); ++i) {
    building_defst *def = list.building_defs[i];
    def->id = int32_t(i);
    if (def->building_type == 13) list.workshop_defs.push_back(def);
    else if (def->building_type == 5) list.furnace_defs.push_back(def);
  }
  list.next_building_def_id = int32_t(list.building_defs.size());
  return true;
}
bool remap_body_detail_plans(const raw_characterisationst &s)
{
  return remap(world.raws.body_detail_plans.definitions, saved_tokens(s, RAW_TOKEN_BODY_DETAIL_PLAN),
               "Missing Body Detail Plan: ");
}
bool remap_bodies(const raw_characterisationst &s)
{
  body_listsst &bodies = world.raws.body_defs;
  if (!remap(bodies.bodies, saved_tokens(s, RAW_TOKEN_CREATURE_BODY), "Missing Creature Body Definition: "))
    return false;
  // The gloss message names no identifier.
  const std::vector<std::string> &glosses = saved_tokens(s, RAW_TOKEN_CREATURE_BODY_GLOSS);
  if (glosses.empty()) return true;
  // Every gloss is looked up before any is moved, so a missing one leaves the gloss list as it
  // was, although the bodies are already sorted by then. Null entries are passed over in the
  // search.
  for (const std::string &token : glosses) {
    bool found = false;
    for (const body_glossst *gloss : bodies.body_glosses) found |= gloss && gloss->token == token;
    if (!found) {
      show_warning_window("Missing Creature Body Gloss Definition");
      return false;
    }
  }
  return remap(bodies.body_glosses, glosses, "Missing Creature Body Gloss Definition");
}
bool remap_creature_variations(const raw_characterisationst &s)
{
  return remap(world.raws.creature_variations.definitions, saved_tokens(s, RAW_TOKEN_CREATURE_VARIATION),
               "Missing Creature Variation: ");
}
bool remap_creatures(const raw_characterisationst &s)
{
  return remap(world.raws.creatures.creatures, saved_tokens(s, RAW_TOKEN_CREATURE), "Missing Creature Definition: ");
}
bool remap_entities(const raw_characterisationst &s)
{
  return remap(world.raws.entity_definitions, saved_tokens(s, RAW_TOKEN_ENTITY), "Missing Entity Definition: ");
}
bool remap_languages(const raw_characterisationst &s)
{
  language_tablesst &tables = world.language;
  // The chain stops at the first list with a missing definition: when a symbol is missing, the
  // words are already sorted and the translations are not touched. The descriptors below work the
  // same way.
  return remap(tables.words, saved_tokens(s, RAW_TOKEN_WORD), "Missing Word Definition: ") &&
         remap(tables.symbols, saved_tokens(s, RAW_TOKEN_SYMBOL), "Missing Symbol Definition: ") &&
         remap(tables.translations, saved_tokens(s, RAW_TOKEN_TRANSLATION), "Missing Translation Definition: ");
}
bool remap_descriptors(const raw_characterisationst &s)
{
  descriptor_listsst &d = world.raws.descriptors;
  return remap(d.colors, saved_tokens(s, RAW_TOKEN_COLOR), "Missing Color Definition: ") &&
         remap(d.shapes, saved_tokens(s, RAW_TOKEN_SHAPE), "Missing Shape Definition: ") &&
         remap(d.color_patterns, saved_tokens(s, RAW_TOKEN_COLOR_PATTERN), "Missing Color Pattern Definition: ");
}
bool remap_reactions(const raw_characterisationst &s)
{
  return remap(world.raws.reactions.reactions, saved_tokens(s, RAW_TOKEN_REACTION),
               "Missing Reaction Definition: ");
}
bool remap_interactions(const raw_characterisationst &s)
{
  return remap(world.raws.interactions.definitions, saved_tokens(s, RAW_TOKEN_INTERACTION),
               "Missing Interaction Definition: ");
}
// Music and sounds the content sets no longer have are simply left out.
bool remap_music(const raw_characterisationst &s)
{
  return remap(world.raws.music, saved_tokens(s, RAW_TOKEN_MUSIC), "", true);
}
bool remap_sounds(const raw_characterisationst &s)
{
  return remap(world.raws.sounds, saved_tokens(s, RAW_TOKEN_SOUND), "", true);
}

using batch_list = std::vector<std::pair<size_t, size_t>>;

// Each stored text of a kind goes through the kind's first pass, as a file of
// its own, and every definition that pass appended has its second pass in
// the mode for generated definitions; the range it appended waits for the
// finalisation of the generated definitions.
template <class T, class Read, class Parse>
void read_generated_texts(std::vector<T *> &list, const std::vector<std::vector<std::string>> &texts, Read read,
                          Parse parse, batch_list &batches)
{
  for (const std::vector<std::string> &text : texts) {
    // With 200 definitions in the list, a text that adds three gives the range 200 to 203, end not
    // included, and exactly these three are parsed.
    const size_t first = list.size();
    read(text);
    // A cut directive in the text may have taken definitions from before it.
    const size_t begin = std::min(first, list.size());
    for (size_t i = begin; i < list.size(); ++i)
      if (list[i]) parse(*list[i]);
    // A range is kept even when it is empty. apply_saved_batches later takes the lowest beginning
    // as the start of the kind's generated part.
    batches.emplace_back(begin, list.size());
  }
}

bool generate_inorganics(const raw_characterisationst &s)
{
  inorganic_listst &list = world.raws.inorganics;
  read_generated_texts(
      list.inorganics, s.generated_texts[RAW_GENERATED_INORGANIC], read_inorganic_file,
      [&list](inorganic_rawst &raw) {
        inorganic_parse_contextst context;
        context.reset();
        context.set(raw);
        parse_inorganic_tokens(list, context, true);
      },
      world.object_load.saved_inorganic_batches);
  return true;
}
// Two kinds share this stage. The language texts go to their reader all at once and leave no range
// behind, which is why language has no row among the kinds of apply_saved_batches.
bool generate_languages_and_inorganics(const raw_characterisationst &s)
{
  read_generated_language_text(world.language, s.generated_texts[RAW_GENERATED_LANGUAGE_WORD]);
  return generate_inorganics(s);
}
bool generate_plants(const raw_characterisationst &s)
{
  read_generated_texts(
      world.raws.plants.plants, s.generated_texts[RAW_GENERATED_PLANT], read_plant_file,
      [](plant_rawst &plant) {
        plant_parse_contextst context;
        context.reset();
        context.plant = &plant;
        parse_plant_tokens(context, true);
      },
      world.object_load.saved_plant_batches);
  return true;
}
bool generate_creatures(const raw_characterisationst &s)
{
  creature_handlerst &handler = world.raws.creatures;
  read_generated_texts(
      handler.creatures, s.generated_texts[RAW_GENERATED_CREATURE],
      [&handler](const std::vector<std::string> &text) { creature_first_pass(handler, text); },
      [](creature_rawst &creature) {
        creature_parse_statest state;
        state.reset(&creature);
        creature_second_pass(state, true);
      },
      world.object_load.saved_creature_batches);
  return true;
}
bool generate_entities(const raw_characterisationst &s)
{
  read_generated_texts(
      world.raws.entity_definitions, s.generated_texts[RAW_GENERATED_ENTITY], read_entity_file,
      [](entity_rawst &entity) {
        // The parser is given the whole entity list besides the state, whose entity pointer
        // selects the one definition to fill.
        entity_parse_statest state;
        state.clear();
        state.entity = &entity;
        parse_entity_tokens(world.raws.entity_definitions, state, true);
      },
      world.object_load.saved_entity_batches);
  return true;
}
bool generate_reactions(const raw_characterisationst &s)
{
  reaction_listst &list = world.raws.reactions;
  read_generated_texts(
      list.reactions, s.generated_texts[RAW_GENERATED_REACTION], read_reaction_definitions,
      [&list](reactionst &reaction) {
        reaction_parse_contextst context;
        context.reset();
        context.reaction = &reaction;
        parse_reaction_tokens(list, context, true);
      },
      world.object_load.saved_reaction_batches);
  return true;
}
// Items and interactions do not go through read_generated_texts: their registration functions take
// a whole text and return the range themselves. The ranges are stored in the same form, so the
// batches treat all seven kinds alike.
bool generate_items(const raw_characterisationst &s)
{
  for (const std::vector<std::string> &text : s.generated_texts[RAW_GENERATED_ITEM])
    world.object_load.saved_item_batches.push_back(register_item_definitions(text));
  return true;
}
bool generate_interactions(const raw_characterisationst &s)
{
  for (const std::vector<std::string> &text : s.generated_texts[RAW_GENERATED_INTERACTION])
    world.object_load.saved_interaction_batches.push_back(register_interaction_definitions(text));
  return true;
}
// What stage 48 to 54 read of one kind: the list and the ranges each stored
// text appended.
struct generated_kindst {
  raw_generated_kind kind;
  // Length of the whole list, definitions of the files included, taken once all texts are read; it
  // is also the end of the generated part.
  size_t size;
  // Borrowed from world.object_load, and emptied once the batches have been applied.
  batch_list *read;
};

// The registration batches of the save, in order, on the generated
// definitions read back from their texts: each batch's ranges are clipped to
// the kind's generated part (past the definitions of the files), so that a
// batch that does not fit the texts never finishes a definition of the files
// again. A generated definition that no batch covers is finished all the
// same, by a batch of its own. The generated language entries were finished
// by their reader.
bool apply_saved_batches(const raw_characterisationst &saved)
{
  object_loadst &load = world.object_load;
  world_rawsst &raws = world.raws;
  const generated_kindst kinds[] = {
      {RAW_GENERATED_INORGANIC, raws.inorganics.inorganics.size(), &load.saved_inorganic_batches},
      {RAW_GENERATED_PLANT, raws.plants.plants.size(), &load.saved_plant_batches},
      {RAW_GENERATED_ITEM, raws.itemdefs.all.size(), &load.saved_item_batches},
      {RAW_GENERATED_CREATURE, raws.creatures.creatures.size(), &load.saved_creature_batches},
      {RAW_GENERATED_ENTITY, raws.entity_definitions.size(), &load.saved_entity_batches},
      {RAW_GENERATED_REACTION, raws.reactions.reactions.size(), &load.saved_reaction_batches},
      {RAW_GENERATED_INTERACTION, raws.interactions.definitions.size(), &load.saved_interaction_batches},
  };
  // Indexed by kind. The entry of a kind without a row in the table stays 0 with no flags and is
  // not used.
  size_t generated_first[RAW_GENERATED_KIND_COUNT] = {};
  std::vector<bool> covered[RAW_GENERATED_KIND_COUNT];
  for (const generated_kindst &k : kinds) {
    // With a list of 205 and the ranges 200 to 203 and 203 to 205, the generated part starts at
    // 200 and gets five flags. Without any range it starts at the end of the list and gets none.
    size_t first = k.size;
    for (auto [begin, end] : *k.read) first = std::min(first, begin);
    generated_first[k.kind] = first;
    covered[k.kind].assign(k.size - first, false);
  }

  // One record carries the ranges of all kinds, so it is clipped for each kind first and then
  // applied once. The batches keep the order in which the save lists them.
  for (const raw_generation_runst &batch : saved.generation_runs) {
    raw_generation_runst clipped;
    for (const generated_kindst &k : kinds) {
      auto [first, end] = generation_record_range(batch, k.kind, k.size);
      // With a generated part from 200, a batch of 198 to 202 becomes 200 to 202. One of 100 to
      // 150 starts at 200, and the next line lifts its end to 200 as well, which makes it empty
      // instead of reversed.
      first = std::max(first, generated_first[k.kind]);
      end = std::max(first, end);
      // A kind owns two neighbouring counts: the beginning at twice its number and the end right
      // after it.
      clipped.counts[2 * k.kind] = int32_t(first);
      clipped.counts[2 * k.kind + 1] = int32_t(end);
      // Flags count from the start of the generated part, hence the subtraction. This relies on
      // the range ending within k.size; a larger end would write past the flags.
      for (size_t i = first; i < end; ++i) covered[k.kind][i - generated_first[k.kind]] = true;
    }
    apply_generation_count_record(clipped, true);
  }
  // Looks for runs of flags that are still false. With the part starting at 200 and the flags
  // true, false, false, true, false, two batches result: 201 to 203 and 204 to 205.
  for (const generated_kindst &k : kinds) {
    const std::vector<bool> &done = covered[k.kind];
    for (size_t i = 0; i < done.size();) {
      if (done[i]) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < done.size() && !done[end]) ++end;
      // This record names a range for one kind only; the counts of the other kinds keep their
      // initial values.
      raw_generation_runst own;
      own.counts[2 * k.kind] = int32_t(generated_first[k.kind] + i);
      own.counts[2 * k.kind + 1] = int32_t(generated_first[k.kind] + end);
      apply_generation_count_record(own, true);
      // Goes on behind the run just finished, so no definition is handed over twice.
      i = end;
    }
    // The ranges have served their purpose; left in place, they would mix with those of a later
    // load and shift the start of the generated part.
    k.read->clear();
  }
  // The world keeps the save's batches for its next save.
  load.generated_batches = saved.generation_runs;
  return true;
}
// The scripts of the world, now that its definitions are back.
bool run_world_scripts(const raw_characterisationst &)
{
  set_up_world_scripts();
  return true;
}
// Comes first of all stages, since the second passes of music and sounds need the audio to be
// loaded.
bool load_audio(const raw_characterisationst &)
{
  load_active_content_set_audio();
  return true;
}
// Placed after the finalisers and before the first generated text is read.
bool rebuild_material_data(const raw_characterisationst &)
{
  world.raws.material_registry.rebuild();
  return true;
}
// Does one step of the file loader per call; load_saved_definitions_step stays on this stage until
// the loader is done. When the files were already read, it does nothing and the stage passes at
// once.
bool read_object_files(const raw_characterisationst &)
{
  if (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE) load_objects_step();
  return true;
}

// A stage: its work (false: a saved definition is missing), the stage after
// it and its caption. A stage without work only moves on; the graphics stage
// is stepped apart.
struct saved_stagest {
  // The number that find_stage searches for; the position of a row in the table has no meaning.
  int32_t stage;
  // Null for a stage without work.
  bool (*run)(const raw_characterisationst &);
  // Not always the following number: 2 leads to 5, 15 back to 3, and 4 on to 16.
  int32_t next;
  const char *caption;
};

// Rows stand in the order they run, which is not the order of their numbers: languages and
// descriptors, stages 3 and 4, are sorted after the entities. Stage 20 hands over to 21, the first
// second pass, and the finaliser stages end at 46, after which stage 47 picks up the table again.
const saved_stagest SAVED_STAGES[] = {
    {0, load_audio, 1, ""},
    {1, read_object_files, 2, "Loading object files...  "},
    {2, remap_text_sets, 5, "Sorting text..."},
    {5, remap_material_templates, 6, "Sorting material templates..."},
    {6, remap_inorganics, 7, "Sorting inorganics..."},
    {7, remap_plants, 8, "Sorting plants..."},
    {8, remap_tissue_templates, 9, "Sorting tissue templates..."},
    {9, remap_items, 10, "Sorting items..."},
    {10, remap_buildings, 11, "Sorting buildings..."},
    {11, remap_body_detail_plans, 12, "Sorting body detail plans..."},
    {12, remap_bodies, 13, "Sorting creature bodies..."},
    {13, remap_creature_variations, 14, "Sorting creature variations..."},
    {14, remap_creatures, 15, "Sorting creatures..."},
    {15, remap_entities, 3, "Sorting entities..."},
    {3, remap_languages, 4, "Sorting languages..."},
    {4, remap_descriptors, 16, "Sorting descriptors..."},
    {16, remap_reactions, 17, "Sorting reactions..."},
    {17, remap_interactions, 18, "Sorting interactions..."},
    {18, remap_music, 19, "Sorting music..."},
    {19, remap_sounds, 20, "Sorting sounds..."},
    {20, nullptr, 21, ""},
    {47, rebuild_material_data, 48, "Preparing material data..."},
    {48, generate_languages_and_inorganics, 49, "Generating inorganics..."},
    {49, generate_plants, 50, "Generating plants..."},
    {50, generate_items, 51, "Generating items..."},
    {51, generate_creatures, 52, "Generating creatures..."},
    {52, generate_entities, 53, "Generating entities..."},
    {53, generate_reactions, 54, "Generating reactions..."},
    {54, generate_interactions, 55, "Generating interactions..."},
    {55, run_world_scripts, 56, ""},
    {56, apply_saved_batches, 57, "Finalizing generated objects..."},
    {57, nullptr, 58, "Preparing graphics...  "},
    {58, nullptr, 58, "Finishing..."},
};

// Gives null for a number without a row, which includes the second passes and finalisers from 21
// to 46.
const saved_stagest *find_stage(int32_t stage)
{
  for (const saved_stagest &s : SAVED_STAGES)
    if (s.stage == stage) return &s;
  return nullptr;
}

}  // namespace

// Fills the record from which load_saved_definitions_step can rebuild the definitions: identifiers
// in list order for what the files define, full texts for what was generated, and the registration
// batches. Kinds that can hold generated definitions pass a predicate that keeps these out of the
// identifiers; the others list everything they have. The order matters because remap sorts each
// list back into exactly this one.
void build_definition_save_lists(raw_characterisationst &out)
{
  const world_rawsst &raws = world.raws;
  out.tokens[RAW_TOKEN_INORGANIC] = tokens_of<inorganic_rawst>(
      raws.inorganics.inorganics, [](const inorganic_rawst &d) { return d.flags.is_set(INORGANIC_GENERATED); });
  out.tokens[RAW_TOKEN_PLANT] =
      tokens_of<plant_rawst>(raws.plants.plants, [](const plant_rawst &d) { return d.flags.is_set(PLANT_GENERATED); });
  out.tokens[RAW_TOKEN_CREATURE_BODY] = tokens_of(raws.body_defs.bodies);
  out.tokens[RAW_TOKEN_CREATURE_BODY_GLOSS] = tokens_of(raws.body_defs.body_glosses);
  out.tokens[RAW_TOKEN_CREATURE] = tokens_of<creature_rawst>(
      raws.creatures.creatures, [](const creature_rawst &d) { return d.flags.is_set(CREATURE_RAW_FLAG_GENERATED); });
  // Item definitions have their own functions for both directions; apply_saved_item_order is the
  // counterpart on load.
  out.tokens[RAW_TOKEN_ITEM] = saved_item_definition_tokens();
  out.tokens[RAW_TOKEN_BUILDING] = tokens_of(raws.building_defs.building_defs);
  out.tokens[RAW_TOKEN_ENTITY] = tokens_of<entity_rawst>(
      raws.entity_definitions, [](const entity_rawst &d) { return d.flags.is_set(ENTITY_RAW_FLAG_GENERATED); });
  // Language entries mark generated ones with a bit in a plain number, and words use a different
  // bit name from symbols and translations.
  out.tokens[RAW_TOKEN_WORD] = tokens_of<language_wordst>(
      world.language.words, [](const language_wordst &d) { return (d.flags & LANGUAGE_WORD_GENERATED) != 0; });
  out.tokens[RAW_TOKEN_SYMBOL] = tokens_of<language_symbolst>(
      world.language.symbols, [](const language_symbolst &d) { return (d.flags & LANGUAGE_OBJECT_GENERATED) != 0; });
  out.tokens[RAW_TOKEN_TRANSLATION] = tokens_of<language_translationst>(
      world.language.translations,
      [](const language_translationst &d) { return (d.flags & LANGUAGE_OBJECT_GENERATED) != 0; });
  out.tokens[RAW_TOKEN_COLOR] = tokens_of(raws.descriptors.colors);
  out.tokens[RAW_TOKEN_SHAPE] = tokens_of(raws.descriptors.shapes);
  out.tokens[RAW_TOKEN_COLOR_PATTERN] = tokens_of(raws.descriptors.color_patterns);
  out.tokens[RAW_TOKEN_REACTION] = tokens_of<reactionst>(
      raws.reactions.reactions, [](const reactionst &d) { return d.flags.is_set(REACTION_GENERATED); });
  out.tokens[RAW_TOKEN_MATERIAL_TEMPLATE] = tokens_of(raws.material_templates.templates);
  out.tokens[RAW_TOKEN_TISSUE_TEMPLATE] = tokens_of(raws.tissue_templates.definitions);
  out.tokens[RAW_TOKEN_BODY_DETAIL_PLAN] = tokens_of(raws.body_detail_plans.definitions);
  out.tokens[RAW_TOKEN_CREATURE_VARIATION] = tokens_of(raws.creature_variations.definitions);
  out.tokens[RAW_TOKEN_INTERACTION] = tokens_of<interactionst>(
      raws.interactions.definitions, [](const interactionst &d) { return d.generated(); });
  out.tokens[RAW_TOKEN_TEXT_SET] = tokens_of(raws.text_sets.text_sets);
  out.tokens[RAW_TOKEN_MUSIC] = tokens_of(raws.music);
  out.tokens[RAW_TOKEN_SOUND] = tokens_of(raws.sounds);

  // The batches count positions in the complete lists, generated definitions included, while the
  // identifiers above leave those out. On load they fit only after the texts below have been read
  // back.
  out.generation_runs = world.object_load.generated_batches;
  // The generated definitions as text, each kind in list order.
  for (std::vector<std::vector<std::string>> &texts : out.generated_texts) texts.clear();
  // These functions fill the list they are given, which is why the lists were emptied first; the
  // identifier lists above are simply replaced.
  write_generated_inorganics(out.generated_texts[RAW_GENERATED_INORGANIC]);
  write_generated_plants(out.generated_texts[RAW_GENERATED_PLANT]);
  write_generated_creatures(out.generated_texts[RAW_GENERATED_CREATURE]);
  write_generated_entities(out.generated_texts[RAW_GENERATED_ENTITY]);
  write_generated_reactions(out.generated_texts[RAW_GENERATED_REACTION]);
  world.raws.itemdefs.write_generated_text(out.generated_texts[RAW_GENERATED_ITEM]);
  add_generated_interaction_texts(world.raws.interactions, out.generated_texts[RAW_GENERATED_INTERACTION]);
  write_generated_language_text(world.language, out.generated_texts[RAW_GENERATED_LANGUAGE_WORD]);
}

// Finds the caption in the same three places from which the step takes its work. Stage 33, for
// example, is entry 33 - 31 = 2 of the finalisers. A number without an entry gives an empty text,
// not null.
const char *saved_load_stage_caption(int32_t stage)
{
  size_t count = 0;
  if (stage >= SECOND_PASS_FIRST_STAGE && stage < FINALIZER_FIRST_STAGE) {
    // The call sets count to the length of the table it returns, so the comparison below must come
    // after it.
    const definition_stepst *passes = definition_second_passes(count);
    return size_t(stage - SECOND_PASS_FIRST_STAGE) < count ? passes[stage - SECOND_PASS_FIRST_STAGE].caption : "";
  }
  if (stage >= FINALIZER_FIRST_STAGE && stage < 47) {
    const definition_stepst *finalizers = definition_finalizers(count);
    return size_t(stage - FINALIZER_FIRST_STAGE) < count ? finalizers[stage - FINALIZER_FIRST_STAGE].caption : "";
  }
  const saved_stagest *s = find_stage(stage);
  return s ? s->caption : "";
}

// Returns true only when a saved definition is missing. The stage then stays where it is, so
// another call would try the same stage again. False means no more than that nothing was missing:
// whether the load is complete shows in saved_load_stage.
bool load_saved_definitions_step(const raw_characterisationst &saved)
{
  object_loadst &load = world.object_load;
  const int32_t stage = load.saved_load_stage;
  if (stage >= SAVED_LOAD_STAGE_DONE) return false;
  size_t count = 0;
  // Holds for the second passes and finalisers, which run in plain number order: 30 leads to 31
  // and 46 to 47. Stages with a row replace it with their own successor.
  int32_t next = stage + 1;
  if (stage >= SECOND_PASS_FIRST_STAGE && stage < FINALIZER_FIRST_STAGE) {
    const definition_stepst *passes = definition_second_passes(count);
    const size_t at = size_t(stage - SECOND_PASS_FIRST_STAGE);
    // A number past the end of the table, or an entry without a function, does nothing and uses up
    // one step.
    if (at < count && passes[at].run) passes[at].run();
  } else if (stage >= FINALIZER_FIRST_STAGE && stage < 47) {
    const definition_stepst *finalizers = definition_finalizers(count);
    const size_t at = size_t(stage - FINALIZER_FIRST_STAGE);
    if (at < count && finalizers[at].run) finalizers[at].run();
  } else if (stage == GRAPHICS_STAGE) {
    // One content set's graphics per call, without counting, then the
    // palettes and derived textures, and the main thread is woken to take
    // them up.
    if (!load_graphics_definitions_step(load.content_set_folders, load.graphics_content_set_index)) return false;
    wake_main_thread();
    // This branch is tested before the table is searched, so the row of stage 57 supplies only its
    // caption; its successor is not used.
    next = SAVED_LOAD_STAGE_DONE;
  } else if (const saved_stagest *s = find_stage(stage)) {
    // Leaves before the stage and the progress count are changed.
    if (s->run && !s->run(saved)) return true;
    // The files are read one step at a time until the loader is through.
    if (stage == 1 && load.object_load_stage < OBJECT_LOAD_STAGE_DONE) return false;
    // Reached by a stage that has finished its work or has none.
    next = s->next;
  }
  // Only a finished stage gets here, so progress counts stages, not calls. Reading the files and
  // the graphics may take many calls, and each of the two adds one.
  load.saved_load_stage = next;
  ++load.saved_load_progress;
  return false;
}

// Runs the whole load without giving control back between steps. The result is the reverse of the
// step's: true means that everything was found, false that the load stopped at a missing
// definition. The content sets are made active first because the stages read their folders.
bool load_saved_world_definitions(const content_set_list &sets, const raw_characterisationst &saved)
{
  set_active_content_sets(sets);
  world.object_load.saved_load_stage = 0;
  while (world.object_load.saved_load_stage < SAVED_LOAD_STAGE_DONE)
    if (load_saved_definitions_step(saved)) return false;
  return true;
}

// For a caller whose content sets are already active and whose files are already read: it does not
// set them again, and the file stage passes at once because the loader stands at its end.
// Everything after that runs as in a full load, with the same meaning of the result. If the loader
// were not at its end, stage 1 would read what is left.
bool finish_saved_world_definitions(const raw_characterisationst &saved)
{
  // Stage 0 (the audio) still runs: it only has to come before the second
  // passes of the music and sounds.
  world.object_load.saved_load_stage = 0;
  while (world.object_load.saved_load_stage < SAVED_LOAD_STAGE_DONE)
    if (load_saved_definitions_step(saved)) return false;
  return true;
}
