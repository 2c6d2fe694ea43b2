// The caste tokens of the life cycle and the body's yield: litters, ages, egg
// and clutch sizes, the body size curve and gaits; lairs, habits, blood, pus,
// secretions, eggs, extracts, milk, webs and vermin bites. Material words stay
// text until the creature is finished.

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/tool_lair_converters.h"
#include "defs/creature/body_assembly.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/caste_token_groups.h"
#include "defs/creature_flags.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Turns one creature tag about growth, breeding, movement, habits or body products into fields of
// the castes that for_selected picks. parse_caste_life_token looks the token up, then reads the
// arguments in its own switch or in a parse helper, and a lambda stores them in each caste.
// Required arguments are read before any caste is touched, so a tag that lacks one changes
// nothing. Tag order matters: the two size-changing tokens rework only the sizes already listed,
// and a secretion is matched against the body parts and layers the caste has by then.
constexpr int32_t MAX_BODY_SIZE = 100000000;
constexpr int32_t MAX_CLUTCH_SIZE = 1000;
// TEST_ALL stores 10000, one above this limit, so written numbers can't produce the same value by
// accident.
constexpr int32_t MAX_HABIT_NUM = 9999;
constexpr int32_t MAX_STEALTH_SLOWS = 10000;

// These values link a row of life_tokens to a case in parse_caste_life_token. A new one needs
// both: without a row the token isn't recognised, and without a case it is accepted but does
// nothing, since the switch has no default.
enum life_token : int32_t {
  LF_LITTERSIZE,
  LF_MAXAGE,
  LF_EGG_SIZE,
  LF_CLUTCH_SIZE,
  LF_BODY_SIZE,
  LF_GRAVITATE_BODY_SIZE,
  LF_CHANGE_BODY_SIZE_PERC,
  LF_GAIT,
  LF_LAIR_HUNTER_SPEECH,
  LF_LAIR,
  LF_LAIR_CHARACTERISTIC,
  LF_HABIT,
  LF_HABIT_NUM,
  LF_BLOOD,
  LF_PUS,
  LF_SECRETION,
  LF_EGG_MATERIAL,
  LF_EXTRACT,
  LF_MILKABLE,
  LF_WEBBER,
  LF_VERMIN_BITE,
};

const token_table32 life_tokens = {
    {"LITTERSIZE", LF_LITTERSIZE},
    {"MAXAGE", LF_MAXAGE},
    {"EGG_SIZE", LF_EGG_SIZE},
    {"CLUTCH_SIZE", LF_CLUTCH_SIZE},
    {"BODY_SIZE", LF_BODY_SIZE},
    {"GRAVITATE_BODY_SIZE", LF_GRAVITATE_BODY_SIZE},
    {"CHANGE_BODY_SIZE_PERC", LF_CHANGE_BODY_SIZE_PERC},
    {"GAIT", LF_GAIT},
    {"LAIR_HUNTER_SPEECH", LF_LAIR_HUNTER_SPEECH},
    {"LAIR", LF_LAIR},
    {"LAIR_CHARACTERISTIC", LF_LAIR_CHARACTERISTIC},
    {"HABIT", LF_HABIT},
    {"HABIT_NUM", LF_HABIT_NUM},
    {"BLOOD", LF_BLOOD},
    {"PUS", LF_PUS},
    {"SECRETION", LF_SECRETION},
    {"EGG_MATERIAL", LF_EGG_MATERIAL},
    {"EXTRACT", LF_EXTRACT},
    {"MILKABLE", LF_MILKABLE},
    {"WEBBER", LF_WEBBER},
    {"VERMIN_BITE", LF_VERMIN_BITE},
};

// Takes 64 bits so that callers can pass a product before it is narrowed. A scaled size that
// rounds down to 0 becomes 1, and 250000000 becomes 100000000.
int32_t body_size_in_range(int64_t size) { return int32_t(std::clamp<int64_t>(size, 1, MAX_BODY_SIZE)); }

