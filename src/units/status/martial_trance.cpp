// Who is eager for close combat, and the martial trance that takes a unit of
// a trancing kind when enough eager foes close in on it.

#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "history/army_controller.h"
#include "objects/job.h"
#include "units/actions/unit_links.h"
#include "units/status/status_steps.h"
#include "units/unit.h"

namespace martial_trance_parts {

constexpr int16_t ANN_MARTIAL_TRANCE = 133;
constexpr uint32_t FLAGS2_RESIDENT = 1u << 19, FLAGS2_UNINVITED = 1u << 22;
constexpr uint32_t FLAGS3_TROUBLEMAKER = 1u << 17;
constexpr uint32_t FLAGS4_AGITATED = 1u << 12;

// Gives -1 without a job, so the job comparisons in wants_close_combat simply fail and need no
// null check.
int16_t job_type_of(const unitst &u) { return u.current_job ? u.current_job->job_type : int16_t(-1); }

bool fearless(const unitst &u) { return u.undead_info || u.has_caste_flag(CASTE_RAW_FLAG_NOFEAR); }

bool one_of(int16_t v, std::initializer_list<int16_t> list)
{
    for (int16_t x : list)
        if (v == x) return true;
    return false;
}

}  // namespace martial_trance_parts

// The first test that matches decides, so their order matters: a crazed unit that is hidden and
// mischievous still counts as eager, because the crazed test comes before the hidden one.
bool wants_close_combat(const unitst &u, int32_t key)
{
    using namespace martial_trance_parts;
    (void)key;  // the plans that name a foe are not kept yet
    if (gametype == 4 || gametype == 5 || gametype == 6 || u.mood == 7) return true;
    // try_martial_trance sets mood 0, so a unit in a trance passes here and can count toward the
    // trance of its own opponent.
    if (u.soldier_mood == 0 || u.soldier_mood == 1 || u.soldier_mood == 2 || u.has_caste_flag(CASTE_RAW_FLAG_CRAZED))
        return true;
    if ((u.flags1 & UNIT_FLAGS1_HIDDEN) && (u.profession == 100 || u.profession == 101 ||
                                            u.has_caste_flag(CASTE_RAW_FLAG_MISCHIEVOUS)))
        return false;
    const int16_t job = job_type_of(u);
    if (job == JOB_CAUSE_TROUBLE || (!u.current_job && (u.flags3 & FLAGS3_TROUBLEMAKER))) return false;
    const int16_t p = u.profession;
    const bool fighter = (p >= 75 && p <= 99) || one_of(p, {105, 106, 108, 110});
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        // These come before the army controller test, so a resident under a controller of kind 17
        // is still eager.
        if ((u.flags2 & (FLAGS2_RESIDENT | FLAGS2_UNINVITED)) || (u.flags4 & FLAGS4_AGITATED) || fearless(u) ||
            u.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE))
            return true;
        if (u.army_controller && (u.army_controller->kind == 17 || u.army_controller->kind == 24)) return false;
        if ((job >= 135 && job <= 138) || job == 246 || job == 247) return true;
        if (p == 64 || fighter) return true;
        if (p == 0 || p == 63) return u.squad_id != -1;
        // Here such a unit is eager unless benign; outside this mode it must be a large predator.
        if (p == 102 || p > 134) return !u.has_caste_flag(CASTE_RAW_FLAG_BENIGN);
        return false;
    }
    if (fearless(u) || u.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE)) return true;
    if (fighter) return true;
    if (p == 102 || p > 134) return u.has_caste_flag(CASTE_RAW_FLAG_LARGE_PREDATOR);
    return false;
}

bool can_trance(const unitst &u)
{
    return !(u.flags3 & UNIT_FLAGS3_EQUIPMENT) && u.has_caste_flag(CASTE_RAW_FLAG_TRANCES);
}

bool try_martial_trance(unitst &u, unitst *const *others, int32_t count, bool raw_draws)
{
    using namespace martial_trance_parts;
    if (!can_trance(u) || !wants_close_combat(u, -1)) return false;
    int32_t closing_in = 0;
    // The list may hold nulls and the unit itself; a foe counts only if its opponent is this unit
    // and it is eager too.
    for (int32_t i = 0; i < count; ++i)
        if (unitst *o = others[i]; o && o != &u && o->opponent == &u && wants_close_combat(*o, -1)) ++closing_in;
    // The awareness step draws straight from the generator; the decision
    // step through random_below. Either way one chance in three.
    auto one_in_three = [raw_draws] {
        // The draw falls in 0 to 2147483646, and 715827883 of those values pass, a third of them.
        return raw_draws ? mt_genrand() % 2147483647u < 715827883u : random_below(3) == 0;
    };
    // Below three foes nothing is drawn. Three to nine give one draw; ten or more give a second if
    // the first fails, so 1 - 2/3 * 2/3 = 5/9.
    const bool starts = (closing_in >= 3 && one_in_three()) || (closing_in >= 10 && one_in_three());
    if (!starts) return false;
    u.soldier_mood = 0;
    // The largest draw, 2147483646, divided by 14221747 gives 150, so the timer starts between 150
    // and 300.
    u.soldier_mood_timer =
        int16_t(150 + (raw_draws ? int32_t(mt_genrand() % 2147483647u / 14221747u) : int32_t(random_below(151))));
    std::string name;
    u.get_name_with_training(name, false);
    report_unit_message(u, ANN_MARTIAL_TRANCE, name + " has entered a martial trance!", 2, 1, u.pos.x, u.pos.y,
                        u.pos.z);
    return true;
}
