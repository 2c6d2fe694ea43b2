// A figure's unit leaving the map: the figure taken out of the site or army
// that its whereabouts name, settled at a site, and the things it carries off
// taken into its keeping.

#include <algorithm>

#include "core/id_vector.h"
#include "history/army.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/figure_links/figure_links.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Item flag bits a thing loses when it leaves the map in someone's keeping.
constexpr uint32_t KEEPING_CLEARED_FLAGS =
    (1u << 0) | (1u << 1) | (1u << 5) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 19) | (1u << 22);
constexpr uint32_t KEEPING_CLEARED_FLAGS2 = 1u << 3;
constexpr uint32_t KEEPING_HOLDS_ITEMS = 1u << 6;
constexpr int32_t KEEPING_NO_POSITION = -1000000;

void keep_item(nemesis_recordst &record, itemst &item, int32_t depth)
{
    item.remove_all_refs(4);
    item.remove_from_world_lists();
    const bool artifact = (item.flags & ITEM_FLAG_ARTIFACT) != 0;
    item.flags2 &= ~KEEPING_CLEARED_FLAGS2;
    item.flags &= ~KEEPING_CLEARED_FLAGS;
    if (artifact) {
        general_refst *ref = nullptr;
        for (general_refst *r : item.general_refs)
            if (r->get_type() == GENERAL_REF_IS_ARTIFACT) {
                ref = r;
                break;
            }
        if (artifact_recordst *art = ref ? ref->get_artifact() : nullptr) {
            art->holder_hfid = record.figure ? record.figure->global_id : -1;
            art->site_id = -1;
            art->structure_local_id = -1;
            art->subregion_id = -1;
            art->feature_layer_id = -1;
            art->location_value = -1;
            art->position_value = -1;
            art->flags.clear_flag(1);
            art->abs_tile_x = art->abs_tile_y = art->abs_tile_z = KEEPING_NO_POSITION;
        }
    }
    // A damaged chain of containers could loop back on itself: the walk
    // stops at a fixed depth, as the weight of nested items does.
    if (!(item.flags & KEEPING_HOLDS_ITEMS) || depth >= KEEPING_CONTAINER_DEPTH) return;
    std::vector<itemst *> contents;
    for (general_refst *r : item.general_refs)
        if (r->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *inner = r->get_item()) contents.push_back(inner);
    for (size_t i = contents.size(); i-- > 0;) keep_item(record, *contents[i], depth + 1);
}

}  // namespace

void nemesis_recordst::clear_whereabouts()
{
    if (!figure || !figure->info || !figure->info->whereabouts) return;
    const histfig_state_profilest &where = *figure->info->whereabouts;
    if (world.world_data)
        if (world_sitest *site = world.world_data->find_site(where.site_id)) {
            std::vector<int32_t> &present = site->resident_nemesis_ids;
            present.erase(std::remove(present.begin(), present.end(), id), present.end());
        }
    if (where.army_id != -1)
        if (armyst *army = get_from_global_id_vector(where.army_id, world.armies)) {
            for (size_t i = army->members.size(); i-- > 0;) {
                if (army->members[i]->nemesis_id != id) continue;
                delete army->members[i];
                army->members.erase(army->members.begin() + (ptrdiff_t)i);
            }
        }
}

void nemesis_recordst::settle_at_site(world_sitest *site)
{
    clear_whereabouts();
    if (!site || !figure) return;
    std::vector<int32_t> &present = site->resident_nemesis_ids;
    auto at = std::lower_bound(present.begin(), present.end(), id);
    if (at == present.end() || *at != id) present.insert(at, id);
    figure->change_state(1, site->id, -1, -1, -1, -1, nullptr);
}

void nemesis_recordst::take_item_into_keeping(itemst *item)
{
    if (item) keep_item(*this, *item, 0);
}
