// The build of a whole body in words: which of the 28 body kinds a creature's
// height, broadness and length make, how much muscle and fat it carries, and
// the phrase or single word for the pair.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "units/appearance/appearance_info.h"

#include "units/appearance/build_phrases.inc"

// The first match wins, so the order sets the priority. A high of 50 comes before any low, and
// muscle before fat at the same degree: muscle 60 gives 3 with fat 60 as well as with fat -80. A
// lone high of 25 is tested late, so muscle 30 with fat -60 gives 10.
int32_t build_cell(int32_t muscle, int32_t fat)
{
  const int32_t m = muscle, f = fat;
  if (m >= 75 && f >= 75) return 0;
  if (m >= 75) return 1;
  if (f >= 75) return 2;
  if (m >= 50) return 3;
  if (f >= 50) return 4;
  if (m >= 25 && f >= 25) return 5;
  if (m <= -75 && f <= -75) return 6;
  if (m <= -75) return 7;
  if (f <= -75) return 8;
  if (m <= -50) return 9;
  if (f <= -50) return 10;
  if (m <= -25 && f <= -25) return 11;
  if (m >= 25) return 12;
  if (f >= 25) return 13;
  if (m <= -25) return 14;
  if (f <= -25) return 15;
  return BUILD_CELL_AVERAGE;
}

void get_build_phrase(std::string &out, int16_t kind, int32_t muscle, int32_t fat)
{
  // A kind out of range, such as the -1 select_body_kind can return, leaves the text as it was.
  if (kind < 0 || kind >= BODY_KIND_COUNT) return;
  out = BUILD_PHRASES[kind][build_cell(muscle, fat)];
}

void get_build_word(std::string &out, int16_t kind, int32_t muscle, int32_t fat)
{
  if (kind < 0 || kind >= BODY_KIND_COUNT) return;
  // Kinds 0 and 1 are named by size alone, whatever the muscle and fat.
  if (kind == 0) {
    out = "gigantic";
    return;
  }
  if (kind == 1) {
    out = "very large";
    return;
  }
  const int32_t cell = build_cell(muscle, fat);
  switch (cell) {
  case 1: case 3: case 12: out = "muscular"; return;
  case 2: out = "obese"; return;
  case 4: out = "fat"; return;
  case 7: case 9: case 14: out = "frail"; return;
  case 8: out = "skinny"; return;
  case 10: out = "thin"; return;
  case 13: out = "chubby"; return;
  case 15: out = "slim"; return;
  // Cells 0, 5, 6, 11 and the average get here: neither muscle nor fat stands out from the other,
  // so the body kind supplies the word.
  default: break;
  }
  // Cells 0 and 5 are high in both. Kind 12 with muscle 30 and fat 30 is towering, with both at 0
  // merely tall.
  const bool big = cell == 0 || cell == 5;
  const char *word = nullptr;
  if (kind == 2) word = "large";
  else if (kind == 3) word = big ? "big" : "lanky";
  else if (kind == 4) word = "stout";
  else if (kind <= 7) word = "broad";
  else if (kind == 8) word = big ? "big" : "narrow";
  else if (kind == 9) word = big ? "big" : "skinny";
  else if (kind == 10) word = big ? "big" : "thin";
  else if (kind == 11) word = big ? "big" : "slim";
  else if (kind == 12) word = big ? "towering" : "tall";
  else if (kind <= 14) word = big ? "big" : "tall";
  else if (kind <= 17) word = big ? "big" : "long";
  else if (kind <= 23) word = big ? "squat" : "short";
  else if (kind == 24) word = big ? "big" : cell == 6 ? "scrawny" : cell == 11 ? "skinny" : nullptr;
  else if (kind <= 26) word = big ? "squat" : "small";
  else word = big ? "squat" : "tiny";
  // Kind 24 in the average cell has no word, and the text stays unchanged.
  if (word) out = word;
}

