#pragma once
// The small working records that founding civilisations, placing them on the
// map, and keeping track of an entity's members and of targets in the world
// hand between their steps. Only their starting state is fixed here; what
// the values mean belongs to the steps that fill them.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A figure's or entity's link to one record of another (a founder to the
// site it founded, a position to its holder): -1 names nothing.
struct founding_id_linkst {
    int32_t id = -1;
    int32_t link = 0;
};

// One place a civilisation is to be founded with, and who founds it: the
// founders' records are owned by the first list.
struct founding_positionst {
    struct founderst;
    int32_t id = -1;
    std::array<uint8_t, 156> scratch{};
    std::vector<std::unique_ptr<founderst>> founders;
    std::vector<int32_t> lists[5];
    int32_t values[2] = {0, 0};

    // Deletes the founders, empties every list and forgets the id and the
    // two values; the scratch bytes are kept for the next founding.
    void clear()
    {
        founders.clear();
        for (auto &list : lists) list.clear();
        id = -1;
        values[0] = values[1] = 0;
    }
};
struct founding_positionst::founderst {
    int32_t figure_id = -1;
};

// The per-founding scratch of the founding pass.
struct founding_scratchst {
    std::array<uint8_t, 68> bytes{};
};

// The candidates a founding chooses among: up to 20 (id, weight) entries.
struct founding_choice_tablest {
    std::array<std::pair<int32_t, int32_t>, 20> entries;
    int32_t count = 0;
    founding_choice_tablest() { entries.fill({-1, 0}); }
};

// A founding record of two lists; deleting it releases both.
struct founding_list_pairst {
    std::vector<int32_t> first, second;
};

// What placing the civilisations works with: a counter and seven lists.
struct world_placement_scratchst {
    int32_t value = 0;
    std::vector<int32_t> lists[7];
};

// An entity's members sorted out for one pass over them: 100 lists of ids,
// two ids and three tallies.
struct entity_member_helperst {
    int32_t id = -1;
    std::vector<int32_t> lists[100];
    int32_t ids[2] = {-1, -1};
    int32_t values[3] = {0, 0, 0};
};

// A target in the world: the two records it names, the figures around it,
// its place (-1,000,000 on each axis while unknown) and three values.
struct located_targetst {
    int32_t first_id = -1, second_id = -1;
    std::vector<int32_t> ids;
    int32_t x = -1000000, y = -1000000, z = -1000000;
    int32_t values[3] = {-1, 0, -1};
};
