/*
 * Decides whether the items that satisfy a requirement add up to an amount, and stops counting
 * once the answer is certain. check_item_amount_condition answers two trivial thresholds at once,
 * then feeds one running tally from two sources: the contents of containers, when the
 * requirement's kind or flags call for them, and after them the requirement's own candidate list.
 * Both sources put the item through may_count and a position through eligible_placest, the
 * container's position standing in for that of its contents. The tally's settled flag ends the
 * loops early; if it stays unset, final_answer judges the finished sum.
 */
#include "objects/item_amount_condition.h"

#include <vector>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "persist/specific_ref.h"
#include "units/unit.h"
#include "world/burrow_masks.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Owned, forbidden or burning items are never available; loose ones also not
// out of play, building-bound, built in, encased or marked for dumping.
constexpr uint32_t NEVER_COUNTED = ITEM_FLAG_OWNED | ITEM_FLAG_FORBID | ITEM_FLAG_BURNING;
constexpr uint32_t LOOSE_NEVER_COUNTED = NEVER_COUNTED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                         ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_DUMP;

// A container's contents never count while it is claimed, held, out of play,
// built in, owned, forbidden or burning.
constexpr uint32_t CONTAINER_NEVER_COUNTED = ITEM_FLAG_CLAIMED | ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_REMOVED |
                                             ITEM_FLAG_IN_BUILDING | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED |
                                             NEVER_COUNTED;

// Requirement flag bits (of its first word) that look into containers too.
constexpr uint32_t LOOKS_IN_CONTAINERS = (1u << 2) | (1u << 11) | (1u << 13) | (1u << 14) | (1u << 15) | (1u << 17) |
                                         (1u << 19) | (1u << 25) | (1u << 26);

// The kinds that are kept in barrels, bags and the like.
bool kept_in_containers(int16_t type)
{
    switch (type) {
    case ITEM_TYPE_MEAT:
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW:
    case ITEM_TYPE_SEEDS:
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_POWDER_MISC:
    case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_FOOD:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_GLOB:
    case ITEM_TYPE_EGG: return true;
    default: return false;
    }
}

bool is_hauling_job_type(int16_t type)
{
    return type == 38 || type == 39 || (type >= 41 && type <= 44) || type == 52 || type == 228;
}

// A claimed item counts only for a hauling job: it is still on its way to
// being stored.
bool claim_allows(const itemst &item)
{
    if (!(item.flags & ITEM_FLAG_CLAIMED)) return true;
    // The first job reference that has an object decides; a claimed item without one does not
    // count.
    for (const specific_refst *ref : item.specific_refs)
        if (ref->kind == SPECIFIC_REF_JOB && ref->object)
            return is_hauling_job_type(static_cast<const jobst *>(ref->object)->job_type);
    return false;
}

// The running comparison, settled by the first item that decides it.
struct amount_tallyst {
    int16_t kind;
    int32_t value;
    // Wider than the 32-bit amounts, so that many large stacks cannot overflow it.
    int64_t sum = 0;
    bool settled = false;
    bool answer = false;

    // Settling early rests on the sum not shrinking, which holds because stack sizes are not below
    // 0. For "at least 10", amounts of 6 and 5 give sums of 6 and 11, and the second settles it as
    // true; for "exactly 10" the same 11 settles it as false.
    void add(int32_t amount)
    {
        sum += amount;
        switch (kind) {
        case AMOUNT_AT_LEAST: settle_if(sum >= value, true); break;
        case AMOUNT_GREATER_THAN:
        case AMOUNT_NOT: settle_if(sum > value, true); break;
        case AMOUNT_LESS_THAN: settle_if(sum >= value, false); break;
        case AMOUNT_AT_MOST:
        case AMOUNT_EXACTLY: settle_if(sum > value, false); break;
        default: break;
        }
    }
    void settle_if(bool now, bool result)
    {
        if (!now) return;
        settled = true;
        answer = result;
    }
    // Without a settled answer the sum did not cross the value, so "at least" and "greater than"
    // fail through the default, and "not" holds when the sum stayed below the value.
    bool final_answer() const
    {
        if (settled) return answer;
        switch (kind) {
        case AMOUNT_AT_MOST:
        case AMOUNT_LESS_THAN: return true;
        case AMOUNT_EXACTLY: return sum == value;
        case AMOUNT_NOT: return sum != value;
        default: return false;
        }
    }
};

// Where the requirement lets its items lie: reachable by its searcher (within
// its burrows), else in its origin's walk group; inside its burrows and its
// zones when it names them.
struct eligible_placest {
    const item_match_criteriast &requirement;
    bool has_origin;
    uint32_t group;

