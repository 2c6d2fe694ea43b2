// A personality rolled anew: the reset to a fresh one, the facets from the
// caste's ranges, the values a creature holds for itself, its dreams, and the
// needs its facets and values give.
#include <algorithm>

#include "core/id_vector.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/world_raws.h"
#include "units/personality.h"
#include "world/world.h"

namespace {

// Kinds are drawn from 0 to 32, so a value type numbered 33 or higher is not rolled here.
constexpr int32_t PERSONAL_VALUE_KINDS = 33;

// Both ends are included: random_in(2, 5) takes random_below(4) and gives 2, 3, 4 or 5. high must
// not be below low.
int32_t random_in(int32_t low, int32_t high)
{
    return low + int32_t(random_below(uint32_t(high - low + 1)));
}

}  // namespace

// Brings an already used personality back to a neutral one. The pointer lists own their entries,
// so they go through clear_owned_pointer_list. Goal ids can restart at 0 because the goal list is
// emptied as well.
void personalityst::clear()
{
    for (int16_t &f : facets) f = 50;
    clear_owned_pointer_list(value);
    clear_owned_pointer_list(need);
    clear_owned_pointer_list(circumstances);
    clear_owned_pointer_list(mannerism);
    clear_owned_pointer_list(ethic);
    clear_owned_pointer_list(emotions);
    clear_owned_pointer_list(goal);
    habit.clear();
    uwss_pers_change.reset();
    bank.reset();
    flags = 0;
    injury_shock = pain_feeling = pain_feeling_strength = 0;
    next_goal_id = 0;
}

void personalityst::roll_from_caste(int32_t race, int32_t caste)
{
    // The facets array is passed for the raws to fill with the rolled levels.
    world.raws.creatures.roll_personality(race, caste, facets);
}

// Adds to the values already held without clearing them, so a full reroll calls clear first.
// Values must be settled before the dream and the needs, since both are derived from them.
void personalityst::roll_personal_values()
{
    const int32_t draws = random_in(2, 5);
    for (int32_t d = 0; d < draws; ++d) {
        const int32_t kind = int32_t(random_below(PERSONAL_VALUE_KINDS));
        // A kind drawn again is strengthened instead of getting a second entry: 12 becomes 24, and
        // -30 becomes -60, clamped to -50. So five draws can leave fewer than five new values, and
        // a strength of 0 stays 0.
        auto held = std::find_if(value.begin(), value.end(), [&](const value_entryst *v) { return v && v->type == kind; });
        if (held != value.end()) {
            (*held)->strength = std::clamp((*held)->strength * 2, -50, 50);
            continue;
        }
        // Six rolls in nine stay within -25 to 25, two within -40 to 40, and one uses the full
        // range. Extreme values are therefore rare on a first draw.
        const uint32_t roll = random_below(9);
        const int32_t strength = roll < 6 ? random_in(-25, 25) : roll < 8 ? random_in(-40, 40) : random_in(-50, 50);
        value.push_back(new value_entryst{kind, strength});
    }
    roll_dream();
    if (gamemode != GAMEMODE_NONE) set_up_needs();
}

namespace {

int32_t value_strength_of(const personalityst &p, const char *token)
{
    return p.get_value_strength(value_type_table.get_value(token).value_or(-1));
}

}  // namespace

