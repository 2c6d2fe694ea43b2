#pragma once
// Pet castes and the entity offers that pass from a carried container to
// what it holds.

#include <cstdint>

class general_refst;
struct itemst;

// Whether the caste is a PET or PET_EXOTIC one; false for an invalid race or
// caste.
bool caste_has_flag_bit(int32_t race, int16_t caste);
// Every item in the container (at any depth) gets a copy of the offer (an
// item with its own offer passes that on when `offer` is null), and every
// creature in it a copy of its own.
void propagate_offer_ref(itemst &item, const general_refst *offer);
