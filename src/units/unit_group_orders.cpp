// The group step of a computer-driven unit's decision: in the arena every
// unit seen is fought; elsewhere the unit turns on the units it sees as its
// group or its own standing bids (units/unit_hostility.cpp). The goal steps
// of the groups (camps breaking up, guards, raids, founding and settling)
// and the travelling companions' remarks belong to the group and agreement
// code that drives travelling armies; they are not run here yet.

#include <cstdint>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/army_controller.h"
#include "keepstead/game.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_hostility.h"
#include "world/world.h"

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
    if (army_controller)
        turn_on_seen_units_as_group(*this, *army_controller, situation);
    else
        turn_on_seen_units_alone(*this, situation);
}
