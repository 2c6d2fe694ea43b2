// The history's pass over the figures staying at sites while the world goes
// on around the map: scholars visit the libraries of their site and agents
// go about their work. The pass takes one site at a time, in turn, so that a
// world of many sites costs little on each call.

#include <cstdint>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "history/abstract_building.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "units/figure_links/figure_links.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Out of 2147483647, about one in 28 for each chance a pass gives.
constexpr uint32_t SITE_PASS_CHANCE = 76695844;

size_t site_pass_cursor = 0;

}  // namespace

void advance_figures_at_site(world_sitest &site)
{
    // A step may send the figure away and so change the list.
    const std::vector<int32_t> present = site.resident_nemesis_ids;
    for (int32_t id : present) {
        nemesis_recordst *record = get_from_global_id_vector(id, world.nemesis.all);
        if (!record || !record->figure) continue;
        history_figurest &figure = *record->figure;
        if (figure.find_scholar_library()) {
            bool visited = false;
            for (abstract_buildingst *building : site.buildings) {
                auto *library = dynamic_cast<abstract_building_libraryst *>(building);
                if (!library || (library->flags & ABSTRACT_BUILDING_FLAGS_GONE)) continue;
                if (random_draw() >= SITE_PASS_CHANCE) continue;
                record->request_library_artifact(&site, library);
                record->read_in_library(&site, library);
                visited = true;
            }
            // A scholar sent to the library goes on with its own research.
            if (visited) figure.research_by_profession();
        }
        if (is_agent_profession(figure.u_type) && random_draw() < SITE_PASS_CHANCE) record->act_as_agent_at_site(&site);
    }
}

void advance_figures_at_sites()
{
    if (!world.world_data || world.world_data->sites.empty()) return;
    std::vector<world_sitest *> &sites = world.world_data->sites;
    if (site_pass_cursor >= sites.size()) site_pass_cursor = 0;
    if (world_sitest *site = sites[site_pass_cursor++]) advance_figures_at_site(*site);
}
