// Reagents: the REAGENT token and its modifiers, the finalisation that
// resolves the words and enters the reaction into inorganic use lists, and
// the job-facing operations that test items and build job requirements.

#include <algorithm>

#include "core/text_helpers.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/tool_lair_converters.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/reaction/reaction_token_groups.h"
#include "defs/reaction/requirement_flags.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/job_item.h"
#include "world/world.h"

namespace {

enum reagent_token : int32_t {
  RG_REACTION_CLASS,
  RG_HAS_MATERIAL_REACTION_PRODUCT,
  RG_HAS_ITEM_REACTION_PRODUCT,
  RG_CONTAINS,
  RG_METAL_ORE,
  RG_MIN_DIMENSION,
  RG_HAS_TOOL_USE,
  RG_PRESERVE_REAGENT,
  RG_DOES_NOT_DETERMINE_PRODUCT_AMOUNT,
};

const token_table32 reagent_tokens = {
    {"REACTION_CLASS", RG_REACTION_CLASS},
    {"HAS_MATERIAL_REACTION_PRODUCT", RG_HAS_MATERIAL_REACTION_PRODUCT},
    {"HAS_ITEM_REACTION_PRODUCT", RG_HAS_ITEM_REACTION_PRODUCT},
    {"CONTAINS", RG_CONTAINS},
    {"METAL_ORE", RG_METAL_ORE},
    {"MIN_DIMENSION", RG_MIN_DIMENSION},
    {"HAS_TOOL_USE", RG_HAS_TOOL_USE},
    {"PRESERVE_REAGENT", RG_PRESERVE_REAGENT},
    {"DOES_NOT_DETERMINE_PRODUCT_AMOUNT", RG_DOES_NOT_DETERMINE_PRODUCT_AMOUNT},
};

constexpr uint32_t FLAGS3_ANY_RAW_MATERIAL = 0x2;
constexpr uint32_t FLAGS3_CONTAINED_ITEM = 0x10;
constexpr uint32_t FLAGS3_ANY_CRAFT = 0x20;
constexpr uint32_t FLAGS1_CONTAINS_LYE = 0x80000000;
constexpr uint32_t FLAGS2_USE_BODY_COMPONENT = 0x2000000;
constexpr uint32_t FLAGS3_FOOD_STORAGE_CONTAINER = 0x80;

// [REAGENT:code:quantity:METAL_ORE:inorganic] or
// [REAGENT:code:quantity:item:subtype:material words].
void parse_reagent(tag_cursorst &tag, reaction_parse_contextst &context)
{
  std::string code, quantity, item, subtype, words[3];
  if (!tag.arg(code) || !tag.arg(quantity) || !tag.arg(item)) return;
  auto *reagent = new reaction_reagent_itemst();
  reagent->code = code;
  reagent->quantity = string_to_int(quantity);
  bool complete;
  // The ore form fills neither item_token nor the material words, so finalize skips the item
  // reference and the material stays -1; only the ore name is resolved there.
  if (item == "METAL_ORE") {
    complete = tag.arg(reagent->metal_ore_token);
    reagent->item_type = ITEM_TYPE_BOULDER;
  } else {
    complete = tag.arg(subtype) && read_material_words(tag, words);
    // The two wide item words stand for any item of a group of kinds.
    if (item == "ANY_RAW_MATERIAL") {
      item = "NONE";
      reagent->flags.flags3 |= FLAGS3_ANY_RAW_MATERIAL;
    } else if (item == "ANY_CRAFT") {
      item = "NONE";
      reagent->flags.flags3 |= FLAGS3_ANY_CRAFT;
    }
    reagent->item_token = item;
    reagent->subtype_token = subtype;
    reagent->mat_token = words[0];
    reagent->mat_token2 = words[1];
    reagent->mat_token3 = words[2];
  }
  // Freed before anything points to it: the reagent list and context.reagent change only for a
  // complete reagent.
  if (!complete) {
    delete reagent;
    return;
  }
  // The reaction owns the reagent and the context only borrows it, so that the modifier tags that
  // follow can reach it. Its place in the list is its reagent index.
  context.reaction->reagents.push_back(reagent);
  context.reagent = reagent;
}

bool reaction_has(const inorganic_rawst &raw, int32_t reaction_index)
{
  const std::vector<int32_t> &list = raw.involved_reaction;
  return std::find(list.begin(), list.end(), reaction_index) != list.end();
}

// Several reagents, or the material and the class of one reagent, can lead to the same inorganic;
// the check keeps the reaction in its list only once.
void enter_use_list(inorganic_rawst &raw, int32_t reaction_index)
{
  if (!reaction_has(raw, reaction_index)) raw.involved_reaction.push_back(reaction_index);
}

bool material_lists_contain(const inorganic_rawst &raw, const std::string &text, bool product_class)
{
  const std::vector<std::string> &list =
      product_class ? raw.material.reaction_product_class : raw.material.reaction_class;
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Says whether ready-made boulder counts can answer for the reagent. A flag, subtype, minimum
// dimension or tool use is something the counts do not hold, so it rules this out. The size test
// also protects has_enough_items, which indexes boulder_counts by mat_index without checking
// again.
bool is_plain_boulder(const reaction_reagent_itemst &r, const std::vector<int32_t> &boulder_counts)
{
  const item_requirement_flagsst &f = r.flags;
  return r.item_type == ITEM_TYPE_BOULDER && r.item_subtype == -1 && r.mat_type == 0 && r.mat_index >= 0 &&
         size_t(r.mat_index) < boulder_counts.size() && !f.flags1 && !f.flags2 && !f.flags3 && !f.flags4 &&
         !f.flags5 && r.min_dimension == -1 && r.has_tool_use == -1;
}

// The world item list a search for the reagent's items scans.
int32_t reagent_item_list(const reaction_reagent_itemst &r)
{
  // The first case that holds wins, so a reagent with both flag bits is sought among body
  // components. contained_reagents is filled by finalize; before that, a reagent with CONTAINS
  // tags would get the list of its item type instead of the containers.
  if (r.flags.flags2 & FLAGS2_USE_BODY_COMPONENT) return ITEM_LIST_BODY_COMPONENTS;
  if (r.flags.flags3 & FLAGS3_FOOD_STORAGE_CONTAINER) return ITEM_LIST_FOOD_STORAGE;
  if (r.contained_reagents.empty()) return item_type_list_number(r.item_type);
  return ITEM_LIST_CONTAINERS;
}

}  // namespace

// True means the token was consumed, even when there was no current reagent or an argument was
// missing. REAGENT starts a new current reagent; the other words change the one in
// context.reagent.
bool parse_reagent_token(const std::string &token, tag_cursorst &tag, reaction_parse_contextst &context)
{
  if (token == "REAGENT") {
    parse_reagent(tag, context);
    return true;
  }
  reaction_reagent_itemst *reagent = context.reagent;
  if (const requirement_flag_wordst *word = find_requirement_flag(token, true)) {
    // A modifier before the first reagent has nothing to modify.
    if (reagent) set_requirement_flag(reagent->flags, *word);
    return true;
  }
  auto kind = reagent_tokens.get_value(token);
  if (!kind) return false;
  if (!reagent) return true;
  std::string text;
  int32_t number;
  switch (*kind) {
  case RG_REACTION_CLASS:
    if (tag.arg(text)) reagent->reaction_class = text;
    break;
  case RG_HAS_MATERIAL_REACTION_PRODUCT:
  // Both words write the same field, so the later one wins if a reagent has both.
  case RG_HAS_ITEM_REACTION_PRODUCT:
    if (tag.arg(text)) reagent->reaction_product_class = text;
    break;
  case RG_CONTAINS:
    // Codes are gathered as text, because the reagent named may come further down in the reaction;
    // finalize looks them up once all reagents are read.
    if (tag.arg(text)) reagent->contains.push_back(text);
    break;
  case RG_METAL_ORE:
    if (tag.arg(text)) reagent->metal_ore_token = text;
    break;
  case RG_MIN_DIMENSION:
    if (tag.int_arg(number)) reagent->min_dimension = number;
    break;
  case RG_HAS_TOOL_USE:
    if (tag.arg(text)) reagent->has_tool_use = tool_use_from_token(text);
    break;
  case RG_PRESERVE_REAGENT: reagent->reagent_flags |= REAGENT_PRESERVE; break;
  default: reagent->reagent_flags |= REAGENT_DOES_NOT_DETERMINE_PRODUCT_AMOUNT; break;
  }
  return true;
}

void reaction_reagent_itemst::finalize(reactionst &reaction, int32_t reaction_index)
{
  // The token is empty for an ore reagent and after a first finalisation, so values already
  // resolved are not overwritten. The reference fills a 32-bit local, which is then narrowed into
  // the 16-bit mat_index.
  if (!item_token.empty()) {
    int32_t index = -1;
    parse_item_reference(item_token, subtype_token, mat_token, mat_token2, mat_token3, item_type, item_subtype,
                         mat_type, index, -1, reaction.code);
    mat_index = int16_t(index);
    item_token.clear();
    subtype_token.clear();
    mat_token.clear();
    mat_token2.clear();
    mat_token3.clear();
  }
  auto &inorganics = world.raws.inorganics.inorganics;
  if (!metal_ore_token.empty()) {
    metal_ore = find_definition_index(inorganics, metal_ore_token);
    metal_ore_token.clear();
  }
  // Reagents of raw stone and metal make the reaction one of the uses that
  // an inorganic lists.
  if (item_type == ITEM_TYPE_BAR || item_type == ITEM_TYPE_BOULDER || (flags.flags3 & FLAGS3_ANY_RAW_MATERIAL)) {
    if (mat_type == 0 && mat_index >= 0 && size_t(mat_index) < inorganics.size() && inorganics[size_t(mat_index)])
      enter_use_list(*inorganics[size_t(mat_index)], reaction_index);
    // Pass 0 looks for reaction_class and pass 1 for reaction_product_class, each in the
    // inorganic's matching list. A material type other than -1 or 0 is no inorganic and is
    // skipped. A bar reagent with material type -1 and class "X" enters the reaction into each
    // inorganic that lists "X".
    for (int pass = 0; pass < 2; ++pass) {
      const std::string &wanted = pass == 0 ? reaction_class : reaction_product_class;
      if (wanted.empty() || (mat_type != -1 && mat_type != 0)) continue;
      for (size_t i = inorganics.size(); i-- > 0;)
        if (inorganics[i] && material_lists_contain(*inorganics[i], wanted, pass == 1))
          enter_use_list(*inorganics[i], reaction_index);
    }
  }
  // Only the first reagent that CONTAINS names is linked.
  if (!contains.empty()) {
    // The order is that of the reaction's reagents, not of the CONTAINS tags: with reagents A and
    // B at 0 and 1 and tags for B, then A, position 0 is linked. The cast gives null for empty
    // entries and other kinds, which are passed over.
    for (size_t i = 0; i < reaction.reagents.size(); ++i) {
      auto *other = dynamic_cast<reaction_reagent_itemst *>(reaction.reagents[i]);
      if (!other || std::find(contains.begin(), contains.end(), other->code) == contains.end()) continue;
      // The flag goes on the inner reagent and the position on the outer one. Since a position is
      // stored, the reagents must not be reordered afterwards.
      other->reagent_flags |= REAGENT_CONTAINED;
      contained_reagents.push_back(int32_t(i));
      break;
    }
    contains.clear();
  }
}

// Copies the reagent into the form the item matcher takes; matching passes `marks` as true,
// describing as false. The use_ fields tell a given value from an absent one: material index -1
// leaves use_mat_index false, while 12 sets it. Some values, such as flags1 and min_dimension, get
// no mark here and are only copied.
void reaction_reagent_itemst::fill_criteria(item_match_criteriast &c, int32_t reaction_index, bool marks) const
{
  c.item_type = item_type;
  c.item_subtype = item_subtype;
  c.mat_type = mat_type;
  c.mat_index = mat_index;
  c.use_mat_index = marks && mat_index != -1;
  c.flags1 = flags.flags1;
  c.flags2 = flags.flags2;
  c.flags3 = flags.flags3;
  c.flags4 = flags.flags4;
  c.flags5 = flags.flags5;
  c.metal_ore = metal_ore;
  c.reaction_class = reaction_class;
  c.has_material_reaction_product = reaction_product_class;
  c.min_dimension = min_dimension;
  c.contains = contained_reagents;
  c.reaction_id = reaction_index;
  c.has_tool_use = has_tool_use;
  c.item_selector = item_selector;
  if (!marks) return;
  c.use_flags2 = flags.flags2 != 0;
  c.use_flags3 = flags.flags3 != 0;
  c.use_flags4 = flags.flags4 != 0;
  c.use_flags5 = flags.flags5 != 0;
  c.use_metal_ore = metal_ore != -1;
  c.use_reaction_class = !reaction_class.empty();
  c.use_reaction_product = !reaction_product_class.empty();
  c.use_contains = !contained_reagents.empty();
}

bool reaction_reagent_itemst::has_enough_items(const building_refst &building,
                                               const std::vector<int32_t> &boulder_counts,
                                               const std::vector<int32_t> &ore_counts,
                                               const std::vector<std::string> &class_names,
                                               const std::vector<int32_t> &class_counts, int32_t reaction_index) const
{
  if (is_plain_boulder(*this, boulder_counts)) {
    // For 3 boulders of inorganic 12 this compares boulder_counts[12] with 3, without a search of
    // the items.
    if (metal_ore == -1) return boulder_counts[size_t(mat_index)] >= quantity;
    if (metal_ore >= 0 && size_t(metal_ore) < ore_counts.size()) return ore_counts[size_t(metal_ore)] >= quantity;
    for (size_t i = std::min(class_names.size(), class_counts.size()); i-- > 0;)
      if (class_counts[i] >= quantity && class_names[i] == reaction_class) return true;
    return false;
  }
  item_match_criteriast criteria;
  fill_criteria(criteria, reaction_index, true);
  criteria.building = building;
  // The list is chosen as in add_job_item_requirement, so this check and the job's requirement
  // name the same one.
  criteria.candidates = reagent_item_list(*this);
  int32_t total = 0;
  return count_matching_items(criteria, total) >= quantity;
}

void reaction_reagent_itemst::add_job_item_requirement(std::vector<job_item_requirementst> &requirements,
                                                       int32_t reagent_index, int32_t reaction_index) const
{
  // The requirement is a copy of the resolved fields, so it has to be built after finalisation;
  // reagent_index ties it back to this reagent. REAGENT_CONTAINED is not tested here, so a caller
  // that wants no requirement for an inner reagent must leave that reagent out itself.
  job_item_requirementst r;
  r.item_type = item_type;
  r.item_subtype = item_subtype;
  r.mat_type = mat_type;
  r.mat_index = mat_index;
  r.reaction_class = reaction_class;
  r.has_material_reaction_product = reaction_product_class;
  r.quantity = quantity;
  r.flags1 = flags.flags1;
  r.flags2 = flags.flags2;
  r.flags3 = flags.flags3;
  r.flags4 = flags.flags4;
  r.flags5 = flags.flags5;
  r.metal_ore = metal_ore;
  r.min_dimension = min_dimension;
  r.item_list = reagent_item_list(*this);
  r.reagent_index = reagent_index;
  r.contains = contained_reagents;
  r.reaction_id = reaction_index;
  r.has_tool_use = has_tool_use;
  r.item_selector = item_selector;
  requirements.push_back(std::move(r));
}

bool reaction_reagent_itemst::matches_item(const itemst &item, int32_t reaction_index) const
{
  item_match_criteriast criteria;
  fill_criteria(criteria, reaction_index, true);
  return job_item_matches_item(criteria, item);
}

bool reaction_reagent_itemst::matches_contained_item(const itemst &item, const reactionst &reaction,
                                                     int32_t reaction_index) const
{
  (void)reaction;
  item_match_criteriast criteria;
  fill_criteria(criteria, reaction_index, true);
  // The bit is added to the local criteria only. use_flags3 has to be raised after fill_criteria,
  // which leaves it false for a reagent whose flags3 is 0; the word is then 0x10 and must be
  // marked as given.
  criteria.flags3 |= FLAGS3_CONTAINED_ITEM;
  criteria.use_flags3 = true;
  return job_item_matches_item(criteria, item);
}

void reaction_reagent_itemst::describe(std::string &out, int32_t reaction_index) const
{
  item_match_criteriast criteria;
  fill_criteria(criteria, reaction_index, false);
  describe_job_item(criteria, out, int16_t(quantity));
  capitalize_string_first_word(out);
}

// Tests the flag bit and not contained_reagents, so a lye reagent linked through CONTAINS alone
// does not count.
bool reaction_reagent_itemst::uses_contained_lye() const { return (flags.flags1 & FLAGS1_CONTAINS_LYE) != 0; }
