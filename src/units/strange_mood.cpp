/*
 * Picks the mood that seizes a unit, marks the unit with it and announces it, and turns a unit
 * that breaks down to a lasting mood. Stress decides between the dark and the light strange moods,
 * while a breakdown is decided by personality facets. The two paths meet in the unit's flags: a
 * strange mood leaves a lasting mark that later shields the unit from an unforced breakdown.
 */
#include "units/strange_mood.h"

#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_death.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Thresholds for mood_draw, whose results run from 0 to 2147483646: this one splits them about
// evenly, and TENTH covers about a tenth.
constexpr uint32_t HALF = 1073741824u;
constexpr uint32_t TENTH = 214748365u;

uint32_t mood_draw() { return mt_genrand() % 2147483647u; }

constexpr int16_t JOB_CANCEL_WENT_INSANE = 43;

// From 100000 no draw is made. From 50000 a failed first draw still falls through to the one for a
// tenth, which makes about 55 percent in all.
bool dark_by_stress(const unitst &u)
{
    if (!u.current_soul) return false;
    const int32_t s = u.current_soul->personality.stress;
    if (s >= 100000) return true;
    if (s >= 50000 && mood_draw() >= HALF) return true;
    if (s >= 20000) return mood_draw() < TENTH;
    return false;
}

}  // namespace

bool profession_allows_strange_mood(int16_t p)
{
    return (p >= 0 && p <= 73) || p == 97 || p == 102 || p == 103 || (p >= 111 && p <= 134);
}

strange_mood_choicest choose_strange_mood_kind(const unitst &u)
{
    if (dark_by_stress(u)) {
        if (mood_draw() < HALF) return {MOOD_FELL, " looses a roaring laughter, fell and terrible!", 5, false};
        return {MOOD_MACABRE, " begins to stalk and brood...", 0, true};
    }
    switch (random_below(3)) {
    case 0: return {MOOD_FEY, " is taken by a fey mood!", 7, true};
    case 1: return {MOOD_SECRETIVE, " withdraws from society...", 7, false};
    default: return {MOOD_POSSESSED, " has been possessed!", 5, true};
    }
}

bool strange_mood_check_passes(int32_t eligible, bool any_never_moody, uint32_t r)
{
    return any_never_moody && eligible >= 20 && r < 4294968u;
}

// The message is joined straight onto the name, so it has to begin with its own space.
static void announce_mood(unitst &u, int16_t type, const char *message, int16_t color, bool bright, int16_t time)
{
    std::string text;
    u.get_name_with_training(text, false);
    announce_about_unit(u, type, text + message, color, bright, time);
}

void announce_strange_mood(unitst &u, const strange_mood_choicest &choice)
{
    u.mood = choice.mood;
    u.mood_copy = choice.mood;
    u.flags1 |= UNIT_FLAGS1_IN_STRANGE_MOOD | UNIT_FLAGS1_HAD_A_STRANGE_MOOD;
    announce_mood(u, ANNOUNCEMENT_STRANGE_MOOD, choice.message, choice.color, choice.bright, 5000);
}

int16_t choose_breakdown_mood(const personalityst &p)
{
    // Adds three draws, each limited by the facet, so a higher facet tends to win without being
    // sure to. A facet of zero or less scores 0 without drawing.
    auto dice = [&](int32_t facet) {
        const int32_t v = p.get_facet(facet);
        int32_t sum = 0;
        for (int i = 0; i < 3; ++i)
            if (v > 0) sum += random_below_int(v + 1);
        return sum;
    };
    const int32_t a = dice(FACET_ANGER_PROPENSITY);
    const int32_t x = dice(FACET_ANXIETY_PROPENSITY);
    const int32_t d = dice(FACET_DEPRESSION_PROPENSITY);
    // Anger must beat both others outright, and depression must beat anxiety; ties fall towards
    // insanity. Sums of 80 anger, 80 anxiety and 60 depression give MOOD_INSANE.
    const int16_t candidate = a > x && a > d ? MOOD_BERSERK : d > x ? MOOD_MELANCHOLY : MOOD_INSANE;
    if (p.get_facet(FACET_ANGER_PROPENSITY) < 40 && p.get_facet(FACET_ANXIETY_PROPENSITY) < 40 &&
        p.get_facet(FACET_DEPRESSION_PROPENSITY) < 40)
        return MOOD_CATATONIC;
    if (p.get_facet(FACET_STRESS_VULNERABILITY) > 90) return mood_draw() < HALF ? candidate : int16_t(MOOD_CATATONIC);
    return candidate;
}

void suffer_breakdown(unitst &u, bool forced, int32_t reason)
{
    (void)reason;  // kept by the history of the mood change
    // Forcing gets past this test only; a unit already in one of the lasting moods is still left
    // alone, so it is not counted as lost twice.
    if (!forced && (u.flags1 & UNIT_FLAGS1_HAD_A_STRANGE_MOOD)) return;
    if (u.mood >= MOOD_MELANCHOLY && u.mood <= MOOD_CATATONIC) return;
    // Read before the unit is taken out of the bookkeeping and reused below to decide on the
    // announcement.
    const bool citizen = u.is_player_civ_member();
    if (citizen && u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) {
        count_citizen_lost(u);
    }
    // Only the current mark goes; the mark of having had a strange mood stays.
    u.flags1 &= ~UNIT_FLAGS1_IN_STRANGE_MOOD;
    remove_from_bookkeeping(u, true);
    if (u.current_job) {
        job_cancel_reasonst went_insane;
        went_insane.kind = JOB_CANCEL_WENT_INSANE;
        u.cancel_job(false, 0, true, &went_insane);
    }
    u.mood = u.current_soul ? choose_breakdown_mood(u.current_soul->personality) : int16_t(MOOD_INSANE);
    const bool ours = gamemode == GAMEMODE_KEEPSTEAD && citizen;
    switch (u.mood) {
    case MOOD_MELANCHOLY:
        if (ours) announce_mood(u, ANNOUNCEMENT_CITIZEN_LOST_TO_STRESS, " is stricken by melancholy!", 1, true, 2000);
        break;
    case MOOD_INSANE:
        if (ours) announce_mood(u, ANNOUNCEMENT_CITIZEN_LOST_TO_STRESS, " has gone stark raving mad!", 3, true, 2000);
        break;
    case MOOD_BERSERK:
        announce_mood(u, ANNOUNCEMENT_BERSERK_CITIZEN, " has gone berserk!", 4, true, 2000);
        break;
    // Catatonia, the one result of choose_breakdown_mood without a case of its own.
    default:
        if (ours)
            announce_mood(u, ANNOUNCEMENT_CITIZEN_LOST_TO_STRESS, " has stopped responding to the world...", 2, false, 2000);
        break;
    }
}
