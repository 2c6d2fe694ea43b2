// A unit's state set back when it leaves play and later returns: the marks of
// its last stay go, and a living unit starts afresh in its conditions, moods
// and movement; also the units and containers a unit carries.

#include <algorithm>
#include <string>

#include "core/errorlog.h"

#include "history/histfig.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_revival.h"
#include "units/unit_soul.h"

namespace {

// This is a keep list: flags1 bits not named here are dropped at reset. Bits 6 and 21 are named,
// yet reset_for_new_state clears both further on, bit 6 after passing it to flags4. The masks for
// flags2 to flags4 work the other way and name the bits to clear.
constexpr uint32_t FLAGS1_KEPT = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 6) | (1u << 12) | (1u << 13) |
                                 (1u << 21) | (1u << 22) | (1u << 26) | (1u << 28) | (1u << 29) | (1u << 30);
constexpr uint32_t FLAGS1_VISITING_A = 1u << 6;
constexpr uint32_t FLAGS1_BIT21 = 1u << 21;
constexpr uint32_t FLAGS4_WAS_VISITING = 1u << 4;
constexpr uint32_t FLAGS2_CLEARED = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 5) | (0xFu << 16) |
                                    (0xFu << 21);
constexpr uint32_t FLAGS3_CLEARED = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 7) | (1u << 13) | (0xFu << 17) |
                                    (1u << 29) | (1u << 31);
constexpr uint32_t FLAGS4_CLEARED = (1u << 7) | (1u << 12);
constexpr int16_t LAST_PASSING_MOOD = 4;  // moods 0 to 4 end with the stay

// Adds only what the item holds directly; depth comes from the callers, which loop over the
// growing list. The duplicate check also ends the search when containers refer to each other. A
// null `units` skips the units held.
void collect_contents(itemst *item, std::vector<itemst *> &items, std::vector<unitst *> *units)
{
    for (general_refst *ref : item->general_refs) {
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            itemst *inner = ref->get_item();
            if (inner && std::find(items.begin(), items.end(), inner) == items.end()) items.push_back(inner);
        } else if (units && ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            unitst *inner = ref->get_unit();
            if (inner && std::find(units->begin(), units->end(), inner) == units->end()) units->push_back(inner);
        }
    }
}

} // namespace

void unitst::reset_for_new_state()
{
    if (history_figurest *figure = get_historical_figure()) {
        figure->u_type = profession;
        figure->name = name;
    }
    if (flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING)) flags1 &= ~UNIT_FLAGS1_INACTIVE;
    // The mark moves from flags1 bit 6 to flags4 bit 4 and lasts for one reset: a second reset
    // that finds bit 6 clear also clears bit 4.
    const bool was_visiting = (flags1 & FLAGS1_VISITING_A) != 0;
    flags1 &= FLAGS1_KEPT;
    flags4 &= ~UNIT_FLAGS4_YOUNG_IN_TOW;
    if (was_visiting) {
        flags1 &= ~FLAGS1_VISITING_A;
        flags4 |= FLAGS4_WAS_VISITING;
    } else {
        flags4 &= ~FLAGS4_WAS_VISITING;
    }
    flags1 &= ~FLAGS1_BIT21;
    flags2 &= ~FLAGS2_CLEARED;
    flags3 &= ~FLAGS3_CLEARED;
    flags4 &= ~FLAGS4_CLEARED;
    if (current_soul) current_soul->personality.flags &= ~1u;
    arrival_link_id = -1;

    // Tested after the flags1 changes above, so a unit whose inactive flag was just lifted gets
    // the fresh start too.
    if (!(flags1 & UNIT_FLAGS1_INACTIVE)) {
        if (mood >= 0 && mood <= LAST_PASSING_MOOD) mood = -1;
        reset_living_state(*this);
    }
    for (int32_t &r : relationship_ids) r = -1;
}

// Does not check that the unit is alive; that is up to the caller. Neutral values differ by field:
// percentages go to 100, soldier_mood to -1, counters to 0. Mood and wounds are not touched here.
void reset_living_state(unitst &u)
{
    u.pain = u.nausea = u.dizziness = 0;
    u.winded = u.stunned = u.unconscious = u.webbed = 0;
    u.paralysis = u.numbness = u.fever = 0;
    u.soldier_mood = -1;
    u.soldier_mood_timer = 0;
    u.exhaustion = 0;
    u.stomach_content = u.stomach_food = u.vomit_timeout = 0;
    u.move_cooldown = 0;
    u.blood = u.blood_max;
    u.curse_added_traits = u.curse_removed_traits = u.curse_added_life = u.curse_removed_life = 0;
    std::fill(u.appearance_value_scales.begin(), u.appearance_value_scales.end(), 100);
    u.effect_speed_add = 0;
    u.effect_speed_percent = 100;
    u.facing_x = u.facing_y = u.facing_angle = 0;
    u.step_direction = 0;
    u.gait_buildup = 0;
    u.release_climb_hold();
}

bool unitst::check_body_present() const
{
    if (body) return true;
    errorlog_write_string("Unit " + std::to_string(id) + " has no body; likely corrupted.");
    return false;
}

void unitst::collect_carried_containers(std::vector<itemst *> &out) const
{
    for (const unit_inventory_itemst *entry : inventory)
        if (entry && entry->item && std::find(out.begin(), out.end(), entry->item) == out.end())
            out.push_back(entry->item);
    // An index is used because collect_contents appends to the vector being walked, which would
    // invalidate iterators. A bag at index 0 adds its pouch at index 1, and the pouch's contents
    // follow when i reaches 1. Entries the caller had already put in `out` are searched as well.
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i]->flags & ITEM_FLAG_HAS_CONTENTS) collect_contents(out[i], out, nullptr);
}

// Items serve only as a local work list here. Unlike the container search above, it looks into
// every item, whatever its contents flag says.
void unitst::collect_carried_units(std::vector<unitst *> &out) const
{
    std::vector<itemst *> items;
    for (const unit_inventory_itemst *entry : inventory)
        if (entry && entry->item) items.push_back(entry->item);
    for (size_t i = 0; i < items.size(); ++i) collect_contents(items[i], items, &out);
}
