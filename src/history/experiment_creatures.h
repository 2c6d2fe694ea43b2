#pragma once
// The experiments an experimenter (a night creature experimenter, or a
// unique demon where the world allows it) makes on captives of a conquered
// site: the kind of body a captive gives, which figures, groups and races may
// be taken, and the creature made for a kind, asked of the generator scripts
// once per experimenter and kind and kept in the experimenter's record.

#include <cstdint>

struct creature_handlerst;
struct history_figurest;
struct world_sitest;

// The experiment kinds.
enum experiment_kind : int32_t {
  EXPERIMENT_HUMANOID = 0,
  EXPERIMENT_HUMANOID_GIANT = 1,
  EXPERIMENT_BEAST_SMALL = 2,
  EXPERIMENT_BEAST_LARGE = 3,
  EXPERIMENT_FAILED_SMALL = 4,
  EXPERIMENT_FAILED_LARGE = 5,
};
inline constexpr int32_t EXPERIMENT_KIND_COUNT = 6;

// The kind's word, which ends the request's seed text ("humanoid" ...
// "failed_experiment_large"); "" outside the kinds.
const char *experiment_kind_word(int32_t kind);

// The kind a captive of `race` gives: a learning creature standing on one to
// three parts with at least one grasping part a humanoid, one on more than
// three a beast, anything else (and every failed attempt) a failed
// experiment; beasts and failures are large when the castes' average adult
// size is above 8999. A race that is no creature gives a small failure.
int32_t classify_experiment_body(const creature_handlerst &creatures, int32_t race, bool failed);

// Whether the figure may be taken as a subject: alive, neither ghost nor
// deity, not held by a curse's undead state or effects, and of a plain
// creature of full size.
bool can_be_experiment_subject(const history_figurest &figure);

// The creature of `kind` for the experimenter's captive: the one its record
// holds for the kind, else one the generator scripts make now (recorded for
// the kind); -1 when the scripts make none, and the captive then stays as it
// is. `home` may be null; `subject` is null for groups and populations.
int32_t experiment_creature_for(history_figurest &experimenter, int32_t kind, const world_sitest *conquered,
                                const world_sitest *home, const history_figurest *subject, int32_t subject_race);
