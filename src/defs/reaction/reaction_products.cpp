// Products: PRODUCT and IMPROVEMENT with the tokens that follow a product,
// their finalisation, their menu descriptions and the expected volume of an
// item product.

#include "core/text_helpers.h"
#include "defs/converters/improvement_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/reaction/reaction_token_groups.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/item_type_name.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Turns the product and improvement tags of a reaction into records, resolves them later, and
// describes and measures the result. Parsing stores the item and material words as text, adds the
// record to the reaction's product list and leaves it current in the context, so that the tokens
// after it can modify it. The finalize methods then turn those words into numeric types and
// indexes, or into a source reagent and flags when the item or material comes from a reagent.
// Descriptions and volumes read these resolved fields, so they need finalize to have run first.
constexpr const char *FROM_REAGENT = "GET_MATERIAL_FROM_REAGENT";
constexpr const char *ITEM_FROM_REAGENT = "GET_ITEM_DATA_FROM_REAGENT";
// Both ends are inclusive. For a material type in this range the material index is read as a
// historical figure's id.
constexpr int16_t HISTFIG_MAT_FIRST = 219, HISTFIG_MAT_LAST = 418;

// The values double as positions in IMPROVEMENT_WORDS and must agree with what
// improvement_from_token returns, so they cannot be renumbered on their own.
enum improvement_kind : int32_t {
  IMP_COVERED = 1,
  IMP_RINGS_HANGING = 2,
  IMP_BANDS = 3,
  IMP_SPIKES = 4,
  IMP_ITEMSPECIFIC = 5,
  IMP_PAGES = 9,
  IMP_INSTRUMENT_PIECE = 11,
  IMP_WRITING = 12,
};

// Indexed by improvement type, so position matters: 9 gives "pages to" and 12 gives "writing on".
// A new entry belongs at the index of its type.
const char *const IMPROVEMENT_WORDS[] = {
    "art to",           "cover to", "rings to",          "bands to",     "spikes to",
    "specific improvement to", "thread to", "cloth to", "sewn image to", "pages to",
    "illustration to",  "attached", "writing on",        "image set to", "coloration to",
};

// [PRODUCT:probability:count:item:subtype:material words] or
// [PRODUCT:probability:count:GET_ITEM_DATA_FROM_REAGENT:reagent:class].
void parse_product(tag_cursorst &tag, reaction_parse_contextst &context)
{
  // Cleared before anything is read, so that after a malformed tag the modifier tokens that follow
  // are ignored instead of changing the previous product.
  context.product = nullptr;
  context.improvement = nullptr;
  std::string probability, count, item, subtype, words[3];
  if (!tag.arg(probability) || !tag.arg(count) || !tag.arg(item) || !tag.arg(subtype)) return;
  if (item == ITEM_FROM_REAGENT) {
    if (!tag.arg(words[2])) return;
    // Here the reagent stands where the subtype normally does. It moves to the second word and the
    // class to the third, the same places the GET_MATERIAL_FROM_REAGENT form uses, so finalize
    // reads both forms alike. With reagent A and class NONE, the words become empty, "A", "NONE".
    words[1] = subtype;
    subtype.clear();
  } else if (!read_material_words(tag, words, MATERIAL_WORDS_REAGENT_SOURCE)) {
    return;
  }
  // Allocated after the last early return, so a tag that lacks words leaves no half-filled product
  // behind. The reaction's list keeps the pointer and the context just refers to it.
  auto *product = new reaction_product_itemst();
  product->probability = int16_t(string_to_int(probability));
  product->count = int16_t(string_to_int(count));
  // CRAFTS is not looked up as an item type: the flag carries the meaning and the item word
  // becomes NONE.
  if (item == "CRAFTS") {
    item = "NONE";
    product->product_flags.set_flag(PRODUCT_CRAFTS);
  }
  product->item_token = item;
  product->subtype_token = subtype;
  product->mat_token = words[0];
  product->mat_token2 = words[1];
  product->mat_token3 = words[2];
  context.reaction->products.push_back(product);
  context.product = product;
}

