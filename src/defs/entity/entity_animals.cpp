// The blocks an entity opens: TISSUE_STYLE with how its members groom a
// styled tissue, ANIMAL with which animals it keeps and how, and POSITION
// (whose tokens are in entity_positions.cpp).

#include "core/text_helpers.h"
#include "defs/converters/appearance_converters.h"
#include "defs/entity/entity_reader.h"
#include "defs/entity/entity_token_groups.h"
#include "defs/entity_raw.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

enum animal_token : int32_t {
  AT_TOKEN,
  AT_CASTE_TOKEN,
  AT_CLASS,
  AT_FORBIDDEN_CLASS,
};

// Each of these tokens carries one text argument, which parse_animal_token reads once for all of
// them before it picks the field.
const token_table32 animal_tokens = {
    {"ANIMAL_TOKEN", AT_TOKEN},
    {"ANIMAL_CASTE_TOKEN", AT_CASTE_TOKEN},
    {"ANIMAL_CLASS", AT_CLASS},
    {"ANIMAL_FORBIDDEN_CLASS", AT_FORBIDDEN_CLASS},
};

// The values are masks, not bit numbers, because parse_animal_token ORs them straight into the
// animal's flags. These tokens take no argument.
const token_table32 animal_flags = {
    {"ANIMAL_ALWAYS_PRESENT", ENTITY_ANIMAL_ALWAYS_PRESENT},
    {"ANIMAL_NEVER_MOUNT", ENTITY_ANIMAL_NEVER_MOUNT},
    {"ANIMAL_ALWAYS_MOUNT", ENTITY_ANIMAL_ALWAYS_MOUNT},
    {"ANIMAL_NEVER_WAGON_PULLER", ENTITY_ANIMAL_NEVER_WAGON_PULLER},
    {"ANIMAL_ALWAYS_WAGON_PULLER", ENTITY_ANIMAL_ALWAYS_WAGON_PULLER},
    {"ANIMAL_NEVER_SIEGE", ENTITY_ANIMAL_NEVER_SIEGE},
    {"ANIMAL_ALWAYS_SIEGE", ENTITY_ANIMAL_ALWAYS_SIEGE},
    {"ANIMAL_NEVER_PET", ENTITY_ANIMAL_NEVER_PET},
    {"ANIMAL_ALWAYS_PET", ENTITY_ANIMAL_ALWAYS_PET},
    {"ANIMAL_NEVER_PACK_ANIMAL", ENTITY_ANIMAL_NEVER_PACK_ANIMAL},
    {"ANIMAL_ALWAYS_PACK_ANIMAL", ENTITY_ANIMAL_ALWAYS_PACK_ANIMAL},
};

// A kept length: NONE or a number.
int32_t length_value(const std::string &text) { return text == "NONE" ? ENTITY_VALUE_NONE : string_to_int(text); }

}  // namespace

// Opens a styled tissue on the entity and makes it the target of the TS_ tags that follow. The
// result says whether the token was recognised, so a TISSUE_STYLE without its argument still
// returns true, but opens nothing and leaves state.tissue_style as it was.
bool parse_tissue_style_choice(const std::string &token, tag_cursorst &tag, entity_parse_statest &state)
{
  if (token != "TISSUE_STYLE") return false;
  std::string style;
  if (!tag.arg(style)) return true;
  auto *made = new entity_tissue_style_rawst();
  made->token = style;
  // The entity's list holds the new object, while state.tissue_style is just a second pointer to
  // it for the following tags.
  state.entity->tissue_styles.push_back(made);
  state.tissue_style = made;
  return true;
}

// Needs state.tissue_style to point at an open style, since it is dereferenced before the token is
// even looked at.
bool parse_tissue_style_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state)
{
  entity_tissue_style_rawst &style = *state.tissue_style;
  std::string a, b;
  if (token == "TS_MAINTAIN_LENGTH") {
    // Both lengths are read before either is stored, so a tag with one argument changes nothing.
    if (!tag.arg(a) || !tag.arg(b)) return true;
    style.maintain_length_min = length_value(a);
    style.maintain_length_max = length_value(b);
    return true;
  }
  if (token != "TS_PREFERRED_SHAPING") return false;
  if (!tag.arg(a)) return true;
  std::vector<int16_t> shapings;
  tissue_layer_shapings_from_token(shapings, a, true, state.entity->token + ":" + style.token);
  // Appending lets several TS_PREFERRED_SHAPING tags in one block add up instead of the last one
  // winning.
  style.preferred_shapings.insert(style.preferred_shapings.end(), shapings.begin(), shapings.end());
  return true;
}

// ANIMAL needs no argument and opens a block at once, whereas POSITION must give its name first.
bool parse_entity_block_choice(const std::string &token, tag_cursorst &tag, entity_parse_statest &state)
{
  if (token == "ANIMAL") {
    auto *animal = new entity_animal_rawst();
    state.entity->animals.push_back(animal);
    state.animal = animal;
    return true;
  }
  if (token != "POSITION") return false;
  std::string id;
  if (!tag.arg(id)) return true;
  auto *position = new entity_position_rawst();
  position->token = id;
  state.entity->position.push_back(position);
  state.position = position;
  return true;
}

// Needs an open ANIMAL block in state.animal. Flags are tried first; an unknown token returns
// false with the tag's arguments unread.
bool parse_animal_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state)
{
  entity_animal_rawst &animal = *state.animal;
  if (auto bit = animal_flags.get_value(token)) {
    animal.flags |= uint32_t(*bit);
    return true;
  }
  auto kind = animal_tokens.get_value(token);
  if (!kind) return false;
  std::string text;
  if (!tag.arg(text)) return true;
  switch (*kind) {
  // A second ANIMAL_TOKEN replaces the first, while castes and classes accumulate.
  case AT_TOKEN: animal.creature_token = text; break;
  case AT_CASTE_TOKEN: animal.caste_tokens.push_back(text); break;
  case AT_CLASS: animal.classes.push_back(text); break;
  default: animal.forbidden_classes.push_back(text); break;
  }
  return true;
}
