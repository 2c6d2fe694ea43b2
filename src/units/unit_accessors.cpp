// The small operations on a unit that the rest of the game calls thousands of
// times: the tests of its special states, its timed states, its path goal,
// its needs, its wounds, where it stands and whether it can fly, with the
// body-capability cache they read.
#include <cstdlib>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

bool reanimated(const unitst &u) { return u.undead_info != nullptr; }
bool ghost(const unitst &u) { return (u.flags3 & UNIT_FLAGS3_GHOST) != 0; }

} // namespace

// Any unconsciousness counts at once, while webbing counts from 10 and paralysis from 100, so a
// unit at webbed 9 and paralysis 99 still passes as able. can_fly_now grounds a unit on this
// result.
bool unitst::counters_over_limits() const
{
    return unconscious > 0 || webbed >= 10 || paralysis >= 100;
}

bool unitst::tires_from_exertion() const
{
    // These three states outrank the caste: a unit in one of them never tires, whatever its caste
    // flag says. has_blood opens with the same test.
    if (has_special_state_bit10() || reanimated(*this) || ghost(*this)) return false;
    return !has_caste_flag(CASTE_RAW_FLAG_NOEXERT);
}

bool unitst::has_blood() const
{
    if (has_special_state_bit10() || reanimated(*this) || ghost(*this)) return false;
    return has_caste_flag(CASTE_RAW_FLAG_HAS_BLOOD);
}

bool unitst::is_opposed_to_life() const
{
    // Only the curse words decide here, whatever the unit's state.
    const uint32_t mask = 1u << 1;
    // Removal is tested first and wins over both other sources: with bit 1 set in the removed and
    // the added word alike, the answer is false, even for a caste that has the flag.
    if (curse_removed_traits & mask) return false;
    return caste_flags.is_set(CASTE_RAW_FLAG_OPPOSED_TO_LIFE) || (curse_added_traits & mask) != 0;
}

// The pointer leads into the counter record itself, so a caller can change the value through it.
// It is null when the unit has no such counter, and it dies when remove_status_entry deletes the
// record.
int32_t *unitst::get_status_counter(int16_t kind)
{
    for (unit_status_counterst *c : status_counters)
        if (c->kind == kind) return &c->value;
    return nullptr;
}

int32_t &unitst::set_status_counter(int16_t kind, int32_t value)
{
    // An existing counter is overwritten, even by a smaller value, so this method never adds a
    // second record of one kind. Each record is its own allocation, so the returned reference
    // survives growth of the vector.
    if (int32_t *existing = get_status_counter(kind)) {
        *existing = value;
        return *existing;
    }
    auto *c = new unit_status_counterst();
    c->kind = kind;
    c->value = value;
    status_counters.push_back(c);
    return c->value;
}

void unitst::remove_status_entry(int16_t kind)
{
    for (auto it = status_counters.begin(); it != status_counters.end(); ++it) {
        if ((*it)->kind != kind) continue;
        delete *it;
        status_counters.erase(it);
        // Erasing invalidates the iterator, so the loop has to end here; only the first record of
        // the kind goes.
        return;
    }
}

void unitst::set_path_goal(int16_t x, int16_t y, int16_t z, int16_t goal)
{
    // An unchanged goal keeps the path already found. Without this test, repeating the same goal
    // would throw the path away on each call.
    if (path_goal_kind == goal && path_goal.x == x && path_goal.y == y && path_goal.z == z) return;
    path_goal = {x, y, z};
    path_goal_kind = goal;
    path_x.clear();
    path_y.clear();
    path_z.clear();
    // Only a rider whose link role is 0 passes its goal on to the mount; in other roles the mount
    // keeps its own goal.
    if (!(flags1 & UNIT_FLAGS1_RIDING) || mount_link_role != 0) return;
    unitst *mount = find_unit_by_id(world.units_all, mount_link_id);
    if (!mount) return;
    // The mount gets the same test as the rider, so a path it already has to this goal is kept.
    if (mount->path_goal_kind == goal && mount->path_goal.x == x && mount->path_goal.y == y &&
        mount->path_goal.z == z)
        return;
    mount->path_goal = {x, y, z};
    mount->path_goal_kind = goal;
    mount->path_x.clear();
    mount->path_y.clear();
    mount->path_z.clear();
}

