// The unit's emotional steps of the tick: its emotions, memories and stress
// with the breakdowns they bring, the rage a fight brings, and the calm once
// no threat is left. The brawls strong feelings start and the awareness of
// the units under the player's control leave the unit as it is until their
// rules are kept here.

#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_links.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/status/emotional_upkeep.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace unit_mind_parts {

constexpr int16_t ANN_COMBAT_EVENT_ENRAGED = 40;
constexpr int32_t CASTE_RAGE_CHANCE = 24;
constexpr int32_t THOUGHT_CONFLICT = 0;
constexpr int32_t EMOTION_KEPT_IN_CALM_A = 165, EMOTION_KEPT_IN_CALM_B = 166;

// A fight in reach rages the unit now and then, when its kind is given to it.
void check_combat_rage(unitst &u, const unit_situationst &situation)
{
    if (random_below(100) != 0 || u.soldier_mood == 0 || u.soldier_mood == 1) return;
    const int32_t chance = world.raws.creatures.get_caste_misc_value(u.race, u.caste, CASTE_RAGE_CHANCE);
    if (chance <= 0 || int32_t(random_below(100)) >= chance) return;
    int32_t opposed = 0;
    for (int32_t i = 0; i < situation.seen_count; ++i)
        if (situation.seen_units[i] && find_opposing_conflict_activity(u, *situation.seen_units[i]) != -1) ++opposed;
    if (opposed == 0) return;
    u.soldier_mood = 1;
    u.soldier_mood_timer = int16_t(300 + random_below(301));
    report_unit_message(u, ANN_COMBAT_EVENT_ENRAGED, unit_sentence_start(u, " have", " has") + " become enraged!", 4,
                        1, u.pos.x, u.pos.y, u.pos.z);
}

// Without a threat the feelings of the fight go.
void calm_down(personalityst &p)
{
    for (emotion_entryst *e : p.emotions) {
        if (e->kind != THOUGHT_CONFLICT || e->emotion == EMOTION_KEPT_IN_CALM_A || e->emotion == EMOTION_KEPT_IN_CALM_B)
            continue;
        e->emotion = -1;
        e->magnitude = 0;
        e->strength = 0;
    }
}

}  // namespace unit_mind_parts

void unitst::advance_emotional_state(unit_situationst &situation)
{
    using namespace unit_mind_parts;
    if (!current_soul || unconscious > 0) return;
    personalityst &p = current_soul->personality;
    const bool periodic = is_periodic_emotion_tick(*this);
    const bool learning = periodic && can_learn();
    int32_t distress = 0, relief = 0;
    age_emotions(p, periodic, learning, distress, relief);
    if (learning) {
        if (random_below(100) == 0) promote_memories(p);
        update_stress(p, distress, relief);
        check_stress_breakdown(*this);
    }
    const bool threat = (situation.flags & SITUATION_HAS_OPPONENT) && situation.target &&
                        (situation.flags & SITUATION_TARGET_SEEN);
    if (threat)
        check_combat_rage(*this, situation);
    else
        calm_down(p);
}

void unitst::propose_brawl(unit_behaviour_choicest &, unit_situationst &) {}
void unitst::advance_awareness() {}
