#pragma once
// item_actualst: the concrete layer under every item kind (stack, temperature,
// wear); the dye records of dyed goods; and the tanned-skin kind built on them.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/item.h"

inline constexpr uint16_t ITEM_START_TEMPERATURE = 10050;

struct item_actualst : itemst {
    int32_t stack_size = 1;  // never below 0
    uint16_t temperature = ITEM_START_TEMPERATURE;
    uint16_t temperature_fraction = 0;
    uint16_t wear = 0;        // 0 to 3
    int32_t wear_timer = 0;
    int32_t inherited_value = -1;
    int32_t temperature_stamp = -1;

    // A new item takes the next item id; one being read from a save (loading)
    // gets its id from the file instead and leaves the counter alone.
    explicit item_actualst(bool loading);
};

// The colour a dye gave: a colour descriptor that overrides the dye material's
// own colour (-1 none) and the dye materials of a mixture, pairwise.
struct dye_color_recordst {
    int32_t color = -1;
    std::vector<int32_t> dye_mat_types;
    std::vector<int32_t> dye_mat_indices;
    std::vector<uint8_t> extra_bytes;   // carried unchanged
    std::vector<int32_t> extra_values;  // carried unchanged
};

// Who dyed an item with what; dye_mat_type -1 means undyed.
struct dye_blockst {
    int16_t dye_mat_type = -1;
    int32_t dye_mat_index = -1;
    int32_t dyer = -1;  // historical figure id
    int16_t dye_quality = 0;
    int16_t dye_skill_rating = 0;
    int32_t dye_extra = 0;
    dye_color_recordst dye_colors;
};

// SKIN_TANNED: a tanned hide of a creature material.
struct item_skin_tannedst : item_actualst {
    int16_t mat_type = 19;
    int32_t mat_index = 0;
    int32_t reserved = 0;
    dye_blockst dye;
    int32_t dye_masterpiece_event = -1;

    explicit item_skin_tannedst(bool loading) : item_actualst(loading) {}

    int16_t get_type() const override;
    int16_t get_mat_type() const override { return mat_type; }
    int32_t get_mat_index() const override { return mat_index; }

    void get_display_name(std::string &out, uint8_t name_mode) const override;
    int32_t get_total_amount() const override { return stack_size; }
};

// A new tanned skin with every field at its default and the next item id.
item_skin_tannedst* new_item_skin_tanned();
