/*
 * Turns the tag lines stored in a creature into its materials, tissues, castes and own fields.
 * Each tag is offered to a chain of parsers in a fixed order, from the material directives to the
 * creature's own tags, and the first to accept it ends the search. Directives add or select
 * records in the shared parse state and later tags refine whatever is selected, so the order of
 * tags carries meaning. The state must be reset for a creature before its pass, and a creature
 * that ends without a caste gets a copy of the default one.
 */
#include "defs/creature/creature_second_pass.h"

#include <algorithm>
#include <initializer_list>

#include "core/errorlog.h"
#include "defs/converters/biome_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature/caste_tokens.h"
#include "defs/creature/creature_parse_state.h"
#include "defs/creature/procedural_graphics_tags.h"
#include "defs/creature/tissue.h"
#include "defs/creature/tissue_template.h"
#include "defs/creature_flags.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/material/material_template.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Worlds made before this version may name a colour palette where no
// procedural layer is open; those tags are ignored quietly.
constexpr int32_t COLOR_PALETTE_CHECKED_VERSION = 3538;
// Upper limit for both cluster numbers. It fits a signed 16-bit field, so the casts that follow
// the clamping lose nothing.
constexpr int32_t MAX_CLUSTER = 10000;

// Lives for the pass over one creature and owns only the graphics state. That state starts fresh
// with each context, so a procedural layer left open by one creature can't take in tags of the
// next.
struct second_pass_contextst {
  creature_parse_statest &state;
  creature_rawst &creature;
  bool generated;
  pcg_tag_statest graphics;
};

void report(const creature_rawst &creature, const std::string &message, const std::string &word)
{
  // The creature's token leads the message, so a creature DOG naming an unknown template X logs
  // "DOG:Unrecognized Material Template: X".
  errorlog_write_string(creature.token + ":" + message + word);
}

// When several records share a token the latest one is found, so a later definition hides an
// earlier one from the directives that copy or select by name.
template <class T>
T *last_with_token(const std::vector<T *> &list, const std::string &token)
{
  return find_last_definition_by_token(list, token);
}

// ---- Materials ----

void select_material(material_selectionst &selection, materialst &material, bool with_current_syndrome)
{
  // The selection must come first: the line below writes to the last entry of the parallel
  // syndrome list, which is the one just made for this material. With the flag set, syndrome tags
  // that follow continue the material's last syndrome.
  selection.select(material);
  if (with_current_syndrome && !material.syndrome.empty())
    selection.syndromes.current_syndromes.back() = material.syndrome.back();
}

// The creature's list holds the new material, and an existing one with the same id is not
// replaced. It is selected while still empty, before the caller fills it, which is why no current
// syndrome is picked.
materialst &add_material(second_pass_contextst &ctx, const std::string &id)
{
  auto *material = new materialst();
  material->token = id;
  ctx.creature.material.push_back(material);
  select_material(ctx.state.sel_materials, *material, false);
  return *material;
}

void plus_material(second_pass_contextst &ctx, const std::string &id)
{
  const std::vector<materialst *> &materials = ctx.creature.material;
  // Every material with the id is taken, not just the latest as in last_with_token, and "ALL"
  // takes the whole list. The selection is filled from the last material to the first.
  for (size_t i = materials.size(); i-- > 0;)
    if (materials[i] && (id == "ALL" || materials[i]->token == id))
      select_material(ctx.state.sel_materials, *materials[i], true);
}

