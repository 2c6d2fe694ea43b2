// Shutting a creature in a cage (or any item that holds units) and letting it
// out, taking it off its chain, and whether it may be offered for a chain.
// Every change of confinement empties the unit's row and column of the
// world's pair table, so the relations of every pair with it are worked out
// again.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "core/errorlog.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/invasion_danger.h"
#include "keepstead/plotinfo_records.h"
#include "units/actions/behaviour_siege.h"
#include "units/personality.h"
#include "units/strange_mood.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/standing.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace unit_cage_parts {

// The first flag word's goods bit: an animal a caravan brings caged as wares
// keeps its group, job and links when it is caged.
constexpr uint32_t UNIT_FLAGS1_CARAVAN_GOODS = 1u << 10;
constexpr uint32_t UNIT_FLAGS1_MERCHANT = 1u << 6, UNIT_FLAGS1_ENVOY = 1u << 11;
constexpr uint32_t UNIT_FLAGS1_RECHECK_HAZARDS = 1u << 23;
constexpr uint32_t UNIT_FLAGS2_CAGED_AS_GOODS = 1u << 16;
constexpr uint32_t UNIT_FLAGS2_HAZARD_STATE = 1u << 0;
constexpr uint32_t UNIT_FLAGS3_HAZARD_STATE = 1u << 18;
constexpr uint32_t UNIT_FLAGS3_ITEM_LINK_A = 1u << 20, UNIT_FLAGS3_ITEM_LINK_B = 1u << 19;
constexpr int16_t JOB_CANCEL_CAGED = 72;
constexpr int32_t THOUGHT_CONFINEMENT_CHANGED = 33;
constexpr int16_t JOB_UNCHAIN = 155, JOB_UNCHAIN_PET = 156;
constexpr int32_t HOLDER_DEPTH_LIMIT = 64;

void clear_pair_cache(const unitst &u)
{
    const int32_t slot = u.pair_cache_slot;
    if (slot < 0 || slot >= UNIT_PAIR_SLOTS) return;
    unit_pair_cachest &cache = world.unit_pair_cache;
    for (int32_t other = 0; other < UNIT_PAIR_SLOTS; ++other)
        cache.cells[slot][other] = cache.cells[other][slot] = -1;
}

void react_to_confinement(unitst &u)
{
    thought_circumstancest thought;
    thought.kind = THOUGHT_CONFINEMENT_CHANGED;
    thought.strength = 100;
    thought.subject = -1;
    u.add_emotion(thought);
}

// Whether the item is the unit's own burden: carried by it, directly or
// inside containers, or by a unit it holds caged in turn. Caging a unit
// there would make every position lookup through the cage go round for ever.
bool is_held_by(const itemst &item, const unitst &unit)
{
    std::vector<const void *> seen;
    const itemst *at = &item;
    for (int depth = 0; at && depth < HOLDER_DEPTH_LIMIT; ++depth) {
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) return true;
        seen.push_back(at);
        const itemst *next = nullptr;
        for (general_refst *ref : at->general_refs) {
            if (!ref) continue;
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                next = ref->get_item();
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                const unitst *holder = ref->get_unit();
                if (holder == &unit) return true;
                // A carrier that is itself caged is where its cage is.
                if (holder && (holder->flags1 & UNIT_FLAGS1_CAGED))
                    for (general_refst *up : holder->general_refs)
                        if (up && up->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                            next = up->get_item();
                            break;
                        }
            }
            if (next) break;
        }
        at = next;
    }
    return false;
}

void let_go_of_owned_items(unitst &u)
{
    for (size_t i = u.owned_item_ids.size(); i-- > 0;) {
        const int32_t id = u.owned_item_ids[i];
        u.owned_item_ids.erase(u.owned_item_ids.begin() + std::ptrdiff_t(i));
        if (itemst *item = find_item_by_id(world.items.all_items, id)) {
            item->remove_general_ref(GENERAL_REF_UNIT_ITEMOWNER, u.id);
            item->flags &= ~ITEM_FLAG_OWNED;
        }
    }
}

}  // namespace unit_cage_parts

