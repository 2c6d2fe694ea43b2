/*
 * Searches the buildings in play, sorts indexes by value, and works on a graph kept as parallel
 * edge lists. The graph helpers share one convention: edge e joins node_a[e] and node_b[e], and
 * edge_states[e] describes that same edge. label_graph_components has to fill graph.labels before
 * grow_random_spanning_set is called, because growth is confined to nodes that carry the requested
 * label.
 */
#include "objects/job_lookups.h"

#include <algorithm>
#include <numeric>

#include "core/random.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/world.h"

buildingst *find_building_at(int16_t x, int16_t y, int16_t z)
{
    const std::vector<buildingst *> &list = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
    // Counting down inside the condition lets an unsigned index stop cleanly at zero, and an empty
    // list skips the loop.
    for (size_t i = list.size(); i-- > 0;) {
        buildingst *b = list[i];
        if (!b || b->z != z || b->get_type() == BUILDING_TYPE_CIVZONE) continue;
        if (b->covers_tile(x, y)) return b;
    }
    return nullptr;
}

// Values {5, 0, 9, 5} give {2, 0, 3}: index 1 is dropped, and the stable sort leaves 0 ahead of 3.
// Negative values are kept and sort last. Indexes must fit in int16_t.
std::vector<int16_t> order_indices_by_value(const std::vector<int32_t> &values)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0) out.push_back((int16_t)i);
    std::stable_sort(out.begin(), out.end(), [&](int16_t a, int16_t b) { return values[(size_t)a] > values[(size_t)b]; });
    return out;
}

int32_t label_graph_components(edge_graphst &graph)
{
    std::vector<int32_t> &label = graph.labels;
    label.resize((size_t)graph.node_count);
    // Every node starts with its own label, and the sweeps pull both ends of each edge down to the
    // lower one until nothing changes. With four nodes and edges 0-1 and 2-3, labels 1,2,3,4
    // become 1,1,3,3, and renumbering from the last node gives 2,2,1,1 with k = 2.
    std::iota(label.begin(), label.end(), 1);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t e = graph.node_a.size(); e-- > 0;) {
            int32_t &a = label[(size_t)graph.node_a[e]], &b = label[(size_t)graph.node_b[e]];
            const int32_t low = std::min(a, b);
            if (a != low || b != low) changed = true;
            a = b = low;
        }
    }
    // Labels begin at 1, hence the extra slot; 0 means the label has not been met yet.
    std::vector<int32_t> renumber((size_t)graph.node_count + 1, 0);
    int32_t k = 0;
    for (size_t n = label.size(); n-- > 0;) {
        int32_t &r = renumber[(size_t)label[n]];
        if (r == 0) r = ++k;
    }
    for (int32_t &l : label) l = renumber[(size_t)l];
    return k;
}

void grow_random_spanning_set(const edge_graphst &graph, std::vector<int32_t> &edge_states, int32_t component,
                              std::vector<uint8_t> &marked)
{
    marked.assign((size_t)graph.node_count, 0);
    auto in_c = [&](int32_t n) { return graph.labels[(size_t)n] == component; };
    // A node is listed once per candidate edge it touches, so well-joined nodes are likelier
    // starts. Only when there are none does every node of the component qualify.
    std::vector<int32_t> starts;
    for (size_t e = 0; e < graph.node_a.size(); ++e) {
        if (edge_states[e] != EDGE_CANDIDATE) continue;
        for (int32_t n : {graph.node_a[e], graph.node_b[e]})
            if (in_c(n)) starts.push_back(n);
    }
    if (starts.empty())
        for (int32_t n = 0; n < graph.node_count; ++n)
            if (in_c(n)) starts.push_back(n);
    if (starts.empty()) return;
    marked[(size_t)starts[random_below((uint32_t)starts.size())]] = 1;
    // An edge grows the set when both ends lie in the component and exactly one is marked, so an
    // edge that would close a loop is passed over.
    auto grows = [&](size_t e) {
        const int32_t a = graph.node_a[e], b = graph.node_b[e];
        return in_c(a) && in_c(b) && (marked[(size_t)a] != marked[(size_t)b]);
    };
    // Candidate edges are followed until they reach nothing new, and only then is a single other
    // edge chosen as a bridge. The flood then restarts, so as few bridges as possible are spent
    // before candidates get another turn. Each bridge marks a new node, which bounds the loop.
    for (;;) {
        bool changed = true;
        while (changed) {
            changed = false;
            for (size_t e = 0; e < graph.node_a.size(); ++e)
                if (edge_states[e] == EDGE_CANDIDATE && grows(e)) {
                    marked[(size_t)graph.node_a[e]] = marked[(size_t)graph.node_b[e]] = 1;
                    changed = true;
                }
        }
        bool bridged = false;
        for (size_t e = 0; e < graph.node_a.size() && !bridged; ++e)
            if (edge_states[e] != EDGE_CANDIDATE && edge_states[e] != EDGE_CHOSEN && grows(e)) {
                marked[(size_t)graph.node_a[e]] = marked[(size_t)graph.node_b[e]] = 1;
                edge_states[e] = EDGE_CHOSEN;
                bridged = true;
            }
        if (!bridged) return;
    }
}

void prune_dead_ends(const edge_graphst &graph, const std::vector<uint8_t> &keep, std::vector<int32_t> &edge_states)
{
    const size_t edges = graph.node_a.size();
    std::vector<uint8_t> removed(edges, 0);
    auto live = [&](size_t e) { return !removed[e] && (edge_states[e] == EDGE_CANDIDATE || edge_states[e] == EDGE_CHOSEN); };
    std::vector<int32_t> degree, last_edge;
    for (bool changed = true; changed;) {
        changed = false;
        // Degrees are counted afresh for each pass and not adjusted within it, so a dead-end path
        // shortens from its free end: three edges hanging from a kept node take three passes.
        degree.assign((size_t)graph.node_count, 0);
        last_edge.assign((size_t)graph.node_count, -1);
        for (size_t e = edges; e-- > 0;) {
            if (!live(e)) continue;
            for (int32_t n : {graph.node_a[e], graph.node_b[e]}) {
                ++degree[(size_t)n];
                if (last_edge[(size_t)n] == -1) last_edge[(size_t)n] = (int32_t)e;
            }
        }
        for (int32_t n = 0; n < graph.node_count; ++n) {
            const bool kept = (size_t)n < keep.size() && keep[(size_t)n] == 1;
            if (kept || degree[(size_t)n] != 1) continue;
            // With degree 1, last_edge is the node's sole live edge. Both ends of an isolated edge
            // lead to the same one, hence the check below.
            const size_t e = (size_t)last_edge[(size_t)n];
            if (!removed[e]) removed[e] = 1, changed = true;
        }
    }
    for (size_t e = 0; e < edges; ++e)
        if (live(e)) edge_states[e] = EDGE_CANDIDATE;
}

const char *get_agreement_clause_label(int32_t kind) { return kind == 2 ? "lumber limits" : "something"; }
