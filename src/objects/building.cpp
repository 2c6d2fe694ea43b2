/*
 * Ties a building's life to the world's id-sorted list and answers simple questions about its
 * tiles and contents. A new building takes an id and is listed; the destructor leaves the zones,
 * ends the jobs, frees the owned records and last takes the building off the list.
 */
#include "objects/building.h"

#include <vector>

#include "core/id_vector.h"
#include "defs/d_init.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "world/next_ids.h"
#include "world/world.h"

bool job_is_listed(const jobst *job)
{
    for (const job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
        if (link->item == job) return true;
    return false;
}

buildingst::buildingst(bool loading)
{
    if (loading) return;
    id = next_building_global_id++;
    id_vector_insert(this, world.building_handler.all);
}

buildingst::~buildingst()
{
    flags |= BUILDING_FLAG_REMOVED;
    detach_from_zones();
    // The building's jobs end with it; a job the world's list no longer
    // holds is gone already.
    for (jobst *job : std::vector<jobst *>(jobs))
        if (job_is_listed(job)) delete_job(job);
    // The loop above runs over a copy, so deleting a job may change `jobs` without upsetting it.
    jobs.clear();
    clear_owned_pointer_list(contained_items);
    clear_owned_pointer_list(general_refs);
    // A building still listed leaves the world's list with its memory.
    std::vector<buildingst *> &all = world.building_handler.all;
    int32_t at = id_vector_search(all, id);
    // The address is compared as well as the id, so a building that was never listed cannot remove
    // another that has its id.
    if (at >= 0 && all[(size_t)at] == this) all.erase(all.begin() + at);
}

void buildingst::get_name(std::string &out) const
{
    out = name;
}

bool buildingst::covers_tile(int32_t tx, int32_t ty) const
{
    // With a mask the x1 to y2 rectangle plays no part. For a room at 10, 20 that is 5 wide, tile
    // 12, 21 gives dx 2 and dy 1, so byte 1 * 5 + 2 = 7 decides.
    if (room.extents) {
        int32_t dx = tx - room.x, dy = ty - room.y;
        if (dx < 0 || dy < 0 || dx >= room.width || dy >= room.height) return false;
        return room.extents[dy * room.width + dx] != 0;
    }
    return tx >= x1 && tx <= x2 && ty >= y1 && ty <= y2;
}

bool buildingst::is_forbidden() const
{
    return !contained_items.empty() && contained_items.front() && contained_items.front()->item &&
           (contained_items.front()->item->flags & ITEM_FLAG_FORBID);
}

bool buildingst::first_item_check(int32_t level) const
{
    if (contained_items.empty() || !contained_items.front()->item) return true;
    return contained_items.front()->item->is_heat_affected(level);
}

void buildingst::update_item_temperature(uint16_t temperature, bool now, bool contents)
{
    if (!d_init.play_flag(D_INIT_PLAY_TEMPERATURE)) return;
    for (size_t i = contained_items.size(); i-- > 0;) {
        // Heating an item may shorten the list, so the index is checked again on each pass.
        if (i >= contained_items.size()) continue;
        if (itemst *item = contained_items[i]->item) item->set_temperature(temperature, now, contents);
        if (flags & BUILDING_FLAG_REMOVED) break;
    }
}

int32_t building_actualst::count_extent_tiles() const
{
    if (!room.extents) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < room.width * room.height; ++i) count += room.extents[i] != 0;
    return count;
}