namespace {

// Kinds by one deviation alone: rising, by the thresholds 50, 25, 10 either way.
int32_t body_kind_by_one(int32_t d, int32_t big, int32_t medium, int32_t small, int32_t neg_big, int32_t neg_medium,
                    int32_t neg_small)
{
  if (d >= 50) return big;
  if (d >= 25) return medium;
  if (d >= 10) return small;
  if (d <= -50) return neg_big;
  if (d <= -25) return neg_medium;
  if (d <= -10) return neg_small;
  return -1;
}

int32_t body_kind_by_breadth(int32_t b) { return body_kind_by_one(b, 5, 6, 7, 9, 10, 11); }
int32_t body_kind_by_height(int32_t h) { return body_kind_by_one(h, 12, 13, 14, 18, 19, 20); }
int32_t body_kind_by_length(int32_t l) { return body_kind_by_one(l, 15, 16, 17, 21, 22, 23); }

int32_t body_kind_by_product(int64_t v, int64_t unit)
{
  // Ten units equal a product of plain 100s: 100 times 100 times 100 is ten times 100000. Values
  // of 120, 110 and 100 make 1320000, which is above the 1250000 of kind 1 and below the 1500000
  // of kind 0.
  if (v >= 15 * unit) return 0;
  if (v >= 125 * unit / 10) return 1;
  if (v >= 11 * unit) return 2;
  if (v < 51 * unit / 10) return 27;
  if (v < 76 * unit / 10) return 26;
  if (v < 91 * unit / 10) return 25;
  return BODY_KIND_AVERAGE;
}

// Height (or length) with broadness: the rules both pairs share.
int32_t body_kind_by_pair(int32_t h, int32_t b, bool length)
{
  // The corners come first, since the wider tests below would catch them: 60 and 60 must give 0,
  // not 2.
  if (h >= 50 && b >= 50) return 0;
  if (h <= -50 && b <= -50) return 27;
  if (h >= 10) {
    if (b >= 10) return 2;
    if (b <= -10) return length ? 8 : 3;
  }
  if (h <= -10) {
    if (b >= 10) return 4;
    if (b <= -10) return 25;
  }
  // At least one of the two is within 9 of its middle here, so the lookups cannot compete: a
  // height of 30 with broadness 0 gives 13, a length of 30 gives 16.
  int32_t kind = body_kind_by_breadth(b);
  if (kind == -1) kind = length ? body_kind_by_length(h) : body_kind_by_height(h);
  return kind == -1 ? BODY_KIND_AVERAGE : kind;
}

}  // namespace

int32_t select_body_kind(const caste_rawst &caste, const std::vector<int32_t> &modifiers,
                         const std::vector<int32_t> &values)
{
  bool has_h = false, has_b = false, has_l = false;
  int64_t hv = 0, bv = 0, lv = 0;
  int32_t h = 0, b = 0, l = 0;
  for (int32_t index : modifiers) {
    if (index < 0 || size_t(index) >= caste.body_appearance_modifiers.size()) continue;
    const caste_appearance_modifierst *modifier = caste.body_appearance_modifiers[size_t(index)];
    if (!modifier) continue;
    const int32_t value = size_t(index) < values.size() ? values[size_t(index)] : 0;
    // The deviation is taken from ranges[3], so 130 against 100 gives 30. An index past the end of
    // the values counts as a value of 0.
    const int32_t deviation = value - modifier->ranges[3];
    switch (modifier->type) {
    case APPEARANCE_MODIFIER_HEIGHT: has_h = true, hv = value, h = deviation; break;
    case APPEARANCE_MODIFIER_BROADNESS: has_b = true, bv = value, b = deviation; break;
    case APPEARANCE_MODIFIER_LENGTH: has_l = true, lv = value, l = deviation; break;
    default: break;
    }
  }
  // Raw values, not deviations, are multiplied here, in 64 bits since three of them can pass the
  // 32-bit range.
  if (has_h && has_b && has_l) return body_kind_by_product(hv * bv * lv, 100000);
  if (has_h && has_l) return body_kind_by_product(hv * lv, 1000);
  if (has_h && has_b) return body_kind_by_pair(h, b, false);
  if (has_l && has_b) return body_kind_by_pair(l, b, true);
  int32_t kind = -1;
  if (has_b) kind = body_kind_by_breadth(b);
  else if (has_l) kind = body_kind_by_length(l);
  else if (has_h) kind = body_kind_by_height(h);
  else return -1;
  // Here -1 only means within 9 of the middle; the function itself returns -1 just when no measure
  // was present.
  return kind == -1 ? BODY_KIND_AVERAGE : kind;
}