// [IMPROVEMENT:probability:target:kind:...]: the kinds a reaction can add,
// each with its material words (and a specific word or piece first).
void parse_improvement(tag_cursorst &tag, reaction_parse_contextst &context)
{
  context.product = nullptr;
  context.improvement = nullptr;
  std::string probability, target, kind_word, extra, words[3];
  if (!tag.arg(probability) || !tag.arg(target) || !tag.arg(kind_word)) return;
  const int32_t kind = improvement_from_token(kind_word);
  int32_t specific = -1;
  // Lets through the kinds a reaction may add; for other kinds the tag is dropped without a
  // record.
  switch (kind) {
  case IMP_COVERED:
  case IMP_RINGS_HANGING:
  case IMP_BANDS:
  case IMP_SPIKES:
  case IMP_PAGES:
  case IMP_WRITING: break;
  case IMP_ITEMSPECIFIC:
    // The extra word comes before the material words, so it has to be taken here or
    // read_material_words would start one word too early.
    if (!tag.arg(extra)) return;
    specific = specific_improvement_from_token(extra);
    if (specific < 0) return;
    break;
  case IMP_INSTRUMENT_PIECE:
    if (!tag.arg(extra)) return;
    break;
  default: return;
  }
  if (!read_material_words(tag, words, MATERIAL_WORDS_REAGENT_SOURCE)) return;
  auto *improvement = new reaction_product_item_improvementst();
  improvement->probability = int16_t(string_to_int(probability));
  improvement->target_reagent = target;
  improvement->improvement_type = kind;
  if (kind == IMP_ITEMSPECIFIC) improvement->specific_type = specific;
  if (kind == IMP_INSTRUMENT_PIECE) improvement->instrument_piece = extra;
  // The stored kind number does not keep the word it came from, so glazing is remembered as a
  // flag.
  if (kind_word == "GLAZED") improvement->improvement_flags.set_flag(IMPROVEMENT_GLAZED);
  improvement->mat_token = words[0];
  improvement->mat_token2 = words[1];
  improvement->mat_token3 = words[2];
  context.reaction->products.push_back(improvement);
  // The current product stays null, so product modifiers that follow an improvement have no
  // effect.
  context.improvement = improvement;
}

// The words for the material of an improvement: a figure's name for the
// material of a figure's creature, the prefix, and the solid state name.
std::string improvement_material_words(int16_t mat_type, int32_t mat_index)
{
  const materialst *material = decode_material(world, mat_type, mat_index);
  if (!material) return "unknown material";
  std::string words;
  if (mat_type >= HISTFIG_MAT_FIRST && mat_type <= HISTFIG_MAT_LAST) {
    int32_t hint = -1;
    // A figure that is not found or has no name simply adds no possessive; the material's own
    // words still follow.
    const history_figurest *figure = world.history.find_figure(mat_index, hint);
    if (figure && figure->name.has_name) {
      std::string name;
      figure->name.get_native_name(name);
      words += name + "'s ";
    }
  }
  if (!material->prefix.empty()) words += material->prefix + " ";
  words += material->state_name[0];
  return words;
}

// The code of the reaction at that index, which heads the lines of
// references that do not resolve.
std::string requester_code(int32_t reaction_index)
{
  const auto &reactions = world.raws.reactions.reactions;
  if (reaction_index < 0 || size_t(reaction_index) >= reactions.size() || !reactions[size_t(reaction_index)])
    return {};
  return reactions[size_t(reaction_index)]->code;
}

int32_t subtype_size(int16_t item_type, int16_t subtype)
{
  // Gives 0 when the item type has no definition list or the subtype is out of range or null,
  // which makes the product's volume 0 as well.
  const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(item_type);
  if (!list || subtype < 0 || size_t(subtype) >= list->size() || !(*list)[size_t(subtype)]) return 0;
  return (*list)[size_t(subtype)]->get_size();
}

}  // namespace