void unitst::clear_path()
{
    // x -30000 stands for no position, and kind -1 goes with it. Unlike set_path_goal, this leaves
    // a mount's goal and path alone.
    path_goal = {-30000, -30000, -30000};
    path_goal_kind = -1;
    path_x.clear();
    path_y.clear();
    path_z.clear();
}

bool unitst::urgent_needs_met() const
{
    // get_status_counter is not const, so this const method needs a search of its own.
    auto has_counter = [this](int16_t kind) {
        for (const unit_status_counterst *c : status_counters)
            if (c->kind == kind) return true;
        return false;
    };
    // Hunger fails from 50000 and thirst from 25000, unless counter 5 or 4 excuses it. Sleepiness
    // has no such excuse and fails from 57600.
    if (hunger_timer > 49999 && !has_counter(5)) return false;
    if (thirst_timer > 24999 && !has_counter(4)) return false;
    return sleepiness_timer < 57600;
}

bool unitst::not_child_or_baby() const
{
    return profession != PROFESSION_CHILD && profession != PROFESSION_BABY;
}

int32_t unitst::sum_wound_values() const
{
    int32_t sum = 0;
    for (const unit_woundst *w : wounds)
        for (const unit_wound_partst *p : w->parts) sum += p->bleeding;
    return sum;
}

bool unitst::item_position_check(int16_t x, int16_t y, int16_t z) const
{
    int16_t ux = pos.x, uy = pos.y, uz = pos.z;
    // A caged unit is placed where the item holding it lies. Its own position stands in when there
    // is no such reference or the reference yields no item.
    if (flags1 & UNIT_FLAGS1_CAGED) {
        for (general_refst *ref : general_refs) {
            if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
            if (itemst *holder = ref->get_item()) {
                ux = holder->pos.x;
                uy = holder->pos.y;
                uz = holder->pos.z;
            }
            break;
        }
    }
    if (uz != z) return false;
    // In this state the unit answers for the 3 by 3 tiles around it, on its own level only: from x
    // 10 it matches 9 to 11.
    if (has_special_state_bit10()) return std::abs(ux - x) <= 1 && std::abs(uy - y) <= 1;
    return ux == x && uy == y;
}

bool unitst::can_fly_now()
{
    if (!caste_flags.is_set(CASTE_RAW_FLAG_FLIER)) return false;
    // The two counts below come from the cache, so it is refreshed first; that is why this method
    // is not const. Castes that cannot fly have already left without that cost.
    update_body_capability_flags();
    // More than half of the flight parts must be usable: of 4, 2 are too few (4 <= 4) and 3
    // suffice. A flier with no flight parts skips this test.
    if (flight_part_count > 0 && usable_flight_count * 2 <= flight_part_count) return false;
    return !counters_over_limits();
}

bool unitst::is_in_ordinary_state() const
{
    if (flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED | UNIT_FLAGS1_CHAINED)) return false;
    if (mood == UNIT_MOOD_BERSERK || mood == 8) return false;
    return soldier_mood == -1;
}

bool unitst::is_settled_citizen() const
{
    if (gamemode != GAMEMODE_KEEPSTEAD || mood == UNIT_MOOD_BERSERK) return false;
    if (has_caste_flag(CASTE_RAW_FLAG_CRAZED) || has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE)) return false;
    return is_player_civ_member();
}

void unitst::get_name_for_text(std::string &out, bool article, bool capital, bool second_person) const
{
    out.clear();
    if (second_person && gamemode == GAMEMODE_ADVENTURE && world.adventurer == this) {
        out = "you";
    } else {
        get_name_or_label(out, false);
        // The article goes only before a unit without a known name, whose text is then a plain
        // label.
        if (article) {
            std::string known;
            get_known_name(known);
            if (known.empty()) out.insert(0, "the ");
        }
    }
    // This runs last so that it also catches "you" and an inserted "the ". Only the letters a to z
    // are raised; other first characters stay as they are.
    if (capital && !out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
}

int32_t unitst::get_part_modifier_value(int32_t slot) const
{
    // The two bad slots differ: a negative one gives the neutral 100, one past the end gives 0.
    if (slot < 0) return 100;
    if (size_t(slot) >= part_modifiers.size()) return 0;
    const int32_t value = part_modifiers[size_t(slot)];
    if (size_t(slot) < part_modifier_percents.size())
        return int32_t(int64_t(value) * part_modifier_percents[size_t(slot)] / 100);
    return value;
}
