#include "units/creature_interaction_effect_kinds.h"

#include "defs/interaction/interaction_effect.h"

namespace {

// The number the word stands for, appended to `list`; -1 appends nothing.
int32_t append_flag(std::vector<int32_t> &list, int32_t flag)
{
  if (flag != -1) list.push_back(flag);
  return flag;
}

}  // namespace

creature_interaction_effectst *creature_interaction_effect_body_transformationst::clone() const
{
  return new creature_interaction_effect_body_transformationst(*this);
}

void creature_interaction_effect_body_transformationst::set_transform_creature(const std::string &creature,
                                                                               const std::string &caste)
{
  creature_token = creature;
  caste_token = caste;
}

int32_t creature_interaction_effect_body_transformationst::add_creature_flag(const std::string &word)
{
  return append_flag(creature_flags, summon_creature_flag_from_token(word));
}

int32_t creature_interaction_effect_body_transformationst::add_forbidden_creature_flag(const std::string &word)
{
  return append_flag(forbidden_creature_flags, summon_creature_flag_from_token(word));
}

int32_t creature_interaction_effect_body_transformationst::add_caste_flag(const std::string &word)
{
  return append_flag(caste_flags, summon_caste_flag_from_token(word));
}

int32_t creature_interaction_effect_body_transformationst::add_forbidden_caste_flag(const std::string &word)
{
  return append_flag(forbidden_caste_flags, summon_caste_flag_from_token(word));
}