// True means the token belongs here, even if its arguments were missing or no product is current;
// false tells the caller that it is not a product token.
bool parse_product_token(const std::string &token, tag_cursorst &tag, reaction_parse_contextst &context)
{
  if (token == "PRODUCT") {
    parse_product(tag, context);
    return true;
  }
  if (token == "IMPROVEMENT") {
    parse_improvement(tag, context);
    return true;
  }
  // Stays -1 for the three tokens that carry a value, which are handled after the flag tokens have
  // returned.
  int32_t flag = -1;
  if (token == "FORCE_EDGE") flag = PRODUCT_FORCE_EDGE;
  else if (token == "PRODUCT_PASTE") flag = PRODUCT_PASTE;
  else if (token == "PRODUCT_PRESSED") flag = PRODUCT_PRESSED;
  else if (token == "TRANSFER_ARTIFACT_STATUS") flag = PRODUCT_TRANSFER_ARTIFACT_STATUS;
  else if (token != "PRODUCT_TOKEN" && token != "PRODUCT_DIMENSION" && token != "PRODUCT_TO_CONTAINER") return false;
  // These apply to the current item product; after an improvement there is none.
  reaction_product_itemst *product = context.product;
  if (!product) return true;
  if (flag >= 0) {
    product->product_flags.set_flag(flag);
    return true;
  }
  std::string text;
  if (!tag.arg(text)) return true;
  if (token == "PRODUCT_TOKEN") product->code = text;
  else if (token == "PRODUCT_DIMENSION") product->product_dimension = string_to_int(text);
  else product->product_to_container = text;
  return true;
}

void reaction_product_itemst::finalize(int32_t reaction_index)
{
  // The item word is cleared at the end of a normal run, so a second call stops here and keeps the
  // resolved values.
  if (item_token.empty()) return;
  if (item_token == ITEM_FROM_REAGENT) {
    // Nothing can be resolved yet, since item and material depend on the reagent used. The -1
    // values mark them as open.
    item_type = item_subtype = mat_type = -1;
    mat_index = -1;
    source_reagent = mat_token2;
    // A class other than NONE selects something the reagent's material yields under that class;
    // NONE means the reagent's own data. Exactly one of the two flags is set.
    if (mat_token3 != "NONE") {
      source_product_class = mat_token3;
      product_flags.set_flag(PRODUCT_ITEM_FROM_REAGENT_PRODUCT);
    } else {
      product_flags.set_flag(PRODUCT_ITEM_FROM_REAGENT);
    }
    return;
  }
  parse_item_reference(item_token, subtype_token, mat_token, mat_token2, mat_token3, item_type, item_subtype,
                       mat_type, mat_index, -1, requester_code(reaction_index));
  // Must come after parse_item_reference, which writes the material fields that are reset here,
  // and before the words are cleared. The item type and subtype it resolved are kept.
  if (mat_token == FROM_REAGENT) {
    mat_type = -1;
    mat_index = -1;
    source_reagent = mat_token2;
    if (mat_token3 != "NONE") {
      source_product_class = mat_token3;
      product_flags.set_flag(PRODUCT_MATERIAL_FROM_REAGENT_PRODUCT);
    } else {
      product_flags.set_flag(PRODUCT_MATERIAL_FROM_REAGENT);
    }
  }
  item_token.clear();
  subtype_token.clear();
  mat_token.clear();
  mat_token2.clear();
  mat_token3.clear();
}

