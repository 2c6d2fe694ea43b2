/*
 * Defines the tables that link the tokens of word forms, name types and word slots to their
 * enumerators.
 */
#include "defs/name_vocab.h"

// Both the enum and its table come from name_types.def; inserting an entry before KEEPSTEAD or
// TRUE_NAME shifts their numbers and stops the build here.
static_assert(NAME_TYPE_COUNT == 55 && NAME_TYPE_KEEPSTEAD == 4 && NAME_TYPE_TRUE_NAME == 40);

const token_table16 word_form_tokens = {
    {"NOUN_SING", WORD_FORM_NOUN_SING},
    {"NOUN_PLUR", WORD_FORM_NOUN_PLUR},
    {"ADJ", WORD_FORM_ADJ},
    {"PREFIX", WORD_FORM_PREFIX},
    {"VERB_FIRST_PRES", WORD_FORM_VERB_FIRST_PRES},
    {"VERB_THIRD_PRES", WORD_FORM_VERB_THIRD_PRES},
    {"VERB_PAST", WORD_FORM_VERB_PAST},
    {"VERB_PAST_PART", WORD_FORM_VERB_PAST_PART},
    {"VERB_CONTINUE", WORD_FORM_VERB_CONTINUE},
};

// Each entry supplies its text and its enumerator.
const token_table16 name_type_tokens = {
#define NAME_TYPE(token) {#token, NAME_TYPE_##token},
#include "defs/name_types.def"
#undef NAME_TYPE
};

const token_table32 name_word_slot_tokens = {
    {"FRONT_COMPOUND", NAME_WORD_SLOT_FRONT_COMPOUND},
    {"REAR_COMPOUND", NAME_WORD_SLOT_REAR_COMPOUND},
    {"THE_ADJ1", NAME_WORD_SLOT_THE_ADJ1},
    {"THE_ADJ2", NAME_WORD_SLOT_THE_ADJ2},
    {"THE_COMPOUND", NAME_WORD_SLOT_THE_COMPOUND},
    {"THE", NAME_WORD_SLOT_THE},
    {"OF", NAME_WORD_SLOT_OF},
};
