/*
 * Picks a destination for an item to be stored and builds or joins the job that takes it there.
 * Containers are ranked by a score, distance less a bonus, where lower wins;
 * offer_storage_container feeds a list that starts at a caller's limit, and choose draws among the
 * ties. Stockpile spots have their own list, ranked by priority and distance or by fullness. New
 * jobs raise the open counts that hauling_quota_reached compares with the haulers, while joined
 * ones leave them alone. run_storage_visits spreads the decisions over ticks.
 */
#include "objects/item_storage_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "objects/building_helpers.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/itemdef_flags.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_requirements.h"

namespace {
// An x of this value is taken to mean that the item has no place on the map.
constexpr int16_t NO_POSITION = -30000;
}

int32_t storage_combine_setting(d_init_store_dist which)
{
    // An index outside the table gives the lowest setting instead of reading past the array.
    if (which < 0 || which >= D_INIT_STORE_DIST_COUNT) return 2;
    return std::clamp(d_init.store_dist[which], 2, 1000);
}

int32_t storage_container_bonus(int16_t acceptance, d_init_store_dist which)
{
    // A container that would hold only this item earns no combining bonus. With a setting of 10,
    // acceptance 1 gives 1 but acceptance 2 gives 12.
    if (acceptance < 2) return acceptance;
    return acceptance + storage_combine_setting(which);
}

int16_t storage_distance(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2)
{
    // Differences taken in 32 bits so that far-apart positions cannot wrap.
    const float dx = float(int32_t(x1) - x2), dy = float(int32_t(y1) - y2);
    // Truncation makes a step of (1, 1) count as 1, while (3, 4) with two levels between comes to
    // 5 + 2 = 7.
    const int64_t planar = int64_t(std::sqrt(dx * dx + dy * dy));
    const int64_t total = planar + std::abs(int32_t(z1) - z2);
    return int16_t(std::min<int64_t>(total, 32767));
}

void storage_candidate_listst::offer(int16_t score, const storage_candidatest &candidate)
{
    // Starting best_ at the caller's limit makes it a cutoff: a first candidate scoring above it
    // enters neither branch.
    if (score < best_) {
        best_ = score;
        entries_[0] = candidate;
        count_ = 1;
    } else if (score == best_ && count_ < STORAGE_CANDIDATE_CAP) {
        entries_[count_++] = candidate;
    }
}

const storage_candidatest *storage_candidate_listst::choose() const
{
    if (count_ == 0) return nullptr;
    return &entries_[random_below(uint32_t(count_))];
}

bool offer_storage_container(storage_candidate_listst &list, const storage_candidatest &candidate,
                             const itemst &container, const itemst &item, int16_t acceptance,
                             d_init_store_dist which)
{
    const int32_t bonus = storage_container_bonus(acceptance, which);
    // Acceptance 0 gives bonus 0, which is how a container that cannot take the item drops out.
    if (bonus < 1) return false;
    int16_t cx, cy, cz, ix, iy, iz;
    container.get_map_position(cx, cy, cz);
    item.get_map_position(ix, iy, iz);
    if (cx == NO_POSITION || ix == NO_POSITION) return false;
    // Kept within 16 bits without wrapping: a far container must not come out
    // as the nearest.
    const int32_t score = int32_t(storage_distance(ix, iy, iz, cx, cy, cz)) - bonus;
    list.offer(int16_t(std::clamp(score, -32768, 32767)), candidate);
    return true;
}

hauling_count_slot hauling_slot_of_class(int32_t cls)
{
    switch (cls) {
        case HAULING_CLASS_STONE: return HAULING_SLOT_STONE;
        case HAULING_CLASS_WOOD: return HAULING_SLOT_WOOD;
        case HAULING_CLASS_BODY: return HAULING_SLOT_BODY;
        case HAULING_CLASS_FOOD: return HAULING_SLOT_FOOD;
        case HAULING_CLASS_REFUSE: return HAULING_SLOT_REFUSE;
        case HAULING_CLASS_ITEM: return HAULING_SLOT_ITEM;
        case HAULING_CLASS_FURNITURE: return HAULING_SLOT_FURNITURE;
        case HAULING_CLASS_ANIMALS: return HAULING_SLOT_ANIMALS;
        default: return HAULING_SLOT_TOTAL;
    }
}