bool parse_material_directive(second_pass_contextst &ctx, const std::string &token, tag_cursorst &tag)
{
  creature_parse_statest &state = ctx.state;
  std::string id, source;
  if (token == "MATERIAL") {
    // Cleared before the argument is read, so that after a tag without an id the following
    // material tags can't land in the material selected before.
    state.sel_materials.clear();
    if (tag.arg(id)) add_material(ctx, id);
  } else if (token == "USE_MATERIAL") {
    state.sel_materials.clear();
    if (!tag.arg(id) || !tag.arg(source)) return true;
    // The source is found before the new material is added, so using one id for both copies the
    // older material and not the new one from itself. An unknown source adds nothing and logs
    // nothing.
    if (const materialst *from = last_with_token(ctx.creature.material, source)) add_material(ctx, id).copy_from(*from);
  } else if (token == "USE_MATERIAL_TEMPLATE") {
    state.sel_materials.clear();
    if (!tag.arg(id) || !tag.arg(source)) return true;
    const material_templatest *from = world.raws.material_templates.find(source);
    if (!from) {
      report(ctx.creature, "Unrecognized Material Template: ", source);
      return true;
    }
    // The template must be found first: an unknown one leaves no half-made material in the
    // creature's list, and the selection stays empty.
    materialst &material = add_material(ctx, id);
    material.apply_template(*from);
    // The prefix is set after the template, so the creature's name stands over anything the
    // template supplies. NAME must come before this tag for that to happen.
    if (ctx.state.named) material.prefix = ctx.creature.name[0];
  } else if (token == "SELECT_MATERIAL") {
    state.sel_materials.clear();
    if (tag.arg(id)) plus_material(ctx, id);
  } else if (token == "PLUS_MATERIAL") {
    // Adds to the selection without clearing it, which is the one difference from SELECT_MATERIAL.
    if (tag.arg(id)) plus_material(ctx, id);
  } else if (token == "REMOVE_MATERIAL") {
    // Nothing may keep pointing into the material once it is gone.
    state.sel_materials.clear();
    state.cur_effect_targets.clear();
    if (tag.arg(id)) remove_last_definition_by_token(ctx.creature.material, id);
  } else {
    return false;
  }
  return true;
}

// ---- Tissues ----

tissuest &add_tissue(second_pass_contextst &ctx, const std::string &token)
{
  // Appended even if the token is already in use, and made current at once, so the tissue tags
  // that follow refine it.
  auto *tissue = new tissuest();
  tissue->token = token;
  ctx.creature.tissue.push_back(tissue);
  ctx.state.cur_tissue = tissue;
  return *tissue;
}

bool parse_tissue_directive(second_pass_contextst &ctx, const std::string &token, tag_cursorst &tag)
{
  creature_parse_statest &state = ctx.state;
  std::string id, source;
  if (token == "TISSUE") {
    // The layers selected so far are dropped, so layer tags after this one can't change them. The
    // current tissue is replaced only when an id is given.
    state.cur_tissue_layers.clear();
    if (tag.arg(id)) add_tissue(ctx, id);
  } else if (token == "USE_TISSUE") {
    state.cur_tissue_layers.clear();
    if (!tag.arg(id) || !tag.arg(source)) return true;
    if (const tissuest *from = last_with_token(ctx.creature.tissue, source)) add_tissue(ctx, id).copy_from_tissue(*from);
  } else if (token == "USE_TISSUE_TEMPLATE") {
    state.cur_tissue_layers.clear();
    if (!tag.arg(id) || !tag.arg(source)) return true;
    const tissue_templatest *from = find_last_definition_by_token(world.raws.tissue_templates.definitions, source);
    if (from) add_tissue(ctx, id).copy_from_template(*from);
    else report(ctx.creature, "Unrecognized Tissue Template: ", source);
  } else if (token == "SELECT_TISSUE") {
    if (!tag.arg(id)) return true;
    // An unknown id leaves the earlier tissue current, whereas SELECT_MATERIAL empties its
    // selection before it searches.
    if (tissuest *tissue = last_with_token(ctx.creature.tissue, id)) state.cur_tissue = tissue;
  } else if (token == "REMOVE_TISSUE") {
    // The pointer is dropped before the removal, because the tissue to be removed may be the
    // current one. This happens even if another tissue is named, so tissue tags need a new
    // selection afterwards.
    state.cur_tissue = nullptr;
    if (tag.arg(id)) remove_last_definition_by_token(ctx.creature.tissue, id);
  } else {
    return false;
  }
  return true;
}

// ---- Castes ----

void add_caste(second_pass_contextst &ctx, const caste_rawst &source, const std::string &token)
{
  // The token is set after the copy so that the source's token can't replace it. The caste is a
  // snapshot: tags given later to the default caste do not reach it.
  auto *caste = new caste_rawst();
  caste->copy_from(source);
  caste->token = token;
  ctx.creature.caste.push_back(caste);
  ctx.state.sel_castes.assign(1, caste);
}

