/*
 * Turns one caste tag into changes on the castes selected in the parse state. parse_caste_token
 * looks the word up in two tables, one leading to a handler that reads arguments and one giving a
 * flag to set, and then offers it to the other groups until one claims it. The handlers read their
 * arguments through the cursor first and write through for_selected afterwards, so a tag that
 * lacks a word leaves the castes as they were; the corpse item handler alone writes in two steps.
 * The message prefix and age helpers at the end are shared with the other groups.
 */
#include "defs/creature/caste_tokens.h"

#include <algorithm>

#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/profession_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/converters/skill_level_site_bounds.h"
#include "defs/creature/caste_token_groups.h"
#include "defs/creature/creature_parse_state.h"
#include "defs/creature_flags.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

constexpr int32_t MAX_POP_RATIO = 100000;
// Higher levels are lowered to this before their experience is computed, so the stored level and
// experience agree.
constexpr int32_t MAX_NATURAL_SKILL_LEVEL = 3000;

// These values only tie the table below to the switch in parse_value_token, so their order carries
// no meaning there.
enum caste_value_token : int32_t {
  CVT_SLAIN_CASTE_SPEECH,
  CVT_POP_RATIO,
  CVT_CHILD,
  CVT_BABY,
  CVT_CASTE_PROFESSION_NAME,
  CVT_CHILDNAME,
  CVT_BABYNAME,
  CVT_NATURAL_SKILL,
  CVT_LAYS_UNUSUAL_EGGS,
  CVT_ITEMCORPSE,
  CVT_ITEMCORPSE_QUALITY,
  CVT_BEACH_FREQUENCY,
  CVT_TENDONS,
  CVT_LIGAMENTS,
};

// A word listed here is claimed by parse_caste_token whatever its handler does. A new entry
// therefore needs a case in parse_value_token, or the tag is accepted without effect.
const token_table32 caste_value_tokens = {
    {"SLAIN_CASTE_SPEECH", CVT_SLAIN_CASTE_SPEECH},
    {"POP_RATIO", CVT_POP_RATIO},
    {"CHILD", CVT_CHILD},
    {"BABY", CVT_BABY},
    {"CASTE_PROFESSION_NAME", CVT_CASTE_PROFESSION_NAME},
    {"CHILDNAME", CVT_CHILDNAME},
    {"BABYNAME", CVT_BABYNAME},
    {"NATURAL_SKILL", CVT_NATURAL_SKILL},
    {"LAYS_UNUSUAL_EGGS", CVT_LAYS_UNUSUAL_EGGS},
    {"ITEMCORPSE", CVT_ITEMCORPSE},
    {"ITEMCORPSE_QUALITY", CVT_ITEMCORPSE_QUALITY},
    {"BEACH_FREQUENCY", CVT_BEACH_FREQUENCY},
    {"TENDONS", CVT_TENDONS},
    {"LIGAMENTS", CVT_LIGAMENTS},
};

