#pragma once
// The smaller records an entity keeps beside its positions and links: its
// uniforms, honours, food recipes, site routes, named records and blocks and
// id tables, each with its save record.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "history/name.h"

class compressed_filest;

inline constexpr int32_t UNIFORM_ITEM_GROUPS = 7;
inline constexpr int32_t NAMED_BLOCK_SET_IDS = 10;

// The item request a uniform piece carries and the clothing makers are given:
// whether the made item is styled in the entity's way, the armour level
// wanted (-1 any), a dye colour and an image (colour descriptors and art
// image, -1 none), the maker race, choice flags the squad screens read, and
// a fixed material or the material kind to choose from (-1 the maker
// decides).
struct outfit_item_specst {
    bool use_style = true;
    int8_t armor_level = -1;
    int16_t color = -1;
    int32_t art_image_id = -1;
    int16_t art_image_subid = -1;
    int16_t image_thread_color = -1;
    int16_t image_material_kind = -1;
    int16_t maker_race = -1;
    int32_t choice_flags = 0;  // stored last
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int16_t material_kind = -1;
};

struct uniform_templatest {
    int32_t id = -1;
    int16_t value = 0;
    // Per item group: two lists and the item choices.
    std::vector<int16_t> first_lists[UNIFORM_ITEM_GROUPS], second_lists[UNIFORM_ITEM_GROUPS];
    std::vector<std::unique_ptr<outfit_item_specst>> choices[UNIFORM_ITEM_GROUPS];
    std::string name;
    int32_t final_value = 0;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_food_recipest {
    int16_t food_subtype = -1;  // a prepared-food item subtype
    std::vector<int16_t> lists[4];

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_short_lists_recordst {
    std::vector<int16_t> list1, list2;
    int32_t value1 = -1, value2 = -1;
    std::vector<int32_t> list3;
    int16_t small1 = 0, small2 = 0;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_named_recordst {
    std::string name;
    std::vector<int16_t> list1;
    std::vector<int32_t> list2;
    int32_t x = -30000, y = -30000;  // -30000: no position
    int32_t value = -1;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_honorst {
    int32_t id = -1;
    int32_t flags = 0;  // bit 0: granted to everybody
    std::string name;
    int32_t gives_precedence = 30001;  // 30001: none
    int16_t required_skill = -1;
    int32_t required_skill_kinds = 0;  // bit 0 any melee skill, bit 1 any ranged skill
    int32_t required_skill_ip_total = 0;
    int32_t required_kills = 0;
    int32_t required_battles = 0;
    int32_t required_years = 0;
    std::vector<int32_t> id_list;
    std::vector<int32_t> exempt_epid;
    std::vector<int32_t> exempt_former_epid;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_named_block_entryst {
    int32_t values[6] = {0, -1, -1, -1, -1, 0};
    struct rowst {
        int32_t values[5] = {0, -1, -1, -1, -1};
    };
    std::vector<rowst> rows;
    int32_t tail[2] = {0, 0};

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_named_blockst {
    int32_t values1[4] = {};
    namest name;
    int32_t values2[5] = {};
    std::vector<std::unique_ptr<entity_named_block_entryst>> entries;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_named_block_setst {
    std::vector<std::unique_ptr<entity_named_blockst>> blocks;
    int32_t value = 0;
    int32_t id_count = 0;
    int32_t ids[NAMED_BLOCK_SET_IDS] = {};

    void write_file(compressed_filest &file) const;
    // An id count outside 0..10 fails the read as damaged.
    bool read_file(compressed_filest &file);
};

struct entity_id_tablest {
    int32_t values[2] = {0, 0};
    std::vector<int32_t> lists[6];

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct entity_id_table_setst {
    int32_t value = 0;
    std::vector<std::unique_ptr<entity_id_tablest>> tables;
    std::vector<int32_t> list1, list2;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

void write_int_pair(compressed_filest &file, const std::pair<int32_t, int32_t> &pair);
void read_int_pair(compressed_filest &file, std::pair<int32_t, int32_t> &pair);