void select_caste(second_pass_contextst &ctx, const std::string &id)
{
  creature_parse_statest &state = ctx.state;
  const std::vector<caste_rawst *> &castes = ctx.creature.caste;
  if (id == "DEFAULT") {
    // Added to the selection, not put in its place, so SELECT_ADDITIONAL_CASTE can address the
    // template together with declared castes.
    state.sel_castes.push_back(&state.default_caste);
  } else if (id == "ALL") {
    // "ALL" means the declared castes without the template, so the selection is cleared even when
    // this is an additional selection. Before any caste is declared the template stands in, and
    // the tags then reach every caste copied from it later.
    state.sel_castes.clear();
    for (size_t i = castes.size(); i-- > 0;)
      if (castes[i]) state.sel_castes.push_back(castes[i]);
    if (castes.empty()) state.sel_castes.push_back(&state.default_caste);
  } else if (caste_rawst *caste = last_with_token(castes, id)) {
    state.sel_castes.push_back(caste);
  }
  // Reports only when nothing is selected at all. An unknown id in SELECT_ADDITIONAL_CASTE passes
  // quietly if other castes are still selected.
  if (state.sel_castes.empty()) report(ctx.creature, "Caste Selection Fails: ", id);
}

bool parse_caste_directive(second_pass_contextst &ctx, const std::string &token, tag_cursorst &tag)
{
  creature_parse_statest &state = ctx.state;
  std::string id, source;
  if (token == "CASTE") {
    state.sel_castes.clear();
    if (tag.arg(id)) add_caste(ctx, state.default_caste, id);
  } else if (token == "USE_CASTE") {
    state.sel_castes.clear();
    if (!tag.arg(id) || !tag.arg(source)) return true;
    // An unknown source creates no caste and logs nothing; the selection stays empty until another
    // caste directive fills it.
    if (const caste_rawst *from = last_with_token(ctx.creature.caste, source)) add_caste(ctx, *from, id);
  } else if (token == "SELECT_CASTE" || token == "SELECT_ADDITIONAL_CASTE") {
    if (token == "SELECT_CASTE") state.sel_castes.clear();
    if (tag.arg(id)) select_caste(ctx, id);
  } else {
    return false;
  }
  return true;
}

// ---- The creature's own tags ----

enum creature_token : int32_t {
  CT_BIOME,
  CT_PROFESSION_NAME,
  CT_HIVE_PRODUCT,
  CT_FREQUENCY,
  CT_CHANGE_FREQUENCY_PERC,
  CT_SPHERE,
  CT_UNDERGROUND_DEPTH,
  CT_POPULATION_NUMBER,
  CT_CLUSTER_NUMBER,
  CT_TRIGGERABLE_GROUP,
  CT_NAME,
  CT_GENERAL_BABY_NAME,
  CT_GENERAL_CHILD_NAME,
  CT_COLOR,
  CT_GLOWCOLOR,
  CT_CREATURE_TILE,
  CT_CREATURE_SOLDIER_TILE,
  CT_GLOWTILE,
  CT_ALTTILE,
  CT_SOLDIER_ALTTILE,
  CT_PREFSTRING,
  CT_SLAIN_SPEECH,
};

// Links each word to its case in parse_creature_token. A new tag with arguments needs an
// enumerator, a row here and a case there; with the row missing, it ends up reported as
// unrecognized.
const token_table32 creature_tokens = {
    {"BIOME", CT_BIOME},
    {"PROFESSION_NAME", CT_PROFESSION_NAME},
    {"HIVE_PRODUCT", CT_HIVE_PRODUCT},
    {"FREQUENCY", CT_FREQUENCY},
    {"CHANGE_FREQUENCY_PERC", CT_CHANGE_FREQUENCY_PERC},
    {"SPHERE", CT_SPHERE},
    {"UNDERGROUND_DEPTH", CT_UNDERGROUND_DEPTH},
    {"POPULATION_NUMBER", CT_POPULATION_NUMBER},
    {"CLUSTER_NUMBER", CT_CLUSTER_NUMBER},
    {"TRIGGERABLE_GROUP", CT_TRIGGERABLE_GROUP},
    {"NAME", CT_NAME},
    {"GENERAL_BABY_NAME", CT_GENERAL_BABY_NAME},
    {"GENERAL_CHILD_NAME", CT_GENERAL_CHILD_NAME},
    {"COLOR", CT_COLOR},
    {"GLOWCOLOR", CT_GLOWCOLOR},
    {"CREATURE_TILE", CT_CREATURE_TILE},
    {"CREATURE_SOLDIER_TILE", CT_CREATURE_SOLDIER_TILE},
    {"GLOWTILE", CT_GLOWTILE},
    {"ALTTILE", CT_ALTTILE},
    {"SOLDIER_ALTTILE", CT_SOLDIER_ALTTILE},
    {"PREFSTRING", CT_PREFSTRING},
    {"SLAIN_SPEECH", CT_SLAIN_SPEECH},
};

