#include "objects/building_construction_start.h"

#include <algorithm>

#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/job.h"
#include "world/world.h"

namespace {

// The role of an item the worker brings to the site and builds in.
constexpr int32_t CONSTRUCTION_ITEM_ROLE = 2;

// The footprint: between the two corners for kinds drawn by corners, else
// the kind's reach around the confirmed centre.
void set_footprint(buildingst &b, const buildreqst &req)
{
    const int16_t x = req.position[0], y = req.position[1];
    if (is_area_placed_building(req.building_type) && req.first_corner[0] != -30000) {
        b.x1 = std::min<int32_t>(x, req.first_corner[0]);
        b.x2 = std::max<int32_t>(x, req.first_corner[0]);
        b.y1 = std::min<int32_t>(y, req.first_corner[1]);
        b.y2 = std::max<int32_t>(y, req.first_corner[1]);
    } else {
        int16_t west = 0, north = 0, east = 0, south = 0;
        get_building_extents(req.building_type, req.building_subtype, req.custom_type, west, north, east, south);
        b.x1 = x - west;
        b.x2 = x + east;
        b.y1 = y - north;
        b.y2 = y + south;
    }
    b.centerx = (b.x1 + b.x2) / 2;
    b.centery = (b.y1 + b.y2) / 2;
    b.z = req.position[2];
}

}  // namespace

buildingst *start_building_construction(buildreqst &req)
{
    if (req.position[0] == -30000) return nullptr;
    buildingst *b = building_handlerst_create_building((int16_t)req.building_type);
    if (!b) return nullptr;
    b->set_subtype(req.building_subtype);
    b->set_custom_type(req.custom_type);
    set_footprint(*b, req);
    if (auto *bridge = dynamic_cast<building_bridgest *>(b)) bridge->update_anchored_flag();
    b->add_to_kind_lists(true);
    attach_building_to_zones(*b);

    jobst *job = new_job();
    job->job_type = JOB_CONSTRUCT_BUILDING;
    job->pos = {(int16_t)b->centerx, (int16_t)b->centery, (int16_t)b->z};
    for (size_t r = 0; r < req.requirements.size(); ++r) {
        const build_req_itemst *need = req.requirements[r];
        if (!need) continue;
        const size_t n = std::min(need->found_items.size(), need->chosen.size());
        for (size_t i = 0; i < n; ++i) {
            itemst *item = need->found_items[i];
            if (!need->chosen[i] || !item) continue;
            if (b->mat_type == -1) {
                b->mat_type = item->get_mat_type();
                b->mat_index = item->get_mat_index();
            }
            job->add_item(item, CONSTRUCTION_ITEM_ROLE, (int32_t)r, -1);
        }
    }
    job->mat_type = b->mat_type;
    job->mat_index = b->mat_index;
    b->add_job(job, false);
    assign_job_slot(world.job_handler, job);
    return b;
}
