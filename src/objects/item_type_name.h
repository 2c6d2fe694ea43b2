#pragma once
// get_item_type_name: the English noun phrase for a description of an item
// (type, subtype, material, count) without an item having to exist: "iron
// bars", "oak logs", "granite blocks", "doors [3]". Stock lists, job
// requirements and reaction texts name what they need with it.
//
// So far it knows the kinds whose noun follows from the type and the
// material; the words that depend on an item's own state (rotten, dyed,
// handedness, contents, cut shape ...) come with the item kinds.

#include <cstdint>
#include <string>

// Replaces `out` with the phrase. A count of 1 gives the singular, any other
// the plural, and a count above 1 adds " [count]". A type outside 0 to 92 is
// an "item".
void get_item_type_name(std::string &out, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                        int32_t count);

// The material of a reference as an adjective ("iron", "oak") or a noun in a
// state (0 solid, 1 liquid, 3 powder ...): its prefix and a blank when it has
// one, then the state's adjective or name; "unknown material" when the
// reference names no material.
std::string material_state_words(int16_t mat_type, int32_t mat_index, int32_t state, bool adjective);
