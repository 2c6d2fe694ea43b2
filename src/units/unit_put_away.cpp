// An idle citizen puts away what it hauls: it takes the storage job the item
// asks for, or drops the item where it stands.

#include <algorithm>
#include <cstdint>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"

namespace {

// Answer kind of the storage search that carries a job.
constexpr int32_t STORAGE_ANSWER_JOB = 2;

bool contains(const std::vector<int32_t> &ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The item serves an activity the unit takes part in.
bool serves_own_activity(const unitst &unit, const itemst &item)
{
    for (const general_refst *ref : item.general_refs) {
        const auto *event = dynamic_cast<const general_ref_activity_eventst *>(ref);
        if (event && (contains(unit.activity_ids_b, event->activity_id) || contains(unit.activity_ids_c, event->activity_id)))
            return true;
    }
    return false;
}

bool has_worker(const jobst &job)
{
    for (const general_refst *ref : job.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_UNIT_WORKER) return true;
    return false;
}

}  // namespace

void put_away_hauled_item(unitst &unit, itemst *given)
{
    for (;;) {
        if (unit.current_job || gamemode != GAMEMODE_KEEPSTEAD || !unit.is_player_civ_member()) return;
        if (unit.has_caste_flag(CASTE_RAW_FLAG_PACK_ANIMAL) || unit.has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST) ||
            unit.has_caste_flag(CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER))
            return;
        itemst *item = given ? given : unit.get_hauled_item();
        if (!item) return;
        if (unit.flags1 & UNIT_FLAGS1_CHAINED) {
            if (given) unit.move_inventory_item(item);
            else unit.drop_hauled_items();
            return;
        }
        if (serves_own_activity(unit, *item)) return;
        storage_job_resultst answer;
        item->assign_storage_job(answer, true, &unit);
        if (answer.kind == STORAGE_ANSWER_JOB && answer.job && !has_worker(*answer.job)) {
            unit.assign_job(answer.job);
            unit.clear_path();
            return;
        }
        unit.move_inventory_item(item);
        // Without a given item the next hauled one is handled in turn.
        if (given || !unit.get_hauled_item()) return;
    }
}
