// The periodic upkeep of the status tick: the thought of a grave injury, the
// hunger for blood of a blood sucker, the timed status counters running out,
// and the meeting requests that grow stale unheard.

#include <algorithm>

#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/strange_mood_start.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/flows.h"
#include "world/world.h"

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

constexpr int32_t THOUGHT_LONG_PATROL = 43;
constexpr int32_t PATROL_SEASON = 100800, PATROL_CAP = 413280, PATROL_YEAR = 403200;
constexpr int32_t PATROL_THOUGHT_STEP = 10080;

// A soldier on duty first uses up its time off, then tires of the duty; off
// duty the weariness wears off half a season at a time.
void keep_patrol_time(unitst &u)
{
    if (u.profession >= 76 && u.profession <= 96 && u.profession % 2 == 0) {
        u.patrol_duty_time = 0;  // a master of arms never tires of duty
        return;
    }
    if (is_special_profession(u.profession) && u.get_current_squad_order()) {
        if (u.off_duty_time > 0) {
            --u.off_duty_time;
            return;
        }
        if (u.patrol_duty_time >= PATROL_CAP) return;
        ++u.patrol_duty_time;
        if (u.patrol_duty_time == PATROL_CAP) u.patrol_duty_time = PATROL_YEAR;
        else if (u.patrol_duty_time < PATROL_SEASON || u.patrol_duty_time % PATROL_THOUGHT_STEP != 0) return;
        const int32_t weariness = u.patrol_duty_time / PATROL_SEASON;
        give_thought(u, THOUGHT_LONG_PATROL, weariness, 0, 10 * weariness);
        return;
    }
    if (u.off_duty_time >= PATROL_SEASON) return;
    if (++u.off_duty_time < PATROL_SEASON) return;
    u.off_duty_time = PATROL_SEASON / 2;
    u.patrol_duty_time = u.patrol_duty_time <= PATROL_SEASON ? 0 : u.patrol_duty_time - PATROL_SEASON;
}

void forget_old_enemy(unitst &u)
{
    if (u.enemy_memory.timer <= 0 || --u.enemy_memory.timer > 0) return;
    u.enemy_memory = unitst::enemy_memoryst{};
}

constexpr uint32_t FLAGS3_UNANNOUNCED_ARRIVAL = 1u << 4, FLAGS3_WEREBEAST = 1u << 16;
constexpr int16_t ANN_MEGABEAST_ARRIVAL = 93, ANN_WEREBEAST_ARRIVAL = 94, ANN_BEAST_AMBUSH = 95;

}  // namespace periodic_upkeep_parts

void announce_arrival(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (!(u.flags3 & FLAGS3_UNANNOUNCED_ARRIVAL) || u.is_hidden_from_player()) return;
    std::string text;
    u.get_name_for_label(text, true);
    text += " has come!";
    capitalize_string_first_word(text);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (caste && !caste->description.empty()) {
        std::string description = caste->description;
        description[0] = char(std::toupper(static_cast<unsigned char>(description[0])));
        text += "  " + description;
    }
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    const bool great_beast = creature && (creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_MEGABEAST) ||
                                          creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST));
    announcement_requestst request;
    request.type = great_beast                          ? ANN_MEGABEAST_ARRIVAL
                   : (u.flags3 & FLAGS3_WEREBEAST) != 0 ? ANN_WEREBEAST_ARRIVAL
                                                        : ANN_BEAST_AMBUSH;
    request.color = 4;
    request.bright = 1;
    get_unit_position(u, request.pos.x, request.pos.y, request.pos.z);
    request.display_time = 5000;
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
    u.flags3 &= ~FLAGS3_UNANNOUNCED_ARRIVAL;
}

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

bool advance_periodic_upkeep(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (u.vanish_countdown > 0 && --u.vanish_countdown == 0) {
        int16_t x, y, z;
        get_unit_position(u, x, y, z);
        if (x != -30000) add_smoke_at(world, x, y, z, int16_t(fast_random_below(10) + 10));
        kill_unit_in_tick(u, DEATH_CAUSE_VANISHED);
        return true;
    }
    if (u.has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER))
        u.adjust_status_counter(STATUS_BLOOD_HUNGER, 1, gamemode == GAMEMODE_ADVENTURE ? 2419200 : YEAR_TICKS, false);
    forget_old_enemy(u);
    advance_status_counters(u);
    if (u.can_learn() && u.is_player_civ_member()) {
        keep_patrol_time(u);
        age_meeting_requests(u);
    }
    revert_training(u);
    advance_strange_mood_deadline(u);
    return false;
}