// A word without arguments and the flags it raises. The list form is there for words that raise
// more than one, as EQUIPMENT_WAGON does.
struct creature_flag_tokenst {
  const char *token;
  std::initializer_list<int16_t> flags;
};

const creature_flag_tokenst CREATURE_FLAG_TOKENS[] = {
    {"EQUIPMENT_WAGON", {CREATURE_RAW_FLAG_EQUIPMENT, CREATURE_RAW_FLAG_EQUIPMENT_WAGON}},
    {"MUNDANE", {CREATURE_RAW_FLAG_MUNDANE}},
    {"VERMIN_EATER", {CREATURE_RAW_FLAG_VERMIN_EATER}},
    {"VERMIN_GROUNDER", {CREATURE_RAW_FLAG_VERMIN_GROUNDER}},
    {"VERMIN_ROTTER", {CREATURE_RAW_FLAG_VERMIN_ROTTER}},
    {"VERMIN_SOIL", {CREATURE_RAW_FLAG_VERMIN_SOIL}},
    {"VERMIN_SOIL_COLONY", {CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY}},
    {"LARGE_ROAMING", {CREATURE_RAW_FLAG_LARGE_ROAMING}},
    {"VERMIN_FISH", {CREATURE_RAW_FLAG_VERMIN_FISH}},
    {"LOOSE_CLUSTERS", {CREATURE_RAW_FLAG_LOOSE_CLUSTERS}},
    {"FANCIFUL", {CREATURE_RAW_FLAG_FANCIFUL}},
    {"GOOD", {CREATURE_RAW_FLAG_GOOD}},
    {"EVIL", {CREATURE_RAW_FLAG_EVIL}},
    {"SAVAGE", {CREATURE_RAW_FLAG_SAVAGE}},
    {"DOES_NOT_EXIST", {CREATURE_RAW_FLAG_DOES_NOT_EXIST}},
    {"ARTIFICIAL_HIVEABLE", {CREATURE_RAW_FLAG_ARTIFICIAL_HIVEABLE}},
    {"UBIQUITOUS", {CREATURE_RAW_FLAG_UBIQUITOUS}},
};

bool parse_creature_flag(creature_rawst &creature, const std::string &token)
{
  for (const creature_flag_tokenst &entry : CREATURE_FLAG_TOKENS) {
    if (token != entry.token) continue;
    for (int16_t flag : entry.flags) creature.flags.set_flag(flag);
    return true;
  }
  return false;
}

void set_biome_flags(second_pass_contextst &ctx, const std::string &word)
{
  // Only while castes are selected, as a caste tag would be.
  if (ctx.state.sel_castes.empty()) return;
  std::vector<int16_t> biomes;
  // One word can stand for several biomes, and each gets its own flag. Biomes without a creature
  // flag come back as -1 and are skipped.
  biome_list_from_token(biomes, word, true);
  for (int16_t biome : biomes) {
    const int32_t flag = biome_to_creature_flag(biome);
    if (flag >= 0) ctx.creature.flags.set_flag(flag);
  }
}

// NAME and the general baby and child names: each field is read into its
// place, and the reading stops at the first empty one.
void read_names(tag_cursorst &tag, std::initializer_list<std::string *> fields)
{
  for (std::string *field : fields)
    if (!tag.arg(*field)) return;
}

void read_tile(tag_cursorst &tag, uint8_t &tile)
{
  std::string word;
  int32_t value;
  // A missing or unreadable character leaves the tile as it was.
  if (tag.arg(word) && parse_character_argument(word, value)) tile = uint8_t(value);
}

void parse_profession_name(second_pass_contextst &ctx, tag_cursorst &tag)
{
  int32_t type;
  std::string singular, plural;
  if (!read_profession_name(tag, type, singular, plural)) return;
  ctx.creature.singular[type] = singular;
  ctx.creature.plural[type] = plural;
}