// The flag tokens without arguments; the value is the caste flag, AQUATIC
// alone sets a second one.
const token_table16 caste_flag_tokens = {
    {"FEATURE_ATTACK_GROUP", CASTE_RAW_FLAG_FEATURE_ATTACK_GROUP},
    {"AQUATIC", CASTE_RAW_FLAG_CAN_BREATHE_WATER},
    {"AMPHIBIOUS", CASTE_RAW_FLAG_CAN_BREATHE_WATER},
    {"MOUNT", CASTE_RAW_FLAG_MOUNT},
    {"MOUNT_EXOTIC", CASTE_RAW_FLAG_MOUNT_EXOTIC},
    {"PEARL", CASTE_RAW_FLAG_PEARL},
    {"VEGETATION", CASTE_RAW_FLAG_VEGETATION},
    {"MAGICAL", CASTE_RAW_FLAG_MAGICAL},
    {"NATURAL", CASTE_RAW_FLAG_NATURAL_ANIMAL},
    {"NATURAL_ANIMAL", CASTE_RAW_FLAG_NATURAL_ANIMAL},
    {"SUPERNATURAL", CASTE_RAW_FLAG_SUPERNATURAL},
    {"VERMIN_HATEABLE", CASTE_RAW_FLAG_VERMIN_HATEABLE},
    {"COLONY_EXTERNAL", CASTE_RAW_FLAG_COLONY_EXTERNAL},
    {"DIE_WHEN_VERMIN_BITE", CASTE_RAW_FLAG_DIE_WHEN_VERMIN_BITE},
    {"REMAINS_ON_VERMIN_BITE_DEATH", CASTE_RAW_FLAG_REMAINS_ON_VERMIN_BITE_DEATH},
    {"REMAINS_UNDETERMINED", CASTE_RAW_FLAG_REMAINS_UNDETERMINED},
    {"NOSMELLYROT", CASTE_RAW_FLAG_NOSMELLYROT},
    {"UNDERSWIM", CASTE_RAW_FLAG_AQUATIC_UNDERSWIM},
    {"CANOPENDOORS", CASTE_RAW_FLAG_CANOPENDOORS},
    {"GETS_WOUND_INFECTIONS", CASTE_RAW_FLAG_GETS_WOUND_INFECTIONS},
    {"GETS_INFECTIONS_FROM_ROT", CASTE_RAW_FLAG_GETS_INFECTIONS_FROM_ROT},
    {"NOFEAR", CASTE_RAW_FLAG_NOFEAR},
    {"NOSTUCKINS", CASTE_RAW_FLAG_NOSTUCKINS},
    {"PARALYZEIMMUNE", CASTE_RAW_FLAG_PARALYZEIMMUNE},
    {"NOSKULL", CASTE_RAW_FLAG_NOSKULL},
    {"NOSKIN", CASTE_RAW_FLAG_NOSKIN},
    {"NOBONES", CASTE_RAW_FLAG_NOBONES},
    {"NOMEAT", CASTE_RAW_FLAG_NOMEAT},
    {"HASSHELL", CASTE_RAW_FLAG_HASSHELL},
    {"NOEXERT", CASTE_RAW_FLAG_NOEXERT},
    {"NOPAIN", CASTE_RAW_FLAG_NOPAIN},
    {"HAS_NERVES", CASTE_RAW_FLAG_HAS_NERVES},
    {"CAVE_ADAPT", CASTE_RAW_FLAG_CAVE_ADAPT},
    {"NOTHOUGHT", CASTE_RAW_FLAG_NOTHOUGHT},
    {"ARENA_RESTRICTED", CASTE_RAW_FLAG_ARENA_RESTRICTED},
    {"NO_THOUGHT_CENTER_FOR_MOVEMENT", CASTE_RAW_FLAG_NO_THOUGHT_CENTER_FOR_MOVEMENT},
    {"NO_CONNECTIONS_FOR_MOVEMENT", CASTE_RAW_FLAG_NO_CONNECTIONS_FOR_MOVEMENT},
    {"NOEMOTION", CASTE_RAW_FLAG_NOEMOTION},
    {"TRANCES", CASTE_RAW_FLAG_TRANCES},
    {"NOSTUN", CASTE_RAW_FLAG_NOSTUN},
    {"NONAUSEA", CASTE_RAW_FLAG_NONAUSEA},
};

// CHILDNAME and BABYNAME.
void parse_name_pair(creature_parse_statest &state, tag_cursorst &tag, std::string caste_rawst::*singular,
                     std::string caste_rawst::*plural)
{
  // Both words are read before a caste is touched, so a missing plural leaves the old singular in
  // place too. The member pointers choose between the child and the baby names, and the plural is
  // stored as read.
  std::string one, many;
  if (!tag.arg(one) || !tag.arg(many)) return;
  for_selected(state, [&](caste_rawst &c) {
    c.*singular = one;
    c.*plural = many;
  });
}

void parse_profession_name(creature_parse_statest &state, tag_cursorst &tag)
{
  int32_t type;
  std::string singular, plural;
  // A successful read guarantees a type from 0 to PROFESSION_COUNT - 1, which is what lets it
  // index the name lists below.
  if (!read_profession_name(tag, type, singular, plural)) return;
  for_selected(state, [&](caste_rawst &c) {
    c.caste_profession_name_singular[type] = singular;
    c.caste_profession_name_plural[type] = plural;
  });
}

// Appends one skill to three parallel lists, where the same index must mean the same skill. A
// repeated tag adds another entry and does not replace the first.
void parse_natural_skill(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string skill_token;
  int32_t level;
  if (!tag.arg(skill_token) || !tag.int_arg(level)) return;
  const int32_t skill = skill_from_token(skill_token, true);
  // Unknown skills and levels of zero or less are dropped before the cap, so a level of 5000 is
  // stored as 3000 and a level of 0 not at all.
  if (skill < 0 || level <= 0) return;
  level = std::min(level, MAX_NATURAL_SKILL_LEVEL);
  const int32_t experience = skill_level_experience(level);
  for_selected(state, [&](caste_rawst &c) {
    c.natural_skill_id.push_back(int16_t(skill));
    c.natural_skill_exp.push_back(experience);
    c.natural_skill_lvl.push_back(level);
  });
}

