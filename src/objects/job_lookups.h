#pragma once
// Small services that job completion and its neighbours share: the building
// standing at a tile, an index list ordered by value, the labels and growth
// of a road graph laid out by a site, and a few texts.

#include <cstdint>
#include <vector>

struct buildingst;

// Lets every item lying on the tile react to it (itemst::settle_on_tile).
void settle_items_at_tile(int16_t x, int16_t y, int16_t z);

// The building in play (not an activity zone) on level z that covers the
// tile, searched from the most recently listed; null when none does.
buildingst *find_building_at(int16_t x, int16_t y, int16_t z);

// The indexes of the non-zero values, highest value first; equal values keep
// their index order.
std::vector<int16_t> order_indices_by_value(const std::vector<int32_t> &values);

// An edge-list graph: each edge joins node_a[i] and node_b[i]; labels hold a
// component number per node once labelled.
struct edge_graphst {
    int32_t node_count = 0;
    std::vector<int32_t> node_a, node_b;
    std::vector<int32_t> labels;
};
inline constexpr int32_t EDGE_CANDIDATE = 1;
inline constexpr int32_t EDGE_CHOSEN = 2;
// Labels the connected components 1..k, numbered in the order they are met
// walking the nodes from the last; answers k.
int32_t label_graph_components(edge_graphst &graph);
// Grows a set of marked nodes of component c from one random node along the
// candidate edges, then along other edges that it marks chosen; `marked` is
// resized to the node count.
void grow_random_spanning_set(const edge_graphst &graph, std::vector<int32_t> &edge_states, int32_t component,
                              std::vector<uint8_t> &marked);
// Removes, again and again, the edges that end in a node of degree 1 that is
// not kept; the edges left in states 1 and 2 become candidates.
void prune_dead_ends(const edge_graphst &graph, const std::vector<uint8_t> &keep, std::vector<int32_t> &edge_states);

// The words for a clause of an agreement.
const char *get_agreement_clause_label(int32_t kind);
