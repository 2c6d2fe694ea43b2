// The group step of a computer-driven unit's decision: in the arena every
// unit seen is fought; elsewhere the unit turns on the units it sees as its
// group or its own standing bids (units/unit_hostility.cpp), and a camp
// breaks up in the morning. The other goal steps of the groups (guards,
// raids, founding and settling) and the travelling companions' remarks
// belong to the group and agreement code that drives travelling armies;
// they are not run here yet.

#include <cstdint>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/army_controller.h"
#include "keepstead/game.h"
#include "keepstead/military_records.h"
#include "units/actions/conflict.h"
#include "units/actions/group_goals.h"
#include "units/actions/site_takeover.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_hostility.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t GAMETYPE_ARENA_A = 4, GAMETYPE_ARENA_B = 5;
constexpr int32_t HELP_TOPIC_ADVENTURE_MODE = 48, HELP_TOPIC_CAMERA_CONTROLS = 49;
constexpr uint32_t HELP_POPUP_DISMISSED = 1u << 1;

// Nothing of the group step runs while the first adventure introduction is
// on screen.
bool introduction_shown()
{
    const help_popupst &popup = game.main_interface.help_popup;
    return popup.open && (popup.topic == HELP_TOPIC_ADVENTURE_MODE || popup.topic == HELP_TOPIC_CAMERA_CONTROLS) &&
           !(popup.flags & HELP_POPUP_DISMISSED);
}

constexpr size_t CAMP_FLAGS_WORD = 1;
constexpr int32_t CAMP_IN_FORCE = 2, CAMP_BROKEN = 4;
constexpr int16_t MORNING_FROM = 506, MORNING_TO = 2005;

// A camp in force breaks up once the morning has come where the unit stands:
// the unit goes back to the group the camp was pitched for.
void break_camp(unitst &u, army_controllerst &camp)
{
    if (!camp.payload || camp.payload->values.size() <= CAMP_FLAGS_WORD) return;
    int32_t &flags = camp.payload->values[CAMP_FLAGS_WORD];
    const int32_t parent_id = camp.values[ARMY_CONTROLLER_MASTER_VALUE];
    if (parent_id == -1 || !(flags & CAMP_IN_FORCE)) return;
    int16_t x, y, z;
    get_unit_position(u, x, y, z);
    if (x == -30000) return;
    const int32_t column = (x / 48 + world.region_x) / 16;
    const int32_t width = world.world_data ? world.world_data->width : 0;
    const int16_t now = schedule_time_of_day(column, width, season_count, season_timer);
    if (now < MORNING_FROM || now > MORNING_TO) return;
    flags |= CAMP_BROKEN;
    army_controllerst *parent = get_from_global_id_vector(parent_id, world.army_controllers);
    if (!parent) {
        errorlog_write("camp order missing parent -- unit will camp forever");
        camp.values[ARMY_CONTROLLER_MASTER_VALUE] = -1;
        return;
    }
    u.army_controller = parent;
    u.army_controller_id = parent->id;
}

}  // namespace

void unitst::advance_group_orders(unit_situationst &situation)
{
    if (gametype == GAMETYPE_ARENA_A || gametype == GAMETYPE_ARENA_B) {
        for (int32_t i = 0; i < situation.seen_count; ++i)
            if (unitst *s = situation.seen_units[i]; s && s != this)
                start_conflict_between(this, s, world.arena_conflict_level);
        return;
    }
    if (introduction_shown()) return;
    if (!army_controller && army_controller_id != -1)
        army_controller = get_from_global_id_vector(army_controller_id, world.army_controllers);
    if (!army_controller) {
        turn_on_seen_units_alone(*this, situation);
        return;
    }
    turn_on_seen_units_as_group(*this, *army_controller, situation);
    if (army_controller->kind == 4) break_camp(*this, *army_controller);
    else if (army_controller->kind == ARMY_CONTROLLER_KIND_TAKE_HALL_A ||
             army_controller->kind == ARMY_CONTROLLER_KIND_TAKE_HALL_B ||
             army_controller->kind == ARMY_CONTROLLER_KIND_TAKE_UNOWNED_HALL)
        found_site_government(*this, situation);
    else
        advance_group_goal_activities(*this, *army_controller, situation);
}
