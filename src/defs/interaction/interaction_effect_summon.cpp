// The summon unit effect: its tokens, the creature it names resolved to
// (race, caste) candidates, and the rule that chooses what may be summoned.
#include <algorithm>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/loading/tag_text.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// The summon lists stop at the last flag they know; later flags of the
// vocabularies are not theirs.
constexpr int32_t SUMMON_CREATURE_FLAG_COUNT = 119;
constexpr int32_t SUMMON_CASTE_FLAG_COUNT = 179;
// Parsed limits are clamped to 0..10000, so they cannot collide with -1, which collect_choices
// reads as no limit.
constexpr int32_t MAX_GAIT_LIMIT = 10000;

// A negative flag counts as not set, so it fails as a required flag and passes as a forbidden one.
bool flag_set(const flagarrayst &flags, int32_t flag) { return flag >= 0 && flags.is_set(flag); }

// Every required flag must be set and no forbidden one may be; empty lists let everything through.
bool passes_flags(const flagarrayst &flags, const std::vector<int32_t> &required, const std::vector<int32_t> &forbidden)
{
  for (int32_t flag : required)
    if (!flag_set(flags, flag)) return false;
  for (int32_t flag : forbidden)
    if (flag_set(flags, flag)) return false;
  return true;
}

// The speeds of the caste's effortless gaits (each kind's default gait), one
// per gait kind at most.
std::vector<int32_t> effortless_gait_speeds(const caste_rawst &caste)
{
  std::vector<int32_t> speeds;
  const caste_body_infost &body = caste.body_info;
  // A kind is skipped if its default index is negative, past the end or points at an empty slot,
  // so the result can be empty.
  for (int32_t kind = 0; kind < CASTE_GAIT_TYPE_COUNT; ++kind) {
    const int32_t index = body.gait_default[kind];
    if (index < 0 || size_t(index) >= body.gaits[kind].size() || !body.gaits[kind][size_t(index)]) continue;
    speeds.push_back(body.gaits[kind][size_t(index)]->speed);
  }
  return speeds;
}

}  // namespace

// Answers -1 for an unknown token or a flag numbered 119 or higher. The spelling tested first is
// mapped by hand, before the table is asked.
int32_t summon_creature_flag_from_token(const std::string &token)
{
  if (token == "HAS_ANY_MISCHIEVIOUS") return CREATURE_RAW_FLAG_HAS_ANY_MISCHIEVOUS;
  auto flag = creature_flag_table.get_value(token);
  return flag && *flag < SUMMON_CREATURE_FLAG_COUNT ? *flag : -1;
}

// Works like the creature version with the caste table and its own limit; three tokens are mapped
// by hand to flags before the table is consulted.
int32_t summon_caste_flag_from_token(const std::string &token)
{
  if (token == "MISCHIEVIOUS") return CASTE_RAW_FLAG_MISCHIEVOUS;
  if (token == "CAN_SPEAK") return CASTE_RAW_FLAG_INTELLIGENT_SPEAKS;
  if (token == "CAN_LEARN") return CASTE_RAW_FLAG_INTELLIGENT_LEARNS;
  auto flag = caste_flag_table.get_value(token);
  return flag && *flag < SUMMON_CASTE_FLAG_COUNT ? *flag : -1;
}

bool interaction_effect_summon_unitst::parse_token(const std::string &token, tag_cursorst &tag,
                                                   interaction_reader_statest &, bool)
{
  if (parse_common_token(token, tag)) return true;
  std::string a, b;
  if (token == "CREATURE") {
    // Both words are needed before either is stored, and a later CREATURE tag replaces an earlier
    // one. The lookup waits for link.
    if (tag.arg(a) && tag.arg(b)) {
      creature_token = a;
      caste_token = b;
    }
    return true;
  }
  // The four flag tags share one path: the pointer picks the list to extend, and caste_list picks
  // the vocabulary that reads the word.
  std::vector<int32_t> *list = nullptr;
  bool caste_list = false;
  if (token == "IE_CREATURE_FLAG") list = &required_creature_flags;
  else if (token == "IE_FORBIDDEN_CREATURE_FLAG") list = &forbidden_creature_flags;
  else if (token == "IE_CREATURE_CASTE_FLAG") list = &required_caste_flags, caste_list = true;
  else if (token == "IE_FORBIDDEN_CREATURE_CASTE_FLAG") list = &forbidden_caste_flags, caste_list = true;
  if (list) {
    if (!tag.arg(a)) return true;
    const int32_t flag = caste_list ? summon_caste_flag_from_token(a) : summon_creature_flag_from_token(a);
    // An unknown flag is left out without a message, yet the tag still counts as taken.
    if (flag != -1) list->push_back(flag);
    return true;
  }
  int32_t *limit = token == "IE_HAVE_FAST_EFFORTLESS_GAIT_SPEED" ? &fast_gait_limit
                   : token == "IE_ALL_SLOW_EFFORTLESS_GAIT_SPEED" ? &slow_gait_limit
                                                                  : nullptr;
  if (limit) {
    int32_t value = 0;
    if (tag.int_arg(value)) *limit = std::clamp(value, 0, MAX_GAIT_LIMIT);
    return true;
  }
  if (token == "IE_TIME_RANGE") {
    if (tag.arg(a) && tag.arg(b)) {
      // Both ends are at least 1. If the second is smaller, the first is lowered to it: 10:4
      // becomes 4..4.
      time_min = std::max(string_to_int(a), 1);
      time_max = std::max(string_to_int(b), 1);
      if (time_max < time_min) time_min = time_max;
    }
    return true;
  }
  if (token == "IE_MAKE_PET_IF_POSSIBLE") {
    summon_flags |= 1;
    return true;
  }
  return false;
}

