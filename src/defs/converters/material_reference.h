#pragma once
// Material and item references of the definition files, resolved once the
// definitions they name are loaded (in the finalisation passes): a material is
// one to three words (INORGANIC:IRON, CREATURE_MAT:DOG:SKIN,
// LOCAL_PLANT_MAT:WOOD, COAL:CHARCOAL, WATER), an item an item type, a subtype
// and such a material (or, for creature-based items, a creature and a caste).
// An unresolved reference never stops a reader: it leaves -1 or a default.

#include <cstdint>
#include <string>

class tag_cursorst;

// `local_index` is the creature or plant being finalised (-1 for none), which
// the LOCAL_CREATURE_MAT and LOCAL_PLANT_MAT forms name; `context` heads the
// error line of an unrecognised first word.
void parse_material_reference(int16_t &mat_type, int32_t &mat_index, int16_t local_index,
                              const std::string &word1, const std::string &word2, const std::string &word3,
                              const std::string &context, bool report = true);

// CORPSE, CORPSEPIECE and FOOD are not referable (all -1); REMAINS, FISH,
// FISH_RAW, VERMIN, PET and EGG put the creature in `mat_type` and its caste in
// `mat_index`; PLANT_GROWTH takes its subtype from the plant's growths.
void parse_item_reference(const std::string &item_token, const std::string &subtype_token,
                          const std::string &mat1, const std::string &mat2, const std::string &mat3,
                          int16_t &item_type, int16_t &item_subtype, int16_t &mat_type, int32_t &mat_index,
                          int16_t local_index, const std::string &context);

// The five words of an item reference, for writing it back.
void item_reference_to_tokens(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                              std::string &item_token, std::string &subtype_token, std::string &mat1,
                              std::string &mat2, std::string &mat3);

// Options of read_material_words.
enum material_words_option : uint32_t {
  // A second word even after one that names a whole material.
  MATERIAL_WORDS_ALWAYS_SECOND = 1,
  // A third word after GET_MATERIAL_FROM_REAGENT (reaction products).
  MATERIAL_WORDS_REAGENT_SOURCE = 2,
};

// Reads the words of a material reference written in a tag, from the cursor
// on, into words[0..2] (words not read stay empty): the first always; the
// second unless the first names a whole material (WATER, AMBER ...); the third
// after CREATURE_MAT and PLANT_MAT. A word that is not needed is not read.
// False when a needed word is missing or empty.
bool read_material_words(tag_cursorst &tag, std::string words[3], uint32_t options = 0);
