/*
 * Sorts captives into body kinds, tells who may be a subject, and supplies the creature for an
 * experimenter and kind. The generator is asked only when the experimenter's curse record holds no
 * creature for that kind, and its answer is stored there, so later captives of the same kind
 * become the same creature.
 */
#include "history/experiment_creatures.h"

#include <cstddef>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/scripting/history_generation_requests.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "world/world.h"

namespace {

constexpr const char *EXPERIMENT_KIND_WORDS[EXPERIMENT_KIND_COUNT] = {
    "humanoid", "humanoid_giant", "beast_small", "beast_large", "failed_experiment_small", "failed_experiment_large"};

}  // namespace

const char *experiment_kind_word(int32_t kind)
{
  return kind >= 0 && kind < EXPERIMENT_KIND_COUNT ? EXPERIMENT_KIND_WORDS[kind] : "";
}

int32_t classify_experiment_body(const creature_handlerst &creatures, int32_t race, bool failed)
{
  // The bit test refuses values too large for a positive 16-bit race, such as 40000.
  if ((race & 0x8000) || race < 0 || race >= creatures.get_creature_count()) return EXPERIMENT_FAILED_SMALL;
  const creature_rawst &creature = *creatures.creatures[size_t(race)];
  bool learns = false;
  int64_t size_total = 0;
  int32_t stance = 0, grasp = 0;
  bool counted_parts = false;
  for (const caste_rawst *caste : creature.caste) {
    // The last size entry is the one summed. A caste without sizes adds nothing but still counts
    // in the average.
    if (!caste->body_size.empty()) size_total += caste->body_size.back();
    if (caste->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) && !caste->caste_flags.is_set(CASTE_RAW_FLAG_SLOW_LEARNER))
      learns = true;
    if (counted_parts) continue;
    // The parts are counted in the first caste whose body stands or grasps
    // at all.
    int32_t s = 0, g = 0;
    for (const caste_body_partst *part : caste->body_info.body_parts) {
      if (part->flags.is_set(BODY_PART_FLAG_STANCE)) ++s;
      if (part->flags.is_set(BODY_PART_FLAG_GRASP)) ++g;
    }
    if (s > 0 || g > 0) {
      stance = s;
      grasp = g;
      counted_parts = true;
    }
  }
  const int64_t average = creature.caste.empty() ? 0 : size_total / int64_t(creature.caste.size());
  // Sizes 12000 and 5000 average 8500, which is small. The 0 or 1 is added to a kind, so each
  // LARGE value must directly follow its SMALL one.
  const int32_t large = average > 8999 ? 1 : 0;
  if (!failed) {
    // One learning caste is enough. A learner on four standing parts is a beast, and one on two
    // parts without a grasp is a failure; the giant humanoid kind is never given here.
    if (learns && stance >= 1 && stance <= 3 && grasp >= 1) return EXPERIMENT_HUMANOID;
    if (stance > 3) return EXPERIMENT_BEAST_SMALL + large;
  }
  return EXPERIMENT_FAILED_SMALL + large;
}

bool can_be_experiment_subject(const history_figurest &figure)
{
  if (figure.died_year != -1) return false;
  if (figure.flags.is_set(HISTFIG_FLAG_GHOST) || figure.flags.is_set(HISTFIG_FLAG_DEITY)) return false;
  // Having curse info is no bar in itself; only an undead state or a listed interaction is.
  if (const histfig_curse_infost *curse = figure.get_curse_info())
    if (curse->undead_state || !curse->interaction_ids.empty()) return false;
  const int32_t race = figure.race;
  if (race & 0x8000) return false;
  return world.raws.creatures.is_ordinary_large_creature(int16_t(race));
}

int32_t experiment_creature_for(history_figurest &experimenter, int32_t kind, const world_sitest *conquered,
                                const world_sitest *home, const history_figurest *subject, int32_t subject_race)
{
  const histfig_curse_infost *known = experimenter.get_curse_info();
  // The two record lists are parallel, and the first entry of the kind wins.
  if (known && known->has_experiment_record)
    for (size_t i = 0; i < known->experiment_kinds.size(); ++i)
      if (known->experiment_kinds[i] == kind) return known->experiment_creatures[i];

  experiment_generationst experiment;
  experiment.experimenter = &experimenter;
  experiment.kind = kind;
  experiment.kind_word = experiment_kind_word(kind);
  experiment.create_site = conquered;
  experiment.capital_site = home;
  experiment.source_hfid = subject ? subject->global_id : -1;
  experiment.source_race = subject_race;
  experiment.experiment_count = known && known->has_experiment_record ? int32_t(known->experiment_kinds.size()) : 0;
  const int32_t creature = generate_experiment_creature(experiment);
  // A failure returns before anything is recorded, so the next captive of this kind asks the
  // generator again.
  if (creature < 0) return -1;
  histfig_curse_infost &curse = experimenter.ensure_curse_info();
  curse.has_experiment_record = true;
  curse.experiment_kinds.push_back(kind);
  curse.experiment_creatures.push_back(creature);
  return creature;
}
