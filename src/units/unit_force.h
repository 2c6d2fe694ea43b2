#pragma once
// The fear a blow adds by the BRAVERY facet.

#include <cstdint>

// None above 90, a tenth from 76, half from 61, all from 40, twice from 25,
// ten times from 10 (both capped at 100), 100 below 10.
int32_t fear_from_bravery(int32_t bravery, int32_t amount);