// Each tag adds one kind of egg across five parallel lists, so every list must grow by one for
// each tag, even when a material word is empty.
void parse_unusual_eggs(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string item, subtype, material[3];
  if (!tag.arg(item) || !tag.arg(subtype) || !read_material_words(tag, material)) return;
  for_selected(state, [&](caste_rawst &c) {
    c.caste_flags.set_flag(CASTE_RAW_FLAG_LAYS_UNUSUAL_EGGS);
    c.unusual_egg_item.push_back(item);
    c.unusual_egg_subtype.push_back(subtype);
    c.unusual_egg_mat_1.push_back(material[0]);
    c.unusual_egg_mat_2.push_back(material[1]);
    c.unusual_egg_mat_3.push_back(material[2]);
  });
}

void parse_itemcorpse(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string item, subtype, material[3];
  if (!tag.arg(item) || !tag.arg(subtype) || !tag.arg(material[0])) return;
  // A standalone material is complete in one word. The second word is then not read and is stored
  // empty, while for other materials its absence drops the whole tag.
  if (!is_standalone_material_token(material[0]) && !tag.arg(material[1])) return;
  for_selected(state, [&](caste_rawst &c) {
    c.itemcorpse_type = item;
    c.itemcorpse_subtype = subtype;
    c.itemcorpse_mat_1 = material[0];
    c.itemcorpse_mat_2 = material[1];
  });
  // The last word, when the material needs one, is taken only if it is there.
  if (material[0] != "CREATURE_MAT" && material[0] != "PLANT_MAT") return;
  // The item, subtype and first two material words are already stored here, so a missing third
  // word does not undo them.
  if (!tag.arg(material[2])) return;
  for_selected(state, [&](caste_rawst &c) { c.itemcorpse_mat_3 = material[2]; });
}

// TENDONS and LIGAMENTS.
void parse_connective_tissue(creature_parse_statest &state, tag_cursorst &tag, int16_t flag,
                             std::string caste_rawst::*mat_1, std::string caste_rawst::*mat_2,
                             std::string caste_rawst::*mat_3, int32_t caste_rawst::*value)
{
  std::string material[3];
  int32_t number;
  // The three material words and the number must all be read before the flag is set, so a caste is
  // not marked as having the tissue on the strength of an incomplete tag.
  if (!read_material_words(tag, material) || !tag.int_arg(number)) return;
  for_selected(state, [&](caste_rawst &c) {
    c.caste_flags.set_flag(flag);
    c.*mat_1 = material[0];
    c.*mat_2 = material[1];
    c.*mat_3 = material[2];
    c.*value = number;
  });
}