void personalityst::roll_dream()
{
    auto strength = [&](const char *token) { return value_strength_of(*this, token); };
    // Without enough imagination there is no dream at all, whatever the values are.
    if (facets[FACET_IMAGINATION] < 25) return;
    const int32_t anxiety = get_facet(FACET_ANXIETY_PROPENSITY), trust = get_facet(FACET_TRUST);
    std::vector<int32_t> kinds;
    // Anxiety 95 with trust 5 takes this branch outright. Anxiety 80 with trust 20 meets only the
    // milder condition and also depends on a random draw, which is made only in that case. In this
    // branch ruling the world is the sole candidate, so the values have no say.
    if ((anxiety > 90 && trust < 10) || (anxiety > 75 && trust < 25 && random_draw() >= 1073741824u)) {
        kinds.push_back(GOAL_RULE_THE_WORLD);
    } else {
        if (strength("FAMILY") > 25) kinds.push_back(GOAL_START_A_FAMILY);
        if (strength("POWER") > 25) {
            // A strong POWER offers both goals. Ambition is tested only otherwise, so ATTAIN_RANK
            // is not listed twice and does not get a double chance.
            kinds.push_back(GOAL_RULE_THE_WORLD);
            kinds.push_back(GOAL_ATTAIN_RANK_IN_SOCIETY);
        } else if (facets[FACET_AMBITION] > 75) {
            kinds.push_back(GOAL_ATTAIN_RANK_IN_SOCIETY);
        }
        if (strength("ARTWORK") > 25) kinds.push_back(GOAL_CREATE_A_GREAT_WORK_OF_ART);
        if (strength("CRAFTSMANSHIP") > 25) kinds.push_back(GOAL_CRAFT_A_MASTERWORK);
        if (strength("PEACE") > 25) kinds.push_back(GOAL_BRING_PEACE_TO_THE_WORLD);
        else if (strength("PEACE") < -25) kinds.push_back(GOAL_BATHE_WORLD_IN_CHAOS);
        if (strength("MARTIAL_PROWESS") > 25) kinds.push_back(GOAL_BECOME_A_LEGENDARY_WARRIOR);
        if (strength("SKILL") > 25) kinds.push_back(GOAL_MASTER_A_SKILL);
        if (strength("ROMANCE") > 25) kinds.push_back(GOAL_FALL_IN_LOVE);
        if (strength("NATURE") > 25) kinds.push_back(GOAL_SEE_THE_GREAT_NATURAL_SITES);
        if (strength("KNOWLEDGE") > 25) kinds.push_back(GOAL_MAKE_A_GREAT_DISCOVERY);
    }
    if (kinds.empty()) return;
    auto *dream = new personality_goalst();
    dream->id = next_goal_id++;
    // Each candidate is equally likely; how far a value lies above 25 makes no difference.
    dream->type = kinds[random_below(uint32_t(kinds.size()))];
    goal.push_back(dream);
}

namespace {

// Severity of a need that follows a facet: 10 above 90, 5 from 76, 2 from
// 61, 1 from 40, none below.
int32_t facet_band(int32_t v) { return v > 90 ? 10 : v >= 76 ? 5 : v >= 61 ? 2 : v >= 40 ? 1 : 0; }
// Severity of a need that follows a value: 5 above 40, 2 from 26, 1 from 11.
int32_t value_band(int32_t s) { return s > 40 ? 5 : s >= 26 ? 2 : s >= 11 ? 1 : 0; }

}  // namespace

