#pragma once
// The periodic hand-out of bins, barrels and wheelbarrows to stockpiles: each
// pile's containers are checked against its limits and settings, piles take
// containers from the piles they are linked with, then free containers are
// shared out, one of each kind per pile and sweep, on the pile's walk group.

#include <cstdint>

struct itemst;
struct stockpile_linkst;

// How many empty bins and empty barrels the keepstead keeps off its piles.
struct container_hold_backst {
  int32_t empty_bins = 0;
  int32_t empty_barrels = 0;
};

// Runs one pass over every stockpile of the world. The held-back counts are
// only read.
void assign_containers_to_stockpiles(const container_hold_backst &hold_back = {});

// The pile link of a bin, barrel or tool; null for items that are no
// containers of piles.
stockpile_linkst *container_stockpile_link(itemst &item);
// Lets the container go: no pile, no tile.
void release_container_from_stockpile(itemst &item);
