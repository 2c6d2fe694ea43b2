#pragma once
// occupationst: a post of a location (tavern keeper, performer, doctor ...)
// and who holds it. The world keeps every occupation sorted by id; a unit
// points at the ones it holds.
#include <cstdint>
#include <memory>
#include <vector>

enum occupation_type : int32_t {
    OCCUPATION_TAVERN_KEEPER = 0,
    OCCUPATION_PERFORMER = 1,
    OCCUPATION_SCHOLAR = 2,
    OCCUPATION_MERCENARY = 3,
    OCCUPATION_MONSTER_SLAYER = 4,
    OCCUPATION_SCRIBE = 5,
    OCCUPATION_DOCTOR = 7,
    OCCUPATION_DIAGNOSTICIAN = 8,
    OCCUPATION_SURGEON = 9,
    OCCUPATION_BONE_DOCTOR = 10,
};

class compressed_filest;

// Occupations of files before this version carry one more int32, dropped.
inline constexpr int32_t OCCUPATION_TRAILING_VALUE_DROPPED_VERSION = 2057;

// An order a customer placed with the post's worker (a drink at a tavern),
// kept in the occupation's order list ascending by id. It is open while its
// state is 0 and flags bit 0 (finished: served or abandoned) is clear.
struct service_orderst {
    int32_t id = -1;  // from the occupation's next order id
    int32_t state = 0;
    int16_t item_type = -1;
    int16_t item_subtype = -1;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t customer_hfid = -1;
    int32_t customer_unit_id = -1;
    int32_t price = 0;
    int32_t reserved1 = -1;
    int32_t order_year = -1, order_tick = -1;
    int32_t reserved2 = -1, reserved3 = -1;
    int32_t attempt_year = -1, attempt_tick = -1;  // when the last filling attempt ended
    int32_t server_activity_id = -1, server_event_id = -1;  // the worker's activity and event
    int32_t flags = 0;

    bool is_open() const { return state == 0 && !(flags & 1); }
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
// The occupation's saved entries are its service orders.
using occupation_entryst = service_orderst;

struct occupationst {
    int32_t id = -1;
    int32_t type = -1;
    int32_t histfig_id = -1;
    int32_t unit_id = -1;  // the holder; -1 vacant
    int32_t location_id = -1;  // the abstract building of the site the post belongs to
    int32_t site_id = -1;
    int32_t group_id = -1;  // the entity served; -1 none
    std::vector<std::unique_ptr<service_orderst>> entries;  // the orders, ascending by id
    int32_t next_order_id = 0;

    // The order with that id; null when there is none.
    service_orderst *find_order(int32_t order_id) const;
    // Files the order under the next order id, in id order.
    service_orderst &add_order(std::unique_ptr<service_orderst> order);

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t file_version);
};

// Takes the occupation out of the world's list and its holder's, and deletes it.
void occupationst_destroy(occupationst *occupation);
