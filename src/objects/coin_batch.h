#pragma once
// coin_batchst: one minting of coins; a coin item names its batch by its
// place in the world's list. A batch records whether its coins carry a value
// and their denomination, who minted them, from which material, in which year
// or under which ruler, and the images struck on its faces.
#include <cstdint>

struct coin_batchst {
    int16_t valueless = 0;  // 0: the coins carry a value
    int32_t denomination = -1;
    int32_t entity_id = -1;  // the minting entity
    int32_t year = -1;       // of minting, for an entity that dates its coins
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t ruler = -1;  // figure id of the ruler at minting, for the others
    int32_t front_image_id = -1;
    int16_t front_image_subid = -1;
    int32_t back_image_id = -1;
    int16_t back_image_subid = -1;
};
