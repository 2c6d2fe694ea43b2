#include "objects/item_type_name.h"

#include <cctype>

#include "core/text_helpers.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

enum noun_rule : int8_t {
  PLAIN,       // material adjective, noun, plural s
  PLURAL_ES,   // material adjective, noun, plural es
  INVARIANT,   // material adjective, noun
};

struct item_nounst {
  int16_t type;
  const char *noun;
  noun_rule rule;
};

const item_nounst ITEM_NOUNS[] = {
    {ITEM_TYPE_DOOR, "door", PLAIN},
    {ITEM_TYPE_FLOODGATE, "floodgate", PLAIN},
    {ITEM_TYPE_BED, "bed", PLAIN},
    {ITEM_TYPE_WINDOW, "window", PLAIN},
    {ITEM_TYPE_TABLE, "table", PLAIN},
    {ITEM_TYPE_BAG, "bag", PLAIN},
    {ITEM_TYPE_ARMORSTAND, "armor stand", PLAIN},
    {ITEM_TYPE_CABINET, "cabinet", PLAIN},
    {ITEM_TYPE_AMULET, "amulet", PLAIN},
    {ITEM_TYPE_CROWN, "crown", PLAIN},
    {ITEM_TYPE_EARRING, "earring", PLAIN},
    {ITEM_TYPE_ANVIL, "anvil", PLAIN},
    {ITEM_TYPE_QUIVER, "quiver", PLAIN},
    {ITEM_TYPE_COIN, "coin", PLAIN},
    {ITEM_TYPE_GRATE, "grate", PLAIN},
    {ITEM_TYPE_MILLSTONE, "millstone", PLAIN},
    {ITEM_TYPE_CAGE, "cage", PLAIN},
    {ITEM_TYPE_BARREL, "barrel", PLAIN},
    {ITEM_TYPE_BUCKET, "bucket", PLAIN},
    {ITEM_TYPE_ANIMALTRAP, "animal trap", PLAIN},
    {ITEM_TYPE_STATUE, "statue", PLAIN},
    {ITEM_TYPE_BIN, "bin", PLAIN},
    {ITEM_TYPE_WEAPONRACK, "weapon rack", PLAIN},
    {ITEM_TYPE_FIGURINE, "figurine", PLAIN},
    {ITEM_TYPE_SCEPTER, "scepter", PLAIN},
    {ITEM_TYPE_RING, "ring", PLAIN},
    {ITEM_TYPE_BRACELET, "bracelet", PLAIN},
    {ITEM_TYPE_BACKPACK, "backpack", PLAIN},
    {ITEM_TYPE_BALLISTAARROWHEAD, "ballista arrow head", PLAIN},
    {ITEM_TYPE_HATCH_COVER, "hatch cover", PLAIN},
    {ITEM_TYPE_QUERN, "quern", PLAIN},
    {ITEM_TYPE_SPLINT, "splint", PLAIN},
    {ITEM_TYPE_CRUTCH, "crutch", PLURAL_ES},
    {ITEM_TYPE_TRACTION_BENCH, "traction bench", PLURAL_ES},
    {ITEM_TYPE_CLOTH, "cloth", INVARIANT},
    {ITEM_TYPE_CATAPULTPARTS, "catapult parts", INVARIANT},
    {ITEM_TYPE_BALLISTAPARTS, "ballista parts", INVARIANT},
    {ITEM_TYPE_TRAPPARTS, "mechanisms", INVARIANT},
    {ITEM_TYPE_BOLT_THROWER_PARTS, "bolt thrower parts", INVARIANT},
    // The kinds with subtype definitions, by their nouns for an item whose
    // definition gives no name.
    {ITEM_TYPE_INSTRUMENT, "musical instrument", PLAIN},
    {ITEM_TYPE_TOY, "toy", PLAIN},
    {ITEM_TYPE_WEAPON, "weapon", PLAIN},
    {ITEM_TYPE_TRAPCOMP, "trap component", PLAIN},
    {ITEM_TYPE_TOOL, "tool", PLAIN},
    {ITEM_TYPE_AMMO, "ammunition", INVARIANT},
    {ITEM_TYPE_SIEGEAMMO, "siege ammo", INVARIANT},
    {ITEM_TYPE_PANTS, "legwear", INVARIANT},
    {ITEM_TYPE_SHOES, "footwear", INVARIANT},
    {ITEM_TYPE_HELM, "headwear", INVARIANT},
    {ITEM_TYPE_GLOVES, "handwear", INVARIANT},
};

const item_nounst *plain_noun(int16_t type)
{
  for (const item_nounst &noun : ITEM_NOUNS)
    if (noun.type == type) return &noun;
  return nullptr;
}

bool has_material_flag(int16_t mat_type, int32_t mat_index, int32_t flag)
{
  const materialst *material = mat_type >= 0 ? decode_material(world, mat_type, mat_index) : nullptr;
  return material && material->flags.is_set(flag);
}

void append_adjective(std::string &out, int16_t mat_type, int32_t mat_index)
{
  if (mat_type == -1) return;
  out += material_state_words(mat_type, mat_index, 0, true);
  out += ' ';
}

