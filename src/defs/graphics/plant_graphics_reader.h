#pragma once
// The plant part of the graphics files: PLANT_GRAPHICS opens a plant by its
// token, GROWTH one of its growths; the sub-tags that follow give the plant's
// grass, shrub, crop, seed and sapling tiles, its custom edge set and the
// tiles and drawing style of each growth, and TREE_TILE the plant's own tree
// pieces. The file reader offers the growth and plant sub-tags at one point of
// its handler order, the growth block first.

#include <cstdint>
#include <string>

#include "defs/graphics/layer_set_reader.h"

struct graphics_storest;
struct plant_growthst;
struct plant_rawst;

// The open plant and growth of one file.
struct plant_graphics_read_statest {
  plant_rawst *plant = nullptr;
  plant_growthst *growth = nullptr;

  void close() { *this = plant_graphics_read_statest{}; }
};

// [PLANT_GRAPHICS:token] once its token is read and the reader's shared
// contexts are closed: opens the last plant of that token, or logs "Failed to
// find PLANT_GRAPHICS plant " and leaves the plant context closed.
void open_plant_graphics(plant_graphics_read_statest &state, const std::string &token);

// A growth or plant sub-tag while its context is open; true when it was
// taken (stored, or dropped for a missing field). A tag neither knows, a
// custom edge before the plant has an edge set, and an unrecognised tree
// piece (after "Tree tile token not recognized: ") answer false, for the
// later handlers to report.
bool read_plant_graphics_tag(plant_graphics_read_statest &state, graphics_storest &store, const std::string &name,
                             const layer_arg_readert &arg);

// The slot of tree piece `name` in a plant's own set, reading the variant
// number of an autumn piece through `arg`; -1 for a name the plant set does
// not take (fruit and flower pieces among them), -2 when the variant number
// is missing.
int32_t plant_tree_piece_slot(const std::string &name, const layer_arg_readert &arg);