// Fills the candidate lists from the CREATURE tag. Without that tag they stay as they are, and
// when empty they make collect_choices search by flags and gaits.
void interaction_effect_summon_unitst::link(int32_t id)
{
  interaction_effectst::link(id);
  if (creature_token.empty()) return;
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  const int32_t race = find_definition_index(creatures, creature_token);
  bool matched = false;
  if (race >= 0) {
    // ALL, ANY and DEFAULT each match every caste of the race; any other word must equal a caste's
    // token.
    const bool every = caste_token == "ALL" || caste_token == "ANY" || caste_token == "DEFAULT";
    const std::vector<caste_rawst *> &castes = creatures[size_t(race)]->caste;
    for (size_t c = 0; c < castes.size(); ++c) {
      if (!castes[c] || (!every && castes[c]->token != caste_token)) continue;
      candidate_races.push_back(race);
      candidate_castes.push_back(int16_t(c));
      matched = true;
    }
  }
  // A failed lookup is logged and replaced by race 0, caste 0. Leaving the lists empty would turn
  // a misspelt creature into a search over all creatures.
  if (!matched) {
    errorlog_write_string("Unrecognized Creature/Caste Token in Summon Unit Effect: " + creature_token + ":" +
                          caste_token);
    candidate_races.push_back(0);
    candidate_castes.push_back(0);
  }
}

// Fills two parallel lists, races[i] belonging with castes[i]. Named candidates are returned as
// they are, without testing flags or gait limits; otherwise each caste of each creature is tested.
void interaction_effect_summon_unitst::collect_choices(std::vector<int32_t> &races, std::vector<int16_t> &castes) const
{
  races.clear();
  castes.clear();
  if (!candidate_races.empty()) {
    races = candidate_races;
    castes = candidate_castes;
    return;
  }
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  for (size_t r = 0; r < creatures.size(); ++r) {
    const creature_rawst *creature = creatures[r];
    if (!creature || !passes_flags(creature->flags, required_creature_flags, forbidden_creature_flags)) continue;
    for (size_t c = 0; c < creature->caste.size(); ++c) {
      const caste_rawst *caste = creature->caste[c];
      if (!caste || !passes_flags(caste->caste_flags, required_caste_flags, forbidden_caste_flags)) continue;
      const std::vector<int32_t> speeds = effortless_gait_speeds(*caste);
      // The fast limit needs at least one speed at or below it, and the slow limit allows none
      // below it. With speeds 900 and 2000, a fast limit of 1000 passes thanks to 900, while a
      // slow limit of 1000 fails because of it. A caste without effortless gaits fails any fast
      // limit and passes any slow one.
      if (fast_gait_limit != -1 &&
          std::none_of(speeds.begin(), speeds.end(), [&](int32_t s) { return s <= fast_gait_limit; }))
        continue;
      if (slow_gait_limit != -1 &&
          std::any_of(speeds.begin(), speeds.end(), [&](int32_t s) { return s < slow_gait_limit; }))
        continue;
      races.push_back(int32_t(r));
      castes.push_back(int16_t(c));
    }
  }
}

// Saves the candidates but not the creature and caste tokens, so it has to follow link. The order
// of the four flag lists and the four numbers is repeated in read_file, and both must change
// together.
void interaction_effect_summon_unitst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int_vector(candidate_races);
  file.write_short_vector(candidate_castes);
  file.write_int32(summon_flags);
  for (const std::vector<int32_t> *list :
       {&required_creature_flags, &forbidden_creature_flags, &required_caste_flags, &forbidden_caste_flags})
    file.write_int_vector(*list);
  for (int32_t value : {fast_gait_limit, slow_gait_limit, time_min, time_max}) file.write_int32(value);
}

void interaction_effect_summon_unitst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int_vector(candidate_races);
  file.read_short_vector(candidate_castes);
  file.read_int32(summon_flags);
  for (std::vector<int32_t> *list :
       {&required_creature_flags, &forbidden_creature_flags, &required_caste_flags, &forbidden_caste_flags})
    file.read_int_vector(*list);
  for (int32_t *value : {&fast_gait_limit, &slow_gait_limit, &time_min, &time_max}) file.read_int32(*value);
}

// Draws one pair from collect_choices. False means nothing qualifies, and then race and caste are
// left untouched.
bool interaction_effect_summon_unitst::choose(int32_t &race, int16_t &caste) const
{
  std::vector<int32_t> races;
  std::vector<int16_t> castes;
  collect_choices(races, castes);
  if (races.empty()) return false;
  size_t at = 0;
  if (races.size() > 1) {
    // Scales the draw to an index by dividing, not by remainder. For 3 choices the divisor is
    // 715827883, so a draw of 2147483647 gives 2, the last index. A single choice skips the draw
    // and so uses up no random number.
    at = size_t(random_draw() / (2147483647u / uint32_t(races.size()) + 1));
  }
  race = races[at];
  caste = castes[at];
  return true;
}