bool hauling_quota_reached(const hauling_job_countsst &counts, int32_t cls)
{
    const hauling_count_slot slot = hauling_slot_of_class(cls);
    // With no haulers and no open jobs the test is 0 >= 0, so a class without haulers starts out
    // at its quota.
    return counts.open[slot] >= counts.haulers[slot];
}

void count_storage_job(hauling_job_countsst &counts, int32_t cls)
{
    ++counts.open[HAULING_SLOT_TOTAL];
    const hauling_count_slot slot = hauling_slot_of_class(cls);
    // A class without a slot of its own maps to the total, which was already raised above; the
    // test keeps it from counting twice.
    if (slot != HAULING_SLOT_TOTAL) ++counts.open[slot];
}

int32_t storage_hauling_class(const itemst &item)
{
    const int16_t type = item.get_type();
    int32_t cls = type == ITEM_TYPE_WOOD ? HAULING_CLASS_WOOD : HAULING_CLASS_ITEM;
    // Each test that holds overwrites the class, so the last match wins: a log that is also refuse
    // ends as refuse, and furniture beats everything before it.
    if (type == ITEM_TYPE_BOULDER || type == ITEM_TYPE_ROUGH) cls = HAULING_CLASS_STONE;
    if (item_is_refuse(item)) cls = HAULING_CLASS_REFUSE;
    if (item.flags & ITEM_FLAG_CITIZEN_REMAINS) cls = HAULING_CLASS_BODY;
    if (item.is_usable_trap()) cls = HAULING_CLASS_ANIMALS;
    if (item.is_food_item(true)) cls = HAULING_CLASS_FOOD;
    if (item.is_furniture(true)) cls = HAULING_CLASS_FURNITURE;
    return cls;
}

itemst *open_storage_job_container(const jobst &job, int16_t job_type, int32_t container_role)
{
    if (!(job.flags & JOB_FLAG_OPEN_HAUL) || job.job_type != job_type) return nullptr;
    const job_item_linkst *link = job.find_item_link(container_role);
    return link ? link->item : nullptr;
}

bool storage_job_gathers_near(const jobst &job, const itemst &item)
{
    int16_t ix, iy, iz;
    item.get_map_position(ix, iy, iz);
    for (const job_item_linkst *link : job.items) {
        if (link->role != STORAGE_ROLE_GATHERED || !link->item) continue;
        int16_t x, y, z;
        link->item->get_map_position(x, y, z);
        if (storage_distance(ix, iy, iz, x, y, z) > STORAGE_GATHER_DISTANCE) return false;
    }
    return true;
}

void join_storage_job(jobst &job, itemst &item, storage_job_resultst &result)
{
    job.add_item(&item, STORAGE_ROLE_GATHERED, -1, -1);
    result.kind = 2;
    result.job = &job;
    result.other = nullptr;
}

jobst *make_container_storage_job(int16_t job_type, itemst &container, int32_t container_role, itemst &item,
                                  uint32_t extra_flags, int32_t cls, hauling_job_countsst &counts,
                                  storage_job_resultst &result)
{
    jobst *job = new_job();
    job->job_type = job_type;
    container.get_map_position(job->pos.x, job->pos.y, job->pos.z);
    job->add_item(&container, container_role, -1, -1);
    job->add_item(&item, STORAGE_ROLE_GATHERED, -1, -1);
    job->flags |= JOB_FLAG_OPEN_HAUL | extra_flags;
    make_item_requirements(*job);
    count_storage_job(counts, cls);
    result.kind = 2;
    result.job = job;
    result.other = nullptr;
    return job;
}