// Moves the size curve halfway towards one with the target as its peak, keeping its proportions.
// Sizes 100 and 1000 with a target of 2000 scale to 200 and 2000, and the averages stored are 150
// and 1500. An empty list stays empty.
void gravitate_body_size(caste_rawst &caste, int32_t target)
{
  std::vector<int32_t> &sizes = caste.body_size;
  // The peak is found before any size changes, because the loop below overwrites the list in place
  // and each entry must be scaled by the same old peak.
  int32_t largest = 0;
  for (int32_t size : sizes) largest = std::max(largest, size);
  for (size_t i = sizes.size(); i-- > 0;) {
    // A peak below 1 can't serve as a divisor, so in that case each entry becomes half the target
    // instead.
    int64_t size = sizes[i];
    // Wide: the product of two sizes passes 32 bits.
    size = largest < 1 ? target / 2 : (size + int64_t(target) * size / largest) / 2;
    sizes[i] = body_size_in_range(size);
  }
}

// Scales the egg size and each listed body size by a percentage, rounding towards zero: 150
// percent of 7000 gives 10500, and 50 percent of 1 gives 0, which is then raised to 1.
void change_body_size(caste_rawst &caste, int32_t percent)
{
  // An egg size of 0 is left alone, since the range check would turn it into 1.
  if (caste.egg_size > 0) caste.egg_size = body_size_in_range(int64_t(percent) * caste.egg_size / 100);
  for (size_t i = caste.body_size.size(); i-- > 0;)
    caste.body_size[i] = body_size_in_range(int64_t(caste.body_size[i]) * percent / 100);
}

// The position of a word in KINDS is also the index into body_info.gaits, so the order of the
// words must follow the numbering of the gait kinds. An unmatched word gives -1, on which
// parse_gait drops the tag.
int32_t gait_kind_from_token(const std::string &token)
{
  static const char *const KINDS[CASTE_GAIT_TYPE_COUNT] = {"WALK", "FLY", "SWIM", "CRAWL", "CLIMB"};
  for (int32_t kind = 0; kind < CASTE_GAIT_TYPE_COUNT; ++kind)
    if (token == KINDS[kind]) return kind;
  return -1;
}

// Reads type, name, speed, build-up, tail value and then any number of flag words. The build-up is
// either the single word NO_BUILD_UP or three numbers, so WALK:name:900:NO_BUILD_UP:10 and
// WALK:name:900:4:3:200:10 both end with a tail value of 10.
void parse_gait(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string type, name, build_up_word;
  int32_t speed, extra[2] = {0, 0}, tail;
  if (!tag.arg(type) || !tag.arg(name) || !tag.int_arg(speed) || !tag.arg(build_up_word)) return;
  const bool no_build_up = build_up_word == "NO_BUILD_UP";
  // The two extra numbers exist only with a real build-up; reading them after NO_BUILD_UP would
  // swallow the tail value.
  if (!no_build_up && !tag.int_args(extra, 2)) return;
  if (!tag.int_arg(tail)) return;
  uint32_t flags = 0;
  int32_t stealth = 0;
  for (std::string word; tag.arg(word);) {
    if (word == "LAYERS_SLOW") flags |= CASTE_GAIT_FLAG_LAYERS_SLOW;
    else if (word == "STRENGTH") flags |= CASTE_GAIT_FLAG_STRENGTH;
    else if (word == "AGILITY") flags |= CASTE_GAIT_FLAG_AGILITY;
    else if (word == "STEALTH_SLOWS") {
      // STEALTH_SLOWS takes the next argument as its number. If that can't be read, flag reading
      // stops but the gait is still added.
      if (!tag.int_arg(stealth)) break;
      stealth = std::clamp(stealth, 0, MAX_STEALTH_SLOWS);
    } else {
      errorlog_write_string(creature_message_prefix(state) + "Unknown GAIT flag " + word);
    }
  }
  // The type is checked only after the flags, so unknown flag words are logged even when an
  // unknown type makes the tag add no gait.
  const int32_t kind = gait_kind_from_token(type);
  if (kind < 0) return;
  const int32_t build_up = no_build_up ? 0 : string_to_int(build_up_word);
  for_selected(state, [&](caste_rawst &c) {
    // Each caste gets a gait object of its own, so a later change to one caste's gait doesn't
    // reach the others.
    auto *gait = new caste_gaitst();
    c.body_info.gaits[kind].push_back(gait);
    gait->name = world.raws.creatures.gait_name_index(name);
    gait->speed = speed;
    gait->build_up = build_up;
    gait->build_up_extra_1 = extra[0];
    gait->build_up_extra_2 = extra[1];
    gait->tail_value = tail;
    gait->stealth_slows = stealth;
    gait->flags = flags;
  });
}

