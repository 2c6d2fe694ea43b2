/*
 * Turns the stored tag text of reactions into filled reactionst objects in the world's list and
 * finalises them by position. The first pass only collects raw lines; parse_reaction_tokens later
 * walks those lines and offers each tag to one group of parsers after another. Tags are tied
 * together by the parse context, which holds the current reaction, reagent and category and so
 * must be reset before another reaction is parsed. Finalisation comes last, because it resolves
 * words that the tags left as text.
 */
#include "defs/reaction/reaction_reader.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/converters/skill_converters.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/reaction/reaction_token_groups.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "input/interface_keys.h"
#include "world/world.h"

namespace {

const first_pass_kindst REACTION_KIND = {
    "REACTION", "SELECT_REACTION", "CUT_REACTION", "Reaction", false, OBJECT_TYPE_REACTION, false,
};

using reaction_first_pass_listst = first_pass_pointer_listst<reactionst, &reactionst::code, &reactionst::raw_lines>;

enum reaction_token : int32_t {
  RT_NAME,
  // Values 1 to 16 are set aside here, one per flag bit. WORLDGEN_ENABLED is bit 5, so its table
  // value is 6, and parse_own_token subtracts RT_FLAG to get 5 back. Bit 16 would run into
  // RT_SKILL at 17.
  RT_FLAG,  // + the reaction flag bit
  RT_SKILL = RT_FLAG + 0x10,
  RT_MAX_MULTIPLIER,
  RT_SKILL_ROLL_RANGE,
  RT_SKILL_IP,
  RT_ATTRIBUTE_IP,
  RT_CATEGORY,
  RT_CATEGORY_NAME,
  RT_CATEGORY_DESCRIPTION,
  RT_CATEGORY_PARENT,
  RT_CATEGORY_KEY,
  RT_DESCRIPTION,
};

const token_table32 reaction_tokens = {
    {"NAME", RT_NAME},
    {"FUEL", RT_FLAG + int32_t(REACTION_FUEL)},
    {"AUTOMATIC", RT_FLAG + int32_t(REACTION_AUTOMATIC)},
    {"ADVENTURE_MODE_ENABLED", RT_FLAG + int32_t(REACTION_ADVENTURE_MODE_ENABLED)},
    {"KEEPSTEAD_MODE_ENABLED", RT_FLAG + int32_t(REACTION_KEEPSTEAD_MODE_ENABLED)},
    {"WORLDGEN_ENABLED", RT_FLAG + int32_t(REACTION_WORLDGEN_ENABLED)},
    {"SKILL", RT_SKILL},
    {"MAX_MULTIPLIER", RT_MAX_MULTIPLIER},
    {"SKILL_ROLL_RANGE", RT_SKILL_ROLL_RANGE},
    {"SKILL_IP", RT_SKILL_IP},
    {"ATTRIBUTE_IP", RT_ATTRIBUTE_IP},
    {"CATEGORY", RT_CATEGORY},
    {"CATEGORY_NAME", RT_CATEGORY_NAME},
    {"CATEGORY_DESCRIPTION", RT_CATEGORY_DESCRIPTION},
    {"CATEGORY_PARENT", RT_CATEGORY_PARENT},
    {"CATEGORY_KEY", RT_CATEGORY_KEY},
    {"DESCRIPTION", RT_DESCRIPTION},
};

constexpr int16_t ITEM_TYPE_TOOL = 86;
constexpr int16_t ITEM_TYPE_INSTRUMENT = 13;

// Finds the category by id or appends an empty one, so reactions naming the same id share one
// object. The list owns it, and the returned pointer stays usable while the list grows, since the
// vector holds pointers.
reaction_categoryst *category_named(reaction_listst &list, const std::string &id)
{
  for (reaction_categoryst *category : list.categories)
    if (category && category->id == id) return category;
  auto *category = new reaction_categoryst();
  category->id = id;
  list.categories.push_back(category);
  return category;
}

void parse_description(reactionst &reaction, tag_cursorst &tag)
{
  std::string text, token;
  if (!tag.arg(text)) return;
  auto *description = new reaction_descriptionst();
  if (text == "USE_TOOL" || text == "USE_INSTRUMENT") {
    // A tool or instrument line needs a second argument; without it the new object is freed and
    // the reaction gets no half-filled line.
    if (!tag.arg(token)) {
      delete description;
      return;
    }
    description->item_type = text == "USE_TOOL" ? ITEM_TYPE_TOOL : ITEM_TYPE_INSTRUMENT;
    description->item_subtype_token = token;
  } else {
    description->text = text;
  }
  reaction.descriptions.push_back(description);
}

// Returns whether the word is known, not whether it took effect: a known word with missing
// arguments leaves its field alone and still gives true, so it is not logged as unrecognised.
bool parse_own_token(const std::string &token, tag_cursorst &tag, reaction_listst &list,
                     reaction_parse_contextst &context)
{
  auto kind = reaction_tokens.get_value(token);
  if (!kind) return false;
  reactionst &reaction = *context.reaction;
  const int32_t k = *kind;
  std::string text;
  int32_t a, b;
  if (k == RT_NAME) {
    if (tag.arg(text)) reaction.name = text;
  } else if (k >= RT_FLAG && k < RT_SKILL) {
    reaction.flags.set_flag(k - RT_FLAG);
  } else if (k == RT_SKILL) {
    if (tag.arg(text)) reaction.skill = int16_t(skill_from_token(text, true));
  } else if (k == RT_MAX_MULTIPLIER) {
    // A limit below 1 becomes -1, no limit: 0 and -4 both give -1, while 3 stays 3.
    if (tag.int_arg(a)) reaction.max_multiplier = a < 1 ? -1 : a;
  } else if (k == RT_SKILL_ROLL_RANGE) {
    // Both numbers must be present before either is stored. Given 0 and -2, the base is raised to
    // 1 and the multiplier to 0.
    if (tag.int_arg(a) && tag.int_arg(b)) {
      reaction.skill_roll_range_base = std::max(a, 1);
      reaction.skill_roll_range_multiplier = std::max(b, 0);
    }
  } else if (k == RT_SKILL_IP) {
    if (tag.int_arg(a)) reaction.skill_ip = std::max(a, 0);
  } else if (k == RT_ATTRIBUTE_IP) {
    if (tag.int_arg(a)) reaction.attribute_ip = std::max(a, 0);
  } else if (k == RT_CATEGORY) {
    if (tag.arg(text)) {
      reaction.category = text;
      context.category = category_named(list, text);
    }
  } else if (k == RT_DESCRIPTION) {
    parse_description(reaction, tag);
  } else if (context.category && tag.arg(text)) {
    // The category tokens fill the current category, and do nothing without one.
    reaction_categoryst &category = *context.category;
    // The category is shared, so a later reaction that sets the same field overwrites it for all
    // of them. A key word that converts to nothing gives 0.
    if (k == RT_CATEGORY_NAME) category.name = text;
    else if (k == RT_CATEGORY_DESCRIPTION) category.description = text;
    else if (k == RT_CATEGORY_PARENT) category.parent = text;
    else category.key = interface_key_from_token(text).value_or(0);
  }
  return true;
}

}  // namespace

