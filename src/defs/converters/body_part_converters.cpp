/*
 * Turns the words of body definitions into the numbers used for positions, relations, selector
 * kinds, flags, tissue shapes and attributes. Each lookup pairs a token table with the label for
 * its error line and leaves search and report to convert_token, then narrows the result to 16
 * bits. Tables used only here are local, while those for tissue shapes and attributes come from
 * the included headers. The one function that is not a lookup finds the opposite of a relation by
 * arithmetic on its number.
 */
#include "defs/converters/body_part_converters.h"

#include "defs/attributes.h"
#include "defs/converters/token_converter.h"
#include "defs/material_vocab.h"

namespace {

const token_table16 body_part_position_tokens = {
    {"FRONT", BODY_PART_POSITION_FRONT}, {"BACK", BODY_PART_POSITION_BACK},
    {"SIDES", BODY_PART_POSITION_SIDES}, {"RIGHT", BODY_PART_POSITION_RIGHT},
    {"LEFT", BODY_PART_POSITION_LEFT},   {"TOP", BODY_PART_POSITION_TOP},
    {"BOTTOM", BODY_PART_POSITION_BOTTOM},
};

const token_table16 body_part_relation_tokens = {
    {"AROUND", BODY_PART_RELATION_AROUND},       {"SURROUNDED_BY", BODY_PART_RELATION_SURROUNDED_BY},
    {"ABOVE", BODY_PART_RELATION_ABOVE},         {"BELOW", BODY_PART_RELATION_BELOW},
    {"IN_FRONT", BODY_PART_RELATION_IN_FRONT},   {"BEHIND", BODY_PART_RELATION_BEHIND},
    {"CLEANS", BODY_PART_RELATION_CLEANS},       {"CLEANED_BY", BODY_PART_RELATION_CLEANED_BY},
};

// Three spellings lead to each kind: the bare word, the one with BY_ and the one with BY run
// together. A new kind needs all three to be accepted in the same way.
const token_table16 body_part_selector_kind_tokens = {
    {"TYPE", BODY_PART_SELECTOR_BY_TYPE},         {"TOKEN", BODY_PART_SELECTOR_BY_TOKEN},
    {"CATEGORY", BODY_PART_SELECTOR_BY_CATEGORY}, {"BY_TYPE", BODY_PART_SELECTOR_BY_TYPE},
    {"BY_TOKEN", BODY_PART_SELECTOR_BY_TOKEN},    {"BY_CATEGORY", BODY_PART_SELECTOR_BY_CATEGORY},
    {"BYTYPE", BODY_PART_SELECTOR_BY_TYPE},       {"BYTOKEN", BODY_PART_SELECTOR_BY_TOKEN},
    {"BYCATEGORY", BODY_PART_SELECTOR_BY_CATEGORY},
};

// RIGHT and LEFT also occur in the position table, where they stand for position constants
// instead. The same word therefore needs the converter that fits its place in the definition.
const token_table16 body_part_flag_tokens = {
    {"HEAD", BODY_PART_FLAG_HEAD},
    {"UPPERBODY", BODY_PART_FLAG_UPPERBODY},
    {"LOWERBODY", BODY_PART_FLAG_LOWERBODY},
    {"SIGHT", BODY_PART_FLAG_SIGHT},
    {"EMBEDDED", BODY_PART_FLAG_EMBEDDED},
    {"INTERNAL", BODY_PART_FLAG_INTERNAL},
    {"CIRCULATION", BODY_PART_FLAG_CIRCULATION},
    {"SKELETON", BODY_PART_FLAG_SKELETON},
    {"LIMB", BODY_PART_FLAG_LIMB},
    {"GRASP", BODY_PART_FLAG_GRASP},
    {"STANCE", BODY_PART_FLAG_STANCE},
    {"GUTS", BODY_PART_FLAG_GUTS},
    {"BREATHE", BODY_PART_FLAG_BREATHE},
    {"SMALL", BODY_PART_FLAG_SMALL},
    {"THROAT", BODY_PART_FLAG_THROAT},
    {"JOINT", BODY_PART_FLAG_JOINT},
    {"THOUGHT", BODY_PART_FLAG_THOUGHT},
    {"NERVOUS", BODY_PART_FLAG_NERVOUS},
    {"RIGHT", BODY_PART_FLAG_RIGHT},
    {"LEFT", BODY_PART_FLAG_LEFT},
    {"HEAR", BODY_PART_FLAG_HEAR},
    {"SMELL", BODY_PART_FLAG_SMELL},
    {"FLIER", BODY_PART_FLAG_FLIER},
    {"DIGIT", BODY_PART_FLAG_DIGIT},
    {"MOUTH", BODY_PART_FLAG_MOUTH},
    {"APERTURE", BODY_PART_FLAG_APERTURE},
    {"SOCKET", BODY_PART_FLAG_SOCKET},
    {"TOTEMABLE", BODY_PART_FLAG_TOTEMABLE},
    {"UNDER_PRESSURE", BODY_PART_FLAG_UNDER_PRESSURE},
    {"VERMIN_BUTCHER_ITEM", BODY_PART_FLAG_VERMIN_BUTCHER_ITEM},
    {"CONNECTOR", BODY_PART_FLAG_CONNECTOR},
    {"PREVENTS_PARENT_COLLAPSE", BODY_PART_FLAG_PREVENTS_PARENT_COLLAPSE},
    {"GELDABLE", BODY_PART_FLAG_GELDABLE},
};

}  // namespace

int16_t body_part_position_from_token(std::string_view token, bool report)
{
  return int16_t(convert_token(body_part_position_tokens, token, "Body Part Position", report));
}

int16_t body_part_relation_from_token(std::string_view token, bool report)
{
  return int16_t(convert_token(body_part_relation_tokens, token, "Body Part Relation", report));
}

// An unknown word is reported under the label "Body Part Group", which is the text to search for
// when tracing such a line to this function.
int16_t body_part_selector_kind_from_token(std::string_view token, bool report)
{
  return int16_t(convert_token(body_part_selector_kind_tokens, token, "Body Part Group", report));
}

int16_t tissue_shape_from_token(std::string_view token)
{
  return int16_t(convert_token(tissue_shape_tokens, token, "Tissue Shape"));
}

int16_t body_part_flag_from_token(std::string_view token, bool report)
{
  return int16_t(convert_token(body_part_flag_tokens, token, "Body Part Flag", report));
}

int16_t opposite_body_part_relation(int16_t relation)
{
  // Numbers outside the relations are turned away before the bit flip, which would otherwise make
  // -1 into -2.
  if (relation < BODY_PART_RELATION_AROUND || relation > BODY_PART_RELATION_CLEANED_BY) return -1;
  // The relations come in pairs, each followed by its opposite.
  return int16_t(relation ^ 1);
}

// Physical and mental attributes have separate tables and labels, so a word of one kind has to go
// to its own converter to be found.
int16_t physical_attribute_from_token(std::string_view token, bool report)
{
  return int16_t(convert_token(physical_attribute_tokens, token, "Physical Attribute", report));
}

int16_t mental_attribute_from_token(std::string_view token, bool report)
{
  return int16_t(convert_token(mental_attribute_tokens, token, "Mental Attribute", report));
}
