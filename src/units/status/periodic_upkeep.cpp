// The periodic upkeep of the status tick: the thought of a grave injury, the
// hunger for blood of a blood sucker, the timed status counters running out,
// and the meeting requests that grow stale unheard.

#include <algorithm>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_thought.h"
#include "world/calendar.h"

namespace periodic_upkeep_parts {

constexpr int16_t STATUS_BLOOD_HUNGER = 46;
constexpr int16_t STATUS_SINCE_ALCOHOL = 13;
constexpr int32_t YEAR_TICKS = 403200;
constexpr int32_t MEETING_REQUEST_LIFETIME = 100799;
constexpr int32_t THOUGHT_REQUEST_UNHEARD = 42;
constexpr int32_t THOUGHT_MAJOR_INJURY = 52, THOUGHT_MINOR_INJURY = 53;
constexpr uint32_t FLAGS3_INJURY_THOUGHT_HAD = 1u << 30;

// The counters the upkeep leaves alone: the ones their own code keeps.
bool kept_elsewhere(int16_t kind)
{
    return kind == 9 || kind == 16 || kind == 19 || kind == 24 || kind == 46 || kind == 57;
}

void advance_status_counters(unitst &u)
{
    for (size_t i = u.status_counters.size(); i-- > 0;) {
        unit_status_counterst *c = u.status_counters[i];
        if (!c || c->kind < 4 || c->kind > 83 || kept_elsewhere(c->kind)) continue;
        if (c->kind == STATUS_SINCE_ALCOHOL) {
            if (c->value < YEAR_TICKS) ++c->value;
            continue;
        }
        if (--c->value > 0) continue;
        delete c;
        u.status_counters.erase(u.status_counters.begin() + ptrdiff_t(i));
    }
}

// A request nobody heard for a quarter of a year leaves the unit aggrieved.
void age_meeting_requests(unitst &u)
{
    for (size_t i = u.meeting_requests.size(); i-- > 0;) {
        unit_meeting_requestst *r = u.meeting_requests[i];
        if (++r->state <= MEETING_REQUEST_LIFETIME) continue;
        give_thought(u, THOUGHT_REQUEST_UNHEARD, r->code, 0, 100);
        delete r;
        u.meeting_requests.erase(u.meeting_requests.begin() + ptrdiff_t(i));
    }
}

}  // namespace periodic_upkeep_parts

void give_injury_thought(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (precise_phase % 5760 != 2880 || (u.flags3 & FLAGS3_INJURY_THOUGHT_HAD) || !u.can_think()) return;
    int32_t major = 0, minor = 0;
    u.get_body_impairment(major, minor);
    if (!major && !minor) return;
    give_thought(u, major ? THOUGHT_MAJOR_INJURY : THOUGHT_MINOR_INJURY, -1, 0, 100);
    u.flags3 |= FLAGS3_INJURY_THOUGHT_HAD;
}

void advance_periodic_upkeep(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (u.has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER))
        u.adjust_status_counter(STATUS_BLOOD_HUNGER, 1, gamemode == GAMEMODE_ADVENTURE ? 2419200 : YEAR_TICKS, false);
    advance_status_counters(u);
    if (u.can_learn() && u.is_player_civ_member()) age_meeting_requests(u);
    revert_training(u);
}
