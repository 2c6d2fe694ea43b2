// Scoring two personalities against each other.

#include "units/personality_compare.h"

#include <iterator>

#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "units/personality.h"
#include "units/unit_soul.h"

namespace {

// The facets the comparison weighs; the other 26 say too little about
// getting along to count.
constexpr int32_t COMPARED_FACETS[] = {
    FACET_VIOLENT,         FACET_WASTEFULNESS,   FACET_DISCORD,       FACET_FRIENDLINESS,      FACET_POLITENESS,
    FACET_VANITY,          FACET_AMBITION,       FACET_GRATITUDE,     FACET_IMMODESTY,         FACET_HUMOR,
    FACET_VENGEFUL,        FACET_CRUELTY,        FACET_HOPEFUL,       FACET_CURIOUS,           FACET_PERFECTIONIST,
    FACET_TOLERANT,        FACET_ALTRUISM,       FACET_DUTIFULNESS,   FACET_THOUGHTLESSNESS,   FACET_ORDERLINESS,
    FACET_EXCITEMENT_SEEKING, FACET_IMAGINATION, FACET_ABSTRACT_INCLINED, FACET_ART_INCLINED,
};

// Talking skills everyone picks up say nothing about a shared pursuit; the
// clerical ones between them do.
bool is_ignored_social_skill(int16_t skill)
{
    // Both ranges are inclusive and rest on the order of the skill constants, so a skill inserted
    // or moved between their ends changes what is ignored.
    return (skill >= SKILL_PERSUASION && skill <= SKILL_JUDGING_INTENT) || (skill >= SKILL_LYING && skill <= SKILL_PACIFY);
}

// The type and these four ids must agree in the same positions; the same ids in another order are
// a different preference.
bool same_preference(const unit_preference &a, const unit_preference &b)
{
    return a.type == b.type && a.ids[0] == b.ids[0] && a.ids[1] == b.ids[1] && a.ids[2] == b.ids[2] &&
           a.ids[3] == b.ids[3];
}

}  // namespace

// Each entry of the first creature scores against at most one entry of the second, so a duplicate
// on the second side adds nothing while one on the first side scores again. Null entries are
// skipped on both sides. Skills and preferences can only add to the score; values and facets can
// also take from it.
void compare_personalities(personality_comparisonst &result, const personalityst &first,
                           const std::vector<unit_skill *> &first_skills,
                           const std::vector<unit_preference *> &first_preferences, const personalityst &second,
                           const std::vector<unit_skill *> &second_skills,
                           const std::vector<unit_preference *> &second_preferences)
{
    result.score = 0;
    result.shared_skills.clear();
    result.shared_facets.clear();
    result.clashing_facets.clear();
    result.shared_values.clear();
    result.clashing_values.clear();
    result.shared_preferences.clear();

    // Walking from the back puts the shared preferences, and the skills below, in the result last
    // entry first.
    for (auto a = first_preferences.rbegin(); a != first_preferences.rend(); ++a) {
        if (!*a) continue;
        for (auto b = second_preferences.rbegin(); b != second_preferences.rend(); ++b) {
            if (!*b || !same_preference(**a, **b)) continue;
            // The pointer still belongs to the first creature's list, so the result must not
            // outlive that entry.
            result.shared_preferences.push_back(*a);
            result.score += 100;
            break;
        }
    }

    for (auto a = first_skills.rbegin(); a != first_skills.rend(); ++a) {
        // Testing only the first creature's skill is enough, because a match needs the same skill
        // on the other side.
        if (!*a || is_ignored_social_skill((*a)->skill)) continue;
        for (auto b = second_skills.rbegin(); b != second_skills.rend(); ++b) {
            if (!*b || (*b)->skill != (*a)->skill) continue;
            result.shared_skills.push_back((*a)->skill);
            result.score += 100;
            break;
        }
    }

    // Only values the creatures hold themselves: a culture's values are
    // shared by its whole people and tell nothing about this pair.
    for (const value_entryst *d : first.value) {
        if (!d) continue;
        for (const value_entryst *e : second.value) {
            if (!e || e->type != d->type) continue;
            // Strength counts as strong only beyond 10 either way; 10 and -10 themselves are
            // moderate. So 30 with 12 adds 100, 10 with -10 adds 50, 11 with -11 takes 100, and 30
            // with 5 is neither shared nor clashing.
            const bool d_strong_for = d->strength > 10, d_strong_against = d->strength < -10;
            const bool e_strong_for = e->strength > 10, e_strong_against = e->strength < -10;
            const bool d_moderate = !d_strong_for && !d_strong_against;
            const bool e_moderate = !e_strong_for && !e_strong_against;
            if ((d_strong_for && e_strong_for) || (d_strong_against && e_strong_against)) {
                result.shared_values.push_back(d->type);
                result.score += 100;
            } else if (d_moderate && e_moderate) {
                result.shared_values.push_back(d->type);
                result.score += 50;
            } else if ((d_strong_for && e_strong_against) || (d_strong_against && e_strong_for)) {
                result.clashing_values.push_back(d->type);
                result.score -= 100;
            }
            // The first entry of the same type settles the matter, even when the pair scored
            // nothing.
            break;
        }
    }

    for (int32_t facet : COMPARED_FACETS) {
        const int32_t e = first.get_facet(facet), f = second.get_facet(facet);
        // The middle band includes both 40 and 60. Facets 61 and 75 add 50, 40 and 60 add 10, 61
        // and 39 take 50, and 61 and 60 fall in neighbouring bands and change nothing. With 24
        // facets weighed, this part moves the score by at most 1200 either way.
        if ((e > 60 && f > 60) || (e < 40 && f < 40)) {
            result.shared_facets.push_back(facet);
            result.score += 50;
        } else if (e >= 40 && e <= 60 && f >= 40 && f <= 60) {
            result.shared_facets.push_back(facet);
            result.score += 10;
        } else if ((e > 60 && f < 40) || (e < 40 && f > 60)) {
            result.clashing_facets.push_back(facet);
            result.score -= 50;
        }
    }
}
