#pragma once
// What a historical figure knows and which powers it holds, as its profile
// keeps them: the knowledge profile (interactions, located facts, dated
// references, creatures it knows of) and the interaction profile (active and
// usable interactions, the display names it goes by, its birth race and
// caste); with the small records the unit record shares. Interaction
// definitions are saved by their position in the world's list; a position
// the loaded definitions do not hold is dropped with an errorlog line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dated_reference.h"

class compressed_filest;
struct interactionst;

// First version whose figure knowledge profile keeps the stances drawn.
inline constexpr int32_t FIGURE_STANCES_VERSION = 3553;
struct interaction_effectst;

// Fourteen words and a local-map position (-30000 on every axis: none).
struct located_fact_entryst {
    int32_t words[14] = {-1, -1, -1, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
    int16_t x = -30000, y = -30000, z = -30000;
};
void located_fact_entry_write(compressed_filest &file, const located_fact_entryst &entry);
bool located_fact_entry_read(compressed_filest &file, located_fact_entryst &entry);

struct int_list_pairst {
    std::vector<int32_t> first, second;
};
void int_list_pair_write(compressed_filest &file, const int_list_pairst &pair);
bool int_list_pair_read(compressed_filest &file, int_list_pairst &pair);

struct twenty_one_int_recordst {
    int32_t words[21] = {};
};
void twenty_one_int_record_write(compressed_filest &file, const twenty_one_int_recordst &record);
bool twenty_one_int_record_read(compressed_filest &file, twenty_one_int_recordst &record);

struct interaction_lists_recordst {
    std::vector<int32_t> lists[5];
    int32_t value = 0;
};
void interaction_lists_record_write(compressed_filest &file, const interaction_lists_recordst &record);
bool interaction_lists_record_read(compressed_filest &file, interaction_lists_recordst &record);

// Bits of creature_knowledge_entryst::flags.
enum : uint32_t {
    CREATURE_KNOWLEDGE_HEARD_OF = 1u << 0,
    CREATURE_KNOWLEDGE_OLD_LOCAL = 1u << 1,
    CREATURE_KNOWLEDGE_RECENT_ENCOUNTER = 1u << 2,
};
struct creature_knowledge_entryst {
    int32_t creature = -1;
    uint32_t flags = 0;
    std::vector<int32_t> lists[3];
    int32_t value = 0;
};

struct fourteen_int_entryst {
    int32_t words[14] = {};
};

struct history_figure_knowledge_profilest {
    std::vector<interactionst *> interaction;
    int32_t value = -1;
    std::vector<int32_t> lists_a, lists_b;
    std::vector<located_fact_entryst> located_facts;
    std::vector<dated_referencest> dated_references;
    std::vector<int32_t> lists_c, lists_d;
    int_list_pairst list_pair;
    std::vector<creature_knowledge_entryst> creature_knowledge;
    std::vector<int32_t> lists_e, lists_f, lists_g;
    std::unique_ptr<twenty_one_int_recordst> twenty_one;      // may be null
    // The belief systems the figure knows of, the first ten of which it may
    // speak for; may be null.
    std::unique_ptr<std::vector<int32_t>> belief_system_ids;
    std::unique_ptr<std::vector<fourteen_int_entryst>> entries;  // may be null
    std::vector<int32_t> lists_h;
    // The stances toward entities the figure took from its culture, by
    // entity id ascending with a stance each: drawn once, so saved (files
    // from FIGURE_STANCES_VERSION on) and the draw never repeated.
    std::vector<int32_t> entity_stance_ids;
    std::vector<int16_t> entity_stances;

    void write_file(compressed_filest &file) const;
    // Older files keep no stances: they are drawn again when asked for. Two
    // stance lists of different lengths or ids out of order are damage.
    bool read_file(compressed_filest &file, int32_t version);
    // Empties every list and drops the optional records.
    void clear();
};

// An interaction the figure has active, with the effect of it in use (found
// by number in the definition's effects; null when the number is gone).
struct active_interactionst {
    interactionst *definition = nullptr;
    interaction_effectst *in_use = nullptr;
    int32_t value_a = -1, value_b = -1;
};

struct history_figure_interaction_profilest {
    std::vector<active_interactionst> active_interactions;
    std::vector<interactionst *> usable_interactions;
    int32_t words_a[4] = {};
    bool uwss_use_display_name = false;
    std::string uwss_display_name_sing, uwss_display_name_plur, uwss_display_name_adj;
    int32_t birth_race = -1;
    int16_t birth_caste = -1;
    std::vector<int32_t> lists[3];
    int32_t words_b[4] = {};
    std::string text;
    int32_t value = -1;
    std::unique_ptr<interaction_lists_recordst> lists_record;  // may be null
    std::unique_ptr<int_list_pairst> list_pair;                // may be null

    void write_file(compressed_filest &file) const;
    // Files before 3003 hold no parallel values (both -1).
    bool read_file(compressed_filest &file, int32_t version);
};
