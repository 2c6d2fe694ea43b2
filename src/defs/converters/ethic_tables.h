#pragma once
// Fixed tables over spheres, ethics and ethic responses that the history
// simulation weighs deities and civilisations with: which responses
// disapprove, how one civilisation judges another's response, how a deity's
// spheres suit a response, how they shape a temple, and how they shift the
// choice of execution method.

#include <cstdint>
#include <utility>
#include <vector>

inline constexpr int32_t TEMPLE_TRAIT_COUNT = 15;

// True for the responses MISGUIDED (8) to UNTHINKABLE (15).
bool ethic_response_is_disapproval(int32_t response);
// How a civilisation answering `response_a` to an ethic regards one answering
// `response_b`; 0 for a response outside 0 to 16 on either side.
int32_t ethic_response_opinion(int32_t response_a, int32_t response_b);
// How a deity of `sphere` suits a civilisation answering `response` to
// `ethic`: 0, plus or minus 50 or 100.
int32_t sphere_ethic_fit(int32_t ethic, int32_t response, int32_t sphere);
// Appends the sphere's (temple trait, +1 or -1) pairs.
void get_sphere_temple_traits(int32_t sphere, std::vector<std::pair<int32_t, int32_t>> &out);
// scores := for every sphere of non-zero weight, each of its trait pairs
// times the weight, summed; `sphere_weights` holds 130 entries.
void sum_temple_traits(int32_t scores[TEMPLE_TRAIT_COUNT], const int32_t *sphere_weights);
// Replaces `out` with the traits of temple design option 0 to 11.
void get_temple_option_traits(int32_t option, std::vector<int32_t> &out);
// Adds the sphere's shifts to the weights of the execution methods, the
// death causes 31 to 38; `weights` holds at least 39 entries.
void add_sphere_execution_weights(int32_t *weights, int32_t sphere);
