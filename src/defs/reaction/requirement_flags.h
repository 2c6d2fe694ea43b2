#pragma once
// The modifier words of item requirements (EMPTY, BUILDMAT, ANY_BONE_MATERIAL,
// HAS_EDGE ...): each sets one fixed bit of one of the flag words that
// reaction reagents and the build items of custom buildings carry, and job
// item requirements carry on. Both readers use this one table; a few words
// belong to reagents only.

#include <cstdint>
#include <string>

struct item_requirement_flagsst;

struct requirement_flag_wordst {
  const char *token;
  int8_t word;  // 1 to 3: flags1 to flags3
  uint32_t bit;
  bool reagent_only;
};

// The row of the word, or null; reagent-only words are found only when
// `reagent` is set.
const requirement_flag_wordst *find_requirement_flag(const std::string &token, bool reagent);
void set_requirement_flag(item_requirement_flagsst &flags, const requirement_flag_wordst &row);
