#pragma once
// How the keepstead ended, and which hostile entity is attacking it now. Both
// look at the keepstead's incursions (plotinfo's invasion list, oldest first):
// an incursion still under way turns any ending into a conquest.

#include <cstdint>
#include <vector>

struct invasionst;
struct plotinfost;

// The entity of the newest active incursion (flag bit 0), or -1. With
// `require_flag1` the incursion must carry bit 1 too; with `skip_layer_linked`
// an incursion whose entity is LAYER_LINKED is passed over.
int32_t find_current_link_id(const std::vector<invasionst *> &incursions, bool require_flag1, bool skip_layer_linked);

// Records the ending (0 withered, 2 retired, 3 abandoned) in the keepstead's
// end state. Active incursions with no member left in play are ended first;
// a remaining one of an entity that is not LAYER_LINKED records the keepstead
// as conquered (1) by that entity instead.
void set_keepstead_end_state(plotinfost &plot, int16_t state);
