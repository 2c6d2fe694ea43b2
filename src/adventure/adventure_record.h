#pragma once
// The adventure's saved play state: what the adventure section of a save
// stores and restores by position (the adventure-mode screens give the values
// their meaning), with the topic memory of what the adventurer has heard.
#include <cstdint>
#include <string>
#include <vector>

#include "core/dated_reference.h"

inline constexpr int32_t ADVENTURE_TOPIC_KIND_COUNT = DATED_REF_KIND_MAX + 1;
inline constexpr int32_t ADVENTURE_RING_SIZE = 100;
inline constexpr int32_t ADVENTURE_TRIPLE_COUNT = 1000;
inline constexpr int32_t ADVENTURE_SLOT_COUNT = 9;

// One remembered topic and fifteen values kept with it.
struct adventure_topic_memoryst {
    dated_referencest topic;
    int32_t values[15] = {0,  -1, -1, -1,       -1,       -1000000, -1000000, -1000000,
                          -1, -1, -1, -1000000, -1000000, -1000000, -1000000};
};

struct adventure_ring_entryst {
    int32_t first = 0;
    int16_t shorts[7] = {};
    int32_t second = 0, third = 0;
};

struct adventure_slotst {
    int16_t a = 0, b = 0, c = 0;
    int16_t d = 0;
    uint8_t e = 0;
    int32_t f = 0, g = 0, h = 0;
    uint8_t i = 0, j = 0;
    int32_t k = 0;
    uint8_t l = 0;
};

struct adventure_recordst {
    int16_t state = 0;  // the adventure's state code
    bool flags[3] = {false, false, false};
    uint8_t bytes_a[2] = {0, 0};
    std::string text;
    int16_t short_a = 0;
    uint8_t byte_b = 0;
    int32_t pair_a[2] = {0, 0};  // stored from version 3012 on
    uint8_t byte_c = 0;
    int32_t values_a[3] = {};
    uint8_t bytes_d[2] = {0, 0};
    int32_t values_b[5] = {};
    int32_t unsaved_value = 0;  // cleared at every load
    std::vector<int32_t> lists_a[4];
    int32_t values_c[2] = {};
    uint8_t byte_e = 0;
    int32_t values_d[5] = {};
    std::vector<int32_t> lists_b[3];
    std::vector<int32_t> lists_c[4];  // the fourth stored from version 3005 on
    int32_t values_e[2] = {};
    adventure_ring_entryst ring[ADVENTURE_RING_SIZE];
    int32_t ring_index = 0;
    int32_t triples[3][ADVENTURE_TRIPLE_COUNT] = {};
    int32_t values_f[2] = {};
    int32_t values_g[5] = {0, -1, -1, -1, -1};  // stored from version 3009 on
    int32_t value_h = -1;                        // stored from version 3013 on
    int32_t value_i = 0;
    adventure_slotst slots[ADVENTURE_SLOT_COUNT];
    int32_t values_j[2] = {};
    int32_t values_k[2] = {};
    int32_t value_l = 0;
    // The party's figures (the adventure state's four party lists live
    // here, so that they travel with the save): the core members with the
    // adventurer first, the pets and other followers, and two lists taken
    // along when travel begins. Stored from version 3558 on, after the topic
    // memory.
    std::vector<int32_t> party_figure_ids;
    std::vector<int32_t> party_animal_figure_ids;
    std::vector<int32_t> party_figure_list_3;
    std::vector<int32_t> party_figure_list_4;
    // Every remembered topic (owned) and, derived, the same per topic kind.
    std::vector<adventure_topic_memoryst *> topic_memory;
    std::vector<adventure_topic_memoryst *> topic_memory_by_kind[ADVENTURE_TOPIC_KIND_COUNT];

    adventure_recordst() = default;
    ~adventure_recordst();
    adventure_recordst(const adventure_recordst &) = delete;
    adventure_recordst &operator=(const adventure_recordst &) = delete;
    // Frees every topic memory entry and empties the kind lists.
    void clear_topic_memory();
};