void reaction_product_itemst::describe(std::string &out) const
{
  out.clear();
  if (!source_product_class.empty()) out = source_product_class + " ";
  const bool crafts = product_flags.is_set(PRODUCT_CRAFTS);
  // Plain "Crafts" is used when neither item nor material is resolved. If one of them is, the
  // item's name comes first and ", Crafts" is appended.
  if (item_type == -1 && item_subtype == -1 && mat_type == -1 && mat_index == -1 && crafts) {
    out += "Crafts";
  } else {
    std::string noun;
    get_item_type_name(noun, item_type, item_subtype, mat_type, mat_index, count);
    capitalize_string_first_word(noun);
    out += noun;
    if (crafts) out += ", Crafts";
  }
  if (product_flags.is_set(PRODUCT_FORCE_EDGE)) out += ", Edge";
  if (product_flags.is_set(PRODUCT_PASTE)) out += ", Paste";
  if (product_flags.is_set(PRODUCT_PRESSED)) out += ", Pressed";
  // Shown just for uncertain products: a probability of 50 adds " (50%)", 100 adds nothing.
  if (probability < 100) out += " (" + std::to_string(probability) + "%)";
}

// Expected volume of the whole count, ignoring probability. Types without a case give 0, including
// products whose item comes from a reagent. The count is 16 bits wide, so even the largest factor,
// 10000, stays within 32 bits.
int32_t reaction_product_itemst::get_volume() const
{
  const int32_t c = count;
  switch (item_type) {
  case ITEM_TYPE_BAR:
  case ITEM_TYPE_BLOCKS: return c * 600;
  case ITEM_TYPE_SMALLGEM:
  case ITEM_TYPE_BRACELET: return c * 20;
  case ITEM_TYPE_ROUGH: return c * 250;
  case ITEM_TYPE_BOULDER: return c * 10000;
  case ITEM_TYPE_WOOD: return c * 5000;
  case ITEM_TYPE_DOOR:
  case ITEM_TYPE_FLOODGATE:
  case ITEM_TYPE_BED:
  case ITEM_TYPE_CHAIR:
  case ITEM_TYPE_CAGE:
  case ITEM_TYPE_TABLE:
  case ITEM_TYPE_COFFIN:
  case ITEM_TYPE_CABINET:
  case ITEM_TYPE_SIEGEAMMO:
  case ITEM_TYPE_PIPE_SECTION:
  case ITEM_TYPE_QUERN:
  case ITEM_TYPE_MILLSTONE:
  case ITEM_TYPE_TRACTION_BENCH: return c * 3000;
  case ITEM_TYPE_CHAIN:
  case ITEM_TYPE_SKIN_TANNED:
  case ITEM_TYPE_TOTEM:
  case ITEM_TYPE_BACKPACK:
  case ITEM_TYPE_BRANCH: return c * 500;
  case ITEM_TYPE_FLASK:
  case ITEM_TYPE_GOBLET:
  case ITEM_TYPE_TOY:
  case ITEM_TYPE_FIGURINE:
  case ITEM_TYPE_CROWN:
  case ITEM_TYPE_PLANT:
  case ITEM_TYPE_CHEESE:
  case ITEM_TYPE_FOOD:
  case ITEM_TYPE_BOOK: return c * 100;
  case ITEM_TYPE_INSTRUMENT: return c * 400;
  case ITEM_TYPE_WINDOW:
  case ITEM_TYPE_BARREL:
  case ITEM_TYPE_CATAPULTPARTS:
  case ITEM_TYPE_BALLISTAPARTS:
  case ITEM_TYPE_TRAPPARTS: return c * 2000;
  case ITEM_TYPE_BUCKET:
  case ITEM_TYPE_ANIMALTRAP:
  case ITEM_TYPE_SCEPTER:
  case ITEM_TYPE_QUIVER: return c * 300;
  case ITEM_TYPE_STATUE:
  case ITEM_TYPE_SLAB: return c * 6000;
  case ITEM_TYPE_BIN: return c * 1500;
  case ITEM_TYPE_ARMORSTAND:
  case ITEM_TYPE_WEAPONRACK:
  case ITEM_TYPE_ANVIL:
  case ITEM_TYPE_BALLISTAARROWHEAD:
  case ITEM_TYPE_HATCH_COVER:
  case ITEM_TYPE_GRATE:
  case ITEM_TYPE_BOLT_THROWER_PARTS: return c * 1000;
  case ITEM_TYPE_AMULET: return c * 50;
  case ITEM_TYPE_RING:
  case ITEM_TYPE_GEM:
  case ITEM_TYPE_PLANT_GROWTH: return c * 5;
  case ITEM_TYPE_EARRING: return c * 3;
  case ITEM_TYPE_REMAINS:
  case ITEM_TYPE_MEAT:
  case ITEM_TYPE_FISH:
  case ITEM_TYPE_FISH_RAW:
  case ITEM_TYPE_ROCK:
  case ITEM_TYPE_SPLINT:
  case ITEM_TYPE_CRUTCH:
  case ITEM_TYPE_ORTHOPEDIC_CAST: return c * 200;
  case ITEM_TYPE_SEEDS: return c * 10;
  case ITEM_TYPE_DRINK:
  case ITEM_TYPE_POWDER_MISC:
  case ITEM_TYPE_LIQUID_MISC:
  case ITEM_TYPE_GLOB: return c * 60;
  // Four coins make one unit, rounded down, except that 2 or 3 coins still count as 1. So 1 coin
  // gives 0, 3 give 1, 7 give 1 and 8 give 2.
  case ITEM_TYPE_COIN: return c / 4 == 0 && c >= 2 ? 1 : c / 4;
  case ITEM_TYPE_THREAD:
  case ITEM_TYPE_CLOTH:
  // Measured by dimension instead of count, in units of 500 rounded up: 10000 gives 20 and 501
  // gives 2.
  case ITEM_TYPE_SHEET: return (product_dimension + 499) / 500;
  case ITEM_TYPE_WEAPON:
  case ITEM_TYPE_TRAPCOMP:
  case ITEM_TYPE_AMMO:
  case ITEM_TYPE_TOOL: return c * subtype_size(item_type, item_subtype);
  default: return 0;
  }
}