// LAIR, LAIR_CHARACTERISTIC and HABIT: a type and a percent chance; a chance
// of 0 adds nothing, others are kept within 1 to 100.
void parse_lair_or_habit(creature_parse_statest &state, int32_t kind, tag_cursorst &tag)
{
  std::string type_word;
  int32_t percent;
  if (!tag.arg(type_word) || !tag.int_arg(percent)) return;
  // The word is converted before the zero test, so the converter also sees the word of an entry
  // with a chance of 0.
  const int16_t type = kind == LF_LAIR                  ? lair_type_from_token(type_word)
                       : kind == LF_LAIR_CHARACTERISTIC ? lair_characteristic_from_token(type_word)
                                                        : habit_from_token(type_word);
  if (percent == 0) return;
  // A negative chance ends up as 1, not 0: -5 becomes 1 and 150 becomes 100.
  percent = std::clamp(percent, 1, 100);
  if (type < 0) return;
  for_selected(state, [&](caste_rawst &c) {
    std::vector<int16_t> &types = kind == LF_LAIR                  ? c.lair_type
                                  : kind == LF_LAIR_CHARACTERISTIC ? c.lair_characteristic_type
                                                                   : c.habit_type;
    std::vector<int32_t> &chances = kind == LF_LAIR                  ? c.lair_probability
                                    : kind == LF_LAIR_CHARACTERISTIC ? c.lair_characteristic_probability
                                                                     : c.habit_probability;
    // Type and chance go into two parallel lists, so both must grow together for an index to name
    // one entry.
    types.push_back(type);
    chances.push_back(percent);
  });
}

// Reads either the word TEST_ALL or a minimum and a maximum, which end up ordered and within 1 to
// 9999.
void parse_habit_num(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string first;
  int32_t max;
  if (!tag.arg(first)) return;
  if (first == "TEST_ALL") {
    for_selected(state, [](caste_rawst &c) { c.habit_num_min = c.habit_num_max = 10000; });
    return;
  }
  if (!tag.int_arg(max)) return;
  int32_t min = string_to_int(first);
  // The minimum is settled first because it is the floor for the maximum: 5 and 3 give 5 and 5,
  // while 0 and 20000 give 1 and 9999.
  min = min > 0 ? std::min(min, MAX_HABIT_NUM) : 1;
  max = std::max(std::min(max, MAX_HABIT_NUM), min);
  for_selected(state, [&](caste_rawst &c) {
    c.habit_num_min = min;
    c.habit_num_max = max;
  });
}

// BLOOD and PUS: the material words, the state and the flag.
void parse_body_fluid(creature_parse_statest &state, tag_cursorst &tag, std::string caste_rawst::*mat_1,
                      std::string caste_rawst::*mat_2, std::string caste_rawst::*mat_3, int16_t caste_rawst::*mat_state,
                      int16_t flag)
{
  std::string material[3], state_word;
  if (!read_material_words(tag, material) || !tag.arg(state_word)) return;
  const int16_t matter = material_state_from_token(state_word);
  // The member pointers let BLOOD and PUS share this code; the caller must pass fields and a flag
  // of the same fluid. A repeated tag replaces the earlier material.
  for_selected(state, [&](caste_rawst &c) {
    c.*mat_1 = material[0];
    c.*mat_2 = material[1];
    c.*mat_3 = material[2];
    c.*mat_state = matter;
    c.caste_flags.set_flag(flag);
  });
}

