#pragma once
// Words of body detail plans and caste tags that choose body parts, place
// layers and relate parts: positions, relations, selector kinds and the body
// part flags of a caste's parts; the tissue shape of tissues and tissue
// templates; and the physical and mental attributes. Each gives -1 for a word
// it does not know and then writes "Unrecognized <kind> Token: " + word when
// `report` is set (the tissue shape always).

#include <cstdint>
#include <string_view>

// The bit numbers of a caste body part's flags. Bits 28, 29, 31, 34, 35 and 37
// have no word: they are set by other means.
enum body_part_flag : int16_t {
  BODY_PART_FLAG_NONE = -1,
  BODY_PART_FLAG_HEAD = 0,
  BODY_PART_FLAG_UPPERBODY = 1,
  BODY_PART_FLAG_LOWERBODY = 2,
  BODY_PART_FLAG_SIGHT = 3,
  BODY_PART_FLAG_EMBEDDED = 4,
  BODY_PART_FLAG_INTERNAL = 5,
  BODY_PART_FLAG_CIRCULATION = 6,
  BODY_PART_FLAG_SKELETON = 7,
  BODY_PART_FLAG_LIMB = 8,
  BODY_PART_FLAG_GRASP = 9,
  BODY_PART_FLAG_STANCE = 10,
  BODY_PART_FLAG_GUTS = 11,
  BODY_PART_FLAG_BREATHE = 12,
  BODY_PART_FLAG_SMALL = 13,
  BODY_PART_FLAG_THROAT = 14,
  BODY_PART_FLAG_JOINT = 15,
  BODY_PART_FLAG_THOUGHT = 16,
  BODY_PART_FLAG_NERVOUS = 17,
  BODY_PART_FLAG_RIGHT = 18,
  BODY_PART_FLAG_LEFT = 19,
  BODY_PART_FLAG_HEAR = 20,
  BODY_PART_FLAG_SMELL = 21,
  BODY_PART_FLAG_FLIER = 22,
  BODY_PART_FLAG_DIGIT = 23,
  BODY_PART_FLAG_MOUTH = 24,
  BODY_PART_FLAG_APERTURE = 25,
  BODY_PART_FLAG_SOCKET = 26,
  BODY_PART_FLAG_TOTEMABLE = 27,
  BODY_PART_FLAG_UNDER_PRESSURE = 30,
  BODY_PART_FLAG_VERMIN_BUTCHER_ITEM = 32,
  BODY_PART_FLAG_CONNECTOR = 33,
  BODY_PART_FLAG_PREVENTS_PARENT_COLLAPSE = 36,
  BODY_PART_FLAG_GELDABLE = 38,
};

enum body_part_position : int16_t {
  BODY_PART_POSITION_NONE = -1,
  BODY_PART_POSITION_FRONT,
  BODY_PART_POSITION_BACK,
  BODY_PART_POSITION_SIDES,
  BODY_PART_POSITION_RIGHT,
  BODY_PART_POSITION_LEFT,
  BODY_PART_POSITION_TOP,
  BODY_PART_POSITION_BOTTOM,
};

enum body_part_relation : int16_t {
  BODY_PART_RELATION_NONE = -1,
  BODY_PART_RELATION_AROUND,
  BODY_PART_RELATION_SURROUNDED_BY,
  BODY_PART_RELATION_ABOVE,
  BODY_PART_RELATION_BELOW,
  BODY_PART_RELATION_IN_FRONT,
  BODY_PART_RELATION_BEHIND,
  BODY_PART_RELATION_CLEANS,
  BODY_PART_RELATION_CLEANED_BY,
};

// How a selector chooses parts: by a body part flag, by the part's token, or by
// its category ("ALL" choosing every category).
enum body_part_selector_kind : int16_t {
  BODY_PART_SELECTOR_NONE = -1,
  BODY_PART_SELECTOR_BY_TYPE,
  BODY_PART_SELECTOR_BY_TOKEN,
  BODY_PART_SELECTOR_BY_CATEGORY,
};

int16_t body_part_position_from_token(std::string_view token, bool report);
int16_t body_part_relation_from_token(std::string_view token, bool report);
// TYPE, TOKEN and CATEGORY, each also with BY_ and BY in front; the line names
// the kind "Body Part Group".
int16_t body_part_selector_kind_from_token(std::string_view token, bool report);
int16_t tissue_shape_from_token(std::string_view token);
int16_t body_part_flag_from_token(std::string_view token, bool report);

// The relation seen from the other part (AROUND and SURROUNDED_BY, ABOVE and
// BELOW, IN_FRONT and BEHIND, CLEANS and CLEANED_BY); -1 for anything else.
int16_t opposite_body_part_relation(int16_t relation);

int16_t physical_attribute_from_token(std::string_view token, bool report);
int16_t mental_attribute_from_token(std::string_view token, bool report);
