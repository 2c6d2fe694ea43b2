#pragma once
// The questions the world generator asks the inorganic definitions while it
// lays out rock layers, veins and clusters: which stone to use for a new
// layer, so that the stones of a kind are used evenly. The per-inorganic
// queries (layer stone, inclusion frequency, occurrence) are members of
// inorganic_rawst.

#include <cstdint>

// The inorganic index of a stone of layer kind 0 to 8 whose pick count is the
// lowest, drawn among the equal ones, or -1 when there is none. Region
// categories 2 to 5 keep a count of their own; every other category shares
// the first one. The chosen stone's count rises by one (up to 1000).
int32_t pick_layer_stone(int32_t layer_kind, int32_t region_category);
