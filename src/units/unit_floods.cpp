// The unit's own short floods: the tiles it can walk to within a few steps,
// and the wider search that also climbs and jumps one-tile gaps. Both leave
// their tiles in array 0 of the shared point buffer, which the caller reads
// before anything else searches.

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "units/unit.h"
#include "world/flood_search.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/world.h"

namespace {

constexpr uint32_t MOVE_FLIES = 2048;

// A chained unit never floods past its chain's reach.
flood_search_optionsst chain_limit(unitst &u)
{
    flood_search_optionsst options;
    if (u.flags1 & UNIT_FLAGS1_CHAINED)
        options.beyond_reach = [&u](const map_posst &p) { return u.is_beyond_chain_reach(p.x, p.y, p.z); };
    return options;
}

}  // namespace

void unitst::flood_reachable_tiles(int16_t max_steps)
{
    const int16_t reach = max_steps < 1 ? int16_t(1) : max_steps;
    flood_search(world, map_posst{pos.x, pos.y, pos.z}, reach, get_movement_flags(true, false), 0, chain_limit(*this));
    // The flood's own list keeps only its last wave; every stamped tile
    // counts here, so the box the steps can span is read back.
    point_bufferst &buffer = world.path_state.points();
    int32_t &count = buffer.count[0];
    count = 0;
    const uint32_t generation = uint32_t(world.tile_stamp_generation);
    for (int16_t dz = -reach; dz <= reach; ++dz)
        for (int16_t dy = -reach; dy <= reach; ++dy)
            for (int16_t dx = -reach; dx <= reach; ++dx) {
                if (!dx && !dy && !dz) continue;
                const int16_t x = int16_t(pos.x + dx), y = int16_t(pos.y + dy), z = int16_t(pos.z + dz);
                if (!world.tile_in_map(x, y, z) || map_get_tile_stamp(world, x, y, z) < generation) continue;
                if (count < POINT_BUFFER_SIZE) buffer.entries[0][count++] = map_posst{x, y, z};
            }
}

void unitst::flood_search_nearby(int16_t max_waves, uint8_t default_depth)
{
    const uint32_t flags = get_movement_flags(true, false);
    flood_search_optionsst options = chain_limit(*this);
    options.climb = get_climb_blocker(true) == 0;
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    const bool known_caste = creature && caste >= 0 && size_t(caste) < creature->caste.size();
    options.jump = known_caste && !has_caste_flag(CASTE_RAW_FLAG_CANNOT_JUMP) && !(flags & MOVE_FLIES);
    flood_search(world, map_posst{pos.x, pos.y, pos.z}, max_waves, flags, default_depth, options);
}
