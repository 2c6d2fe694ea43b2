// The caste tokens of learning: skill learning and rust rates, and the ranges,
// rates and caps of physical and mental attributes. Attribute ranges are put
// in order and within bounds, each repair with its own line.

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/creature/caste_token_groups.h"
#include "defs/creature_flags.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

// Fills the per-caste tables of skill rates and attribute ranges, rates and caps.
// parse_caste_skill_token sends attribute tokens to parse_attribute and the other rate tokens to
// parse_skill_rates; SLOW_LEARNER it handles itself. Both helpers read their words first, then
// convert and store them through for_selected, where attribute values out of bounds are repaired
// and logged per caste. Later tags overwrite earlier ones, so a tag for every skill must come
// before the exceptions for single skills.
constexpr int32_t MAX_LEARN_RATE = 500;
constexpr int32_t MAX_ATTRIBUTE_VALUE = 5000;
constexpr int32_t MIN_ATTRIBUTE_CAP = 100;
constexpr int32_t SLOW_LEARNER_RATE = 50;

enum skill_token : int32_t {
  SK_SKILL_RATE,
  SK_SKILL_RUST_RATE,
  SK_SKILL_LEARN_RATE,
  SK_SKILL_RATES,
  SK_SKILL_LEARN_RATES,
  SK_SKILL_RUST_RATES,
  SK_SLOW_LEARNER,
  SK_PHYS_ATT_RANGE,
  SK_PHYS_ATT_RATES,
  SK_PHYS_ATT_CAP_PERC,
  SK_MENT_ATT_RANGE,
  SK_MENT_ATT_RATES,
  SK_MENT_ATT_CAP_PERC,
};

const token_table32 skill_tokens = {
    {"SKILL_RATE", SK_SKILL_RATE},
    {"SKILL_RUST_RATE", SK_SKILL_RUST_RATE},
    {"SKILL_LEARN_RATE", SK_SKILL_LEARN_RATE},
    {"SKILL_RATES", SK_SKILL_RATES},
    {"SKILL_LEARN_RATES", SK_SKILL_LEARN_RATES},
    {"SKILL_RUST_RATES", SK_SKILL_RUST_RATES},
    {"SLOW_LEARNER", SK_SLOW_LEARNER},
    {"PHYS_ATT_RANGE", SK_PHYS_ATT_RANGE},
    {"PHYS_ATT_RATES", SK_PHYS_ATT_RATES},
    {"PHYS_ATT_CAP_PERC", SK_PHYS_ATT_CAP_PERC},
    {"MENT_ATT_RANGE", SK_MENT_ATT_RANGE},
    {"MENT_ATT_RATES", SK_MENT_ATT_RATES},
    {"MENT_ATT_CAP_PERC", SK_MENT_ATT_CAP_PERC},
};

// A rate: NONE or a number below 1 means none (-1).
int32_t rate_value(const std::string &word)
{
  if (word == "NONE") return -1;
  const int32_t rate = string_to_int(word);
  return rate < 1 ? -1 : rate;
}

// Only the upper end is capped, so the -1 for no rate passes through: NONE gives -1, 700 gives
// 500.
int32_t learn_rate_value(const std::string &word) { return std::min(rate_value(word), MAX_LEARN_RATE); }

// Stops at the first missing word and returns false, at which the callers give up before changing
// a caste.
bool read_words(tag_cursorst &tag, std::string *out, int count)
{
  for (int i = 0; i < count; ++i)
    if (!tag.arg(out[i])) return false;
  return true;
}

// The per-skill tokens: the rates of one skill (converted anew for each
// caste), or of every skill.
void parse_skill_rates(creature_parse_statest &state, int32_t kind, tag_cursorst &tag)
{
  const bool one_skill = kind == SK_SKILL_RATE || kind == SK_SKILL_RUST_RATE || kind == SK_SKILL_LEARN_RATE;
  std::string skill_word, words[4];
  if (one_skill && !tag.arg(skill_word)) return;
  const bool learn = kind == SK_SKILL_RATE || kind == SK_SKILL_LEARN_RATE || kind == SK_SKILL_RATES ||
                     kind == SK_SKILL_LEARN_RATES;
  const bool rust = kind != SK_SKILL_LEARN_RATE && kind != SK_SKILL_LEARN_RATES;
  // The word count follows from what the token sets: SKILL_RATE takes 1 + 3 = 4 rates,
  // SKILL_RUST_RATE 3 and SKILL_LEARN_RATE 1.
  const int count = (learn ? 1 : 0) + (rust ? 3 : 0);
  if (!read_words(tag, words, count)) return;
  const int32_t improve = learn ? learn_rate_value(words[0]) : 0;
  int32_t rust_rates[3] = {};
  // The rust words start after the learning rate when there is one, at index 1, and otherwise at
  // index 0.
  for (int i = 0; i < 3 && rust; ++i) rust_rates[i] = rate_value(words[(learn ? 1 : 0) + i]);
  for_selected(state, [&](caste_rawst &c) {
    int32_t first = 0, last = CASTE_SKILL_RATES - 1;
    if (one_skill) {
      first = last = skill_from_token(skill_word, true);
      // The bounds check guards the rate arrays below. This return leaves only the lambda, so it
      // skips one caste and not the whole tag.
      if (first < 0 || first >= CASTE_SKILL_RATES) return;
    }
    for (int32_t s = first; s <= last; ++s) {
      if (learn) c.skill_rate_improve[s] = improve;
      if (!rust) continue;
      c.skill_rate_last_used[s] = rust_rates[0];
      c.skill_rate_rust[s] = rust_rates[1];
      c.skill_rate_demotion[s] = rust_rates[2];
    }
  });
}