void parse_hive_product(second_pass_contextst &ctx, tag_cursorst &tag)
{
  int32_t numbers[2];
  std::string item, subtype, material[3];
  // Everything is read before anything is stored. The seven lists run in parallel, one position
  // per product, and a partial entry would shift all later products against each other.
  if (!tag.int_args(numbers, 2) || !tag.arg(item) || !tag.arg(subtype) || !read_material_words(tag, material))
    return;
  creature_rawst::hive_productsst &hive = ctx.creature.hive_products;
  hive.number.push_back(numbers[0]);
  hive.time.push_back(numbers[1]);
  hive.item.push_back(item);
  hive.subtype.push_back(subtype);
  hive.mat_1.push_back(material[0]);
  hive.mat_2.push_back(material[1]);
  hive.mat_3.push_back(material[2]);
}

// Keeps a frequency between 1 and 100: 0 becomes 1 and 250 becomes 100, so a tag can't bring it
// down to zero.
int16_t frequency_in_range(int64_t value) { return int16_t(std::clamp<int64_t>(value, 1, 100)); }

bool parse_creature_token(second_pass_contextst &ctx, const std::string &token, tag_cursorst &tag)
{
  creature_rawst &creature = ctx.creature;
  // BIOME_ followed by a name works like BIOME with that name as its argument. The prefix is six
  // characters long, so the plain word BIOME does not match and goes on to the table.
  if (token.compare(0, 6, "BIOME_") == 0) {
    set_biome_flags(ctx, token.substr(6));
    return true;
  }
  if (parse_creature_flag(creature, token)) return true;
  // These words are accepted only for generated creatures; in others they go on to the table below
  // like any unknown word.
  if (ctx.generated && parse_generated_definition_token(token, tag, creature.flags, CREATURE_RAW_FLAG_GENERATED,
                                                        creature.source_hfid, creature.source_enid))
    return true;
  auto kind = creature_tokens.get_value(token);
  if (!kind) return false;
  std::string word;
  int32_t n[3];
  switch (*kind) {
  case CT_BIOME:
    if (tag.arg(word)) set_biome_flags(ctx, word);
    break;
  case CT_PROFESSION_NAME: parse_profession_name(ctx, tag); break;
  case CT_HIVE_PRODUCT: parse_hive_product(ctx, tag); break;
  case CT_FREQUENCY:
    if (tag.int_arg(n[0])) creature.frequency = frequency_in_range(n[0]);
    break;
  // Scales the frequency held at this point, so it must follow the FREQUENCY tag it is meant to
  // change: 50 percent of 25 is 1250 / 100 = 12. A result of 0 is raised to 1.
  case CT_CHANGE_FREQUENCY_PERC:
    // Wide, so that no percentage can overflow; the quotient truncates toward
    // zero.
    if (tag.int_arg(n[0])) creature.frequency = frequency_in_range(int64_t(n[0]) * creature.frequency / 100);
    break;
  case CT_SPHERE:
    if (!tag.arg(word)) break;
    if (int32_t sphere = sphere_from_token(word, true); sphere >= 0) creature.sphere.push_back(int16_t(sphere));
    break;
  case CT_UNDERGROUND_DEPTH:
    if (!tag.int_args(n, 2)) break;
    creature.min_depth = n[0];
    creature.max_depth = n[1];
    break;
  case CT_POPULATION_NUMBER:
    if (!tag.int_args(n, 2)) break;
    creature.population_min = int16_t(n[0]);
    creature.population_max = int16_t(n[1]);
    break;
  case CT_CLUSTER_NUMBER:
    if (!tag.int_args(n, 2)) break;
    // The minimum is settled first because it is the lower bound for the maximum: 5 and 3 become 5
    // and 5, while 0 and 20000 become 1 and 10000. As the minimum can't exceed MAX_CLUSTER, the
    // bounds of the second clamp stay in order.
    creature.cluster_min = int16_t(std::clamp(n[0], 1, MAX_CLUSTER));
    creature.cluster_max = int16_t(std::clamp(n[1], int32_t(creature.cluster_min), MAX_CLUSTER));
    break;
  case CT_TRIGGERABLE_GROUP:
    if (!tag.int_args(n, 2)) break;
    creature.triggerable_group_min = int16_t(n[0]);
    creature.triggerable_group_max = int16_t(n[1]);
    break;
  case CT_NAME:
    read_names(tag, {&creature.name[0], &creature.name[1], &creature.name[2]});
    // From here on USE_MATERIAL_TEMPLATE gives its materials name[0] as prefix. Materials made
    // earlier are not revisited.
    ctx.state.named = true;
    break;
  case CT_GENERAL_BABY_NAME: read_names(tag, {&creature.baby_name, &creature.baby_name_plural}); break;
  case CT_GENERAL_CHILD_NAME: read_names(tag, {&creature.child_name, &creature.child_name_plural}); break;
  case CT_COLOR:
    // All three numbers must be readable before any is stored, so a short tag leaves the whole
    // colour unchanged.
    if (!tag.int_args(n, 3)) break;
    for (int i = 0; i < 3; ++i) creature.color[i] = int16_t(n[i]);
    break;
  case CT_GLOWCOLOR:
    if (!tag.int_args(n, 3)) break;
    creature.glowf = int16_t(n[0]);
    creature.glowb = int16_t(n[1]);
    creature.glowbr = int16_t(n[2]);
    break;
  case CT_CREATURE_TILE: read_tile(tag, creature.tile); break;
  case CT_CREATURE_SOLDIER_TILE: read_tile(tag, creature.soldier_tile); break;
  case CT_GLOWTILE: read_tile(tag, creature.glowtile); break;
  case CT_ALTTILE: read_tile(tag, creature.alttile); break;
  case CT_SOLDIER_ALTTILE: read_tile(tag, creature.soldier_alttile); break;
  case CT_PREFSTRING:
    if (tag.arg(word)) creature.prefstring.push_back(word);
    break;
  case CT_SLAIN_SPEECH:
    if (tag.arg(word)) creature.slain_speech.push_back(word);
    break;
  }
  // A known word counts as handled even if its arguments were missing or unreadable, so such a tag
  // is not reported as unrecognized.
  return true;
}