// The noun of a kind this file has no rule for: its token in lower case.
std::string token_noun(int16_t type)
{
  const std::string *token = item_type_tokens.find_token(type);
  if (!token) return "item";
  std::string noun = *token;
  for (char &c : noun) c = c == '_' ? ' ' : char(std::tolower(uint8_t(c)));
  return noun;
}

}  // namespace

std::string material_state_words(int16_t mat_type, int32_t mat_index, int32_t state, bool adjective)
{
  const materialst *material = decode_material(world, mat_type, mat_index);
  if (!material || state < 0 || state > 5) return "unknown material";
  std::string words;
  if (!material->prefix.empty()) words = material->prefix + " ";
  words += adjective ? material->state_adj[state] : material->state_name[state];
  return words;
}

void get_item_type_name(std::string &out, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                        int32_t count)
{
  (void)subtype;
  out.clear();
  const bool plural = count != 1;
  const bool has_material = mat_type != -1;
  if (type < 0 || type >= ITEM_TYPE_COUNT) {
    append_adjective(out, mat_type, mat_index);
    out += plural ? "items" : "item";
  } else if (const item_nounst *noun = plain_noun(type)) {
    append_adjective(out, mat_type, mat_index);
    out += noun->noun;
    if (plural && noun->rule == PLAIN) out += 's';
    else if (plural && noun->rule == PLURAL_ES) out += "es";
  } else if (type == ITEM_TYPE_BAR) {
    if (mat_type == 0) {
      const auto &inorganics = world.raws.inorganics.inorganics;
      if (mat_index == -1) {
        out = "metal bars";
      } else {
        const bool wafers = mat_index >= 0 && size_t(mat_index) < inorganics.size() && inorganics[size_t(mat_index)] &&
                            inorganics[size_t(mat_index)]->flags.is_set(INORGANIC_WAFERS);
        out = material_state_words(mat_type, mat_index, 0, false) + (wafers ? " wafers" : " bars");
      }
    } else if (mat_type == 7) {
      out = mat_index == 1 ? "charcoal" : mat_index == 0 ? "coke" : "refined coal";
    } else {
      out = has_material ? material_state_words(mat_type, mat_index, 0, false) : "bars";
    }
  } else if (type == ITEM_TYPE_BOULDER) {
    if (mat_type == 0 && mat_index == -1) out = "stone boulders";
    else if (!has_material) out = "boulders";
    else {
      const materialst *material = decode_material(world, mat_type, mat_index);
      out = material && mat_type == 0 && !material->stone_name.empty()
                ? material->stone_name
                : material_state_words(mat_type, mat_index, 0, false);
    }
  } else if (type == ITEM_TYPE_ROCK) {
    out = has_material ? "small " + material_state_words(mat_type, mat_index, 0, false) + " rock" : "small rock";
  } else if (type == ITEM_TYPE_WOOD) {
    out = has_material ? material_state_words(mat_type, mat_index, 0, false) + " logs" : "logs";
  } else if (type == ITEM_TYPE_BLOCKS) {
    const materialst *material = has_material ? decode_material(world, mat_type, mat_index) : nullptr;
    out = material && !material->block_name_plural.empty() ? material->block_name_plural : "blocks";
  } else if (type == ITEM_TYPE_CHAIR) {
    append_adjective(out, mat_type, mat_index);
    out += mat_type >= 419 && mat_type <= 618 ? "chair" : "throne";
    if (plural) out += 's';
  } else if (type == ITEM_TYPE_GOBLET) {
    append_adjective(out, mat_type, mat_index);
    if (mat_type >= 419 && mat_type <= 618) out += "cup";
    else if (mat_type == 0 && !has_material_flag(mat_type, mat_index, MATERIAL_FLAG_IS_METAL)) out += "mug";
    else out += "goblet";
    if (plural) out += 's';
  } else if (type == ITEM_TYPE_FLASK) {
    append_adjective(out, mat_type, mat_index);
    out += has_material_flag(mat_type, mat_index, MATERIAL_FLAG_IS_GLASS) ? "vial" : "flask";
    if (plural) out += 's';
  } else if (type == ITEM_TYPE_SHIELD) {
    append_adjective(out, mat_type, mat_index);
    out += plural ? "shields/bucklers" : "shield/buckler";
  } else if (type == ITEM_TYPE_ARMOR) {
    append_adjective(out, mat_type, mat_index);
    out += count > 1 ? "suits of armor" : "armor";
  } else if (type == ITEM_TYPE_DRINK || type == ITEM_TYPE_LIQUID_MISC) {
    out = has_material ? material_state_words(mat_type, mat_index, 1, false)
                       : type == ITEM_TYPE_DRINK ? (plural ? "drinks" : "drink") : "liquid";
  } else if (type == ITEM_TYPE_POWDER_MISC) {
    out = has_material ? material_state_words(mat_type, mat_index, 3, false) : "powder";
  } else if (type == ITEM_TYPE_THREAD) {
    append_adjective(out, mat_type, mat_index);
    out += has_material_flag(mat_type, mat_index, MATERIAL_FLAG_IS_METAL) ? "strands"
           : has_material_flag(mat_type, mat_index, MATERIAL_FLAG_YARN)   ? "yarn"
                                                                           : "thread";
  } else {
    append_adjective(out, mat_type, mat_index);
    out += token_noun(type);
    if (plural) out += 's';
  }
  if (count > 1) {
    out += " [";
    append_int(count, out);
    out += ']';
  }
}
