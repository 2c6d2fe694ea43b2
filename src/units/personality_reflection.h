#pragma once
// Coming to terms with a memory: when a long-term memory becomes part of who
// a creature is, its personality may shift by one value and one facet, and
// it feels a new, milder emotion about the same circumstance. The changes are
// noted in the kept memory, where the memories page quotes them.

#include <cstdint>

struct emotion_entryst;
struct personality_bank_list_entryst;
struct personalityst;

// The band of a facet (0 to 100) or a value strength (-50 to 50): -3 to 3,
// 0 for 40 to 60 and -10 to 10.
int32_t personality_facet_band(int32_t facet);
int32_t personality_value_band(int32_t strength);

// Moves the stored facet one to three bands the given way (+1 or -1), never
// into the neutral band; a facet at the far band does not move and the record
// is left alone. Otherwise the record notes the facet, its old and new level.
void shift_facet_band(personalityst &personality, personality_bank_list_entryst &record, int32_t facet,
                      int32_t direction);
// The same for a value; a value without an entry of its own starts from the
// strength its culture holds (an entry made only when it can move).
void shift_value_band(personalityst &personality, personality_bank_list_entryst &record, int32_t value,
                      int32_t direction);

// Softens the memory's emotion and strength, draws the changes its kind of
// circumstance allows, and feels the result as a protected emotion (flag 0x40,
// with 0x80 when a facet changed and 0x100 when a value did).
emotion_entryst &reflect_on_memory(personalityst &personality, personality_bank_list_entryst &record);