// Turns facets and values into needs, with the band functions giving the severity. It reads the
// stored facets array directly. A facet of 50 already gives severity 1, so even an average
// creature has needs, while a value must reach 11 to count.
void personalityst::set_up_needs()
{
    auto add = [&](int32_t need, int32_t severity) {
        // Severity 0 means the trait is too weak, and no need is raised for it.
        if (severity > 0) raise_need(need, -1, severity);
    };
    auto facet = [&](int32_t f) { return int32_t(facets[f]); };
    auto strength = [&](const char *token) { return value_strength_of(*this, token); };
    add(NEED_BE_WITH_PEOPLE, facet_band(facet(FACET_GREGARIOUSNESS)));
    add(NEED_BE_OCCUPIED, facet_band(facet(FACET_ACTIVITY_LEVEL)));
    add(NEED_DO_SOMETHING_CREATIVE, facet_band(facet(FACET_ART_INCLINED)));
    add(NEED_DO_SOMETHING_EXCITING, facet_band(facet(FACET_EXCITEMENT_SEEKING)));
    add(NEED_ACQUIRE_SOMETHING, facet_band(facet(FACET_GREED)));
    add(NEED_DRINK_ALCOHOL, facet_band(facet(FACET_IMMODERATION)));
    add(NEED_EAT_FOOD, facet_band(facet(FACET_IMMODERATION)));
    add(NEED_FIGHT, facet_band(facet(FACET_VIOLENT)));
    add(NEED_CAUSE_TROUBLE, facet_band(facet(FACET_DISCORD)));
    const int32_t friendly = facet(FACET_FRIENDLINESS);
    // Runs the opposite way to facet_band, since low friendliness causes the need: 5 gives 10, 30
    // gives 2 and 61 gives 0.
    add(NEED_ARGUE, friendly < 10 ? 10 : friendly <= 24 ? 5 : friendly <= 39 ? 2 : friendly <= 60 ? 1 : 0);
    add(NEED_BE_EXTRAVAGANT, facet_band(facet(FACET_IMMODESTY)));
    add(NEED_LEARN_SOMETHING, facet_band(facet(FACET_CURIOUS)));
    // Curiosity sets the severity, but only for a creature that also seeks excitement. NATURE can
    // raise the same need further down.
    if (facet(FACET_EXCITEMENT_SEEKING) > 60) add(NEED_WANDER, facet_band(facet(FACET_CURIOUS)));
    add(NEED_HELP_SOMEBODY, facet_band(facet(FACET_ALTRUISM)));
    add(NEED_THINK_ABSTRACTLY, facet_band(facet(FACET_ABSTRACT_INCLINED)));
    static const struct {
        const char *value;
        int32_t need;
    } by_value[] = {
        {"HARD_WORK", NEED_BE_OCCUPIED},          {"MERRIMENT", NEED_MAKE_MERRY},
        {"ARTWORK", NEED_ADMIRE_ART},             {"CRAFTSMANSHIP", NEED_CRAFT_OBJECT},
        {"KNOWLEDGE", NEED_LEARN_SOMETHING},      {"FAMILY", NEED_BE_WITH_FAMILY},
        {"FRIENDSHIP", NEED_BE_WITH_FRIENDS},     {"ELOQUENCE", NEED_HEAR_ELOQUENT_SPEECH},
        {"TRADITION", NEED_UPHOLD_TRADITION},     {"INTROSPECTION", NEED_SELF_EXAMINATION},
        {"MARTIAL_PROWESS", NEED_PRACTICE_MARTIAL_ART}, {"SKILL", NEED_PRACTICE_SKILL},
        {"LEISURE_TIME", NEED_TAKE_IT_EASY},      {"ROMANCE", NEED_MAKE_ROMANCE},
    };
    // Some of these needs, such as NEED_BE_OCCUPIED, were also raised from a facet above, so
    // raise_need can be called more than once for one need.
    for (const auto &entry : by_value) add(entry.need, value_band(strength(entry.value)));
    const int32_t harmony = strength("HARMONY");
    // The mirror image of value_band: HARMONY -30 gives 2, while any strength above -11 gives
    // nothing.
    add(NEED_CAUSE_TROUBLE, harmony < -40 ? 5 : harmony <= -26 ? 2 : harmony <= -11 ? 1 : 0);
    const int32_t nature = strength("NATURE");
    const int32_t wild = nature > 40 ? 5 : nature >= 26 ? 2 : nature >= 11 ? 1 : 0;
    add(NEED_SEE_ANIMAL, wild);
    add(NEED_WANDER, wild);
    // NATURE opens this need and excitement sets its severity: NATURE 30 with excitement 80 gives
    // 2, but excitement 60 gives 0 and so no need.
    if (nature >= 26) {
        const int32_t excitement = facet(FACET_EXCITEMENT_SEEKING);
        add(NEED_SEE_GREAT_BEAST, excitement > 90 ? 5 : excitement >= 76 ? 2 : excitement >= 61 ? 1 : 0);
    }
}
