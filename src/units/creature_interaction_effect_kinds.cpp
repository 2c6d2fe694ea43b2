/*
 * Holds the out-of-line setters of the syndrome effects and the factory that turns a kind number
 * into a new effect. The factory looks the number up in a table of small creator functions and
 * returns an effect at its defaults, which the setters then fill from tag words. The
 * transformation setters store names as words but turn flag words into numbers straight away; the
 * route setter gathers bits in a mask.
 */
#include "units/creature_interaction_effect_kinds.h"

#include "defs/interaction/interaction_effect.h"

namespace {

// The number the word stands for, appended to `list`; -1 appends nothing.
int32_t append_flag(std::vector<int32_t> &list, int32_t flag)
{
  // The -1 is passed back without touching the list, so the caller can tell an unknown word from
  // an added flag.
  if (flag != -1) list.push_back(flag);
  return flag;
}

}  // namespace

creature_interaction_effectst *creature_interaction_effect_body_transformationst::clone() const
{
  // The copy constructor duplicates the strings and vectors, so later changes to one effect do not
  // reach the other. The caller owns the result.
  return new creature_interaction_effect_body_transformationst(*this);
}

void creature_interaction_effect_body_transformationst::set_transform_creature(const std::string &creature,
                                                                               const std::string &caste)
{
  // Stores the words and leaves target_races and target_castes as they are. A second call replaces
  // both words.
  creature_token = creature;
  caste_token = caste;
}

int32_t creature_interaction_effect_body_transformationst::add_creature_flag(const std::string &word)
{
  // The required and forbidden creature lists use the same lookup, so a number means the same flag
  // in both.
  return append_flag(creature_flags, summon_creature_flag_from_token(word));
}

int32_t creature_interaction_effect_body_transformationst::add_forbidden_creature_flag(const std::string &word)
{
  return append_flag(forbidden_creature_flags, summon_creature_flag_from_token(word));
}

int32_t creature_interaction_effect_body_transformationst::add_caste_flag(const std::string &word)
{
  // Caste words go through a lookup of their own, so these numbers must not be mixed with those in
  // the creature lists.
  return append_flag(caste_flags, summon_caste_flag_from_token(word));
}

int32_t creature_interaction_effect_body_transformationst::add_forbidden_caste_flag(const std::string &word)
{
  return append_flag(forbidden_caste_flags, summon_caste_flag_from_token(word));
}

// Bits accumulate over repeated calls: SYN_CONTACT followed by SYN_INHALED leaves 0x2 | 0x4 = 0x6.
// A word not listed here changes nothing.
void creature_interaction_effect_body_mat_fieldsst::set_syndrome_tag(const std::string &word)
{
  // The same bits as a syndrome's routes.
  if (word == "SYN_INJECTED") syndrome_tags |= 0x1;
  else if (word == "SYN_CONTACT") syndrome_tags |= 0x2;
  else if (word == "SYN_INHALED") syndrome_tags |= 0x4;
  else if (word == "SYN_INGESTED") syndrome_tags |= 0x10;
  else if (word == "SYN_NO_HOSPITAL") syndrome_tags |= 0x20;
}

namespace {

// Gives the effect types creators with one common signature, so that plain function pointers to
// them fit in a single table. T has to be default constructible and must have overridden clone, or
// it stays abstract and new T() does not compile.
template <class T>
creature_interaction_effectst *make_kind() { return new T(); }

using effect_makert = creature_interaction_effectst *(*)();

// In kind-number order.
constexpr effect_makert EFFECT_MAKERS[CREATURE_INTERACTION_EFFECT_KIND_COUNT] = {
    make_kind<creature_interaction_effect_painst>,
    make_kind<creature_interaction_effect_swellingst>,
    make_kind<creature_interaction_effect_oozingst>,
    make_kind<creature_interaction_effect_bruisingst>,
    make_kind<creature_interaction_effect_blistersst>,
    make_kind<creature_interaction_effect_numbnessst>,
    make_kind<creature_interaction_effect_paralysisst>,
    make_kind<creature_interaction_effect_feverst>,
    make_kind<creature_interaction_effect_bleedingst>,
    make_kind<creature_interaction_effect_cough_bloodst>,
    make_kind<creature_interaction_effect_vomit_bloodst>,
    make_kind<creature_interaction_effect_nauseast>,
    make_kind<creature_interaction_effect_unconsciousnessst>,
    make_kind<creature_interaction_effect_necrosisst>,
    make_kind<creature_interaction_effect_impair_functionst>,
    make_kind<creature_interaction_effect_drowsinessst>,
    make_kind<creature_interaction_effect_dizzinessst>,
    make_kind<creature_interaction_effect_add_simple_flagst>,
    make_kind<creature_interaction_effect_remove_simple_flagst>,
    make_kind<creature_interaction_effect_display_symbolst>,
    make_kind<creature_interaction_effect_flash_symbolst>,
    make_kind<creature_interaction_effect_speed_changest>,
    make_kind<creature_interaction_effect_can_do_interactionst>,
    make_kind<creature_interaction_effect_skill_roll_adjustst>,
    make_kind<creature_interaction_effect_body_transformationst>,
    make_kind<creature_interaction_effect_phys_att_changest>,
    make_kind<creature_interaction_effect_ment_att_changest>,
    make_kind<creature_interaction_effect_material_force_adjustst>,
    make_kind<creature_interaction_effect_body_mat_interactionst>,
    make_kind<creature_interaction_effect_body_appearance_modifierst>,
    make_kind<creature_interaction_effect_bp_appearance_modifierst>,
    make_kind<creature_interaction_effect_display_namest>,
    make_kind<creature_interaction_effect_sense_creature_classst>,
    make_kind<creature_interaction_effect_feel_emotionst>,
    make_kind<creature_interaction_effect_change_personalityst>,
    make_kind<creature_interaction_effect_erratic_behaviorst>,
    make_kind<creature_interaction_effect_special_attack_interactionst>,
    make_kind<creature_interaction_effect_regrow_partsst>,
    make_kind<creature_interaction_effect_close_open_woundsst>,
    make_kind<creature_interaction_effect_heal_tissuesst>,
    make_kind<creature_interaction_effect_heal_nervesst>,
    make_kind<creature_interaction_effect_stop_bleedingst>,
    make_kind<creature_interaction_effect_reduce_painst>,
    make_kind<creature_interaction_effect_reduce_dizzinessst>,
    make_kind<creature_interaction_effect_reduce_nauseast>,
    make_kind<creature_interaction_effect_reduce_swellingst>,
    make_kind<creature_interaction_effect_cure_infectionst>,
    make_kind<creature_interaction_effect_reduce_paralysisst>,
    make_kind<creature_interaction_effect_reduce_feverst>,
};

}  // namespace

// Relies on entry N of the table making the type whose get_type answers N; 24, for example, makes
// the body transformation effect. The compiler does not check that order, so a new kind must take
// the same place in the enum and in the table. The caller owns the returned effect.
creature_interaction_effectst *make_creature_interaction_effect(int32_t kind)
{
  // This also catches CREATURE_INTERACTION_EFFECT_NONE, which is -1, before it can index the
  // table.
  if (kind < 0 || kind >= CREATURE_INTERACTION_EFFECT_KIND_COUNT) return nullptr;
  // The table's size comes from the enum, so a kind added there without a creator would leave a
  // null pointer at the end, and this call would go through it.
  return EFFECT_MAKERS[kind]();
}
