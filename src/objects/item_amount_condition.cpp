#include "objects/item_amount_condition.h"

#include <vector>

#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "persist/specific_ref.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Owned, forbidden or burning items are never available; loose ones also not
// out of play, building-bound, built in, encased or marked for dumping.
constexpr uint32_t NEVER_COUNTED = ITEM_FLAG_OWNED | ITEM_FLAG_FORBID | ITEM_FLAG_BURNING;
constexpr uint32_t LOOSE_NEVER_COUNTED = NEVER_COUNTED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                         ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_DUMP;

bool is_hauling_job_type(int16_t type)
{
    return type == 38 || type == 39 || (type >= 41 && type <= 44) || type == 52 || type == 228;
}

// A claimed item counts only for a hauling job: it is still on its way to
// being stored.
bool claim_allows(const itemst &item)
{
    if (!(item.flags & ITEM_FLAG_CLAIMED)) return true;
    for (const specific_refst *ref : item.specific_refs)
        if (ref->kind == SPECIFIC_REF_JOB && ref->object)
            return is_hauling_job_type(static_cast<const jobst *>(ref->object)->job_type);
    return false;
}

// The running comparison, settled by the first item that decides it.
struct amount_tallyst {
    int16_t kind;
    int32_t value;
    int64_t sum = 0;
    bool settled = false;
    bool answer = false;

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

}  // namespace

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
    if (kind == AMOUNT_AT_LEAST && value < 1) return true;
    if (kind == AMOUNT_LESS_THAN && value < 1) return false;
    amount_tallyst tally{kind, value};
    const std::vector<itemst *> *list = world.items.list(requirement.candidates);
    if (!list) return tally.final_answer();
    const bool has_origin = requirement.origin_x != -30000;
    const uint32_t group =
        has_origin ? get_walk_group(world, requirement.origin_x, requirement.origin_y, requirement.origin_z) : 0;
    for (size_t i = list->size(); i-- > 0 && !tally.settled;) {
        const itemst &item = *(*list)[i];
        if (item.flags & (LOOSE_NEVER_COUNTED | ITEM_FLAG_IN_CONTAINER)) continue;
        if ((item.flags & ITEM_FLAG_CLAIMED) && !requirement.allow_storage_job_items) continue;
        if (!claim_allows(item) || !job_item_matches_item(requirement, item)) continue;
        if (has_origin && get_walk_group(world, item.pos.x, item.pos.y, item.pos.z) != group) continue;
        tally.add(item_condition_amount(item));
    }
    return tally.final_answer();
}
