// A dead unit made ready to rise again from its remains: its death marks go,
// and it takes the body the remains kept (the corpse raising itself lives
// with the remains, objects/item_body_raising.cpp).

#include <algorithm>
#include <cstddef>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint32_t FLAGS2_DIED = 1u << 7;  // set as the unit dies, with flags1 INACTIVE

// What every return from death shares: the unit counts as present again and
// its last stay's marks go.
void clear_death_marks(unitst &u)
{
    u.flags1 &= ~UNIT_FLAGS1_INACTIVE;
    u.flags2 &= ~FLAGS2_DIED;
    u.pending_death_cause = -1;
    // Its wounds went over to the remains as it died; the body that rises
    // is the one the remains kept.
    clear_owned_pointer_list(u.wounds);
    u.reset_for_new_state();
}

} // namespace

void unitst::reset_for_reanimation()
{
    clear_death_marks(*this);
    // A body raised before and struck down again rises afresh: the
    // animation's record comes from the raising effect.
    delete undead_info;
    undead_info = nullptr;
    delete ghost_info;
    ghost_info = nullptr;
    flags3 &= ~UNIT_FLAGS3_GHOST;
}

void unitst::reset_after_death()
{
    clear_death_marks(*this);
    hunger_timer = thirst_timer = sleepiness_timer = 0;
}

