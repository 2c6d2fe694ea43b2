// Whether a unit's pickup of a tool still fits its labors: after the labors
// change, a pick or an axe it was fetching for work it no longer does is
// left where it lies.

#include "defs/item/itemdef_weapon.h"
#include "defs/labors.h"
#include "defs/skills.h"
#include "objects/job.h"
#include "units/combat/attribute_experience.h"
#include "units/unit.h"

namespace {

constexpr int16_t JOB_PICKUP_EQUIPMENT = 51;

}  // namespace

void unitst::recheck_tool_pickup_job()
{
    const jobst *job = current_job;
    if (!job || job->job_type != JOB_PICKUP_EQUIPMENT || job->items.empty() || !job->items[0]) return;
    const itemdef_weaponst *def = weapon_def_of(job->items[0]->item);
    if (!def) return;
    // Only the digging and felling tools answer to labors; other weapons are
    // fetched for the squads.
    const int16_t skill = def->melee_skill;
    if (skill != SKILL_MINING && skill != SKILL_AXE) return;
    const int16_t wanted = labors[LABOR_MINE] ? SKILL_MINING : labors[LABOR_CUTWOOD] ? SKILL_AXE : SKILL_NONE;
    if (skill != wanted) cancel_job(true, 0, false, nullptr);
}
