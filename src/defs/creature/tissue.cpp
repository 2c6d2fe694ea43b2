/*
 * Reads tissue tags into the values that tissues and tissue templates share, and copies those
 * values from one record to another. A tag is tried first as a flag and then in a table of tags
 * with arguments, each handled by a small reader that changes a field only once its words are
 * there. Material, custom shape and subordinate tissue are kept as words here, to be looked up
 * when the owner is finished.
 */
#include "defs/creature/tissue.h"

#include <optional>

#include "core/errorlog.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/creature/tissue_template.h"
#include "defs/loading/tag_text.h"
#include "defs/material_vocab.h"
#include "defs/tissue_material_vocab.h"

namespace {

enum tissue_tag : int16_t {
  TISSUE_TAG_NAME,
  TISSUE_TAG_MATERIAL,
  TISSUE_TAG_RELATIVE_THICKNESS,
  TISSUE_TAG_HEALING_RATE,
  TISSUE_TAG_VASCULAR,
  TISSUE_TAG_PAIN_RECEPTORS,
  TISSUE_TAG_INSULATION,
  TISSUE_TAG_SHAPE,
  TISSUE_TAG_SUBORDINATE_TO_TISSUE,
  TISSUE_TAG_MAT_STATE,
};

const token_table16 tissue_tags = {
    {"TISSUE_NAME", TISSUE_TAG_NAME},
    {"TISSUE_MATERIAL", TISSUE_TAG_MATERIAL},
    {"RELATIVE_THICKNESS", TISSUE_TAG_RELATIVE_THICKNESS},
    {"HEALING_RATE", TISSUE_TAG_HEALING_RATE},
    {"VASCULAR", TISSUE_TAG_VASCULAR},
    {"PAIN_RECEPTORS", TISSUE_TAG_PAIN_RECEPTORS},
    {"INSULATION", TISSUE_TAG_INSULATION},
    {"TISSUE_SHAPE", TISSUE_TAG_SHAPE},
    {"SUBORDINATE_TO_TISSUE", TISSUE_TAG_SUBORDINATE_TO_TISSUE},
    {"TISSUE_MAT_STATE", TISSUE_TAG_MAT_STATE},
};

// The flag tags are the flags' own names, except that the flag named LEAKS is
// set by TISSUE_LEAKS.
std::optional<int16_t> tissue_flag_of_tag(const std::string &tag_token)
{
  if (tag_token == "TISSUE_LEAKS") return TISSUE_FLAG_LEAKS;
  // The bare flag name is refused here because the flag table would otherwise accept it as a
  // second spelling.
  if (tag_token == "LEAKS") return std::nullopt;
  return tissue_flag_table.get_value(tag_token);
}

// Both names are stored together or not at all: a missing plural writes an error line and leaves
// the earlier names in place.
void parse_name(tissue_valuesst &values, const std::string &owner_line, bool plural_shorthands, tag_cursorst &tag)
{
  std::string singular, plural;
  if (!tag.arg(singular)) return;
  if (!tag.arg(plural)) {
    errorlog_write_string(owner_line + ":" + singular + " missing plural string");
    return;
  }
  values.tissue_name_singular = singular;
  // Tissues pass true and templates false, so a template keeps NP or STP as written.
  values.tissue_name_plural = plural_shorthands ? plural_from_shorthand(singular, plural) : plural;
}

// Nothing is looked up here: the words are kept for the finishing of the
// creature or the template.
void parse_material(tissue_valuesst &values, tag_cursorst &tag)
{
  // Read into a local array first, so that a tag whose words can't be read leaves the earlier
  // material whole.
  std::string words[3];
  if (!read_material_words(tag, words)) return;
  for (int i = 0; i < 3; ++i) values.mat_token[i] = words[i];
}

void parse_shape(tissue_valuesst &values, tag_cursorst &tag)
{
  std::string word;
  if (!tag.arg(word)) return;
  values.shape = tissue_shape_from_token(word);
  if (values.shape != TISSUE_SHAPE_CUSTOM) return;
  // CUSTOM means nothing without a descriptor token, so a tag that lacks one falls back to the
  // plain layer shape.
  if (!tag.arg(values.custom_shape_token)) values.shape = TISSUE_SHAPE_LAYER;
}

// A missing number leaves the field as it was. The value is converted to the field's own type,
// which for the 16-bit insulation holds -32768 to 32767.
template <class T>
void read_number(tag_cursorst &tag, T &field)
{
  int32_t value;
  if (tag.int_arg(value)) field = T(value);
}

}  // namespace

bool parse_tissue_values_token(tissue_valuesst &values, const std::string &owner_line, bool plural_shorthands,
                               const std::string &tag_token, tag_cursorst &tag)
{
  // Flag tags take no argument and can only switch a flag on; no tag here clears one.
  if (auto flag = tissue_flag_of_tag(tag_token)) {
    values.flags.set_flag(*flag);
    return true;
  }
  auto kind = tissue_tags.get_value(tag_token);
  if (!kind) return false;
  std::string word;
  switch (*kind) {
  case TISSUE_TAG_NAME: parse_name(values, owner_line, plural_shorthands, tag); break;
  case TISSUE_TAG_MATERIAL: parse_material(values, tag); break;
  case TISSUE_TAG_RELATIVE_THICKNESS: read_number(tag, values.relative_thickness); break;
  case TISSUE_TAG_HEALING_RATE: read_number(tag, values.healing_rate); break;
  case TISSUE_TAG_VASCULAR: read_number(tag, values.vascular); break;
  case TISSUE_TAG_PAIN_RECEPTORS: read_number(tag, values.pain_receptors); break;
  case TISSUE_TAG_INSULATION: read_number(tag, values.insulation); break;
  case TISSUE_TAG_SHAPE: parse_shape(values, tag); break;
  case TISSUE_TAG_SUBORDINATE_TO_TISSUE:
    if (tag.arg(word)) values.subordinate_tissue = word;
    break;
  case TISSUE_TAG_MAT_STATE:
    if (tag.arg(word)) values.mat_state = material_state_from_token(word);
    break;
  }
  // A known tag counts as taken even when its argument was missing, so the caller does not report
  // it as unrecognized.
  return true;
}

bool tissuest::parse_token(const std::string &tag_token, tag_cursorst &tag)
{
  return parse_tissue_values_token(*this, "Tissue Definition " + token, true, tag_token, tag);
}

void tissuest::copy_from_tissue(const tissuest &source)
{
  if (&source == this) return;
  // The assignment below overwrites all the shared values, so the plural is moved out before it
  // and put back after.
  std::string own_plural = std::move(tissue_name_plural);
  // Only the shared base is assigned, which is why the token and the temperatures survive. The
  // subordinate index lies outside that base and has to be copied by itself.
  static_cast<tissue_valuesst &>(*this) = source;
  tissue_name_plural = std::move(own_plural);
  subordinate_tissue_index = source.subordinate_tissue_index;
}

// Works as copy_from_tissue does, but a template has no subordinate index to give, so this
// tissue's index is left alone and only the subordinate token is copied.
void tissuest::copy_from_template(const tissue_templatest &source)
{
  std::string own_plural = std::move(tissue_name_plural);
  static_cast<tissue_valuesst &>(*this) = source;
  tissue_name_plural = std::move(own_plural);
}
