#pragma once
// Butchery: a dead body cut into the items its tissues' materials name (meat,
// fat and the like), the corpse pieces that keep the lasting layers (bones,
// skin), whole pieces of the parts a creature keeps as trophies, the extra
// objects its body parts carry, and what the dead creature still held.

#include <cstdint>
#include <vector>

struct buildingst;
struct itemst;
struct jobst;
struct unitst;

// How much one tissue layer of a body yields. `part_volume` (J) is the part's
// share of the body, `amount` (K) the layer's share of it; both in the units
// of the body's size.
struct butcher_layer_amountst {
    int64_t part_volume = 0;
    int64_t amount = 0;
};

// The layer's amount from its effective thickness, the part's relative size,
// the body's size, the caste's total relative size, the part's summed layer
// thickness and the layer's modifier percent (-1 for none). False, and no
// product, when a divisor is 0: a caste without sizes or a part without
// layer thickness has nothing to share out. Computed in 64 bits, as the
// products of large creatures pass 32.
bool butcher_layer_amount(int64_t thickness, int64_t part_relsize, int64_t body_size, int64_t total_relsize,
                          int64_t part_thickness, int32_t modifier_percent, butcher_layer_amountst &out);

// Whether a layer of that amount is kept, and how many items it makes: kept
// above 25, or above 25 of part volume when the layer connects; the count is
// amount / 2500, at least 1, less the damage the layer took (not below 0).
struct butcher_yieldst {
    bool keep = false;
    int32_t count = 0;
};
butcher_yieldst butcher_layer_yield(const butcher_layer_amountst &amount, bool layer_connects, int64_t damage);

// Butchers one body (corpse, corpse piece or vermin). With `output` the
// products are appended there unplaced; else they go into the building, or
// without one onto the ground where the body lies. The body itself stays;
// callers destroy it.
void butcher_body_item(itemst &body, buildingst *building, std::vector<itemst *> *output);

// The bodies a butchering job's items hold (a cage's or trap's dead
// creatures, or the bodies themselves), last item first, each once.
void collect_butcher_bodies(jobst &job, std::vector<itemst *> &bodies);
