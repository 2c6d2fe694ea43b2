// The item effects: create item (its tokens and the item it names, resolved
// once every definition is in) and change item quality.
#include <algorithm>

#include "core/compressed_file.h"
#include "core/text_helpers.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/loading/tag_text.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "world/world.h"

namespace {

// The ceiling both effects share: parsed qualities are clamped to 0..5, and ARTIFACT gets 5 for
// both ends of its range.
constexpr int32_t MAX_QUALITY = 5;

}  // namespace

// True means the tag was taken, also when its arguments are missing, so a malformed tag is dropped
// quietly; false lets the reader offer it elsewhere. IE_ITEM stores nothing until all its words
// are read, so a short tag leaves the effect as it was.
bool interaction_effect_create_itemst::parse_token(const std::string &token, tag_cursorst &tag,
                                                   interaction_reader_statest &, bool)
{
  if (parse_common_token(token, tag)) return true;
  if (token == "IE_ITEM_QUALITY") {
    std::string first, second;
    if (!tag.arg(first)) return true;
    if (first == "ARTIFACT") {
      create_flags |= INTERACTION_CREATE_ITEM_ARTIFACT;
      quality_min = quality_max = MAX_QUALITY;
      return true;
    }
    // One argument gives a fixed quality, two give a range in either order: 7:2 clamps to 5 and 2,
    // then swaps to 2..5.
    quality_min = std::clamp(string_to_int(first), 0, MAX_QUALITY);
    quality_max = quality_min;
    if (tag.arg(second)) {
      quality_max = std::clamp(string_to_int(second), 0, MAX_QUALITY);
      if (quality_max < quality_min) std::swap(quality_min, quality_max);
    }
    return true;
  }
  if (token != "IE_ITEM") return false;
  std::string words[5], mat[3];
  for (std::string &word : words)
    if (!tag.arg(word)) return true;
  // The fifth word starts the material, which takes one to three words: one if it stands alone,
  // three after CREATURE_MAT or PLANT_MAT, otherwise two.
  mat[0] = words[4];
  if (!is_standalone_material_token(mat[0]) && !tag.arg(mat[1])) return true;
  if ((mat[0] == "CREATURE_MAT" || mat[0] == "PLANT_MAT") && !tag.arg(mat[2])) return true;
  // Chance is a percentage of at least 1. Quantity stops at 32767, the largest int16_t, so the
  // cast cannot wrap.
  chance = int16_t(std::clamp(string_to_int(words[0]), 1, 100));
  quantity = int16_t(std::clamp(string_to_int(words[1]), 1, 32767));
  item_token = words[2];
  // CRAFTS is not looked up as an item: the flag carries it, and link is given NONE as the item
  // type.
  if (item_token == "CRAFTS") {
    item_token = "NONE";
    create_flags |= INTERACTION_CREATE_ITEM_CRAFTS;
  }
  subtype_token = words[3];
  for (int i = 0; i < 3; ++i) mat_tokens[i] = mat[i];
  return true;
}

// Turns the stored words into type, subtype and material numbers, then drops the words. From here
// on the numbers are the sole record of the item.
void interaction_effect_create_itemst::link(int32_t id)
{
  interaction_effectst::link(id);
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  // An id outside the list, or an empty slot, gives the parser an empty name instead of a bad
  // read.
  const bool known = id >= 0 && size_t(id) < list.size() && list[size_t(id)];
  parse_item_reference(item_token, subtype_token, mat_tokens[0], mat_tokens[1], mat_tokens[2], item_type, item_subtype,
                       mat_type, mat_index, -1, known ? list[size_t(id)]->token : std::string());
  item_token.clear();
  subtype_token.clear();
  for (std::string &word : mat_tokens) word.clear();
}

// Writes the resolved numbers but not the tokens, so link must have run first. The order and
// widths must match read_file.
void interaction_effect_create_itemst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int16(item_type);
  file.write_int16(item_subtype);
  file.write_int16(mat_type);
  file.write_int32(mat_index);
  file.write_int16(chance);
  file.write_int16(quantity);
  file.write_int32(quality_min);
  file.write_int32(quality_max);
  file.write_int32(create_flags);
}

void interaction_effect_create_itemst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int16(item_type);
  file.read_int16(item_subtype);
  file.read_int16(mat_type);
  file.read_int32(mat_index);
  file.read_int16(chance);
  file.read_int16(quantity);
  file.read_int32(quality_min);
  file.read_int32(quality_max);
  file.read_int32(create_flags);
}

bool interaction_effect_change_item_qualityst::parse_token(const std::string &token, tag_cursorst &tag,
                                                           interaction_reader_statest &, bool)
{
  if (parse_common_token(token, tag)) return true;
  int32_t value = 0;
  if (token == "IE_CHANGE_QUALITY") {
    if (tag.int_arg(value)) quality_change = std::clamp(value, -10, 10);
    return true;
  }
  if (token == "IE_SET_QUALITY") {
    if (tag.int_arg(value)) quality_set = std::clamp(value, 0, MAX_QUALITY);
    return true;
  }
  return false;
}

// A nonzero change wins over a set quality. With a change of +3, quality 4 gives 7, clamped to 5;
// with -3, quality 1 gives 0. With no change, quality_set is the answer whatever the current
// quality.
int16_t interaction_effect_change_item_qualityst::changed_quality(int16_t current) const
{
  if (quality_change == 0) return int16_t(quality_set);
  const int16_t sum = int16_t(current + quality_change);
  return int16_t(std::clamp<int16_t>(sum, 0, MAX_QUALITY));
}

void interaction_effect_change_item_qualityst::apply_to_item(itemst *item)
{
  if (item) item->set_quality(changed_quality(item->get_quality()));
}

void interaction_effect_change_item_qualityst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int32(quality_change);
  file.write_int32(quality_set);
}

void interaction_effect_change_item_qualityst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(quality_change);
  file.read_int32(quality_set);
}
