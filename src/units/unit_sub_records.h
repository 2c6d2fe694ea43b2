#pragma once
// Smaller records a unit keeps, with their stored forms: the equipment
// bookkeeping lists, the powers it has learned, what it
// ate and drank, the step list and the four lists. (The active syndromes'
// stored form is beside them, in units/unit_sub_records.cpp.)

#include <cstdint>
#include <vector>

#include "history/population_link.h"

class compressed_filest;

// One order given to a unit (kind 0: go to the position). A finished entry
// stays in the list and is reused by the next order.
inline constexpr int32_t UNIT_COMMAND_GO_TO = 0;
inline constexpr int32_t UNIT_COMMAND_FINISHED = 0x1;
// One research aim of a unit; type 2 names a library by the site entity,
// the site and the location (abstract building) it is kept in.
struct unit_research_goalst {
    int32_t type = -1;
    int32_t entity_id = -1;
    int32_t site_id = -1;
    int32_t location_id = -1;
};

struct unit_commandst {
    int32_t kind = UNIT_COMMAND_GO_TO;
    int32_t giver = -1;
    int32_t giver_detail = -1;
    int32_t flags = 0;  // UNIT_COMMAND_FINISHED
    int16_t x = -30000, y = -30000, z = -30000;
};

// Where a unit made for a site's inhabitants belongs (`init` gives the start
// values: the ids -1, link values 1 to 9 -1, 10 and 11 zero, 12 to 14 -1).
struct unit_site_membershipst {
    int32_t site_id = -1, site_building_id = -1, third_id = -1;
    population_linkst link;
};
// What such a unit does at its site: copied from its inhabitant entry.
struct unit_site_occupationst {
    int32_t site_id = -1, site_building_id = -1;
    int16_t kind = -1;
    int32_t values[3] = {-1, -1, 0};
    int32_t lists[2][20] = {};
    int16_t count = 0;
    int16_t extra = 0;
    int32_t extra_values[2] = {-1, 0};

    // The two lists stand as `count` pairs, an entry of each at one index.
    void write_file(compressed_filest &file) const;
    // False, with the stream failed, for a pair count outside 0..20 or a
    // short file.
    bool read_file(compressed_filest &file);
};

struct unit_equipment_listsst {
    int16_t selector = 0;  // which of the four lists is in use
    std::vector<int32_t> first_list;
    std::vector<int32_t> selectable[4];
    int32_t value = 0;
    // Items to take up, and those taken up that the selected list lacks.
    std::vector<int32_t> pending_items, extra_items;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// The interactions a unit may use. The powers its syndromes grant, sorted by
// effect id, with per id the generation when it was (last) granted and its
// wait; `counter` is the current generation, so an entry of an older one no
// longer acts. Then the caste's own: positions in the body's interaction list
// with a wait each.
struct unit_interaction_setst {
    std::vector<int32_t> ids, added_at, values;
    int32_t counter = 0;
    std::vector<int32_t> innate_indices, innate_waits;

    // Adds the id at its sorted place, or refreshes its counter entry when it
    // is there already.
    void add(int32_t id);
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// What a unit ate and drank: one entry per thing consumed in six parallel
// lists, oldest first; drinks in the second group, everything else in the
// first. A mixed meal is an entry of type 72 with the other values -1.
struct unit_consumption_groupst {
    std::vector<int16_t> item_types, item_subtypes, mat_types;
    std::vector<int32_t> mat_indices, years, ticks;
};
struct consumption_memoryst {
    unit_consumption_groupst eaten, drunk;

    void note(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index, int32_t year,
              int32_t tick);
    // Notes the thing as consumed now (the calendar's year and tick).
    void add_entry(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index);
    // Forgets what was consumed more than two years (806399 ticks) ago.
    void prune();
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// The route a unit's group follows, kept by its leader (three parallel
// lists of coordinates).
struct unit_group_routest {
    std::vector<int16_t> x, y, z;
};

// What the unit keeps of its army controller's order while the controller
// steers it: a flag word (bit 0: the unit broke off to flee, and the
// controller was told where it stood), the two target values of the order,
// and the four lists of its travel route. Owned by the unit and dropped
// with the controller; saved with the unit.
inline constexpr uint32_t UNIT_ARMY_TRAVEL_FLED = 0x1;
struct unit_army_travelst {
    uint32_t flags = 0;
    int32_t target_values[2] = {-1, -1};
    std::vector<int32_t> lists[4];
};

// Units an approach to which failed lately, with the ticks each stays
// listed (parallel).
struct unit_unreachable_listst {
    std::vector<int32_t> unit_ids;
    std::vector<int16_t> countdowns;
};

// Per body part, where its entries of the two coverage lists begin; the
// items covering it innermost first with their coverage. Derived.
struct unit_coverage_indexst {
    std::vector<int16_t> start;
    std::vector<int32_t> item_ids;
    std::vector<int16_t> amounts;
};

// The unit's own composed creature picture: six tiles of up to three columns
// by two rows (slot = column x 2 + row), which of them belong to the picture,
// the tiles joined into one image, and the portrait. Texture indexes, 0 none;
// transient, made at the first composition and repainted when the unit's
// look changes (flags4 bits 9 and 14).
struct unit_layered_graphicst {
    int32_t tiles[6] = {};
    uint8_t used[6] = {};
    int32_t image = 0;
    int32_t portrait_texture = 0;
};

struct unit_step_entryst {
    int32_t words[9] = {0, -1, -1, -1, -1, -1, 0, -1, -1};
};
struct unit_step_listst {
    std::vector<unit_step_entryst> entries;
    int32_t words[7] = {0, -1, 0, -1, 0, -1, -1};

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct unit_quad_listsst {
    std::vector<int32_t> lists[4];

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// Why a unit left the keepstead at the player's word (kind 12 of the
// departure records): the site it was sent to (-1 expelled from the
// civilisation), the moment, and the record's own id. The kind words keep
// -1 in their first, second, thirteenth and fourteenth places and bit 0 of
// the third.
inline constexpr int32_t UNIT_DEPARTURE_SENT_AWAY = 12;
struct unit_departurest {
    int32_t id = -1;
    int32_t kind = UNIT_DEPARTURE_SENT_AWAY;
    int32_t kind_words[14] = {-1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1};
    int32_t destination_site_id = -1;
    int32_t second_id = -1;
    int32_t year = -1, season_count = -1;
    int32_t other_ids[2] = {-1, -1};
    int32_t own_id = -1;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// How a unit is to leave the map: bit 2 of the flags sends it to the edge;
// the two targets it walks for (-1 none) and when the record was set.
inline constexpr uint32_t UNIT_EXIT_LEAVE_MAP = 1u << 2;
struct unit_exit_recordst {
    uint32_t flags = 0;
    int32_t target_ids[2] = {-1, -1};
    int32_t year = -1, tick = -1;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
