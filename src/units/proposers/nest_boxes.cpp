// Egg layers keep a nest box: the one they hold while it is still theirs and
// in reach, else the nearest free, finished one, and they go and sit on it.

#include <cmath>
#include <cstdlib>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/world.h"

namespace {

// Keeps a claim that is recorded twice, as the unit's id in the box and as a reference on the
// unit, and proposes laying at the claimed box. Each call first tests the old claim against the
// box, clears the unit's references if it fails, and then searches for a new box unless the pause
// counter runs. A new claim is written on both sides before the behaviour is offered.
constexpr int16_t NEST_PAUSE_COUNTER = 43;

building_nest_boxst *claimed_box(unitst &u)
{
    // Only the first nest box reference is followed; the result is null if it does not lead to a
    // nest box.
    for (general_refst *ref : u.general_refs) {
        if (!ref || ref->get_type() != GENERAL_REF_BUILDING_NEST_BOX) continue;
        return dynamic_cast<building_nest_boxst *>(ref->get_building());
    }
    return nullptr;
}

void drop_box_claims(unitst &u)
{
    // Walking from the back keeps the indexes still to be visited valid after each erase.
    for (size_t i = u.general_refs.size(); i-- > 0;) {
        general_refst *ref = u.general_refs[i];
        if (!ref || ref->get_type() != GENERAL_REF_BUILDING_NEST_BOX) continue;
        delete ref;
        u.general_refs.erase(u.general_refs.begin() + (ptrdiff_t)i);
    }
}

// Where the layer sits: its tile, or the item holding it.
void layer_position(const unitst &u, int16_t &x, int16_t &y, int16_t &z)
{
    x = u.pos.x, y = u.pos.y, z = u.pos.z;
    // A caged unit for which no holding item is found keeps its own tile.
    if (!(u.flags1 & UNIT_FLAGS1_CAGED)) return;
    for (general_refst *ref : u.general_refs) {
        if (!ref || ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *holder = ref->get_item()) {
            holder->get_map_position(x, y, z);
            return;
        }
    }
}

bool box_free_for(unitst &u, building_nest_boxst &box)
{
    return box.get_stage() >= box.get_stage_count() && box.nest_box_id == -1 && box.contained_items.size() <= 1 &&
           u.can_reach_tile((int16_t)box.centerx, (int16_t)box.centery, (int16_t)box.z, true);
}

} // namespace

void unitst::propose_nest_box(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_CLOTHING || profession == 103 || profession == 104) return;
    building_nest_boxst *box = claimed_box(*this);
    // The reference alone proves nothing: the box must still carry this unit's id.
    if (box && (box->nest_box_id != id ||
                !can_reach_tile((int16_t)box->centerx, (int16_t)box->centery, (int16_t)box->z, true)))
        box = nullptr;
    // Stale references must go before a new one is added, since claimed_box stops at the first it
    // meets.
    if (!box) drop_box_claims(*this);
    const bool paused = get_status_counter(NEST_PAUSE_COUNTER) != nullptr;

    int16_t x, y, z;
    layer_position(*this, x, y, z);
    if (!box) {
        if (paused) return;
        int32_t best = 0;
        for (buildingst *b : world.building_handler.lists[BUILDING_LIST_NEST_BOX]) {
            auto *candidate = dynamic_cast<building_nest_boxst *>(b);
            if (!candidate || !box_free_for(*this, *candidate)) continue;
            // Levels add to the planar part: offsets of 3, 4 and 2 levels give 5 + 2 = 7.
            const int32_t d = (int16_t)(planar_distance(candidate->centerx - x, candidate->centery - y) +
                                        std::abs(candidate->z - z));
            // The strict comparison lets the earlier box in the list win a tie.
            if (!box || d < best) {
                box = candidate;
                best = d;
            }
        }
        if (!box) return;
        // The claim stands even if the offer below is refused, and the next call finds it again.
        box->nest_box_id = id;
        box->nest_box_count = 0;
        add_new_general_ref(*this, GENERAL_REF_BUILDING_NEST_BOX, box->id);
    }
    if (box->contained_items.size() <= 1 && paused) return;
    if (!choice.offer(BEHAVIOUR_LAY_EGGS, PRIORITY_CLOTHING)) return;
    choice.target_building = box;
    // These are the layer's own coordinates, or its holder's when caged; the box travels
    // separately as the target building.
    choice.x = x, choice.y = y, choice.z = z;
}