// Meant to run once per improvement: the words are cleared at the end and, unlike the product's
// version, there is no early return for empty words.
void reaction_product_item_improvementst::finalize(int32_t reaction_index)
{
  parse_material_reference(mat_type, mat_index, -1, mat_token, mat_token2, mat_token3,
                           requester_code(reaction_index));
  // Replaces whatever the parser wrote, since the material is known only when a reagent is chosen;
  // the reagent and class words are saved before clearing.
  if (mat_token == FROM_REAGENT) {
    mat_type = -1;
    mat_index = -1;
    source_reagent = mat_token2;
    if (mat_token3 != "NONE") {
      source_product_class = mat_token3;
      improvement_flags.set_flag(IMPROVEMENT_MATERIAL_FROM_REAGENT_PRODUCT);
    } else {
      improvement_flags.set_flag(IMPROVEMENT_MATERIAL_FROM_REAGENT);
    }
  }
  mat_token.clear();
  mat_token2.clear();
  mat_token3.clear();
}

// Builds the line in order: kind prefix, class or material, kind words, target, source. Hanging
// rings on A with material from B and no class read "hanging rings to A from B"; an iron covering
// of A reads "iron cover to A".
void reaction_product_item_improvementst::describe(std::string &out) const
{
  out.clear();
  if (improvement_type == IMP_RINGS_HANGING) out = "hanging";
  if (!out.empty()) out += ' ';
  // A product class takes precedence over a resolved material. With neither, as when the reagent's
  // own material is used, the source is named just at the end of the line.
  if (!source_product_class.empty()) out += source_product_class + " ";
  else if (mat_type != -1) out += improvement_material_words(mat_type, mat_index) + " ";
  if (improvement_type >= 0 && improvement_type < int32_t(std::size(IMPROVEMENT_WORDS)))
    out += IMPROVEMENT_WORDS[improvement_type];
  out += " " + target_reagent;
  if (!source_reagent.empty()) out += " from " + source_reagent;
}
