#pragma once
// What the training activities, the squad orders and the behaviour code ask
// about a soldier's place in its squad: its position record, the training
// event the position takes part in, the routine's month entry and the order
// in force (members of unitst), and the training lists from which training
// groups are formed.

#include <array>
#include <cstdint>
#include <vector>

class activity_eventst;
struct squad_positionst;

// The 47 lists of unit ids (each ascending, no repeats) that
// `unitst::add_to_training_lists` fills: 0 to 21 the members lacking each of
// the 22 combat skills below, 22 to 43 those having it, 44 every member
// examined, 45 those fit to spar, 46 those equipped for ranged practice.
inline constexpr int32_t TRAINING_LIST_COUNT = 47;
inline constexpr int32_t TRAINING_SKILL_COUNT = 22;
inline constexpr int32_t TRAINING_LIST_EXAMINED = 44;
inline constexpr int32_t TRAINING_LIST_SPARRING = 45;
inline constexpr int32_t TRAINING_LIST_RANGED = 46;
using training_lists = std::array<std::vector<int32_t>, TRAINING_LIST_COUNT>;
// The combat skill of each pair of lists: lacks at i, has at 22 + i.
extern const int16_t training_list_skills[TRAINING_SKILL_COUNT];
// The lacks-list index of a skill, -1 for a skill the lists ignore.
int32_t training_list_of_skill(int16_t skill);

// The position record, or null when the squad is missing or the index names
// no occupied slot.
squad_positionst *find_squad_position(int32_t squad_id, int32_t position);
// The live training event among the position's activity slots, looked at
// from slot 2 down; a slot whose activity or event is gone or ended is
// cleared on the way.
activity_eventst *find_squad_training_event(int32_t squad_id, int32_t position);
