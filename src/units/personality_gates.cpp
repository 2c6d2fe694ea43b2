// Which social skills a character lets a creature use.
#include <optional>

#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "units/personality.h"

namespace {

// A token missing from value_type_table counts as strength 0, and every value test in
// passes_action_gate lets 0 through.
int32_t value_of(const personalityst &p, const char *token)
{
    const std::optional<int32_t> type = value_type_table.get_value(token);
    return type ? p.get_value_strength(*type) : 0;
}

}  // namespace

// Where a gate tests facets, one extreme refuses, the opposite extreme grants, and only the range
// between is left to the values. With FACET_ASSERTIVENESS at 80 persuasion passes whatever
// ELOQUENCE is; at 50 an ELOQUENCE of -30 refuses it.
bool personalityst::passes_action_gate(int32_t skill) const
{
    auto f = [&](int32_t facet) { return get_facet(facet); };
    auto v = [&](const char *token) { return value_of(*this, token); };
    switch (skill) {
        case SKILL_PERSUASION:
            if (f(FACET_ASSERTIVENESS) < 25) return false;
            if (f(FACET_ASSERTIVENESS) > 75) return true;
            return v("ELOQUENCE") >= -25;
        case SKILL_LYING: return v("TRUTH") <= 10;
        case SKILL_INTIMIDATION:
            // The refusal must come before the grant because the two facets can disagree:
            // FACET_DISCORD 80 with FACET_ASSERTIVENESS 20 is refused, though the next line alone
            // would grant it.
            if (f(FACET_DISCORD) < 25 || f(FACET_ASSERTIVENESS) < 25) return false;
            if (f(FACET_DISCORD) > 75 || f(FACET_ASSERTIVENESS) > 75) return true;
            return !(v("POWER") < -25 || v("TRANQUILITY") > 25 || v("HARMONY") > 25);
        case SKILL_CONVERSATION:
            if (f(FACET_GREGARIOUSNESS) < 25 || f(FACET_BASHFUL) > 75) return false;
            if (f(FACET_GREGARIOUSNESS) > 75 || f(FACET_BASHFUL) < 25) return true;
            for (const char *token : {"ELOQUENCE", "HARMONY", "LEISURE_TIME", "COOPERATION"})
                if (v(token) < -25) return false;
            return true;
        case SKILL_COMEDY:
            if (f(FACET_HUMOR) < 25) return false;
            if (f(FACET_HUMOR) > 75) return true;
            return v("MERRIMENT") >= -25;
        case SKILL_FLATTERY:
            if (f(FACET_FRIENDLINESS) < 40) return false;
            if (f(FACET_FRIENDLINESS) > 75) return true;
            return v("TRUTH") <= 25;
        case SKILL_CONSOLE:
            if (f(FACET_DISCORD) > 75 || f(FACET_CRUELTY) > 75 || f(FACET_SWAYED_BY_EMOTIONS) < 25) return false;
            if (f(FACET_DISCORD) < 25 || f(FACET_CRUELTY) < 25 || f(FACET_SWAYED_BY_EMOTIONS) > 75) return true;
            return v("STOICISM") <= 25;
        case SKILL_PACIFY:
            if (f(FACET_DISCORD) > 75) return false;
            if (f(FACET_DISCORD) < 25) return true;
            return v("PEACE") >= -25;
        // A skill without a gate is open to everyone, so filter_social_skills leaves it in the
        // list.
        default: return true;
    }
}

void personalityst::filter_social_skills(std::vector<int16_t> &skills) const
{
    // Going from the back, an erase moves only entries already checked; going forward, the entry
    // sliding into the freed slot would be skipped.
    for (size_t i = skills.size(); i-- > 0;)
        if (!passes_action_gate(skills[i])) skills.erase(skills.begin() + std::ptrdiff_t(i));
}