// Builds at most one secretion record per caste, listing each layer that matches both the body
// part selector and the tissue. The tissue word ALL accepts any layer of a matching part.
void parse_secretion(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string material[3], state_word, kind, value, tissue, trigger_word;
  if (!read_material_words(tag, material) || !tag.arg(state_word) || !tag.arg(kind) || !tag.arg(value) ||
      !tag.arg(tissue))
    return;
  // The trigger word is optional, so the result of this read is ignored; a missing or different
  // word falls back to the continuous trigger below.
  tag.arg(trigger_word);
  const int16_t matter = material_state_from_token(state_word);
  if (matter < 0) return;
  body_part_selectorst selector;
  if (!make_body_part_selector(selector, kind, value)) return;
  const int32_t trigger = trigger_word == "EXTREME_EMOTION" ? SECRETION_TRIGGER_EXTREME_EMOTION
                          : trigger_word == "EXERTION"      ? SECRETION_TRIGGER_EXERTION
                                                            : SECRETION_TRIGGER_CONTINUOUS;
  for_selected(state, [&](caste_rawst &c) {
    caste_secretionst *secretion = nullptr;
    const caste_body_partlist &parts = c.body_info.body_parts;
    for (size_t p = parts.size(); p-- > 0;) {
      if (!selector.matches(*parts[p])) continue;
      for (size_t l = parts[p]->layers.size(); l-- > 0;) {
        if (tissue != "ALL" && parts[p]->layers[l]->tissue_id != tissue) continue;
        // The record is made at the first match, so a caste without a matching layer gets no empty
        // secretion.
        if (!secretion) {
          secretion = c.secretions.push_back(new caste_secretionst());
          secretion->mat_1 = material[0];
          secretion->mat_2 = material[1];
          secretion->mat_3 = material[2];
          secretion->state = matter;
          secretion->trigger = trigger;
        }
        // One part and layer pair is added per matching layer, from the back. If part 4 matches
        // with layers 0 and 1 and part 2 with layer 0, parts holds 4, 4, 2 and layers holds 1, 0,
        // 0.
        secretion->parts.push_back(int16_t(p));
        secretion->layers.push_back(int16_t(l));
      }
    }
  });
}

// EGG_MATERIAL and EXTRACT: the material words appended to three lists.
void parse_material_list(creature_parse_statest &state, tag_cursorst &tag, std::vector<std::string> caste_rawst::*l1,
                         std::vector<std::string> caste_rawst::*l2, std::vector<std::string> caste_rawst::*l3)
{
  std::string material[3];
  if (!read_material_words(tag, material)) return;
  // The three lists grow together, so the same index in each gives one material. Each further tag
  // adds a material instead of replacing the last.
  for_selected(state, [&](caste_rawst &c) {
    (c.*l1).push_back(material[0]);
    (c.*l2).push_back(material[1]);
    (c.*l3).push_back(material[2]);
  });
}

// Overwrites the three words as a set, so no word of an earlier material stays behind.
void set_material_words(caste_rawst &c, const std::string material[3], std::string caste_rawst::*mat_1,
                        std::string caste_rawst::*mat_2, std::string caste_rawst::*mat_3)
{
  c.*mat_1 = material[0];
  c.*mat_2 = material[1];
  c.*mat_3 = material[2];
}

// The arguments come in a fixed order: chance, verb, material words, state. All are read before
// the castes change.
void parse_vermin_bite(creature_parse_statest &state, tag_cursorst &tag)
{
  int32_t chance;
  std::string verb, material[3], state_word;
  if (!tag.int_arg(chance) || !tag.arg(verb) || !read_material_words(tag, material) || !tag.arg(state_word)) return;
  const int16_t matter = material_state_from_token(state_word);
  for_selected(state, [&](caste_rawst &c) {
    c.vermin_bitechance = int16_t(chance);
    c.vermin_bite = verb;
    set_material_words(c, material, &caste_rawst::vermin_bite_mat_1, &caste_rawst::vermin_bite_mat_2,
                       &caste_rawst::vermin_bite_mat_3);
    c.vermin_bite_mat_state = matter;
  });
}

}  // namespace