void parse_value_token(creature_parse_statest &state, int32_t kind, tag_cursorst &tag)
{
  std::string text;
  int32_t number;
  switch (kind) {
  case CVT_SLAIN_CASTE_SPEECH:
    if (tag.arg(text)) for_selected(state, [&](caste_rawst &c) { c.slain_speech.push_back(text); });
    break;
  case CVT_POP_RATIO:
    if (!tag.int_arg(number)) break;
    // A ratio of 250000 becomes 100000 and one of -5 becomes 0.
    number = std::clamp(number, 0, MAX_POP_RATIO);
    for_selected(state, [&](caste_rawst &c) { c.pop_ratio = number; });
    break;
  // Both tags do the same work on different fields: kind picks the flag and the age it belongs to,
  // so the two choices in the lambda must stay in step. The number is stored as written, without a
  // range check.
  case CVT_CHILD:
  case CVT_BABY:
    if (!tag.int_arg(number)) break;
    for_selected(state, [&](caste_rawst &c) {
      c.caste_flags.set_flag(kind == CVT_CHILD ? CASTE_RAW_FLAG_HAS_CHILDSTATE : CASTE_RAW_FLAG_HAS_BABYSTATE);
      (kind == CVT_CHILD ? c.childleaveage : c.babyleaveage) = number;
    });
    break;
  case CVT_CASTE_PROFESSION_NAME: parse_profession_name(state, tag); break;
  case CVT_CHILDNAME: parse_name_pair(state, tag, &caste_rawst::child, &caste_rawst::child_plural); break;
  case CVT_BABYNAME: parse_name_pair(state, tag, &caste_rawst::baby, &caste_rawst::baby_plural); break;
  case CVT_NATURAL_SKILL: parse_natural_skill(state, tag); break;
  case CVT_LAYS_UNUSUAL_EGGS: parse_unusual_eggs(state, tag); break;
  case CVT_ITEMCORPSE: parse_itemcorpse(state, tag); break;
  case CVT_ITEMCORPSE_QUALITY:
    if (tag.int_arg(number)) for_selected(state, [&](caste_rawst &c) { c.itemcorpse_quality = int16_t(number); });
    break;
  case CVT_BEACH_FREQUENCY:
    if (tag.int_arg(number)) for_selected(state, [&](caste_rawst &c) { c.beach_frequency = int16_t(number); });
    break;
  case CVT_TENDONS:
    parse_connective_tissue(state, tag, CASTE_RAW_FLAG_TENDONS, &caste_rawst::tendons_mat_1,
                            &caste_rawst::tendons_mat_2, &caste_rawst::tendons_mat_3, &caste_rawst::tendons_value);
    break;
  case CVT_LIGAMENTS:
    parse_connective_tissue(state, tag, CASTE_RAW_FLAG_LIGAMENTS, &caste_rawst::ligaments_mat_1,
                            &caste_rawst::ligaments_mat_2, &caste_rawst::ligaments_mat_3,
                            &caste_rawst::ligaments_value);
    break;
  }
}

}  // namespace

// The outputs are filled as the words are read, so after a false return they may be partly changed
// and must not be used. The plural is expanded last because its shorthand is worked out from the
// singular.
bool read_profession_name(tag_cursorst &tag, int32_t &type, std::string &singular, std::string &plural)
{
  std::string profession;
  if (!tag.arg(profession) || !tag.arg(singular) || !tag.arg(plural)) return false;
  type = profession_from_token(profession, true);
  if (type < 0 || type >= PROFESSION_COUNT) return false;
  plural = plural_from_shorthand(singular, plural);
  return true;
}

// A creature DOG with a caste FEMALE gives "DOG:FEMALE:", and a caste with an empty token gives
// just "DOG:".
std::string caste_message_prefix(const creature_parse_statest &state, const caste_rawst &caste)
{
  std::string prefix = creature_message_prefix(state);
  if (!caste.token.empty()) prefix += caste.token + ":";
  return prefix;
}

// Works before a creature has been started too: with no creature the prefix is a lone colon.
std::string creature_message_prefix(const creature_parse_statest &state)
{
  return (state.creature ? state.creature->token : std::string()) + ":";
}

// A year has 336 days here, so year 1 and day 10 give 346, and year 2 and day 400 give 335 + 672 =
// 1007. The product is taken in 64 bits so that the limit is applied before the value is narrowed.
int32_t age_in_days(int32_t year, int32_t day)
{
  // Held within 32 bits for a year no creature lives to.
  const int64_t days = std::clamp(day, 0, 335) + 336 * int64_t(std::max(year, 0));
  return int32_t(std::min<int64_t>(days, INT32_MAX));
}

// Tries the two tables of this group first, then the others in a fixed order. A word found in a
// table is not offered to a later group, even if no caste is selected.
bool parse_caste_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  if (auto kind = caste_value_tokens.get_value(token)) {
    parse_value_token(state, *kind, tag);
    return true;
  }
  if (auto flag = caste_flag_tokens.get_value(token)) {
    // AQUATIC and AMPHIBIOUS map to the same flag, so the word itself has to be compared to tell
    // which one also takes away breathing air.
    const bool aquatic = token == "AQUATIC";
    for_selected(state, [&](caste_rawst &c) {
      c.caste_flags.set_flag(*flag);
      if (aquatic) c.caste_flags.set_flag(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR);
    });
    return true;
  }
  // The chain stops at the first group that returns true, so at most one group acts on a tag. A
  // group must return false without side effects, on the castes or the cursor, for the next one to
  // start clean.
  return parse_caste_appearance_token(state, token, tag) || parse_caste_body_token(state, token, tag) ||
         parse_caste_flag_token(state, token) || parse_caste_behaviour_token(state, token, tag) ||
         parse_caste_look_token(state, token, tag) || parse_caste_life_token(state, token, tag) ||
         parse_caste_skill_token(state, token, tag) || parse_caste_layer_token(state, token, tag);
}
