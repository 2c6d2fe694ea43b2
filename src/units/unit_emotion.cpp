// The gate through which what a unit experiences reaches its personality.

#include <algorithm>

#include "defs/personality_vocab.h"
#include "defs/creature_flags.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_relationship.h"
#include "units/unit_soul.h"
#include "units/unit_thought.h"
#include "world/world.h"

void unitst::add_emotion(const thought_circumstancest &thought)
{
    if (!current_soul) return;
    // An inactive unit counts as dead only when it is neither gone nor waiting; those two still
    // receive thoughts. For the dead, for ghosts and for units without a soul the thought is
    // dropped entirely.
    const bool dead = (flags1 & UNIT_FLAGS1_INACTIVE) && !(flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
    if (dead || (flags3 & UNIT_FLAGS3_GHOST)) return;
    bool can_feel = true;
    if ((flags3 & UNIT_FLAGS3_EQUIPMENT) || undead_info) can_feel = false;
    else if (has_caste_flag(CASTE_RAW_FLAG_NOEMOTION)) can_feel = false;
    // A unit that cannot feel still has the thought handed to its personality, with can_feel
    // false.
    current_soul->personality.add_thought(thought, can_feel);
}

namespace {

constexpr int32_t THOUGHT_SAW_DEATH = 2;
constexpr int32_t THOUGHT_UNEXPECTED_DEATH = 3;
constexpr int32_t THOUGHT_DEATH = 4;
constexpr int32_t THOUGHT_KILLED = 5;
constexpr int32_t THOUGHT_REUNITED = 7;
constexpr int32_t THOUGHT_SAW_DEAD_BODY = 240;

// Whether the victim is somebody: a thinking creature by its figure's race
// and caste, or by its unit when it has no figure.
bool victim_is_person(const incident_participantst &victim)
{
    // The true figure is preferred to the one the victim passed as. The unit is consulted when
    // there is no figure id or the id finds nothing; with neither figure nor unit the victim is
    // not a person.
    const int32_t figure_id = victim.true_figure != -1 ? victim.true_figure : victim.figure;
    if (const history_figurest *f = figure_id == -1 ? nullptr : world.history.find_figure(figure_id))
        return world.raws.creatures.caste_has_flag(f->race, f->caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    const unitst *u = victim.unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, victim.unit_id);
    return u && u->can_learn();
}

} // namespace

void give_thought(unitst &unit, int32_t kind, int32_t subject, int32_t subject2, int32_t strength)
{
    thought_circumstancest thought;
    thought.kind = kind;
    thought.subject = subject;
    thought.subject2 = subject2;
    thought.strength = strength;
    unit.add_emotion(thought);
}

// Turns an incident into thoughts for this unit. A reunion concerns its two participants; a death
// is weighed by the relationship to the victim and by mode: 0 for seeing the death, 1 for finding
// the body, 2 and up for going by the victim's true identity. Other incident types do nothing.
void unitst::react_to_event_record(const incidentst &incident, int32_t mode)
{
    value_contextst context;
    if (incident.type == INCIDENT_TYPE_REUNION) {
        const incident_participantst &first = incident.participants[0], &second = incident.participants[1];
        const incident_participantst *other = nullptr;
        // The test against -1 keeps a unit without a figure from matching a participant who has
        // none either. A unit that is neither participant gets no thought.
        if (hist_figure_id != -1 && hist_figure_id == second.figure) other = &first;
        else if (hist_figure_id != -1 && hist_figure_id == first.figure) other = &second;
        if (!other) return;
        relationship_resultst r;
        evaluate_relationship_with(r, -1, -1, other->figure, other->unit_id, 0, context);
        give_thought(*this, THOUGHT_REUNITED, other->figure, 0, r.score);
        return;
    }
    if (incident.type != INCIDENT_TYPE_DEATH) return;
    const incident_participantst &victim = incident.participants[0], &doer = incident.participants[1];
    relationship_resultst r;
    if (mode < 2) {
        evaluate_relationship_with(r, -1, -1, victim.figure, victim.unit_id, 0, context);
    } else {
        evaluate_relationship_with(r, victim.true_figure, victim.identities.empty() ? -1 : victim.identities[0], -1,
                                   victim.unit_id, 0, context);
    }
    const int32_t g = r.score;
    const bool unexpected = (incident.flags & INCIDENT_FLAG_UNEXPECTED) != 0;
    // Only kin with a positive score get this thought, and only when the victim's figure is known
    // in the form the mode goes by.
    if (unexpected && r.kinship != -1 && g > 0) {
        const int32_t subject = mode >= 2 ? victim.true_figure : victim.figure;
        if (subject != -1) give_thought(*this, THOUGHT_UNEXPECTED_DEATH, subject, 0, g);
    }
    const bool person = !undead_info && can_learn();
    // Horror needs a person on both sides: a witness who can learn and is not undead, and a victim
    // who is somebody.
    const int32_t horror = person && victim_is_person(victim) ? 100 : 0;
    if (unexpected && (mode == 0 || mode == 1)) {
        // A stranger's body gives 100 / 10 = 10, while the body of someone scored 40 gives 40.
        // Seeing the death gives a person the full 100. The cap holds a score of 250 to 100, and a
        // negative score cannot pull the strength below the horror.
        if (mode == 1) give_thought(*this, THOUGHT_SAW_DEAD_BODY, incident.id, 0, std::min(std::max(horror / 10, g), 100));
        else give_thought(*this, THOUGHT_SAW_DEATH, incident.id, 0, std::min(std::max(horror, g), 100));
        if (current_soul && person) add_hardening(mode == 1 ? 5 : 10);
    }
    // A negative score passes too and is handed on as a negative strength; only a score of exactly
    // 0 leaves no thought.
    if (g != 0) {
        if (victim.true_figure != -1) give_thought(*this, THOUGHT_DEATH, victim.true_figure, 0, g);
        if (mode == 0 && ((hist_figure_id != -1 && hist_figure_id == doer.figure) || (doer.unit_id != -1 && doer.unit_id == id)))
            give_thought(*this, THOUGHT_KILLED, incident.id, 0, g);
    }
}

// Scales the shock by stress, vulnerability and hardening, then sets a roll against it. Shock 100
// at stress 60000 becomes 300; vulnerability 70 makes it 420, and hardening 30 leaves 294. A roll
// of 10 holds, as 30 * 10 is at least 294, and a roll of 9 fails.
bool unitst::keeps_composure(int32_t shock, bool use_personality)
{
    if (!current_soul) return true;
    int64_t s = shock;
    if (use_personality) {
        const personalityst &p = current_soul->personality;
        if (p.stress >= 100000) s *= 4;
        else if (p.stress >= 50000) s *= 3;
        else if (p.stress >= 20000) s *= 2;
        const int64_t vulnerability = std::clamp(p.get_facet(FACET_STRESS_VULNERABILITY), 0, 100);
        // A vulnerability of 50 leaves the shock as it is, 100 doubles it and 0 removes it.
        s = 2 * vulnerability * s / 100;
        const int32_t hardened = current_soul->hardening;
        if (hardened > 0) s = std::max(0, 100 - hardened) * s / 100;
    }
    // Nothing left to resist, as with hardening of 100 or more, so composure holds without a roll.
    if (s <= 0) return true;
    const int32_t roll = compute_skill_roll(36, 11, 15, 30, use_personality ? 5 : 0, nullptr, nullptr, 256, -1, -1);
    return 30LL * roll >= s;
}