// Returns false only when the token isn't in life_tokens. True means the token belongs here, not
// that it was stored: a tag with missing arguments also returns true.
bool parse_caste_life_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  auto kind = life_tokens.get_value(token);
  if (!kind) return false;
  std::string text, material[3];
  int32_t n[3];
  switch (*kind) {
  case LF_LITTERSIZE:
    if (!tag.int_args(n, 2)) break;
    for_selected(state, [&](caste_rawst &c) {
      c.litter_min = int16_t(n[0]);
      c.litter_max = int16_t(n[1]);
    });
    break;
  case LF_MAXAGE:
    if (!tag.int_args(n, 2)) break;
    for_selected(state, [&](caste_rawst &c) {
      c.maxage_min = n[0];
      c.maxage_max = n[1];
    });
    break;
  case LF_EGG_SIZE:
    // The written size is divided by 10 and kept at 1 or more, so 5 gives 1 and 1200 gives 120.
    if (tag.int_arg(n[0])) for_selected(state, [&](caste_rawst &c) { c.egg_size = std::max(n[0] / 10, 1); });
    break;
  case LF_CLUTCH_SIZE:
    if (!tag.int_args(n, 2)) break;
    // The minimum is clamped first and then lifts the maximum, so 10 and 4 give 10 and 10. With
    // both at most 1000, the 16-bit casts below lose nothing.
    n[0] = std::clamp(n[0], 1, MAX_CLUTCH_SIZE);
    n[1] = std::min(std::max(n[1], n[0]), MAX_CLUTCH_SIZE);
    for_selected(state, [&](caste_rawst &c) {
      c.clutch_size_min = int16_t(n[0]);
      c.clutch_size_max = int16_t(n[1]);
    });
    break;
  case LF_BODY_SIZE:
    if (!tag.int_args(n, 3)) break;
    for_selected(state, [&](caste_rawst &c) {
      // Age and size are parallel lists, one entry per tag, kept in the order of the tags. The
      // first two numbers give the age, the third the size.
      c.body_size_day.push_back(age_in_days(n[0], n[1]));
      c.body_size.push_back(body_size_in_range(n[2] / 10));
    });
    break;
  case LF_GRAVITATE_BODY_SIZE:
    // The target is divided by 10 just as BODY_SIZE values are, so it is in the same unit as the
    // stored sizes.
    if (tag.int_arg(n[0])) for_selected(state, [&](caste_rawst &c) { gravitate_body_size(c, n[0] / 10); });
    break;
  case LF_CHANGE_BODY_SIZE_PERC:
    if (tag.int_arg(n[0])) for_selected(state, [&](caste_rawst &c) { change_body_size(c, n[0]); });
    break;
  case LF_GAIT: parse_gait(state, tag); break;
  case LF_LAIR_HUNTER_SPEECH:
    if (tag.arg(text)) for_selected(state, [&](caste_rawst &c) { c.lair_hunter_speech.push_back(text); });
    break;
  case LF_LAIR:
  case LF_LAIR_CHARACTERISTIC:
  case LF_HABIT: parse_lair_or_habit(state, *kind, tag); break;
  case LF_HABIT_NUM: parse_habit_num(state, tag); break;
  case LF_BLOOD:
    parse_body_fluid(state, tag, &caste_rawst::blood_mat_1, &caste_rawst::blood_mat_2, &caste_rawst::blood_mat_3,
                     &caste_rawst::blood_state, CASTE_RAW_FLAG_HAS_BLOOD);
    break;
  case LF_PUS:
    parse_body_fluid(state, tag, &caste_rawst::pus_mat_1, &caste_rawst::pus_mat_2, &caste_rawst::pus_mat_3,
                     &caste_rawst::pus_state, CASTE_RAW_FLAG_HAS_PUS);
    break;
  case LF_SECRETION: parse_secretion(state, tag); break;
  case LF_EGG_MATERIAL:
    parse_material_list(state, tag, &caste_rawst::egg_material_1, &caste_rawst::egg_material_2,
                        &caste_rawst::egg_material_3);
    break;
  case LF_EXTRACT:
    parse_material_list(state, tag, &caste_rawst::extract_mat_1, &caste_rawst::extract_mat_2,
                        &caste_rawst::extract_mat_3);
    break;
  case LF_MILKABLE:
    if (!read_material_words(tag, material) || !tag.int_arg(n[0])) break;
    for_selected(state, [&](caste_rawst &c) {
      set_material_words(c, material, &caste_rawst::milk_mat_1, &caste_rawst::milk_mat_2, &caste_rawst::milk_mat_3);
      c.milkcounter = n[0];
      c.caste_flags.set_flag(CASTE_RAW_FLAG_MILKABLE);
    });
    break;
  case LF_WEBBER:
    if (!read_material_words(tag, material)) break;
    for_selected(state, [&](caste_rawst &c) {
      set_material_words(c, material, &caste_rawst::webber_mat_1, &caste_rawst::webber_mat_2,
                         &caste_rawst::webber_mat_3);
      c.caste_flags.set_flag(CASTE_RAW_FLAG_WEBBER);
    });
    break;
  case LF_VERMIN_BITE: parse_vermin_bite(state, tag); break;
  }
  return true;
}
