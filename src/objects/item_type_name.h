#pragma once
// get_item_type_name: the English noun phrase for a description of an item
// (type, subtype, material, count and a few flags) without an item having to
// exist: "iron bars", "oak logs", "cut clear glass gems", "sarcophagi [3]",
// "live rat". Stock lists, job requirements, reaction texts and the display
// names of most item kinds name things with it. When the description carries
// a real item's id, the few words that live only on the item (cut shape,
// contaminants, dye mix, handedness, glaze, engraving, cast words, sheet
// state) are taken from that item.

#include <cstdint>
#include <string>

struct artifact_recordst;

// Writes the phrase into `out` (appended with `append`, else replacing it).
// A count of 1 gives the singular, any other the plural, and a count above 1
// adds " [count]". `flags` and `flags2` are the item's flag words (bits 2
// preserved, 5 building-bound, 8 rotten, 9 web; second word bit 2 grown);
// `artifact` makes a large gem perfect; `size_race` is the race the item was
// made for; `no_size` leaves out "small"/"large"; `mat_category` names a
// material class (job material category bits) when there is no material. A
// type outside 0 to 92 is an "item".
void get_item_type_name(std::string &out, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                        int32_t count, uint32_t flags = 0, bool append = false,
                        const artifact_recordst *artifact = nullptr, int16_t size_race = -1, int32_t item_id = -1,
                        bool no_size = false, uint32_t mat_category = 0, uint32_t flags2 = 0);

// The material of a reference as an adjective ("iron", "oak") or a noun in a
// state (0 solid, 1 liquid, 3 powder ...): its prefix and a blank when it has
// one, then the state's adjective or name; "unknown material" when the
// reference names no material.
std::string material_state_words(int16_t mat_type, int32_t mat_index, int32_t state, bool adjective);

// "small" (1), "large" (2) or nothing (0): how an item made for one race
// fits a viewer of another, by their average adult sizes (7000 for none).
int32_t relative_size_word(int16_t item_race, int16_t viewer_race);