void storage_spot_listst::offer(const storage_spotst &spot)
{
    // The second half lets equal priority win by distance: at best priority 0 and distance 9, a
    // spot at distance 4 restarts the list and one at 12 is dropped.
    if (!has_best_ || spot.priority > best_priority_ ||
        (spot.distance < best_distance_ && spot.priority >= best_priority_)) {
        spots_.assign(1, spot);
        has_best_ = true;
        best_priority_ = spot.priority;
        best_distance_ = spot.distance;
    } else if (spot.priority == best_priority_ && spot.distance == best_distance_) {
        spots_.push_back(spot);
    }
}

void storage_spot_listst::offer_by_fullness(const storage_spotst &spot)
{
    // Compares with the spots themselves and leaves best_priority_ and best_distance_ alone, so it
    // works after settle_in_place has emptied the list.
    if (spots_.empty() || spot.blocked < spots_.front().blocked) {
        spots_.assign(1, spot);
    } else if (spot.blocked == spots_.front().blocked) {
        spots_.push_back(spot);
    }
}

void storage_spot_listst::settle_in_place()
{
    // A best of higher priority than 0 outranks staying put, so its spots are kept.
    if (has_best_ && best_priority_ > 0) return;
    spots_.clear();
    has_best_ = true;
    best_priority_ = 0;
    best_distance_ = 0;
}

const storage_spotst *storage_spot_listst::choose() const
{
    if (spots_.empty()) return nullptr;
    return &spots_[random_below(uint32_t(spots_.size()))];
}

void run_storage_visits(const std::vector<itemst *> &items, int32_t tick, void (*decide)(itemst &item))
{
    const int32_t count = int32_t(items.size());
    // The second remainder keeps the phase in 0..49 for a negative tick too. With 120 items and
    // tick 7 the pass visits positions 112, 62 and 12.
    const int32_t phase = ((tick % STORAGE_VISIT_PERIOD) + STORAGE_VISIT_PERIOD) % STORAGE_VISIT_PERIOD;
    for (int32_t i = count - 1 - phase; i >= 0; i -= STORAGE_VISIT_PERIOD) {
        itemst &item = *items[size_t(i)];
        // The countdown runs in visits, not ticks: 80 means about 4000 ticks before the next
        // decision.
        if (item.storage_countdown > 0) {
            --item.storage_countdown;
            continue;
        }
        decide(item);
        int32_t delay = item.storage_delay + int32_t(random_below(20));
        // The cap also keeps the value within int8_t: 95 + 10 = 105 is stored as 80.
        if (delay > 100) delay = 80;
        item.storage_delay = int8_t(delay);
        item.storage_countdown = int8_t(delay);
    }
}

bool storage_location_eligible(const itemst &item)
{
    switch (item.get_type()) {
        case ITEM_TYPE_BAR: case ITEM_TYPE_GOBLET: case ITEM_TYPE_BUCKET: case ITEM_TYPE_BAG: case ITEM_TYPE_AMMO:
        case ITEM_TYPE_THREAD: case ITEM_TYPE_CLOTH: case ITEM_TYPE_SPLINT: case ITEM_TYPE_CRUTCH: case ITEM_TYPE_BOOK:
            return true;
        case ITEM_TYPE_INSTRUMENT: {
            const auto *instrument = dynamic_cast<const item_instrumentst *>(&item);
            const auto *def =
                instrument ? dynamic_cast<const itemdef_instrumentst *>(instrument->subtype_def) : nullptr;
            // An instrument without a definition of the expected type counts as not placed as a
            // building, hence eligible.
            return !(def && def->flags.is_set(ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING));
        }
        case ITEM_TYPE_TOOL:
            // Without contents the furniture test is the tool's own flag.
            return !item.is_furniture(false);
        default:
            return false;
    }
}