// Puts the seven points of a range in order and within 0 to 5000, logging
// every repair.
void repair_attribute_range(creature_parse_statest &state, const caste_rawst &caste, int32_t range[7])
{
  // Works from left to right, so the previous point is already in range when the next is compared.
  // The points -10, 200, 150, 6000, 5500, 5600, 5700 become 0, 200, 200, 5000, 5000, 5000, 5000.
  for (int j = 0; j < 7; ++j) {
    if (j > 0 && range[j] < range[j - 1]) {
      range[j] = range[j - 1];
      errorlog_write_string(caste_message_prefix(state, caste) + "Attribute range not in increasing order, repaired");
    }
    // Only the first point can be negative here; a later one has just been raised to its
    // predecessor, which is at least 0.
    if (range[j] < 0) {
      range[j] = 0;
      errorlog_write_string(caste_message_prefix(state, caste) + "Attribute range less than 0, repaired");
    }
    if (range[j] > MAX_ATTRIBUTE_VALUE) {
      range[j] = MAX_ATTRIBUTE_VALUE;
      errorlog_write_string(caste_message_prefix(state, caste) + "Attribute range greater than " +
                            std::to_string(MAX_ATTRIBUTE_VALUE) + ", repaired");
    }
  }
}

void parse_attribute(creature_parse_statest &state, int32_t kind, tag_cursorst &tag)
{
  const bool physical = kind == SK_PHYS_ATT_RANGE || kind == SK_PHYS_ATT_RATES || kind == SK_PHYS_ATT_CAP_PERC;
  std::string attribute_word, words[7];
  if (!tag.arg(attribute_word)) return;
  // The count also serves as the selector in the switch below: 7 is a range, 4 a set of rates and
  // 1 a cap.
  const int count = kind == SK_PHYS_ATT_RANGE || kind == SK_MENT_ATT_RANGE   ? 7
                    : kind == SK_PHYS_ATT_RATES || kind == SK_MENT_ATT_RATES ? 4
                                                                             : 1;
  if (!read_words(tag, words, count)) return;
  const int32_t attribute = physical ? physical_attribute_from_token(attribute_word, true)
                                     : mental_attribute_from_token(attribute_word, true);
  // Unlike a skill, the attribute is converted once for the whole tag, and an unknown one ends it
  // before any caste changes.
  if (attribute < 0) return;
  for_selected(state, [&](caste_rawst &c) {
    switch (count) {
    case 7: {
      int32_t *range = physical ? c.phys_att_range[attribute] : c.ment_att_range[attribute];
      // The points are written straight into the caste's array and repaired there, so each caste
      // logs its own repairs.
      for (int j = 0; j < 7; ++j) range[j] = string_to_int(words[j]);
      repair_attribute_range(state, c, range);
      break;
    }
    case 4: {
      int32_t *rates = physical ? c.phys_att_rates[attribute] : c.ment_att_rates[attribute];
      for (int j = 0; j < 4; ++j) rates[j] = rate_value(words[j]);
      break;
    }
    default: {
      int32_t &cap = physical ? c.phys_att_cap_perc[attribute] : c.ment_att_cap_perc[attribute];
      cap = string_to_int(words[0]);
      // A cap of 100 or more is kept without an upper limit; 80 would become 100 and be logged.
      if (cap >= MIN_ATTRIBUTE_CAP) break;
      cap = MIN_ATTRIBUTE_CAP;
      errorlog_write_string(caste_message_prefix(state, c) + "Attribute cap perc less than 100, set to 100");
      break;
    }
    }
  });
}

}  // namespace

bool parse_caste_skill_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  auto kind = skill_tokens.get_value(token);
  if (!kind) return false;
  switch (*kind) {
  case SK_SLOW_LEARNER:
    for_selected(state, [](caste_rawst &c) {
      // Sets the learning rate of each skill to 50, replacing rates from earlier tags; the rust
      // rates stay as they are.
      std::fill(std::begin(c.skill_rate_improve), std::end(c.skill_rate_improve), SLOW_LEARNER_RATE);
      c.caste_flags.set_flag(CASTE_RAW_FLAG_SLOW_LEARNER);
    });
    break;
  case SK_PHYS_ATT_RANGE:
  case SK_PHYS_ATT_RATES:
  case SK_PHYS_ATT_CAP_PERC:
  case SK_MENT_ATT_RANGE:
  case SK_MENT_ATT_RATES:
  case SK_MENT_ATT_CAP_PERC: parse_attribute(state, *kind, tag); break;
  // Everything not listed above goes to parse_skill_rates, so a new token of another sort needs
  // its own case.
  default: parse_skill_rates(state, *kind, tag); break;
  }
  return true;
}