// The order decides who gets a word that several parsers know: an open material comes before the
// current tissue, then the selected castes, then the creature itself. Selecting a tissue or caste
// does not close the material selection, so moving a step changes where shared words end up.
void parse_tag(second_pass_contextst &ctx, const std::string &token, tag_cursorst &tag)
{
  creature_parse_statest &state = ctx.state;
  if (parse_material_directive(ctx, token, tag)) return;
  if (!state.sel_materials.materials.empty() && parse_material_token(token, tag, state.sel_materials)) return;
  if (parse_tissue_directive(ctx, token, tag)) return;
  if (state.cur_tissue && state.cur_tissue->parse_token(token, tag)) return;
  if (parse_procedural_graphics_tag(ctx.creature, ctx.graphics, token, tag)) return;
  if (parse_caste_directive(ctx, token, tag)) return;
  // After a reset the default caste is selected, so caste tags given before any CASTE shape the
  // template. With no caste selected they pass on to the creature's tags and may end as
  // unrecognized.
  if (!state.sel_castes.empty() && parse_caste_token(state, token, tag)) return;
  if (parse_creature_token(ctx, token, tag)) return;
  if (token == "USE_COLOR_PALETTE" && world.definitions_version < COLOR_PALETTE_CHECKED_VERSION) return;
  report(ctx.creature, "Unrecognized Creature Token: ", token);
}

}  // namespace

// Expects a state that was reset for this creature, since the selections it starts with decide
// where the first tags go. A null creature is ignored.
void creature_second_pass(creature_parse_statest &state, bool generated)
{
  if (!state.creature) return;
  second_pass_contextst ctx{state, *state.creature, generated, {}};
  for (const std::string &line : ctx.creature.raws) {
    // The context and the state outlast the line, so a selection made on one line still holds on
    // the next.
    tag_cursorst tag(line);
    while (tag.next_tag()) parse_tag(ctx, tag.token(), tag);
  }
  // Done after the last line, so that the copy includes every tag the default caste received.
  if (ctx.creature.caste.empty()) {
    auto *caste = new caste_rawst();
    caste->copy_from(state.default_caste);
    caste->token = "DEFAULT";
    ctx.creature.caste.push_back(caste);
  }
}

void parse_all_creatures()
{
  creature_parse_statest state;
  for (creature_rawst *creature : world.raws.creatures.creatures) {
    if (!creature) continue;
    // One state serves all creatures, so it must be cleared here: its pointers still lead into the
    // records of the creature before.
    state.reset(creature);
    creature_second_pass(state, false);
  }
}
