/*
 * Hands out experience for an action without rolling for it. A table turns the action number into
 * one or two skills; the unit's skills gain first, then the attributes tied to the first skill.
 * All changes go through the unit's own methods, and no state is kept here.
 */
#include "units/unit_practice.h"

#include "defs/converters/skill_attributes.h"
#include "defs/skills.h"
#include "units/unit.h"

namespace {

// The defaults let a table row name just the first skill. An entirely default value means the
// action trains nothing.
struct practised_skillsst {
    int16_t first = SKILL_NONE;
    int16_t second = SKILL_NONE;
    bool second_quarter = false;  // the second skill gains a quarter
};

practised_skillsst practised_skills(int32_t action)
{
    // The numbers 8, 9, 25 and 38, like those outside 0 to 59, have no row and fall to the
    // default.
    switch (action) {
    case 0: case 1: case 5: case 32: return {SKILL_DODGING};
    case 2: return {SKILL_ARMOR};
    case 3: case 4: return {SKILL_WRESTLING};
    case 6: return {SKILL_WRESTLING, SKILL_MELEE_COMBAT};
    case 7: return {SKILL_SHIELD};
    case 10: return {SKILL_THROW};
    case 11: case 14: case 30: case 31: case 33: return {SKILL_SITUATIONAL_AWARENESS};
    case 12: case 26: case 27: return {SKILL_MELEE_COMBAT};
    case 13: return {SKILL_SNEAK};
    case 15: return {SKILL_TEACHING};
    case 16: return {SKILL_KNOWLEDGE_ACQUISITION};
    case 17: return {SKILL_CONCENTRATION};
    case 18: return {SKILL_BITE, SKILL_MELEE_COMBAT};
    case 19: return {SKILL_GRASP_STRIKE, SKILL_MELEE_COMBAT};
    case 20: return {SKILL_STANCE_STRIKE, SKILL_MELEE_COMBAT};
    case 21: return {SKILL_SURGERY};
    case 22: return {SKILL_DIAGNOSE};
    case 23: return {SKILL_LEADERSHIP};
    case 24: return {SKILL_ORGANIZATION};
    case 28: case 29: return {SKILL_RANGED_COMBAT};
    case 34: return {SKILL_TRACKING};
    case 35: return {SKILL_CLIMBING};
    case 36: return {SKILL_DISCIPLINE};
    case 37: return {SKILL_SING, SKILL_MAKE_MUSIC};
    case 39: case 45: return {SKILL_DANCE};
    case 40: return {SKILL_SPEAKING, SKILL_POETRY, true};
    case 41: case 56: return {SKILL_SPEAKING};
    case 42: return {SKILL_PROSE, SKILL_WRITING, true};
    case 43: return {SKILL_POETRY, SKILL_WRITING, true};
    case 44: return {SKILL_MAKE_MUSIC};
    case 46: return {SKILL_PERSUASION};
    case 47: return {SKILL_INTIMIDATION};
    case 48: return {SKILL_JUDGING_INTENT};
    case 49: return {SKILL_FLATTERY};
    case 50: return {SKILL_CONVERSATION};
    case 51: return {SKILL_COMEDY};
    case 52: return {SKILL_CONSOLE};
    case 53: return {SKILL_PACIFY};
    case 54: return {SKILL_LYING};
    case 55: return {SKILL_INTRIGUE};
    case 57: case 58: case 59: return {SKILL_SIEGEOPERATE, SKILL_RANGED_COMBAT};
    default: return {};
    }
}

}  // namespace

void practice_action(unitst &unit, int32_t action, int32_t attribute_exp, int32_t skill_exp)
{
    const practised_skillsst skills = practised_skills(action);
    // Leaving here also keeps SKILL_NONE from reaching the attribute lookup.
    if (skills.first == SKILL_NONE) return;
    // Unconsciousness holds back the skill experience alone; the attribute gains below do not
    // depend on it. The quarter share is an integer division, so 10 gives the second skill 2 and 3
    // gives it 0.
    if (unit.unconscious <= 0) {
        unit.add_skill_experience(skills.first, skill_exp);
        if (skills.second != SKILL_NONE)
            unit.add_skill_experience(skills.second, skills.second_quarter ? skill_exp / 4 : skill_exp);
    }
    int32_t physical[3], mental[3];
    // The second skill plays no part in the attributes. A negative slot means the skill uses fewer
    // than three of that sort and is passed over.
    get_skill_attributes(skills.first, physical[0], physical[1], physical[2], mental[0], mental[1], mental[2]);
    for (int32_t attribute : physical)
        if (attribute >= 0) unit.gain_physical_attribute_exp(attribute, attribute_exp);
    // Mental attributes need a soul to gain, while the physical ones above do not.
    if (unit.current_soul)
        for (int32_t attribute : mental)
            if (attribute >= 0) unit.gain_mental_attribute_exp(attribute, attribute_exp);
}
