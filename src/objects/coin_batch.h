#pragma once
// coin_batchst: one minting of coins; a coin item names its batch by its
// place in the world's list. A batch records whether its coins carry a value
// and their denomination, who minted them, from which material, in which year
// or under which ruler, and the images struck on its faces.
#include <cstdint>
#include <string>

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

// Appends the short label of a batch, as coin names and image texts use it:
// the minting entity's name and a blank, then the year and a blank for an
// entity that dates its coins, else the ruler's name and a blank. Nothing
// when the entity does not exist; no year or ruler part when it is unknown.
void coin_batch_label(const coin_batchst &batch, std::string &out);

// Replaces `out` with the coin paragraph of an item description: the
// material and minting entity, the year or the ruler, then the two face
// images (made for the entity on first need). Bit value 2 of `link_flags`
// adds link markup; `show_history` lets the images tell their events.
void describe_coin_batch(coin_batchst &batch, int32_t batch_index, std::string &out, bool show_history,
                         int32_t link_flags);
