#include "world/flow_guides.h"

#include "world/next_ids.h"
#include "world/world.h"

flow_guidest *new_flow_guide(worldst &world, int32_t kind)
{
    flow_guidest *guide = nullptr;
    if (kind == FLOW_GUIDE_TRAILING_FLOW) guide = new flow_guide_trailing_flowst();
    else if (kind == FLOW_GUIDE_ITEM_CLOUD) guide = new flow_guide_item_cloudst();
    if (!guide) return nullptr;
    guide->id = next_flow_guide_global_id++;
    world.flow_guides.push_back(guide);
    return guide;
}