    // An origin_x of -30000 means that no origin is set; the group is then 0 and holds() does not
    // look at it. The requirement is kept by reference and must outlive this object.
    explicit eligible_placest(const item_match_criteriast &r)
        : requirement(r), has_origin(r.origin_x != -30000),
          group(has_origin ? get_walk_group(world, r.origin_x, r.origin_y, r.origin_z) : 0)
    {
    }
    bool holds(int16_t x, int16_t y, int16_t z) const
    {
        // With a searcher the origin's walk group is not consulted at all.
        if (requirement.searcher) {
            if (!requirement.searcher->can_reach_tile(x, y, z, true)) return false;
        } else if (has_origin && get_walk_group(world, x, y, z) != group) {
            return false;
        }
        if (requirement.use_burrows && !tile_in_burrows(world, requirement.burrows, x, y, z)) return false;
        // An empty zone list lets nothing through, while a null one sets no limit.
        if (requirement.take_from) {
            bool inside = false;
            for (const buildingst *zone : *requirement.take_from)
                if (zone && zone->z == z && zone->covers_tile(x, y)) inside = true;
            if (!inside) return false;
        }
        return true;
    }
};

// A claimed item has to pass twice: the requirement must allow storage job items, and claim_allows
// must find a hauling job.
bool may_count(const item_match_criteriast &requirement, const itemst &item, uint32_t never)
{
    if (item.flags & never) return false;
    if ((item.flags & ITEM_FLAG_CLAIMED) && !requirement.allow_storage_job_items) return false;
    if (item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE) return false;
    return claim_allows(item) && job_item_matches_item(requirement, item);
}

// The contents of the world's filled containers that lie where allowed.
void count_contents(const item_match_criteriast &requirement, const eligible_placest &place, amount_tallyst &tally)
{
    const std::vector<itemst *> *containers = world.items.list(WORLD_ITEM_LIST_CONTAINERS);
    if (!containers) return;
    for (const itemst *container : *containers) {
        if (tally.settled) return;
        if (!(container->flags & ITEM_FLAG_HAS_CONTENTS) || (container->flags & CONTAINER_NEVER_COUNTED)) continue;
        if (container->flags2 & ITEM_FLAG2_KEPT_IN_PLACE) continue;
        if (!place.holds(container->pos.x, container->pos.y, container->pos.z)) continue;
        // The search goes one level deep: a container lying in another one was skipped above by
        // its flags, so its contents do not count.
        for (general_refst *ref : container->general_refs) {
            if (tally.settled) return;
            if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
            const itemst *inside = ref->get_item();
            if (inside && may_count(requirement, *inside, NEVER_COUNTED)) tally.add(item_condition_amount(*inside));
        }
    }
}

}  // namespace

// The division rounds down per item, before any summing: two bar stacks of 100 add 0 each, though
// together they would make 200 / 150 = 1.
int32_t item_condition_amount(const itemst &item)
{
    const int32_t stack = item.get_stack_size();
    switch (item.get_type()) {
    case ITEM_TYPE_BAR:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_POWDER_MISC:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_GLOB: return stack / 150;
    case ITEM_TYPE_THREAD: return stack / 15000;
    case ITEM_TYPE_CLOTH:
    case ITEM_TYPE_SHEET: return stack / 10000;
    default: return stack;
    }
}

bool check_item_amount_condition(const item_match_criteriast &requirement, int16_t kind, int32_t value)
{
    // These two must be answered before counting, because the tally is judged only when an item is
    // added. With no items, "at least 0" would end as false and "less than 0" as true.
    if (kind == AMOUNT_AT_LEAST && value < 1) return true;
    if (kind == AMOUNT_LESS_THAN && value < 1) return false;
    amount_tallyst tally{kind, value};
    const eligible_placest place(requirement);
    if (kept_in_containers(requirement.item_type) || (requirement.flags1 & LOOKS_IN_CONTAINERS))
        count_contents(requirement, place, tally);
    const std::vector<itemst *> *list = world.items.list(requirement.candidates);
    // Without a candidate list the answer rests on what the containers gave.
    if (!list) return tally.final_answer();
    for (size_t i = list->size(); i-- > 0 && !tally.settled;) {
        const itemst &item = *(*list)[i];
        // Items in containers are left out here, so that those count_contents has already added
        // are not counted twice.
        if (!may_count(requirement, item, LOOSE_NEVER_COUNTED | ITEM_FLAG_IN_CONTAINER)) continue;
        if (!place.holds(item.pos.x, item.pos.y, item.pos.z)) continue;
        tally.add(item_condition_amount(item));
    }
    return tally.final_answer();
}
