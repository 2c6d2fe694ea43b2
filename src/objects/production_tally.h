#pragma once
// The keepstead's production tally, fed each time a job makes an item, which
// also settles the nobles' production mandates the item fulfils; and the
// kitchen exclusion table that keeps chosen items from cooking and brewing.

#include <cstdint>

// Counts one made item under its type, subtype and material (-1: not part
// of the key); with `settle_mandates` a matching production mandate is
// lowered, and one that reaches 0 is met and removed.
void record_created_item(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                         bool settle_mandates);
// The material a tally files an item under: a historical figure's creature
// material counts as the plain material of the figure's race.
void normalise_tally_material(int16_t item_type, int16_t &mat_type, int32_t &mat_index);

// The kinds of the exclusions (cooking 1, brewing 2) that match exactly.
uint8_t kitchen_exclusion_flags_of(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index);
// Adds an exclusion and stops the meal jobs that hold an item it excludes.
void kitchen_exclusion_add(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                           uint8_t kind);
// Removes the first entry matching all five; false when there is none.
bool kitchen_exclusion_remove(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                              uint8_t kind);
void kitchen_exclusion_toggle(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                              uint8_t kind);