reactionst::~reactionst()
{
  clear_owned_pointer_list(reagents);
  clear_owned_pointer_list(products);
  clear_owned_pointer_list(descriptions);
}

void reactionst::finalize(int32_t reaction_index)
{
  errorlog_set_context("*** Error(s) finalizing the reaction " + code);
  index = reaction_index;
  for (reaction_reagentst *reagent : reagents)
    if (reagent) reagent->finalize(*this, reaction_index);
  for (reaction_productst *product : products)
    if (product) product->finalize(reaction_index);
  resolve_reaction_buildings(*this);
  errorlog_clear_context();
}

reaction_listst::~reaction_listst() { clear(); }

void reaction_listst::clear()
{
  clear_owned_pointer_list(reactions);
  clear_owned_pointer_list(categories);
}

void reaction_listst::finalize_range(int32_t first, int32_t end)
{
  // With ten reactions, a range of -2 to 50 runs over 0 to 9. Reagents record the position in
  // inorganic use lists, so reactions must not be moved in the list after this.
  for (int32_t i = std::max(first, 0); i < end && size_t(i) < reactions.size(); ++i)
    if (reactions[size_t(i)]) reactions[size_t(i)]->finalize(i);
}

void read_reaction_definitions(const std::vector<std::string> &lines)
{
  reaction_first_pass_listst list(world.raws.reactions.reactions);
  read_first_pass_file(REACTION_KIND, list, lines);
}

void parse_reaction_tokens(reaction_listst &list, reaction_parse_contextst &context, bool generated)
{
  if (!context.reaction) return;
  reactionst &reaction = *context.reaction;
  // raw_lines is left in place and reagents are appended, so a second run over the same reaction
  // would add them again.
  for (const std::string &text : reaction.raw_lines) {
    tag_cursorst tag(text);
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      // The chain stops at the first parser that accepts the word. Only a word that none of them
      // takes is logged, and the generator words are among those when `generated` is false.
      if (!parse_own_token(token, tag, list, context) && !parse_building_token(token, tag, reaction) &&
          !parse_reagent_token(token, tag, context) && !parse_product_token(token, tag, context) &&
          !(generated && parse_generated_definition_token(token, tag, reaction.flags, REACTION_GENERATED,
                                                          reaction.source_hfid, reaction.source_enid)))
        errorlog_write_string(reaction.code + ":Unrecognized Reaction Token: " + token);
      tag.rewind_to_tag_start();
    }
  }
}

void parse_all_reactions()
{
  reaction_listst &list = world.raws.reactions;
  reaction_parse_contextst context;
  for (reactionst *reaction : list.reactions) {
    if (!reaction) continue;
    context.reset();
    context.reaction = reaction;
    parse_reaction_tokens(list, context, false);
  }
}

void register_reactions(const std::vector<std::string> &lines)
{
  std::vector<std::string> file{"reaction_generated", "[OBJECT:REACTION]"};
  file.insert(file.end(), lines.begin(), lines.end());
  register_reaction_text(file);
}

void register_reaction_text(const std::vector<std::string> &file)
{
  reaction_listst &list = world.raws.reactions;
  // The old size marks where the new reactions start: with 200 present and 3 appended, positions
  // 200 to 202 are parsed and the earlier ones are not run again.
  const size_t first = list.reactions.size();
  read_reaction_definitions(file);
  reaction_parse_contextst context;
  for (size_t i = first; i < list.reactions.size(); ++i) {
    context.reset();
    context.reaction = list.reactions[i];
    parse_reaction_tokens(list, context, true);
  }
}