bool unitst::put_in_cage(itemst &cage)
{
    using namespace unit_cage_parts;
    if (is_held_by(cage, *this)) {
        errorlog_write_string("Refused to cage a unit in an item it carries itself");
        return false;
    }
    clear_path();
    const bool goods = (flags1 & UNIT_FLAGS1_CARAVAN_GOODS) != 0;
    const bool was_caged = (flags1 & UNIT_FLAGS1_CAGED) != 0;
    if (!was_caged && !(flags1 & UNIT_FLAGS1_PROJECTILE) && !goods) remove_occupancy();
    release_from_container();
    cage.add_general_ref(GENERAL_REF_CONTAINS_UNIT, id);
    cage.flags |= ITEM_FLAG_HAS_CONTENTS;
    add_new_general_ref(*this, GENERAL_REF_CONTAINED_IN_ITEM, cage.id);
    if (was_caged) errorlog_write("Double Caged Unit");
    flags1 |= UNIT_FLAGS1_CAGED;
    if (!goods) {
        hand_over_group_leadership();
        leave_group();
        flags1 &= ~UNIT_FLAGS1_HIDDEN;
        // The invasion remembers where its members were taken.
        if (invasion_id != -1 && pos.x != -30000) {
            if (invasionst *group = find_invasion(invasion_id)) {
                const caste_rawst *own_caste = world.raws.creatures.get_caste(race, caste);
                invasion_add_danger(*group, pos.x - 1, pos.x + 1, pos.y - 1, pos.y + 1, pos.z,
                                    own_caste ? own_caste->difficulty : 0);
            }
        }
        if (current_job) {
            job_cancel_reasonst reason;
            reason.kind = JOB_CANCEL_CAGED;
            cancel_job(false, 0, false, &reason);
        }
        // A trader or envoy locked up breaks down.
        if (flags1 & (UNIT_FLAGS1_MERCHANT | UNIT_FLAGS1_ENVOY)) suffer_breakdown(*this, true, BREAKDOWN_CAGED);
        let_go_of_owned_items(*this);
        clear_pair_links();
        clear_target_link();
        if (flags3 & UNIT_FLAGS3_ITEM_LINK_A) release_item_link_a();
        if (flags3 & UNIT_FLAGS3_ITEM_LINK_B) release_item_link_b();
    }
    flags1 |= UNIT_FLAGS1_RECHECK_HAZARDS;
    flags2 &= ~UNIT_FLAGS2_HAZARD_STATE;
    flags3 &= ~UNIT_FLAGS3_HAZARD_STATE;
    return true;
}

void unitst::release_from_container()
{
    using namespace unit_cage_parts;
    for (size_t i = general_refs.size(); i-- > 0;) {
        general_refst *ref = general_refs[i];
        if (!ref || ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *container = ref->get_item()) container->remove_general_ref(GENERAL_REF_CONTAINS_UNIT, id);
        delete ref;
        general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
        break;
    }
    if (flags1 & UNIT_FLAGS1_CAGED) react_to_confinement(*this);
    flags1 &= ~UNIT_FLAGS1_CAGED;
    flags2 &= ~UNIT_FLAGS2_CAGED_AS_GOODS;
    for (size_t i = general_refs.size(); i-- > 0;) {
        general_refst *ref = general_refs[i];
        if (!ref || ref->get_type() != GENERAL_REF_ENTITY_ITEMOWNER) continue;
        delete ref;
        general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
    }
    clear_path();
    clear_pair_cache(*this);
}

void unitst::unchain()
{
    using namespace unit_cage_parts;
    for (size_t i = 0; i < general_refs.size(); ++i) {
        general_refst *ref = general_refs[i];
        if (!ref || ref->get_type() != GENERAL_REF_BUILDING_CHAIN) continue;
        if (auto *chain = dynamic_cast<building_chainst *>(ref->get_building())) {
            if (chain->chained_unit == this) chain->chained_unit = nullptr;
            std::vector<jobst *> unchaining;
            for (jobst *job : chain->jobs)
                if (job && (job->job_type == JOB_UNCHAIN || job->job_type == JOB_UNCHAIN_PET)) unchaining.push_back(job);
            for (jobst *job : unchaining) delete_job(job);
        }
        delete ref;
        general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
        break;
    }
    if (flags1 & UNIT_FLAGS1_CHAINED) react_to_confinement(*this);
    flags1 &= ~UNIT_FLAGS1_CHAINED;
    clear_pair_cache(*this);
}

bool unitst::can_be_chained() const
{
    constexpr int32_t PET_OWNER_SLOT = 0;
    if (relationship_ids[PET_OWNER_SLOT] != -1) return false;
    if (!is_player_civ_member()) return (flags1 & UNIT_FLAGS1_CAGED) != 0;
    return has_special_state_bit10() || !can_learn();
}

bool unitst::is_beyond_chain_reach(int16_t x, int16_t y, int16_t z)
{
    if (!(flags1 & UNIT_FLAGS1_CHAINED)) return false;
    const buildingst *chain = nullptr;
    for (general_refst *ref : general_refs)
        if (ref && ref->get_type() == GENERAL_REF_BUILDING_CHAIN) {
            chain = find_building(ref->get_id());
            break;
        }
    if (!chain) {
        // A chain that is gone holds nothing.
        flags1 &= ~UNIT_FLAGS1_CHAINED;
        unit_cage_parts::clear_pair_cache(*this);
        return false;
    }
    if (std::abs(chain->x1 - x) > 1 || std::abs(chain->y1 - y) > 1) return true;
    // Only on the chain's own tile may the unit reach a level up or down.
    const int32_t allowance = x == chain->x1 && y == chain->y1 ? 1 : 0;
    return std::abs(chain->z - z) > allowance;
}

bool unitst::can_step_to(int16_t x, int16_t y, int16_t z, bool move)
{
    if (is_beyond_chain_reach(x, y, z)) return false;
    return can_stand_at(world, x, y, z, true, get_movement_flags(move, false));
}
