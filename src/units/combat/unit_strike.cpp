// What the strike code asks of a unit: whether it can be stunned or hold a
// lodged item, whether a body part works, its wounds by id, and the seam to
// the wound code that takes a blow on a body part.

#include <cmath>

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Null until set_strike_wound_service is called; take_strike then answers by itself.
strike_wound_service_fn wound_service = nullptr;

}  // namespace

void set_strike_wound_service(strike_wound_service_fn service) { wound_service = service; }

bool unitst::can_be_stunned() const
{
    if ((flags3 & (UNIT_FLAGS3_EQUIPMENT | UNIT_FLAGS3_GHOST)) || undead_info) return false;
    return !has_caste_flag(CASTE_RAW_FLAG_NOSTUN);
}

bool unitst::can_hold_lodged_item() const
{
    return !has_special_state_bit10() && !has_caste_flag(CASTE_RAW_FLAG_NOSTUCKINS);
}

// The capability flags are brought up to date first, which is why the method is not const. A part
// number of -1 or past the end counts as not usable.
bool unitst::is_body_part_usable(int32_t part)
{
    update_body_capability_flags();
    return part >= 0 && size_t(part) < body_part_usable.size() && body_part_usable[size_t(part)] != 0;
}

// The search relies on the id order of the wounds, which add_wound keeps by giving rising ids and
// appending.
unit_woundst *unitst::find_wound(int32_t wound_id) const
{
    const int32_t at = id_vector_search(wounds, wound_id);
    return at < 0 ? nullptr : wounds[size_t(at)];
}

// The outputs are zeroed before anything else, so the caller reads defined values on either path.
// Without a service the blow is reported as having no force, and no wound is returned.
unit_woundst *unitst::take_strike(int16_t part, strike_infost &strike, unitst *attacker, uint32_t &outcome,
                                  int32_t &lodge_chance, int32_t &momentum, int32_t defence_threshold,
                                  int32_t &severity, int32_t contact_level)
{
    outcome = 0;
    lodge_chance = 0;
    momentum = 0;
    severity = 0;
    if (wound_service)
        return wound_service(*this, part, strike, attacker, outcome, lodge_chance, momentum, defence_threshold,
                             severity, contact_level);
    outcome = STRIKE_OUTCOME_NO_FORCE;
    return nullptr;
}

// ---- moves noticed by those nearby ------------------------------------------

int32_t noticed_move_level(int32_t sight, int32_t roll)
{
    // The bands are 50 wide for sight 1 and 20 wide for sight 2: a roll of 120 gives 1 in the
    // first case and 15 in the second. The levels 0, 1, 3, 7 and 15 each contain the bits of the
    // lower ones. Other sight values notice nothing.
    if (sight == 1) {
        if (roll < 50) return -1;
        return roll < 100 ? 0 : roll < 150 ? 1 : roll < 200 ? 3 : roll < 250 ? 7 : 15;
    }
    if (sight == 2) {
        if (roll < 20) return -1;
        return roll < 40 ? 0 : roll < 60 ? 1 : roll < 80 ? 3 : roll < 100 ? 7 : 15;
    }
    return -1;
}

bool within_notice_distance(int32_t dx, int32_t dy, int32_t dz)
{
    // The root is cut down to a whole number, so distances below 3 pass: an offset of (2, 2, 0) is
    // 2.83 and counts as 2, while (3, 0, 0) fails. Doubles keep the squares from overflowing.
    return int32_t(std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz)) <= 2;
}

// A slot that is empty or from another time key is taken first. Only when all ten hold current
// entries is one pushed out, and -1 comes back when all ten belong to this very phase.
int32_t choose_noticed_slot(const unitst &observer, int32_t time_key, int32_t phase)
{
    for (int32_t i = 0; i < 10; ++i) {
        const unitst::noticed_movest &m = observer.noticed_moves[i];
        if (m.unit_id == -1 || m.time_key != time_key) return i;
    }
    // The entry furthest behind, never one of this very phase.
    int32_t best = -1, behind = 0;
    for (int32_t i = 0; i < 10; ++i) {
        int32_t d = phase - observer.noticed_moves[i].phase;
        // The phase starts again at this value, so a negative difference is brought round: phase
        // 100 against an entry at 14515100 gives 200, not a large negative number.
        if (d < 0) d += 14515200;
        if (d > behind) {
            behind = d;
            best = i;
        }
    }
    return best;
}

void note_move_by_observers(unitst &mover, const unit_actionst &action)
{
    const int32_t key = season_count;
    for (unitst *observer : world.units_active) {
        if (observer == &mover) continue;
        if (!within_notice_distance(observer->pos.x - mover.pos.x, observer->pos.y - mover.pos.y,
                                    observer->pos.z - mover.pos.z))
            continue;
        const int32_t sight = observer->can_see_unit(mover);
        // Distance and sight are settled before the skill roll, so units that are too far off or
        // see nothing do not roll.
        if (sight == 0) continue;
        const int32_t roll = observer->compute_skill_roll(11, 11, 15, 10, 2, nullptr, nullptr, 3, -1, -1);
        const int32_t level = noticed_move_level(sight, roll);
        if (level < 0) continue;
        const int32_t slot = choose_noticed_slot(*observer, key, precise_phase);
        if (slot < 0) continue;
        // The slots are not searched for the mover, so one unit's moves can fill several of them.
        observer->noticed_moves[slot] = {mover.id, action.id, precise_phase, key, level};
    }
}

void unitst::get_blood_material(int16_t &type, int32_t &index, int16_t &state) const
{
    world.raws.creatures.get_blood_material(race, caste, type, index, state);
    // A figure's own body bleeds the figure's blood, which can carry what
    // its curse ties to it.
    if (type < 19 || type > 218 || index != race || hist_figure_id == -1) return;
    const history_figurest *figure = world.history.find_figure(hist_figure_id);
    if (!figure || figure->race != race) return;
    // The shift by 200 carries types 19 to 218 over to 219 to 418, where the index is read as a
    // figure id instead of a race. Type and index must therefore change together.
    type = int16_t(type + 200);
    index = hist_figure_id;
}
