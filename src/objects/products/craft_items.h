#pragma once
// The small crafts a material yields (figurines, amulets, scepters, crowns,
// rings, earrings, bracelets or large gems), one to three at a time.

#include <cstdint>

struct buildingst;
struct itemst;
struct jobst;
struct unitst;

// Makes the crafts of the material for the entity (-1 none): one for glass and
// gems, else one to three evenly. With a maker the items bear its name, and
// with a job too their quality comes from its skill and, in the keepstead,
// they enter the production tally. With a building they go into it and null
// is answered; without, only one is made and handed back unplaced.
itemst *make_craft_items(buildingst *building, int16_t mat_type, int32_t mat_index, int32_t entity_id,
                         itemst *source, int16_t styling, unitst *maker, jobst *job, int32_t site_id);
