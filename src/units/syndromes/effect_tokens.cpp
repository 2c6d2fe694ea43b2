// Reading the effect tags of a syndrome.

#include "units/syndromes/effect_tokens.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/personality_tokens.h"
#include "units/syndrome_tokens.h"

namespace {

// The CE_ tags in kind order.
const char *const EFFECT_TAGS[CREATURE_INTERACTION_EFFECT_KIND_COUNT] = {
    "CE_PAIN", "CE_SWELLING", "CE_OOZING", "CE_BRUISING", "CE_BLISTERS", "CE_NUMBNESS", "CE_PARALYSIS",
    "CE_FEVER", "CE_BLEEDING", "CE_COUGH_BLOOD", "CE_VOMIT_BLOOD", "CE_NAUSEA", "CE_UNCONSCIOUSNESS",
    "CE_NECROSIS", "CE_IMPAIR_FUNCTION", "CE_DROWSINESS", "CE_DIZZINESS", "CE_ADD_TAG", "CE_REMOVE_TAG",
    "CE_DISPLAY_TILE", "CE_FLASH_TILE", "CE_SPEED_CHANGE", "CE_CAN_DO_INTERACTION", "CE_SKILL_ROLL_ADJUST",
    "CE_BODY_TRANSFORMATION", "CE_PHYS_ATT_CHANGE", "CE_MENT_ATT_CHANGE", "CE_MATERIAL_FORCE_MULTIPLIER",
    "CE_BODY_MAT_INTERACTION", "CE_BODY_APPEARANCE_MODIFIER", "CE_BP_APPEARANCE_MODIFIER", "CE_DISPLAY_NAME",
    "CE_SENSE_CREATURE_CLASS", "CE_FEEL_EMOTION", "CE_CHANGE_PERSONALITY", "CE_ERRATIC_BEHAVIOR",
    "CE_SPECIAL_ATTACK_INTERACTION", "CE_REGROW_PARTS", "CE_CLOSE_OPEN_WOUNDS", "CE_HEAL_TISSUES",
    "CE_HEAL_NERVES", "CE_STOP_BLEEDING", "CE_REDUCE_PAIN", "CE_REDUCE_DIZZINESS", "CE_REDUCE_NAUSEA",
    "CE_REDUCE_SWELLING", "CE_CURE_INFECTION", "CE_REDUCE_PARALYSIS", "CE_REDUCE_FEVER",
};

// Creature tags of CE_ADD_TAG and CE_REMOVE_TAG: the word, the word list
// (1 or 2) and the bit.
struct creature_tagst {
  // Compared as a whole, case-sensitive string, so a spelling missing from the table is reported
  // as unsupported by the tag loop.
  const char *word;
  // Selects the mask that takes the bit: 1 goes to tags1, any other value to tags2. The bit values
  // start again at 0x1 for list 2, so a bit means nothing without its list.
  int list;
  uint32_t bit;
};
// Searched from the top, first match wins. Two words may share a bit: MISCHIEVIOUS and MISCHIEVOUS
// both give 0x80000 in list 1, so either spelling is accepted in the data.
constexpr creature_tagst CREATURE_TAGS[] = {
    {"EXTRAVISION", 1, 0x1}, {"OPPOSED_TO_LIFE", 1, 0x2}, {"NOT_LIVING", 1, 0x4}, {"NOEXERT", 1, 0x8},
    {"NOPAIN", 1, 0x10}, {"NOBREATHE", 1, 0x20}, {"HAS_BLOOD", 1, 0x40}, {"NOSTUN", 1, 0x80},
    {"NONAUSEA", 1, 0x100}, {"NO_DIZZINESS", 1, 0x200}, {"NO_FEVERS", 1, 0x400}, {"TRANCES", 1, 0x800},
    {"NOEMOTION", 1, 0x1000}, {"NIGHT_CREATURE_EXPERIMENTER", 1, 0x2000}, {"PARALYZEIMMUNE", 1, 0x4000},
    {"NOFEAR", 1, 0x8000}, {"NO_EAT", 1, 0x10000}, {"NO_DRINK", 1, 0x20000}, {"NO_SLEEP", 1, 0x40000},
    {"MISCHIEVIOUS", 1, 0x80000}, {"MISCHIEVOUS", 1, 0x80000}, {"NO_PHYS_ATT_GAIN", 1, 0x100000},
    {"NO_PHYS_ATT_RUST", 1, 0x200000}, {"NOTHOUGHT", 1, 0x400000},
    {"NO_THOUGHT_CENTER_FOR_MOVEMENT", 1, 0x800000}, {"CAN_SPEAK", 1, 0x1000000}, {"CAN_LEARN", 1, 0x2000000},
    {"UTTERANCES", 1, 0x4000000}, {"CRAZED", 1, 0x8000000}, {"BLOODSUCKER", 1, 0x10000000},
    {"NO_CONNECTIONS_FOR_MOVEMENT", 1, 0x20000000}, {"SUPERNATURAL", 1, 0x40000000}, {"NO_AGING", 2, 0x1},
    {"MORTAL", 2, 0x2}, {"STERILE", 2, 0x4}, {"FIT_FOR_ANIMATION", 2, 0x8}, {"FIT_FOR_RESURRECTION", 2, 0x10},
};

// Both ends are inclusive, and lo must not exceed hi, since std::clamp is undefined otherwise.
int32_t clamp_number(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// A number argument; false when it is missing or empty. Digits beyond the
// 32-bit range saturate rather than wrap.
bool number_arg(tag_cursorst &tag, int32_t &out)
{
  std::string text;
  // On failure `out` keeps its old value, so callers can pass a field directly and retain its
  // default.
  if (!tag.arg(text)) return false;
  size_t i = 0;
  bool negative = false;
  // Consumes one leading sign; a plus is skipped and leaves the number positive.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t v = 0;
  // Stops at the first non-digit without an error, so "12abc" reads as 12 and "abc" as 0. The
  // running value is capped at 2147483648, one above the largest int32, which keeps the next
  // multiplication by ten well inside 64 bits however long the text is.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = std::min<int64_t>(v * 10 + (text[i] - '0'), int64_t(std::numeric_limits<int32_t>::max()) + 1);
  if (negative) v = -v;
  // The extra one in the cap lets a long negative reach the true minimum: "-99999999999" gives
  // -2147483648, while "99999999999" is cut to 2147483647.
  out = int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  return true;
}

// The words every effect tag takes; true when the word was one of them.
bool parse_effect_common_token(const std::string &word, tag_cursorst &tag, creature_interaction_effectst &e)
{
  // ABRUPT is the union of ABRUPT_START and ABRUPT_END, 0x100 + 0x200, so writing both separate
  // words has the same result.
  static const struct {
    const char *word;
    uint32_t bits;
  } FLAG_WORDS[] = {{"LOCALIZED", 0x20},   {"RESISTABLE", 0x10},   {"ABRUPT", 0x300},
                    {"ABRUPT_START", 0x100}, {"ABRUPT_END", 0x200}, {"SIZE_DELAYS", 0x1},
                    {"SIZE_DILUTES", 0x2},  {"VASCULAR_ONLY", 0x4}, {"MUSCULAR_ONLY", 0x8}};
  for (const auto &f : FLAG_WORDS)
    if (word == f.word) {
      // Bits are only added here; repeating a word is harmless and no word in this table takes a
      // bit away.
      e.flags |= f.bits;
      return true;
    }
  int32_t n = 0;
  if (word == "PROB") {
    // A missing number leaves the field alone, but the word still counts as handled, as with the
    // other number words below. Unlike those, PROB is stored without a range check.
    if (number_arg(tag, n)) e.prob = n;
  } else if (word == "START") {
    if (number_arg(tag, n)) e.start = clamp_number(n, 0, 1000000);
  } else if (word == "PEAK") {
    if (number_arg(tag, n)) {
      e.peak = clamp_number(n, 0, 1000000);
      // Keeps peak from passing end by moving whichever was not just given, so the later word
      // wins: END:50 then PEAK:100 leaves both at 100. An end of -1 is exempt and stays -1.
      if (e.end != -1 && e.end < e.peak) e.end = e.peak;
    }
  } else if (word == "END") {
    if (number_arg(tag, n)) {
      e.end = clamp_number(n, 0, 1000000);
      // The mirror of the PEAK case: PEAK:100 then END:50 pulls both to 50. START is not compared
      // with either of them.
      if (e.peak > e.end) e.peak = e.end;
    }
  } else if (word == "KPS_STRETCH") {
    // The lower bound is 1, not 0 as for the times above, so this word cannot store a zero or
    // negative stretch.
    if (number_arg(tag, n)) e.kps_stretch = clamp_number(n, 1, 1000);
  } else {
    return false;
  }
  return true;
}

// Reads one body-part target into the lists; false stops the tag's loop.
bool read_part_target(tag_cursorst &tag, const std::string &token, bool with_tissue, const char *fixed_tissue,
                      std::vector<int16_t> &selectors, std::vector<std::string> &parts,
                      std::vector<std::string> *tissues)
{
  std::string selector, part, tissue;
  // A tag that ends before the selector or before the part stops quietly; a failed read while the
  // tag still has text is logged. The tissue has no such quiet exit.
  if (tag.at_tag_end()) return false;
  if (!tag.arg(selector)) {
    errorlog_write_string(token + ":BP missing body part group token");
    return false;
  }
  if (tag.at_tag_end()) return false;
  if (!tag.arg(part)) {
    errorlog_write_string(token + ":BP missing body part token");
    return false;
  }
  if (with_tissue && !tag.arg(tissue)) {
    errorlog_write_string(token + ":BP missing tissue token");
    return false;
  }
  // Fills the tissue slot for callers whose word carries none, so the tissue list stays level with
  // the other two.
  if (!with_tissue && fixed_tissue) tissue = fixed_tissue;
  const int16_t kind = body_part_selector_kind_from_token(selector, true);
  // An unknown selector drops this target but returns true. Its arguments are already consumed, so
  // the caller's loop goes on at the next word.
  if (kind == -1) return true;
  // The lists are parallel: entry i of each describes one target. Pushing happens after everything
  // has been read, so a broken target cannot leave them with different lengths.
  selectors.push_back(kind);
  parts.push_back(part);
  if (tissues) tissues->push_back(tissue);
  return true;
}

// A tile argument: a number, or the character after an apostrophe; a lone
// apostrophe gives `lone`, or leaves the tile when `lone` is negative.
template <class T>
void read_tile(const std::string &text, T &tile, int lone)
{
  // The cast through uint8_t matters where char is signed: a byte of 0xDB must give tile 219, not
  // a negative number. Characters after the first one are ignored.
  if (!text.empty() && text[0] == '\'') {
    if (text.size() >= 2) tile = T(uint8_t(text[1]));
    else if (lone >= 0) tile = T(lone);
    return;
  }
  tile = T(string_to_int(text));
}

// The kind's own words. Returns 1 when handled, 0 when not a word of the
// kind, -1 when the tag's loop stops.
int own_word(const std::string &token, const std::string &word, tag_cursorst &tag, creature_interaction_effectst &e)
{
  // The dynamic_cast blocks below test which field groups this effect has. An effect may belong to
  // several, so a block that does not know the word falls through to the next, except for the
  // attribute blocks, which answer for every word they get.
  int32_t n = 0, m = 0;
  std::string a, b, c, d;
  // Turns a reader's success into this function's codes: true is 1, and false is -1, which ends
  // the tag.
  auto stop_or = [&](bool ok) { return ok ? 1 : -1; };
  if (auto *part = dynamic_cast<creature_interaction_effect_partst *>(&e)) {
    if (word == "SEV") return stop_or(number_arg(tag, part->sev));
    if (word == "BP") {
      // For the appearance modifier, BP takes a selector and a part and stores RESERVED_WHOLE_PART
      // as tissue; naming a tissue is done with TL. The other part effects expect the tissue as a
      // third argument of BP.
      const bool appearance = e.get_type() == CREATURE_INTERACTION_EFFECT_BP_APPEARANCE_MODIFIER;
      return stop_or(read_part_target(tag, token, !appearance, appearance ? "RESERVED_WHOLE_PART" : nullptr,
                                      part->target_selectors, part->target_parts, &part->target_tissues));
    }
    if (word == "TL" && e.get_type() == CREATURE_INTERACTION_EFFECT_BP_APPEARANCE_MODIFIER)
      return stop_or(read_part_target(tag, token, true, nullptr, part->target_selectors, part->target_parts,
                                      &part->target_tissues));
  }
  if (auto *sev = dynamic_cast<creature_interaction_effect_severityst *>(&e))
    if (word == "SEV") return stop_or(number_arg(tag, sev->sev));
  if (auto *erratic = dynamic_cast<creature_interaction_effect_erratic_fieldsst *>(&e))
    if (word == "SEV") return stop_or(number_arg(tag, erratic->sev));
  if (auto *emotion = dynamic_cast<creature_interaction_effect_emotion_fieldsst *>(&e))
    if (word == "SEV") return stop_or(number_arg(tag, emotion->sev));
  if (auto *p = dynamic_cast<creature_interaction_effect_personality_fieldsst *>(&e)) {
    if (word == "FACET") {
      if (!tag.arg(a) || !number_arg(tag, n)) return -1;
      const int32_t facet = personality_facet_from_token(a);
      // A facet outside 0 to 49 is ignored, though its number has been consumed and the word
      // counts as handled. The clamp to 10000 either way also makes the narrowing to int16_t
      // lossless.
      if (facet >= 0 && facet < 50) p->facet_changes[facet] = int16_t(clamp_number(n, -10000, 10000));
      return 1;
    }
  }
  if (auto *r = dynamic_cast<creature_interaction_effect_roll_fieldsst *>(&e)) {
    if (word == "PERC") return stop_or(number_arg(tag, r->roll_percent));
    if (word == "PERC_ON") return stop_or(number_arg(tag, r->roll_chance));
  }
  if (auto *s = dynamic_cast<creature_interaction_effect_speed_fieldsst *>(&e)) {
    if (word == "SPEED_PERC") return stop_or(number_arg(tag, s->speed_percent));
    if (word == "SPEED_ADD") return stop_or(number_arg(tag, s->speed_add));
  }
  if (auto *ph = dynamic_cast<creature_interaction_effect_phys_att_fieldsst *>(&e)) {
    // Every word that is not a common one is taken as an attribute name, so this block always
    // returns and nothing below it is reached for this effect.
    const int16_t at = physical_attribute_from_token(word, true);
    if (at < 0 || at >= 6) {
      // Logged here with its own text; returning 1 keeps the tag loop from reporting the same word
      // again.
      errorlog_write_string("Unrecognized CE_PHYS_ATT_CHANGE token: " + word);
      return 1;
    }
    // The comma joins both assignments under the one condition, so percent and addition are stored
    // together or not at all.
    if (number_arg(tag, n) && number_arg(tag, m)) ph->phys_att_percent[at] = n, ph->phys_att_add[at] = m;
    return 1;
  }
  if (auto *me = dynamic_cast<creature_interaction_effect_ment_att_fieldsst *>(&e)) {
    // Works as the physical block does, with 13 attributes instead of 6.
    const int16_t at = mental_attribute_from_token(word, true);
    if (at < 0 || at >= 13) {
      errorlog_write_string("Unrecognized CE_MENT_ATT_CHANGE token: " + word);
      return 1;
    }
    if (number_arg(tag, n) && number_arg(tag, m)) me->ment_att_percent[at] = n, me->ment_att_add[at] = m;
    return 1;
  }
  if (auto *shown = dynamic_cast<creature_interaction_effect_display_fieldsst *>(&e)) {
    if (word == "TILE") {
      int32_t fg = 0, bg = 0, bright = 0;
      // All four arguments are read before anything is stored, so a short TILE leaves the effect's
      // look unchanged and ends the tag.
      if (!tag.arg(a) || !number_arg(tag, fg) || !number_arg(tag, bg) || !number_arg(tag, bright)) return -1;
      read_tile(a, shown->tile, -1);
      shown->fg = uint8_t(fg), shown->bg = uint8_t(bg), shown->bright = uint8_t(bright);
      return 1;
    }
    if (word == "CAN_BE_HIDDEN") {
      // The two hideable types each carry their own display_flags, hence two casts to set the same
      // bit.
      if (auto *d1 = dynamic_cast<creature_interaction_effect_hideable_displayst *>(&e)) d1->display_flags |= 0x1;
      if (auto *d2 = dynamic_cast<creature_interaction_effect_hideable_flashst *>(&e)) d2->display_flags |= 0x1;
      return 1;
    }
    if (auto *flash = dynamic_cast<creature_interaction_effect_flash_fieldsst *>(&e))
      if (word == "FREQUENCY") {
        if (!number_arg(tag, n) || !number_arg(tag, m)) return -1;
        // A period of at least 2 keeps half of it at 1 or more, so the limit on the next line can
        // still allow a visible flash.
        flash->flash_period = clamp_number(n, 2, 100000);
        // The flash takes at most half the period: FREQUENCY:50:40 gives period 50 and time 25. A
        // negative time becomes 0.
        flash->flash_time = std::min(std::max(m, 0), flash->flash_period / 2);
        return 1;
      }
  }
  if (auto *name = dynamic_cast<creature_interaction_effect_name_fieldsst *>(&e)) {
    if (word == "CAN_BE_HIDDEN") {
      name->display_flags |= 0x1;
      return 1;
    }
    if (word == "NAME") {
      // Singular, plural and adjective are required together. ADJ below replaces the adjective
      // alone, so it can follow NAME to override it.
      if (!tag.arg(a) || !tag.arg(b) || !tag.arg(c)) return -1;
      name->name_singular = a, name->name_plural = b, name->name_adjective = c;
      return 1;
    }
    if (word == "ADJ") {
      if (!tag.arg(a)) return -1;
      name->name_adjective = a;
      return 1;
    }
  }
  if (auto *sense = dynamic_cast<creature_interaction_effect_sense_fieldsst *>(&e)) {
    if (word == "CLASS") {
      int32_t fg = 0, bg = 0, bright = 0;
      if (!tag.arg(a) || !tag.arg(b) || !number_arg(tag, fg) || !number_arg(tag, bg) || !number_arg(tag, bright))
        return -1;
      sense->creature_class = a;
      // A lone apostrophe falls back to an asterisk here, whereas TILE leaves the old tile.
      read_tile(b, sense->tile, '*');
      sense->fg = int16_t(fg), sense->bg = int16_t(bg), sense->bright = int16_t(bright);
      return 1;
    }
  }
  if (auto *force = dynamic_cast<creature_interaction_effect_force_fieldsst *>(&e)) {
    if (word == "MAT_MULT") {
      // The material's length depends on its first word: a standalone token has no more parts,
      // CREATURE_MAT and PLANT_MAT take two more, anything else takes one. Only after these parts
      // do the numerator and denominator follow, so a wrong count here would read names as
      // numbers.
      bool ok = tag.arg(a);
      if (ok && !is_standalone_material_token(a)) {
        ok = tag.arg(b);
        if (ok && (a == "CREATURE_MAT" || a == "PLANT_MAT")) ok = tag.arg(c);
      }
      ok = ok && number_arg(tag, n) && number_arg(tag, m);
      // Material and ratio are replaced as a set. A short MAT_MULT changes nothing, yet returns 1,
      // so the loop carries on instead of stopping.
      if (ok) {
        force->mat_token = a, force->mat_subtoken1 = b, force->mat_subtoken2 = c;
        force->force_numerator = n, force->force_denominator = m;
      }
      return 1;
    }
  }
  if (auto *mat = dynamic_cast<creature_interaction_effect_body_mat_fieldsst *>(&e)) {
    if (word == "MAT_TOKEN") {
      if (!tag.arg(a)) return -1;
      mat->mat_token = a;
      return 1;
    }
  }
  if (auto *attack = dynamic_cast<creature_interaction_effect_attack_fieldsst *>(&e)) {
    if (word == "INTERACTION") {
      if (!tag.arg(a)) {
        errorlog_write_string(token + ":INTERACTION missing token");
        return -1;
      }
      attack->interaction_token = a;
      return 1;
    }
    // Attack targets have no tissue list, so the null pointer makes the reader skip that push.
    if (word == "BP")
      return stop_or(
          read_part_target(tag, token, false, nullptr, attack->attack_selectors, attack->attack_parts, nullptr));
  }
  if (auto *tags = dynamic_cast<creature_interaction_effect_simple_flagsst *>(&e)) {
    for (const creature_tagst &t : CREATURE_TAGS)
      if (word == t.word) {
        (t.list == 1 ? tags->tags1 : tags->tags2) |= t.bit;
        return 1;
      }
  }
  // Zero leaves the message to the tag loop, which words it by the kind of effect.
  return 0;
}

void parse_effect_tag(int32_t kind, const std::string &token, tag_cursorst &tag, syndrome_targetsst &targets)
{
  // A working copy, filled once from the tag and destroyed on return; the syndromes receive clones
  // of it.
  std::unique_ptr<creature_interaction_effectst> effect(make_creature_interaction_effect(kind));
  std::string word;
  while (!tag.at_tag_end() && tag.arg(word)) {
    // Common words are tried first, so a kind cannot give one of them a meaning of its own.
    if (parse_effect_common_token(word, tag, *effect)) continue;
    const int handled = own_word(token, word, tag, *effect);
    // Stops reading but does not discard: the effect is still added below with whatever was read
    // up to this point.
    if (handled == -1) break;
    if (handled == 1) continue;
    if (kind == CREATURE_INTERACTION_EFFECT_ADD_TAG) errorlog_write_string("Unsupported CE add tag: " + word);
    else if (kind == CREATURE_INTERACTION_EFFECT_REMOVE_TAG) errorlog_write_string("Unsupported CE remove tag: " + word);
    else errorlog_write_string("Unrecognized " + token + " token: " + word);
  }
  // Both lists are indexed like current_syndromes, so slot i belongs to syndrome i. Later CE tags
  // work through current_effects and CDI tags through current_usable_interactions.
  targets.current_usable_interactions.resize(targets.current_syndromes.size(), nullptr);
  targets.current_effects.resize(targets.current_syndromes.size(), nullptr);
  for (size_t i = 0; i < targets.current_syndromes.size(); ++i) {
    syndromest *syndrome = targets.current_syndromes[i];
    if (!syndrome) continue;
    // Each syndrome gets its own clone, so they share no effect object. The same pointer goes into
    // the syndrome's list and current_effects, so later CE tags edit the stored effect in place
    // and it must outlive their reading.
    creature_interaction_effectst *copy = effect->clone();
    syndrome->effects.push_back(copy);
    targets.current_effects[i] = copy;
    // Taken from the clone, not from the working copy, whose interaction would be gone once this
    // function returns.
    targets.current_usable_interactions[i] = copy->get_usable_interaction();
  }
}

// Gives -1 for an unknown word, which the COUNTER_TRIGGER reader logs.
int32_t counter_kind_from_token(const std::string &word)
{
  static const struct {
    const char *word;
    int32_t kind;
  } COUNTERS[] = {{"ALCOHOLIC", 13},          {"CAVE_ADAPT", 16},
                  {"MILK_COUNTER", 40},       {"EGG_SPENT", 43},
                  {"GROUNDED_ANIMAL_ANGER", 44}, {"TIME_SINCE_SUCKED_BLOOD", 46},
                  {"DRINKING_BLOOD", 47}};
  for (const auto &c : COUNTERS)
    if (word == c.word) return c.kind;
  return -1;
}

// Runs `apply` on the effect last added to each open syndrome. Empty slots are skipped, and with
// no current effect the call does nothing and logs nothing.
template <class F>
void for_current_effects(syndrome_targetsst &targets, F &&apply)
{
  for (creature_interaction_effectst *e : targets.current_effects)
    if (e) apply(*e);
}

// Reads one CE tag, whose first word says what to change on the current effects. The tag that
// creates those effects must therefore come before it. Missing arguments drop the change without a
// message.
void parse_ce_tag(tag_cursorst &tag, syndrome_targetsst &targets)
{
  std::string word, a, b, c, d;
  if (!tag.arg(word)) return;
  int32_t n = 0;
  if (word == "INTERACTION") {
    if (tag.arg(a)) for_current_effects(targets, [&](auto &e) { e.set_interaction_token(a); });
  } else if (word == "SYNDROME_TAG") {
    if (tag.arg(a)) for_current_effects(targets, [&](auto &e) { e.set_syndrome_tag(a); });
  } else if (word == "CREATURE") {
    // Both arguments must be present before any effect is touched.
    if (tag.arg(a) && tag.arg(b)) for_current_effects(targets, [&](auto &e) { e.set_transform_creature(a, b); });
  } else if (word == "CREATURE_FLAG") {
    if (tag.arg(a)) for_current_effects(targets, [&](auto &e) { e.add_creature_flag(a); });
  } else if (word == "FORBIDDEN_CREATURE_FLAG") {
    if (tag.arg(a)) for_current_effects(targets, [&](auto &e) { e.add_forbidden_creature_flag(a); });
  } else if (word == "CREATURE_CASTE_FLAG") {
    if (tag.arg(a)) for_current_effects(targets, [&](auto &e) { e.add_caste_flag(a); });
  } else if (word == "FORBIDDEN_CREATURE_CASTE_FLAG") {
    if (tag.arg(a)) for_current_effects(targets, [&](auto &e) { e.add_forbidden_caste_flag(a); });
  } else if (word == "HAVE_FAST_EFFORTLESS_GAIT_SPEED") {
    if (number_arg(tag, n)) for_current_effects(targets, [&](auto &e) { e.set_fast_gait_speed(clamp_number(n, 0, 10000)); });
  } else if (word == "ALL_SLOW_EFFORTLESS_GAIT_SPEED") {
    if (number_arg(tag, n)) for_current_effects(targets, [&](auto &e) { e.set_slow_gait_speed(clamp_number(n, 0, 10000)); });
  } else if (word == "PERIODIC") {
    int32_t lo = 0, hi = 0;
    // MOON_PHASE is the one period accepted; another name is dropped silently.
    if (!tag.arg(a) || !number_arg(tag, lo) || !number_arg(tag, hi) || a != "MOON_PHASE") return;
    lo = clamp_number(lo, 0, 27), hi = clamp_number(hi, 0, 27);
    // A window covering all of 0 to 27 restricts nothing, so no flag is set. The clamp comes
    // first, so -5 to 40 also ends here. A low bound above the high one is not swapped but stored
    // as given.
    if (lo == 0 && hi == 27) return;
    for_current_effects(targets, [&](creature_interaction_effectst &e) {
      e.flags |= CIE_MOON_PHASE_WINDOW;
      e.moon_phase_min = lo, e.moon_phase_max = hi;
    });
  } else if (word == "COUNTER_TRIGGER") {
    if (!tag.arg(a) || !tag.arg(b) || !tag.arg(c) || !tag.arg(d)) return;
    // NONE leaves that side open by using a bound of a thousand million, negative for the minimum
    // and positive for the maximum.
    const int32_t lo = b == "NONE" ? -1000000000 : string_to_int(b);
    const int32_t hi = c == "NONE" ? 1000000000 : string_to_int(c);
    for_current_effects(targets, [&](creature_interaction_effectst &e) {
      // Looked up inside the loop, so an unknown counter is logged once for each current effect,
      // and not at all when there is none.
      const int32_t kind = counter_kind_from_token(a);
      if (kind == -1) {
        errorlog_write_string("Unrecognized Counter: " + a);
        return;
      }
      // Four parallel lists, one entry in each per trigger, so repeated COUNTER_TRIGGER tags add
      // up. Anything other than REQUIRED in the last argument is stored as 0.
      e.counter_kinds.push_back(kind);
      e.counter_minimums.push_back(lo);
      e.counter_maximums.push_back(hi);
      e.counter_required.push_back(d == "REQUIRED" ? 1 : 0);
      e.flags |= CIE_COUNTER_TRIGGERED;
    });
  } else {
    errorlog_write_string("Unrecognized CE Token: " + word);
  }
}

}  // namespace

// The return value tells whether the token was claimed, not whether it was read well: malformed
// CE, CDI and effect tags are still claimed, so the caller need not try them elsewhere.
bool parse_effect_token(const std::string &token, tag_cursorst &tag, syndrome_targetsst &targets)
{
  if (token == "CE") {
    parse_ce_tag(tag, targets);
    return true;
  }
  if (token == "CDI") {
    // A creature's own CDI tags pass through while one of its materials is
    // selected; they belong to the syndrome reader only once a syndrome is
    // open.
    if (std::none_of(targets.current_syndromes.begin(), targets.current_syndromes.end(),
                     [](const syndromest *s) { return s != nullptr; }))
      return false;
    std::string word;
    if (!tag.arg(word)) return true;
    // The list stays empty until an effect tag has sized it. After that it may hold null slots,
    // for syndromes that were skipped.
    if (targets.current_usable_interactions.empty()) {
      errorlog_write_string("CDI token precedes any CAN_DO_INTERACTION tag" + word);
      return true;
    }
    if (!parse_cdi_token(word, tag, targets.current_usable_interactions))
      errorlog_write_string("Unrecognized CDI Token: " + word);
    return true;
  }
  // The index in EFFECT_TAGS is passed on as the kind, so the table must keep the order of the
  // kind constants; a kind added there needs its tag at the same position here.
  for (int32_t kind = 0; kind < CREATURE_INTERACTION_EFFECT_KIND_COUNT; ++kind)
    if (token == EFFECT_TAGS[kind]) {
      parse_effect_tag(kind, token, tag, targets);
      return true;
    }
  return false;
}
