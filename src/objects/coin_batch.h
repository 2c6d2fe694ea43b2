#pragma once
// coin_batchst: one minting of coins; a coin item names its batch by its
// place in the world's list. Declared so far: whether the coins carry a
// value, the denomination and the minting entity.
#include <cstdint>

struct coin_batchst {
    int16_t valueless = 0;  // 0: the coins carry a value
    int32_t denomination = -1;
    int32_t entity_id = -1;
};
