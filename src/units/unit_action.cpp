#include "units/unit_action.h"

#include "units/unit.h"

unit_actionst *unitst::new_action()
{
    unit_actionst *action = nullptr;
    for (unit_actionst *a : actions) {
        if (a->kind == UNIT_ACTION_NONE) {
            action = a;
            break;
        }
    }
    if (!action) {
        action = new unit_actionst();
        actions.push_back(action);
    }
    action->id = next_action_id++;
    return action;
}

void unitst::ensure_action_kind_8(int32_t n)
{
    for (unit_actionst *a : actions) {
        if (a->kind != UNIT_ACTION_REGAIN_FOOTING) continue;
        if (a->data.regain_footing.timer < n) a->data.regain_footing.timer = n;
        return;
    }
    unit_actionst *a = new_action();
    a->kind = UNIT_ACTION_REGAIN_FOOTING;
    a->data.regain_footing.timer = n;
}
