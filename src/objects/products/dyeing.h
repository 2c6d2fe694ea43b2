#pragma once
// Dyeing: a dye powder lays its colour on thread, cloth and tanned skins, or
// blends it onto the colour they have; mixing two dye powders gives both the
// colour between them.

#include <cstdint>

struct buildingst;
struct dye_blockst;
struct dye_color_recordst;
struct itemst;
struct jobst;
struct unitst;

// Laying a colour record straight on, and a blend at a random step.
inline constexpr int32_t DYE_MODE_LAY_ON = -1;
inline constexpr int32_t DYE_MODE_RANDOM_BLEND = -2;

// The dye fields of a thread or tanned skin, or of the first thread or
// coloration decoration of a made item (a coloration decoration is added
// when `add_coloration` and it has neither); null for other items.
dye_blockst *dye_block_of(itemst &item, bool add_coloration);
// The dyed thing's current colour (-1 undyed or not dyeable).
int32_t dyed_item_color(itemst &item);

// Dyes the item with the dye material and colour record (null: the dye
// material's own colour): mode -1 lays the colour on, 0 to 6 blends it onto
// the current colour at that step, -2 at a random step, half the time. The
// dyer's skill in the job sets the dye quality; without both, none.
void dye_item(itemst &item, int16_t dye_mat_type, int32_t dye_mat_index, unitst *dyer, jobst *job,
              const dye_color_recordst *record, int32_t mode);

// Dyes the job's thread, cloth or skin with its first dye powder, using one
// unit of the powder.
void complete_dye(jobst &job, buildingst *building, unitst *dyer);
// Gives the job's first two dye powders the job's colour (its material
// index) when it lies between theirs; nothing is used up.
void complete_mix_dye(jobst &job, buildingst *building, unitst *worker);
