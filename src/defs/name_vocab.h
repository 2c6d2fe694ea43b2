#pragma once
// The numbers stored in a language name (namest): the form of each word
// (0 to 8), the kind of thing named (0 to 54) and the seven word slots, each
// with its token table both ways.

#include <cstdint>

#include "defs/token_table.h"

enum word_form : int16_t {
  WORD_FORM_NONE = -1,
  WORD_FORM_NOUN_SING,
  WORD_FORM_NOUN_PLUR,
  WORD_FORM_ADJ,
  WORD_FORM_PREFIX,
  WORD_FORM_VERB_FIRST_PRES,
  WORD_FORM_VERB_THIRD_PRES,
  WORD_FORM_VERB_PAST,
  WORD_FORM_VERB_PAST_PART,
  WORD_FORM_VERB_CONTINUE,
};

enum name_type : int16_t {
  NAME_TYPE_NONE = -1,
#define NAME_TYPE(token) NAME_TYPE_##token,
#include "defs/name_types.def"
#undef NAME_TYPE
  NAME_TYPE_COUNT  // 55
};

enum name_word_slot : int32_t {
  NAME_WORD_SLOT_FRONT_COMPOUND,
  NAME_WORD_SLOT_REAR_COMPOUND,
  NAME_WORD_SLOT_THE_ADJ1,
  NAME_WORD_SLOT_THE_ADJ2,
  NAME_WORD_SLOT_THE_COMPOUND,
  NAME_WORD_SLOT_THE,
  NAME_WORD_SLOT_OF,
  NAME_WORD_SLOT_COUNT
};

extern const token_table16 word_form_tokens;
extern const token_table16 name_type_tokens;
extern const token_table32 name_word_slot_tokens;
