// A soldier's squad order on the behaviour ladder: an order it can follow
// sends it first for its equipment (unless the order's training says it may
// go without), then proposes what the order asks; a training order it cannot
// follow, with no training going on, has it drill alone. Whatever takes the
// soldier to priority 75 here ends its squad activities.

#include "keepstead/squad_order.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"

bool propose_squad_order_duty(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation)
{
    squad_orderst *order = unit.get_current_squad_order();
    if (!order) return false;
    if (order->get_reason_code(&unit) == SQUAD_REASON_NONE) {
        if (!order->skips_equipment_pickup(unit)) {
            propose_equipment_upkeep(unit, choice, situation, false, order, PRIORITY_MAIN);
            if (choice.priority >= PRIORITY_MAIN) {
                unit.leave_squad_activities();
                return true;
            }
        }
        order->propose_behaviour(choice, &unit);
        if (choice.priority >= PRIORITY_MAIN) {
            // A turn in the training is what a training order asks.
            if (choice.kind != BEHAVIOUR_ACTIVITY_TURN) unit.leave_squad_activities();
            return true;
        }
    } else if (order->get_type() == SQUAD_ORDER_TRAIN && !get_last_activity_event(unit)) {
        bool started = false;
        unit.propose_individual_drill(started, true);
    }
    return choice.priority >= PRIORITY_MAIN;
}
